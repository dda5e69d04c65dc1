// Times the ADO stand-in alone against bare ODBC, on SQLite:
//   scripts/with-databases --only sqlite build/release/bin/kv_ado_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ado/ado.h"
#include "standins/ado/ado_classes.h"
#include "standins/ado/backend/text.h"
#include "standins/ado/odbc/handles.h"

namespace korvan {
namespace {

using namespace ado;
using namespace adostandin;

constexpr int kRows = 100'000;
constexpr int kOperations = 5'000;
constexpr int kColumns = 5;
constexpr int kRuns = 5;
constexpr const char* kSelect = "SELECT id, name, city, stock, price FROM items";
const std::string kSeek = std::string(kSelect) + " WHERE id = ?";

int nKeyOf(int operation) { return operation * 19 + 1; }

/// Each job answers a sum over the values that it has read.
class CBareJobs {
public:
    CBareJobs() {
        COdbcStatement statement(connection_);
        statement.ExecuteDirect(
            "CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(30), city VARCHAR(30), stock INTEGER, "
            "price DOUBLE)");
        statement.ExecuteDirect(
            "INSERT INTO items WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kRows) + ") SELECT i, 'Item number ' || i, 'City ' || (i % 97), i % 1000, i / 4.0 FROM n");
    }

    double Read() {
        COdbcStatement statement(connection_);
        Bind(statement);
        statement.ExecuteDirect(kSelect);
        return Sum(statement);
    }

    double Seek() {
        COdbcStatement statement(connection_);
        statement.Prepare(kSeek);
        Bind(statement);
        double sum = 0;
        for (int i = 0; i < kOperations; ++i) sum += SumOfRow(statement, nKeyOf(i));
        return sum;
    }

    double Add() {
        COdbcStatement insert(connection_), select(connection_);
        insert.Prepare("INSERT INTO items VALUES (?, ?, ?, ?, ?)");
        select.Prepare(kSeek);
        Bind(select);
        connection_.SetAutoCommit(false);
        double sum = 0;
        for (int id = kRows + 1; id <= kRows + kOperations; ++id) {
            const ValueView number{ValueKind::Integer, id}, text{ValueKind::Text, 0, 0, "Added"};
            insert.Execute({{number, text, text, number, {ValueKind::Real, 0, 0.5}}});
            sum += SumOfRow(select, id);
        }
        connection_.EndTransaction(SQL_ROLLBACK);
        connection_.SetAutoCommit(true);
        return sum;
    }

private:
    void Bind(COdbcStatement& statement) {
        SQLBindCol(statement.get(), 1, SQL_C_SLONG, &id_, 0, &lengths_[0]);
        SQLBindCol(statement.get(), 2, SQL_C_CHAR, name_, sizeof name_, &lengths_[1]);
        SQLBindCol(statement.get(), 3, SQL_C_CHAR, city_, sizeof city_, &lengths_[2]);
        SQLBindCol(statement.get(), 4, SQL_C_SLONG, &stock_, 0, &lengths_[3]);
        SQLBindCol(statement.get(), 5, SQL_C_DOUBLE, &price_, 0, &lengths_[4]);
    }

    double Sum(COdbcStatement& statement) {
        double sum = 0;
        while (statement.bFetch()) sum += id_ + lengths_[1] + lengths_[2] + stock_ + price_;
        SQLFreeStmt(statement.get(), SQL_CLOSE);
        return sum;
    }

    double SumOfRow(COdbcStatement& statement, int id) {
        const ValueView key{ValueKind::Integer, id};
        statement.Execute({&key, 1});
        return Sum(statement);
    }

    COdbcEnvironment environment_;
    COdbcConnection connection_{environment_, "DSN=kv_sqlite"};
    SQLINTEGER id_ = 0, stock_ = 0;
    char name_[128], city_[128];
    double price_ = 0;
    SQLLEN lengths_[kColumns];
};

class CAdoJobs {
public:
    CAdoJobs() {
        CheckCom(connection_.CreateInstance(CLSID_Connection));
        CheckCom(connection_->Open(CBstr(u"Data Source=kv_sqlite").get(), nullptr, nullptr, adOptionUnspecified));
        CheckCom(rows_.CreateInstance(CLSID_Recordset));
    }

    double Read() {
        Open(CVariant::FromText(ToUtf16(kSelect)), CVariant::FromDispatch(connection_.get()));
        return SumAndClose();
    }

    double Seek() {
        const CBstr text(ToUtf16(kSeek));
        double sum = 0;
        for (int i = 0; i < kOperations; ++i) {
            ComPtr<_Command> command;
            ComPtr<Parameters> parameters;
            ComPtr<_Parameter> key;
            CheckCom(command.CreateInstance(CLSID_Command));
            CheckCom(command->putref_ActiveConnection(connection_.get()));
            CheckCom(command->put_CommandText(text.get()));
            CheckCom(command->CreateParameter(nullptr, adInteger, adParamInput, 0, CVariant::FromInt32(nKeyOf(i)),
                                              key.pReceive()));
            CheckCom(command->get_Parameters(parameters.pReceive()));
            CheckCom(parameters->Append(key.get()));
            Open(CVariant::FromDispatch(command.get()), CVariant::Missing());
            sum += SumAndClose();
        }
        return sum;
    }

    double Add() {
        CheckCom(connection_->BeginTrans(nullptr));
        Open(CVariant::FromText(ToUtf16(kSelect) + u" WHERE 0=1"), CVariant::FromDispatch(connection_.get()));
        const CVariant text = CVariant::FromText(u"Added"), missing = CVariant::Missing();
        double sum = 0;
        for (int id = kRows + 1; id <= kRows + kOperations; ++id) {
            const VARIANT values[] = {CVariant::FromInt32(id), text, text, CVariant::FromInt32(id),
                                      CVariant::FromDouble(0.5)};
            CheckCom(rows_->AddNew(missing, missing));
            for (int i = 0; i < kColumns; ++i) CheckCom(fields_[i]->put_Value(values[i]));
            CheckCom(rows_->Update(missing, missing));
            sum += SumOfRow();
        }
        CheckCom(rows_->Close());
        CheckCom(connection_->RollbackTrans());
        return sum;
    }

private:
    void Open(const CVariant& source, const CVariant& connection) {
        ComPtr<Fields> fields;
        CheckCom(rows_->Open(source, connection, adOpenKeyset, adLockOptimistic, adCmdText));
        CheckCom(rows_->get_Fields(fields.pReceive()));
        for (int i = 0; i < kColumns; ++i) CheckCom(fields->get_Item(CVariant::FromInt32(i), fields_[i].pReceive()));
    }

    double SumOfRow() {
        double sum = 0;
        for (const ComPtr<Field20>& field : fields_) {
            CVariant value;
            CheckCom(field->get_Value(&value));
            sum += value.vt == VT_I4 ? value.lVal : value.vt == VT_R8 ? value.dblVal : SysStringLen(value.bstrVal);
        }
        return sum;
    }

    double SumAndClose() {
        double sum = 0;
        for (VARIANT_BOOL eof = 0; CheckCom(rows_->get_EOF(&eof)), !eof; CheckCom(rows_->MoveNext())) sum += SumOfRow();
        CheckCom(rows_->Close());
        return sum;
    }

    CAdoClasses classes_;
    ComPtr<_Connection> connection_;
    ComPtr<_Recordset> rows_;
    ComPtr<Field20> fields_[kColumns];
};

struct Timing {
    double bestMilliseconds = 1e9;
    double answer = 0;

    template <class Jobs>
    void Run(Jobs& jobs, double (Jobs::*job)()) {
        const auto start = std::chrono::steady_clock::now();
        answer = (jobs.*job)();
        const std::chrono::duration<double, std::milli> taken = std::chrono::steady_clock::now() - start;
        bestMilliseconds = std::min(bestMilliseconds, taken.count());
    }
};

}  // namespace
}  // namespace korvan

int main() {
    using namespace korvan;
    const struct {
        const char* name;
        double (CBareJobs::*bare)();
        double (CAdoJobs::*ado)();
    } jobs[] = {{"read", &CBareJobs::Read, &CAdoJobs::Read},
                {"seek", &CBareJobs::Seek, &CAdoJobs::Seek},
                {"add", &CBareJobs::Add, &CAdoJobs::Add}};

    CBareJobs bareJobs;
    CAdoJobs adoJobs;
    for (const auto& job : jobs) {
        Timing bare, ado;
        for (int run = 0; run < kRuns; ++run) {
            bare.Run(bareJobs, job.bare);
            ado.Run(adoJobs, job.ado);
        }
        if (bare.answer != ado.answer) {
            std::fprintf(stderr, "%s: the answers differ\n", job.name);
            return EXIT_FAILURE;
        }
        std::printf("%-5s ODBC %7.1f ms   ADO %7.1f ms   %.2fx\n", job.name, bare.bestMilliseconds,
                    ado.bestMilliseconds, ado.bestMilliseconds / bare.bestMilliseconds);
    }
}
