// The table object: its descriptions and layout, and opening, creating, dropping and emptying it.
#include "datamodel/tables/table.h"

#include <ctime>

#include "datamodel/descriptions/description_access.h"
#include "datamodel/descriptions/table_desc.h"
#include "datamodel/indexes/indexed_view.h"
#include "datamodel/items/record_layout.h"
#include "datamodel/queries/max_value_query.h"
#include "datamodel/queries/table_structure.h"
#include "host/driver/driver.h"
#include "host/driver/object_registry.h"
#include "sql/connection/connection.h"
#include "sql/query/sql_query.h"
#include "sql/statement/sql_statement.h"
#include "sql/statement/table_ddl.h"

namespace korvan {
namespace {

uint32_t gGeneratedIndexCount = 0;

}  // namespace

CTable::CTable(ITableDesc* description, CConnection& connection)
    : connection_(&connection), declared_(description), recordPool_(MakeRef<CTableRecordCache>()) {
    constexpr uint32_t kPoolStep = 50;
    recordPool_->SetAllocationSteps(kPoolStep, 0);
}

CTable::~CTable() { ReleaseAll(); }

std::u16string_view CTable::pGetTableName() const { return TextView(declared_ ? declared_->pszGetName() : nullptr); }

std::u16string_view CTable::pGetPhysicalName() const {
    return TextView(declared_ ? declared_->pszGetPhysicalName() : nullptr);
}

bool CTable::bIsDescribedBy(const ITableDesc& description) const {
    return declared_ == &description || queryDesc_.get() == &description;
}

Ref<CSqlQuery> CTable::pNewQuery() const { return gDriver->pCreateQuery(*connection_); }

Ref<CRecordIdentity> CTable::pNewRecordIdentity(CRecord& record) const { return MakeRef<CRecordValues>(record); }

bool CTable::bSetTableOption(uint32_t option) {
    tableOption_ = option;
    return true;
}

// Errors.

bool CTable::bRaise(ErrorId id, uint32_t site, const MessageArgs& args, CErrorState* error,
                    std::u16string_view item) const {
    return bFail(error, {id, {ErrorSource::Table, site}, args, pGetTableName(), item}, connection_.get());
}

bool CTable::bUnsupported(uint32_t site, CErrorState* error) const {
    return bFail(error, {ErrorId::NotSupported, {ErrorSource::Table, site}, {pGetTableName()}, pGetTableName()},
                 connection_.get(), ErrorKind::NotSupported);
}

bool CTable::bFailNotOpen(CErrorState* error) const {
    const std::u16string_view name = pGetTableName();
    return bFail(error, {ErrorId::TableNotOpen, {ErrorSource::EntryPoints, 7}, {name}, name});
}

bool CTable::bCheckNoRecordNumber(int64_t recordNumber, CErrorState* error) const {
    return recordNumber == 0 || bRaise(ErrorId::RecordNumberNotSupported, 14, {pGetTableName()}, error);
}

bool CTable::bReportOutcome(bool succeeded, CErrorState* error) const {
    if (succeeded) return true;
    const bool hasSqlName = registry_ && !registry_->pGetSqlName().empty();
    AddErrorTextsToState(error, hasSqlName ? registry_->pGetSqlName() : pGetTableName());
    SetErrorStateTwo(error);
    return false;
}

// Descriptions and the layout.

bool CTable::bConnect(CErrorState* error) {
    return connection_->bOpen(error) && connection_->bQuoteIdentifier(pGetPhysicalName(), quotedName_, error);
}

bool CTable::bCheckTableExists(bool& exists, CErrorState* error) {
    const Ref<CTableDesc> source = gDriver->pCreateTableDesc(connection_.get());
    exists = source->bOpenByName(pGetPhysicalName(), DescribeScope::ColumnsOnly, error);
    if (exists) {
        InstallSourceDescription(*source);
        return source->bCompareDescriptions(*declared_, error);
    }

    if (!error) return false;
    if (error->bWantsFullErrors()) return bRaise(ErrorId::CannotOpen, 12, {pGetTableName()}, error);
    if (error->nGetCode() == ErrorKind::General && bIsMissingTableError(*error))
        error->SetKind(ErrorKind::TableMissing);
    PrependErrorMessage(error, MessageId::CannotOpen, {pGetTableName()});
    return false;
}

void CTable::InstallSourceDescription(CTableDesc& source) {
    source_ = &source;
    for (const auto& column : source.columns()) {
        if (column->bIsOption4Clear()) continue;
        if (const Ref<IColumnDesc> declared = pFindKeyDesc(column->pszGetName())) declared->SetOption4Clear(false);
    }
}

bool CTable::bPrepareLayout(CErrorState* error) {
    if (layout_) return true;
    auto layout = MakeRef<CRecordLayout>(this);
    if (!layout->bBuild(*declared_, source_.get(), *connection_, error)) return false;
    layout_ = std::move(layout);
    // The pool has the size of the records that it first took.
    recordPool_->Clear();
    return true;
}

Ref<IColumnDesc> CTable::pFindKeyDesc(std::u16string_view name) const { return pColumnNamed(*declared_, name); }

Ref<IColumnDesc> CTable::pGetKeyOrFail(std::u16string_view name, CErrorState* error) const {
    Ref<IColumnDesc> key = pFindKeyDesc(name);
    if (!key) {
        bFail(error, {ErrorId::UnknownKey, {ErrorSource::Statement, 9}, {name}, pGetTableName(), name},
              connection_.get());
    }
    return key;
}

CWideString CTable::pGetDefaultKeyName() const {
    const Ref<IColumnDesc> key = pDefaultKeyOf(*declared_);
    return key ? key->pszGetName() : nullptr;
}

// Opening and closing.

bool CTable::bOpenExisting(CErrorState* error) {
    if (open_) return true;
    bool exists = false;
    open_ = bCheckDeclared(error) && bConnect(error) && bCheckTableExists(exists, error) && bPrepareLayout(error);
    return bReportOutcome(open_, error);
}

bool CTable::bOpenOrCreate(CErrorState* error) {
    if (open_) return true;
    if (!bCheckDeclared(error) || !bConnect(error)) return bReportOutcome(false, error);

    bool exists = false;
    const bool matches = bCheckTableExists(exists, error);
    if (exists) {
        open_ = matches && bPrepareLayout(error);
        return bReportOutcome(open_, error);
    }
    if (error) error->Reset();
    return bCreateAndOpen(/*dropFirst=*/false, error);
}

bool CTable::bCreateAndOpen(bool dropFirst, CErrorState* error) {
    const bool created = bOpenTable(dropFirst, /*create=*/true, error);
    if (!created) DropLayout();
    return bReportOutcome(created && bOpenExisting(error), error);
}

bool CTable::bDropTable(CErrorState* error) {
    const bool dropped = bOpenTable(/*dropFirst=*/true, /*create=*/false, error);
    DropLayout();
    return bReportOutcome(dropped, error);
}

bool CTable::bCheckDeclared(CErrorState* error) const {
    return (declared_ && !queryMode_) || bUnsupported(/*site=*/12, error);
}

void CTable::CloseTable() {
    bReleaseViewResults();
    positions_.Clear();
    currentCursor_ = nullptr;
    for (const auto& [name, cursor] : cursors_) cursor->Close();
    cursors_.Clear();
    filter_ = nullptr;
    maxValueQuery_ = nullptr;
    keptQuery_ = nullptr;
    recordAsRead_ = RecordAsRead::None;
    positionPending_ = false;
    open_ = false;
}

void CTable::DropLayout() {
    CloseTable();
    if (structure_) structure_->SetLinkedObject(nullptr);
    layout_ = nullptr;
}

void CTable::ReleaseAll() {
    DropLayout();
    structure_ = nullptr;
    source_ = nullptr;
    queryDesc_ = nullptr;
    declared_ = nullptr;
}

// DDL.

bool CTable::bPrepareForDdl(CErrorState* error) {
    if (!bCheckDeclared(error)) return false;
    if (connection_->bInTransaction() && connection_->bDdlCommitsTransaction())
        return bRaise(ErrorId::DdlInTransaction, 31, {pGetTableName()}, error);
    DropLayout();
    source_ = nullptr;
    return bConnect(error) && bPrepareLayout(error);
}

bool CTable::bOpenTable(bool dropFirst, bool create, CErrorState* error) {
    if (!bPrepareForDdl(error)) return false;
    Ref<CSqlStatement> cursor = pGetWorkCursor();

    CErrorState dropError;
    if (dropFirst && !bExecuteWrite(*cursor, SK_DROP_TABLE, &dropError)) {
        // A table that is still there makes the CREATE fail by itself.
        const bool counts = create ? dropError.nGetCode() == ErrorKind::Locked : !bIsMissingTableError(dropError);
        if (counts && error) AddErrorCode(error, dropError.nGetCode(), dropError.error());
        if (counts) return false;
    }
    if (create && !connection_->bChangeSchemaWhole([&] { return bCreateWithKeys(*cursor, error); }, error))
        return false;

    // The layout is built again once the data source can describe the table.
    cursor = nullptr;
    DropLayout();
    return true;
}

bool CTable::bExecuteWrite(CSqlStatement& cursor, eStatementKind kind, CErrorState* error) {
    const Ref<CSqlQuery> query = pNewQuery();
    if (!cursor.bRunStatementOfKind(kind, *query, error)) return false;
    return cursor.bOpenResult({}, error) || (kind == SK_CREATE_TABLE && bRetryWithLongTexts(cursor, *query, error));
}

bool CTable::bRetryWithLongTexts(CSqlStatement& cursor, const CSqlQuery& failed, CErrorState* error) {
    const CConnection& connection = *connection_;
    const std::u16string_view sql = failed.pGetSourceText();
    const auto narrow = bReplaceOversizedType(connection, sql, connection.pVarcharTypeName(),
                                              connection.nMaxVarcharLength(), connection.pLongTextTypeName());
    const auto wide = bReplaceOversizedType(connection, narrow ? narrow->view() : sql, connection.pNVarcharTypeName(),
                                            connection.nMaxNVarcharLength(), connection.pLongUnicodeTextTypeName());
    if (!narrow && !wide) return false;

    const Ref<CSqlQuery> query = pNewQuery();
    query->SetKind(SK_CREATE_TABLE);
    query->bAppendSqlTextAsSource(wide ? *wide : *narrow);
    if (!cursor.bAttachAndExecute(*query, {}, error)) return false;
    if (error) error->Reset();
    return true;
}

bool CTable::bCreateWithKeys(CSqlStatement& cursor, CErrorState* error) {
    if (!bExecuteWrite(cursor, SK_CREATE_TABLE, error)) return false;
    if (bCreateIndexes(cursor, error)) return true;
    // Where no rollback takes the table back, it must not stay without its keys.
    CErrorState dropError;
    bExecuteWrite(cursor, SK_DROP_TABLE, &dropError);
    return false;
}

// A unique column has its index from its constraint. Without a unique index the table would take duplicates, and
// where the creation can be undone the table comes whole; an index that speeds up reads only is otherwise done without.
bool CTable::bCreateIndexes(CSqlStatement& cursor, CErrorState* error) {
    for (const auto& item : layout_->items()) {
        if (!item->bIsCompositeKey() && !item->column().bIsDuplicatesKey()) continue;
        CWideString name;
        const Ref<CSqlQuery> query = pNewQuery();
        CErrorState indexError;
        if (BuildIndexName(*item, name, &indexError) && bBuildCreateIndex(*query, *this, *item, name) &&
            cursor.bAttachAndExecute(*query, {}, &indexError)) {
            continue;
        }
        if (item->column().bIsUniqueKey() || connection_->bUndoesDdl()) {
            if (error) AddErrorCode(error, indexError.nGetCode(), indexError.error());
            return false;
        }
    }
    return true;
}

bool CTable::BuildIndexName(CSqlItem& key, CWideString& name, CErrorState* error) {
    if (!key.bIsCompositeKey()) {
        name = BuildGeneratedIndexName(gGeneratedIndexCount++);
        return true;
    }
    name = key.pGetColumnName();
    if (connection_->bNamesIndexesAfterTable()) name = CWideString(pGetPhysicalName()) + u"_" + name;
    return connection_->bQuoteIdentifier(name, name, error);
}

CWideString CTable::BuildGeneratedIndexName(uint32_t serial) {
    return ConstructFormattedString(u"KVIDX%u%d", static_cast<uint32_t>(std::time(nullptr)), serial);
}

bool CTable::bEmptyAndClose(CErrorState* error) {
    const bool emptied = queryMode_ ? bDeleteQueryRows(error) : bEmptyTable(error);
    if (emptied) open_ = false;
    return bReportOutcome(emptied, error);
}

bool CTable::bEmptyTable(CErrorState* error) {
    const bool wasOpen = open_;
    CloseTable();
    open_ = wasOpen;
    return bCheckDeclared(error) && bConnect(error) && bExecuteWrite(*pGetWorkCursor(), SK_DELETE_ALL, error);
}

bool CTable::bDeleteQueryRows(CErrorState* error) {
    if (!bCheckOpen(error)) return false;
    const CWideString key = pGetDefaultKeyName();
    for (auto step = ReadDirection::First; bReadOnKey(key, {step}, error); step = ReadDirection::Next) {
        if (currentCursor_->GetOutOfData()) return true;
        if (!bDeleteRecord(0, error)) break;
    }
    return false;
}

}  // namespace korvan
