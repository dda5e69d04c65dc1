// Writing the table's current record into the recordset, and telling the host why a write was refused.
#include <algorithm>

#include "datamodel/items/record_layout.h"
#include "datamodel/tables/table.h"
#include "host/values/value_operations.h"
#include "oledb/connection/connection_oledb.h"
#include "oledb/recordset/ado_field.h"
#include "oledb/recordset/recordset_cursor.h"
#include "oledb/tables/indexed_view_oledb.h"
#include "oledb/tables/record_item_oledb.h"
#include "oledb/tables/sql_statement_oledb.h"
#include "sql/query/sql_query.h"

namespace korvan {
namespace {

// What a code in the provider's text means to the host.
struct OracleCause {
    std::u16string_view text;
    ErrorId id;
    ErrorKind kind;
};

// The search takes the first entry that occurs anywhere in the text, so the order here decides
// when a text holds two codes: the duplicates win over the integrity rules. The codes must be in
// upper case, as the text is converted to it.
constexpr OracleCause kOracleCauses[] = {
    {u"ORA-00001", ErrorId::DuplicateKey, ErrorKind::Duplicate},
    {u"ORA-02299", ErrorId::DuplicateKey, ErrorKind::Duplicate},
    {u"ORA-02290", ErrorId::IntegrityOnUpdate, ErrorKind::Integrity},
    {u"ORA-02291", ErrorId::IntegrityOnUpdate, ErrorKind::Integrity},
    {u"ORA-02292", ErrorId::IntegrityOnUpdate, ErrorKind::Integrity},
    {u"ORA-02293", ErrorId::IntegrityOnUpdate, ErrorKind::Integrity},
    {u"ORA-02294", ErrorId::IntegrityOnUpdate, ErrorKind::Integrity},
    {u"ORA-02295", ErrorId::IntegrityOnUpdate, ErrorKind::Integrity},
    {u"ORA-02296", ErrorId::IntegrityOnUpdate, ErrorKind::Integrity},
    {u"ORA-02297", ErrorId::IntegrityOnUpdate, ErrorKind::Integrity},
    {u"ORA-02298", ErrorId::IntegrityOnUpdate, ErrorKind::Integrity},
};

// Looks through the message and the system's text together, since the code may stand in either.
// The space between them keeps a code from arising where they join. A text with "ora-00001" gives
// the DuplicateKey entry, and one without a listed code gives null.
const OracleCause* pFindOracleCause(const CXError& error) {
    CWideString text = CWideString(error.pGetMessage()) + u' ' + error.pGetSystemErrorText();
    text.ToUpper();
    const auto found = std::ranges::find_if(
        kOracleCauses, [&](const OracleCause& cause) { return text.nFind(cause.text) != kNotFound; });
    return found == std::end(kOracleCauses) ? nullptr : found;
}

// Only these errors are examined for a cause. MapProviderError leaves any other as it was
// recorded.
bool bIsRefusedWrite(ErrorId id) {
    return id == ErrorId::FieldWrite || id == ErrorId::RecordsetUpdate || id == ErrorId::IntegrityOnUpdate;
}

// Null, 0 and a value that does not convert to a 64-bit integer all count as no identifier. The
// conversion works on the local value.
bool bHasIdentifierValue(CSqlItem& identifier) {
    CTypedValue value;
    return identifier.bGetValueDefault(value, nullptr) && !value.bIsNull() &&
           !bValueFailed(ConvertValueType(value, HT_INT8)) && value.As<int64_t>() != 0;
}

}  // namespace

template <class Write>
bool CSqlStatementOledb::bOnRecordset(uint32_t site, CErrorState* error, Write write) {
    // Puts the statement's own recordset back on every way out, also when the check fails. The
    // pointer is copied here, before the switch below, so this has to stay in front of it.
    struct Restore {
        CAdoRecordsetCursor*& recordset;
        CAdoRecordsetCursor* own;
        ~Restore() { recordset = own; }
    } const restore{recordset_, recordset_};

    // With a record cache the rows came from the indexed view, which has kept their recordset
    // open. If it has none, recordset_ becomes null and the check below raises the error.
    if (pGetRecordCache())
        recordset_ = static_cast<CIndexedViewOledb*>(GetOwnerTable().pGetIndexedView())->pGetRecordsetCursor();
    return bCheckRecordsetOpen(site, error) && CatchErrors(error, &connection(), write);
}

bool CSqlStatementOledb::bAddRecord(WriteOptions options, CErrorState* error) {
    const RowWrite write{.adding = true, .options = options};
    if (!bCheckIdentifierOptions(write, error)) return false;
    if (!pGetRecordCache()) {
        // An add needs no row to have been read, only a recordset to add to. If the statement has
        // no result, one is opened with a limit of one row.
        if (!bHasResult() && !bOpenRecordsetForWrite(error)) return false;
        // Whatever the outcome, the recordset leaves its row.
        bLockCurrentRecord();
    }
    return bOnRecordset(/*site=*/2, error, [&] {
        // The new row is pending from here on, and bWriteRow either updates or cancels it.
        recordset_->AddNewRow();
        return bWriteRow(write, error);
    });
}

bool CSqlStatementOledb::bModifyRecord(WriteOptions options, CErrorState* error) {
    const RowWrite write{.adding = false, .options = options};
    return bCheckIdentifierOptions(write, error) && bOnRecordset(/*site=*/1, error, [&] {
               // The recordset may stand on another row than the current record when that record
               // comes from memory, so it first goes to the row remembered for position_.
               // Otherwise it is on the row already.
               if (pGetRecordCache()) recordset_->GotoRememberedRow(position_);
               return bWriteRow(write, error);
           });
}

bool CSqlStatementOledb::bDeleteRecord(CErrorState* error) {
    // As in a modify, a row from memory is found by its position, and otherwise the row that the
    // recordset stands on is meant.
    return bOnRecordset(/*site=*/3, error, [&] {
        if (pGetRecordCache()) {
            recordset_->DeleteRememberedRow(position_);
        } else {
            recordset_->bDeleteCurrentRow();
        }
    });
}

// The option to keep one's own identifier matters only for a table with an automatic one. The
// check comes before the recordset is touched, so a refusal leaves no pending row.
bool CSqlStatementOledb::bCheckIdentifierOptions(const RowWrite& write, CErrorState* error) const {
    if (!write.options.has(kKeepsOwnIdentifier) || !layout().pFindAutoIdItem()) return true;
    const auto refuse = [&](ErrorId id, uint32_t site) {
        return bFail(error, {id, {ErrorSource::StatementOledb, site}, {}, GetOwnerTable().pGetTableName()},
                     &connection());
    };
    if (connection().bConnectionIsSqlServer()) return refuse(ErrorId::AutoIdOptionOnSqlServer, write.adding ? 4 : 6);
    // SQL Server has refused both kinds of write above. The Access family refuses only the modify:
    // an add passes at the first operand, and a modify on another data source at the second.
    return write.adding || !connection().bIsAccessFamilyKind() || refuse(ErrorId::AutoIdOptionOnAccess, 5);
}

bool CSqlStatementOledb::bOpenRecordsetForWrite(CErrorState* error) {
    return bBuildSelect(*GetOwnerTable().pNewQuery(), {}, error) && query_->bRetypeParameters(error) &&
           bExecuteThroughAdo(/*maxRecords=*/1, {}, error);
}

bool CSqlStatementOledb::bWriteRow(const RowWrite& write, CErrorState* error) {
    const bool written = CatchErrors(error, &connection(), [&] {
        // The update is reached only when all items have been written. The row is remembered only
        // for an add to rows in memory, where a later modify or delete has to find it again.
        return bWriteItems(write, error) && recordset_->bUpdateAndRemember(write.adding && pGetRecordCache());
    });
    if (!written) {
        // ADO keeps the edit pending after a failed update, and a later move would try to save it
        // again.
        recordset_->CancelRowUpdate();
        if (error) MapProviderError(write, *error);
        return false;
    }

    // The row is written, so the answer is yes even if what the data source made of it cannot be read back. Reading
    // it back changes only the current record's values.
    CRecordLayout::Snapshot asWritten;
    const bool canUndo = layout().bTakeSnapshot(asWritten, nullptr, CRecordLayout::SnapshotScope::CurrentValues);
    // Loading may stop partway through the items. The snapshot then puts the written values back,
    // provided that it could be taken.
    if (!bLoadItemsFromResult(nullptr) && canUndo) layout().bRestoreSnapshot(asWritten, nullptr);
    return true;
}

bool CSqlStatementOledb::bWriteItems(const RowWrite& write, CErrorState* error) {
    for (const auto& layoutItem : layout().items()) {
        auto& item = static_cast<CRecordItemOledb&>(*layoutItem);
        // Ending the loop here relies on the composite keys standing behind the last column in the
        // layout.
        if (item.bIsCompositeKey()) break;
        CAdoField& field = recordset_->pGetField(item.nGetColumnIndex());

        // This comes before the question whether the field is updatable, so the item's own
        // identifier is written even to a field that says it is not.
        if (item.bIsAutoIdType() && write.options.has(kKeepsOwnIdentifier)) {
            if (!item.bWriteToField(field, write.adding, error)) return false;
        } else if (field.nIsUpdatable() == 0) {
            // In a table such a column is the data source's to fill. In a query, leaving it out would lose the write.
            if (item.bIsQueryMode() && !write.adding && !item.bIsAutoIdType() && item.bIsModified(0)) {
                return bRaise(ErrorId::CannotReadForUpdate, {ErrorSource::Table, 28},
                              {GetOwnerTable().pGetTableName(), item.pGetColumnName()}, error);
            }
        } else {
            bool given = false;
            if (item.bIsAutoIdType() && !bSettleIdentifier(item, write, given, error)) return false;
            if (!given && !item.bWriteToField(field, write.adding, error)) return false;
        }
    }
    return true;
}

// An identifier that the provider has not `given` is computed here.
bool CSqlStatementOledb::bSettleIdentifier(CRecordItemOledb& identifier, const RowWrite& write, bool& given,
                                           CErrorState* error) {
    // An identifier that a modify has not changed stays as it is: given remains false, and
    // bWriteToField then finds nothing to write.
    if (!write.adding && !identifier.bIsModified(0)) return true;
    // The provider may already have put an identifier into the row. If the recordset shows 57,
    // given becomes true and the field is left alone; if it shows 0 or cannot be read, the next
    // value is computed and the caller writes it.
    given = !write.options.has(WriteOption::ComputeIdentifier) && identifier.bLoadFromSource(*this, 0, nullptr) &&
            bHasIdentifierValue(identifier);
    return given || GetOwnerTable().bSetNextAutoValue(identifier, error);
}

// Providers do not say which rule a write broke, so the record is examined. A duplicate can be proved, whereas an empty
// required column may have a default: the first is looked for first.
void CSqlStatementOledb::MapProviderError(const RowWrite& write, CErrorState& error) {
    if (!bIsRefusedWrite(nGetInnermostErrorCode(&error))) return;

    const OracleCause* oracleCause =
        connection().bConnectionIsOracle() ? pFindOracleCause(*pGetInnermostError(&error)) : nullptr;
    // Oracle's code is used last because it names no column. With ORA-00001 in the text, but
    // neither a duplicate key nor a missing value found, the host gets DuplicateKey with an empty
    // item name.
    if (const CSqlItem* key = GetOwnerTable().pFindDuplicateKey(write.adding, write.options.has(kKeepsOwnIdentifier))) {
        AddCause(error, ErrorId::DuplicateKey, ErrorKind::Duplicate, key->pGetColumnName());
    } else if (const CSqlItem* required = pFindMissingValue()) {
        AddCause(error, ErrorId::RequiredValueMissing, ErrorKind::RequiredValue, required->pGetColumnName());
    } else if (oracleCause) {
        AddCause(error, oracleCause->id, oracleCause->kind, {});
    }
}

// Reads the fields of recordset_, so it has to run while bOnRecordset still has the written
// recordset in place.
CSqlItem* CSqlStatementOledb::pFindMissingValue() const {
    for (const auto& item : layout().items()) {
        if (item->bIsCompositeKey()) break;
        if (item->bIsAutoIdType() || item->bIsLinkedAutoIdType() || item->bHasValue(nullptr)) continue;
        const auto isRequired = [&] { return !recordset_->pGetField(item->nGetColumnIndex()).bIsNullable(); };
        // Asking may raise an error. A column that cannot say whether it takes null then counts as
        // not required, and the search goes on.
        if (CatchErrors(nullptr, nullptr, isRequired)) return item.get();
    }
    return nullptr;
}

// The kind is set for the whole state, while the cause is added to the errors already there.
void CSqlStatementOledb::AddCause(CErrorState& error, ErrorId id, ErrorKind kind, std::u16string_view item) const {
    const std::u16string_view table = GetOwnerTable().pGetTableName();
    error.SetKind(kind);
    error.error().AddError(id, {table, item});
    AddErrorTextsToState(&error, table, item);
}

}  // namespace korvan
