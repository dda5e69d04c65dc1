/*
 * Creates, drops, opens and counts tables over an ADO connection, through the ADOX catalog where
 * that is possible and through the SQL of CTable otherwise. bOpenTable is the hub: it tries the
 * catalog, falls back to SQL, then opens the new table, and drops it again by the same road if
 * that fails. The error object carries the story between these steps, so the catalog's failure is
 * kept as context for the SQL attempt and wiped once that succeeds.
 */
#include "oledb/tables/table_oledb.h"

#include "oledb/adox/adox_catalog_session.h"
#include "oledb/connection/connection_oledb.h"
#include "oledb/recordset/record_position_oledb.h"
#include "oledb/tables/indexed_view_oledb.h"
#include "oledb/tables/sql_statement_oledb.h"
#include "platform/win32.h"

namespace korvan {
namespace {

// Shared by the whole process and not held per table, so tables created one after another on
// Oracle draw different numbers.
uint32_t gOracleIndexCount = 0;

constexpr int32_t kOracleTableMissing = 942;

}  // namespace

CConnectionOledb& CTableOledb::connection() const { return AsOledb(GetConnection()); }

bool CTableOledb::bIsOracleConnection() const { return connection().bConnectionIsOracle(); }

// A catalog would take the quotes and dots of a name that is written as SQL for part of it, and so mean another table.
bool CTableOledb::bCanUseCatalog() const {
    // The name counts as SQL only when quoting leaves it unchanged and it holds one of the four
    // marks. A dbo.Orders that is its own quoted name goes to SQL, while a plain Orders, or a
    // dotted name whose quoted form differs, may use the catalog.
    const std::u16string_view name = pGetPhysicalName();
    const bool writtenAsSql = pGetQuotedName() == name && name.find_first_of(u".\"[`") != name.npos;
    return !bIsOracleConnection() && !writtenAsSql;
}

Ref<CRecordPosition> CTableOledb::pCreatePosition() const { return MakeRef<CRecordPositionOledb>(); }

Ref<CIndexedView> CTableOledb::pCreateIndexedView() const { return MakeRef<CIndexedViewOledb>(); }

bool CTableOledb::BuildIndexName(CSqlItem& key, CWideString& name, CErrorState* error) {
    if (!bIsOracleConnection()) return CTable::BuildIndexName(key, name, error);
    name = BuildGeneratedIndexName(gOracleIndexCount++);
    return true;
}

// The number 942 is tested on Oracle alone, because another provider may use it for something
// else.
bool CTableOledb::bIsMissingTableError(CErrorState& error) {
    return nGetAdoCode(&error) == ado::kDbNoTable || nGetInnermostErrorCode(&error) == ErrorId::CatalogTableMissing ||
           (bIsOracleConnection() && nGetBaseCode(&error) == kOracleTableMissing);
}

bool CTableOledb::bCountRecords(int64_t& count, CountOptions countOptions, ReadOptions options, CErrorState* error) {
    if (CTable::bCountRecords(count, countOptions, options, error)) return true;

    // A recordset can only tell the rows of the whole table.
    const CSqlStatement* cursor = pGetCurrentKeyCursor(nullptr);
    // With KeepFilter and an active filter the recordset could count rows that the filter hides,
    // so the first failure stands.
    if (!cursor || bIsQueryReadOnly() || (options.has(ReadOption::KeepFilter) && cursor->bHasActiveFilter()))
        return false;
    const Ref<CSqlStatement> counter = pGetWorkCursor();
    if (!static_cast<CSqlStatementOledb&>(*counter).bGetRecordsetRowCount(count, error)) return false;
    if (error) error->Reset();
    return true;
}

bool CTableOledb::bOpenTable(bool dropFirst, bool create, CErrorState* error) {
    if (!bPrepareForDdl(error)) return false;
    DropLayout();

    // Stays false when the catalog was tried and failed, so that UndoCreation drops by the road
    // that really made the table.
    const bool throughCatalog = bCanUseCatalog() && bCreateThroughCatalog(dropFirst, create, error);
    if (!throughCatalog && !bCreateThroughSql(dropFirst, create, error)) return false;
    if (!create || bWaitForCreatedTable(error)) return true;
    UndoCreation(throughCatalog, error);
    return false;
}

bool CTableOledb::bCreateThroughCatalog(bool dropFirst, bool create, CErrorState* error) {
    const auto catalog = MakeRef<CAdoxCatalogSession>();
    if (!catalog->bAttach(connection(), /*createIfMissing=*/true, error)) return false;
    if (dropFirst) {
        // A table that does not exist is as good as dropped, so creation can go on.
        const DropResult result = catalog->nDropTable(pGetPhysicalName(), error);
        if (result != DropResult::Dropped && result != DropResult::NoSuchTable) return false;
    }
    return !create ||
           connection().bChangeSchemaWhole([&] { return catalog->bCreateTable(*pGetDescRef(), error); }, error);
}

bool CTableOledb::bCreateThroughSql(bool dropFirst, bool create, CErrorState* error) {
    if (!bCanUseCatalog()) return CTable::bOpenTable(dropFirst, create, error);

    const CWideString name = pGetTableName();
    // The catalog has failed by now. Its message stays in the error beneath these two, which tell
    // that SQL is tried next.
    if (create) {
        PrependErrorMessage(error, MessageId::CatalogCreationFailed, {name});
        PrependErrorMessage(error, MessageId::TryingSqlCreation, {name});
    }
    if (!CTable::bOpenTable(dropFirst, create, error)) {
        if (create) PrependErrorMessage(error, MessageId::SqlCreationFailed, {name});
        return false;
    }
    if (error) error->Reset();
    return true;
}

// The Jet family shows a new table to its other users only after a while.
bool CTableOledb::bWaitForCreatedTable(CErrorState* error) {
    if (!connection().bIsAccessFamilyKind() || !bCanUseCatalog()) return bOpenExisting(error);

    constexpr int kChecks = 60;
    constexpr DWORD kPauseMilliseconds = 1000;
    const auto catalog = MakeRef<CAdoxCatalogSession>();
    if (!catalog->bAttach(connection(), /*createIfMissing=*/false, error) || !connection().bOpen(error)) return false;
    // There are at most 60 checks with a pause of 1000 ms after each, so the caller may be blocked
    // for about a minute before CannotOpen is raised.
    for (int check = 0; check < kChecks; ++check) {
        bool exists = false;
        if (!catalog->bTableExists(exists, pGetPhysicalName(), error)) return false;
        if (exists) return bOpenExisting(error);
        Sleep(kPauseMilliseconds);
    }
    return bRaise(ErrorId::CannotOpen, 12, {pGetTableName()}, error);
}

void CTableOledb::UndoCreation(bool throughCatalog, CErrorState* error) {
    const CWideString name = pGetTableName();
    if (throughCatalog) {
        PrependErrorMessage(error, MessageId::OpenAfterCatalogCreationFailed, {name});
        // dropFirst without create turns the creation routine into a plain drop. A failed drop
        // only adds a message, as bOpenTable returns false in either case.
        if (!bCreateThroughCatalog(/*dropFirst=*/true, /*create=*/false, error)) {
            PrependErrorMessage(error, MessageId::CatalogDropFailed, {name});
        }
    } else {
        PrependErrorMessage(error, MessageId::OpenAfterSqlCreationFailed, {name});
        if (!CTable::bOpenTable(/*dropFirst=*/true, /*create=*/false, error)) {
            PrependErrorMessage(error, MessageId::SqlDropFailed, {name});
        }
    }
}

}  // namespace korvan
