// Times the ADO stand-in alone against bare ODBC, which tells its share of the driver's figures:
//   scripts/with-databases --only sqlite build/release/bin/kv_ado_bench
#include "bench/bare_jobs.h"
#include "bench/timing.h"
#include "platform/ado/ado.h"
#include "standins/ado/ado_classes.h"
#include "standins/ado/backend/text.h"

namespace korvan::bench {
namespace {

using namespace ado;
using namespace adostandin;

// Each job opens `rows_`, reads it through the cached `fields_` and closes it again, since ADO
// refuses to open a recordset that is still open.
class CAdoJobs {
public:
    CAdoJobs() {
        CheckCom(connection_.CreateInstance(CLSID_Connection));
        // The data source has to be the database in which CBareJobs makes the table, because the
        // jobs select from its items.
        CheckCom(connection_->Open(CBstr(u"Data Source=kv_sqlite").get(), nullptr, nullptr, adOptionUnspecified));
        CheckCom(rows_.CreateInstance(CLSID_Recordset));
    }

    double Browse() {
        Open(CVariant::FromText(ToUtf16(kSelect) + u" ORDER BY id"), CVariant::FromDispatch(connection_.get()));
        return SumAndClose();
    }

    // Builds a new command and parameter for each search, whereas the bare job prepares once and
    // then changes only the bound id. The first searches look for the ids 1, 7920 and 15839.
    double Seek() {
        const CBstr text(ToUtf16(kSelect) + u" WHERE id = ?");
        double sum = 0;
        for (int i = 0; i < kOperations; ++i) {
            ComPtr<_Command> command;
            ComPtr<Parameters> parameters;
            ComPtr<_Parameter> key;
            CheckCom(command.CreateInstance(CLSID_Command));
            CheckCom(command->putref_ActiveConnection(connection_.get()));
            CheckCom(command->put_CommandText(text.get()));
            CheckCom(command->CreateParameter(nullptr, adInteger, adParamInput, 0, CVariant::FromInt32(nSoughtId(i)),
                                              key.pReceive()));
            CheckCom(command->get_Parameters(parameters.pReceive()));
            CheckCom(parameters->Append(key.get()));
            // The command brings its own connection, and ADO rejects a second one beside it.
            Open(CVariant::FromDispatch(command.get()), CVariant::Missing());
            sum += SumAndClose();
        }
        return sum;
    }

    // Adds all the rows in one transaction, as the bare job does, so that each side pays for a
    // single commit.
    double Add() {
        CheckCom(connection_->BeginTrans(nullptr));
        // The condition is never true: the recordset gets the columns to add to, but no rows.
        Open(CVariant::FromText(ToUtf16(kSelect) + u" WHERE 0=1"), CVariant::FromDispatch(connection_.get()));
        const CVariant missing = CVariant::Missing();
        double sum = 0;
        for (int add = 0; add < kOperations; ++add) {
            const Item item(nAddedId(add));
            // The order is that of kSelect, by which Open has filled `fields_`.
            const CVariant values[] = {CVariant::FromInt32(item.id), CVariant::FromText(ToUtf16(item.name)),
                                       CVariant::FromText(ToUtf16(item.city)), CVariant::FromInt32(item.stock),
                                       CVariant::FromDouble(item.price)};
            CheckCom(rows_->AddNew(missing, missing));
            for (int i = 0; i < kColumns; ++i) CheckCom(fields_[i]->put_Value(values[i]));
            CheckCom(rows_->Update(missing, missing));
            // After Update the added row is still the current one, so this reads back what was
            // written.
            sum += SumOfRow();
        }
        CheckCom(rows_->Close());
        CheckCom(connection_->CommitTrans());
        return sum;
    }

private:
    // `source` is either SQL text with a connection or a command without one. The fields are
    // fetched once for each opening, by index from 0, and then follow the current row, so that
    // reading a row needs no lookup.
    void Open(const CVariant& source, const CVariant& connection) {
        ComPtr<Fields> fields;
        CheckCom(rows_->Open(source, connection, adOpenKeyset, adLockOptimistic, adCmdText));
        CheckCom(rows_->get_Fields(fields.pReceive()));
        for (int i = 0; i < kColumns; ++i) CheckCom(fields->get_Item(CVariant::FromInt32(i), fields_[i].pReceive()));
    }

    // What is neither VT_I4 nor VT_R8 is read as a BSTR, which leaves the name and the city.
    double SumOfRow() {
        double sum = 0;
        for (const ComPtr<Field20>& field : fields_) {
            CVariant value;
            CheckCom(field->get_Value(&value));
            sum += value.vt == VT_I4   ? value.lVal
                   : value.vt == VT_R8 ? value.dblVal
                                       : WeightOf(BstrView(value.bstrVal));
        }
        return sum;
    }

    double SumAndClose() {
        double sum = 0;
        // The comma operator asks for EOF before each row, the first included, so an empty result
        // gives 0.
        for (VARIANT_BOOL eof = 0; CheckCom(rows_->get_EOF(&eof)), !eof; CheckCom(rows_->MoveNext())) sum += SumOfRow();
        CheckCom(rows_->Close());
        return sum;
    }

    // Stays the first member, so that it is constructed before any ADO object is created and
    // destroyed after the pointers below.
    CAdoClasses classes_;
    ComPtr<_Connection> connection_;
    ComPtr<_Recordset> rows_;
    ComPtr<Field20> fields_[kColumns];
};

void Run() {
    // This comes first because its constructor makes the table. Of the jobs, add alone needs a
    // restore: both sides insert the ids 100001 to 105000, which the primary key would refuse a
    // second time.
    CBareJobs bare(test::kSqlite);
    CAdoJobs ado;
    const Comparison comparisons[] = {
        {"browse", SumOfRows(kRows), [&] { return bare.Browse(); }, [&] { return ado.Browse(); }},
        {"seek", SumOfSought(kOperations), [&] { return bare.Seek(); }, [&] { return ado.Seek(); }},
        {"add", SumOfAdded(), [&] { return bare.Add(); }, [&] { return ado.Add(); }, [&] { bare.RemoveAdded(); }},
    };
    for (const Comparison& comparison : comparisons) Compare(comparison, test::kSqlite.name, "ADO");
}

}  // namespace
}  // namespace korvan::bench

int main() { return korvan::bench::nRunProgram(korvan::bench::Run); }
