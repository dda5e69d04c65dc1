// One table of the data source, or the result of a query, as the host's database functions see it.
//
// It has a *current record*, which the host reads and fills, and a *record as read*: the same row as it was last read
// or written, which is what a modify or a delete applies to. Each key that the host browses has a cursor of its own.
// korvan/entry_points.h describes the operations that the host calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "datamodel/conditions/key_search.h"
#include "datamodel/tables/record_position.h"
#include "foundation/containers/object_table.h"
#include "foundation/errors/raise.h"
#include "host/driver/connection_ref.h"
#include "korvan/table_options.h"
#include "sql/query/statement_kind.h"

namespace korvan {

class CIndexedView;
class CMaxValueQuery;
class CObjectRegistry;
class CRecordItem;
class CTableDesc;
class CTableStructure;
class IRecordBuffer;
class ITableDesc;
struct RowMove;

/// The options under which a record is written with the identifiers that it has.
inline constexpr WriteOptions kKeepsOwnIdentifier{WriteOption::ForceIdentifier, WriteOption::SetIdentifier};

/// One move on a key.
struct ReadRequest {
    ReadDirection direction;
    int64_t count = 1;
    LockKind lockKind = LockKind::None;
    ReadOptions options = {};
};

class CTable : public CRefCounted {
public:
    ~CTable() override;

    CConnection& GetConnection() const { return *connection_; }
    /// The logical name, by which errors name the table.
    std::u16string_view pGetTableName() const;
    std::u16string_view pGetPhysicalName() const;
    /// The physical name as it stands in SQL. Known once the table has been opened, created or dropped.
    std::u16string_view pGetQuotedName() const { return quotedName_; }
    /// The declared description; a query's once it has run. May be null.
    ITableDesc* pGetDescRef() const { return declared_.get(); }
    /// A query's description as the host sees it: any column can be browsed on. Null on failure.
    ITableDesc* pGetQueryDesc(CErrorState* error);
    bool bIsDescribedBy(const ITableDesc& description) const;
    /// Null until the table has been opened.
    CRecordLayout* pGetLayoutRef() const { return layout_.get(); }
    Ref<CSqlQuery> pNewQuery() const;
    Ref<CRecordIdentity> pNewRecordIdentity(CRecord& record) const;
    void SetTableCookie(CObjectRegistry* registry) { registry_ = registry; }
    bool bSetTableOption(uint32_t option);
    /// Records error 8 for a host function that the driver does not offer.
    bool bUnsupported(uint32_t site, CErrorState* error) const;

    // Opening and closing.
    bool bIsOpen() const { return open_; }
    bool bOpenExisting(CErrorState* error);
    bool bOpenOrCreate(CErrorState* error);
    bool bCreateAndOpen(bool dropFirst, CErrorState* error);
    bool bDropTable(CErrorState* error);
    bool bEmptyAndClose(CErrorState* error);
    void CloseTable();
    /// A transaction is ending: every cursor lets go of its result, and keeps its filter and its record.
    void ReleaseAllKeyCursors();

    // Reading.
    bool bReadOnKey(std::u16string_view keyName, const ReadRequest& request, CErrorState* error);
    bool bSearchOnKey(std::u16string_view keyName, const CTypedValue& value, SearchOption option,
                      const ReadRequest& request, CErrorState* error);
    /// Without a name, on the current key.
    void bEndKeySearch(std::optional<std::u16string_view> keyName);
    bool bChangeKey(std::u16string_view keyName, ReadOptions options, CErrorState* error);
    bool bRereadRecord(int64_t recordNumber, LockKind lockKind, CErrorState* error);
    bool bGetOutFlag(std::u16string_view keyName, bool& out, CErrorState* error);
    bool bGetFoundFlags(std::u16string_view keyName, bool& found, bool& inside, CErrorState* error);

    // The current record.
    bool bGetCurrentRecord(IRecordBuffer*& record, CErrorState* error);
    bool bSetCurrentRecord(IRecordBuffer* record, CErrorState* error);
    bool bGetRecordState(int64_t recordNumber, uint32_t& state, CErrorState* error);
    bool bReadItemValue(uint32_t item, CTypedValue& value, CErrorState* error);
    bool bAttachMemoToItem(uint32_t item, std::u16string_view path, CErrorState* error);
    bool bExtractMemoOfItem(uint32_t item, std::u16string_view path, CErrorState* error);
    /// Makes the current record the record as read.
    bool bKeepAsOriginal(CErrorState* error);
    bool bRestoreCurrentFromOriginal(CErrorState* error);
    /// Keeps a copy of `record` in the table's pool.
    CPinnedRecord PinRecord(const CRecord& record, CErrorState* error);

    // Writing.
    bool bAddRecord(WriteOptions options, LockKind lockKind, CErrorState* error);
    bool bModifyRecord(int64_t recordNumber, WriteOptions options, CErrorState* error);
    bool bDeleteRecord(int64_t recordNumber, CErrorState* error);
    /// Gives the automatic identifier the column's largest value plus one.
    bool bSetNextAutoValue(CSqlItem& identifier, CErrorState* error);
    /// The first unique key whose value in the current record another row has: of all keys, or of the modified ones.
    /// An automatic identifier counts only `withIdentifier`.
    CSqlItem* pFindDuplicateKey(bool allKeys, bool withIdentifier);

    // Filters.
    bool bSetFilter(std::u16string_view keyName, const FilterRequest& request, CErrorState* error);
    bool bSetQueryFilter(IQueryStructure* condition, CWideString& keyName, CErrorState* error);
    void bReactivateFilter();
    void bDisableFilter(std::u16string_view keyName);
    /// Makes `filter`, which may be null, the only one that can be on.
    void SetFilterObject(CFilterKeySearch* filter);

    // Positions and counts.
    bool bSavePosition(int32_t& number, CErrorState* error);
    bool bSavePositionOnKey(int32_t& number, std::u16string_view keyName, CErrorState* error);
    bool bRestorePosition(int32_t number, CWideString& keyName, RestoreOptions options, bool keep, CErrorState* error);
    bool bRestorePositionAndFree(int32_t number, bool keep, CErrorState* error);
    void FreePosition(int32_t number);
    bool bComparePositionsByNumber(int32_t first, int32_t second, bool& equal, CErrorState* error);
    /// -1 on failure.
    virtual bool bCountRecords(int64_t& count, CountOptions countOptions, ReadOptions options, CErrorState* error);
    bool bGetPositionPerMille(std::u16string_view keyName, int32_t& perMille, CErrorState* error);
    bool bSetPositionPerMille(std::u16string_view keyName, uint32_t perMille, ReadOptions options, CErrorState* error);

    // Queries.
    /// Makes the table the result of a query. `hasColumns` tells whether there is anything to browse.
    bool bExecuteQuery(bool& hasColumns, std::u16string_view sql, IQueryStructure* source, QueryOptions options,
                       const KeyRequest* key, CErrorState* error);
    /// Runs a text of the driver's own, without caching. `cursor` is null when it gives no result.
    bool bRunQueryForCursor(Ref<CSqlStatement>& cursor, std::u16string_view sql, CErrorState* error);
    bool bIsQueryMode() const { return queryMode_; }
    /// Null for a plain table, and for a query that the host has not analysed.
    CTableStructure* pGetTableStructure() const { return structure_.get(); }
    QueryOptions nGetQueryOptions() const { return queryOptions_; }
    bool bIsQueryReadOnly() const { return rowsAreReadOnly_; }
    /// Whether the query can only be run as it is, so that searches and other orders are served from memory.
    bool bQueryRunsWhole() const;
    bool bQueryReusesResult() const;
    /// Whether the query's rows come from more than one table.
    bool bQueryJoinsTables() const;

    // A query's rows in memory.
    CIndexedView* pGetIndexedView() const { return view_.get(); }
    bool bSetCacheMode(CacheMode mode, CErrorState* error);
    /// Drops the view. The cursors that read it hold their records.
    void bReleaseViewResults();
    /// The same, only when the view still needs that statement's result.
    void ReleaseResultsIfViewOf(const CSqlStatement& statement);

protected:
    CTable(ITableDesc* description, CConnection& connection);

    /// Records an error that names the table, and `item` when there is one. Always answers false.
    bool bRaise(ErrorId id, uint32_t site, const MessageArgs& args, CErrorState* error,
                std::u16string_view item = {}) const;
    /// Closes the table and readies it for SQL: the connection open, the name quoted, the layout built. Refuses while a
    /// transaction is open that the change of the schema would commit.
    bool bPrepareForDdl(CErrorState* error);
    /// Closes the table and lets go of its layout, and with it of the host's current record.
    void DropLayout();
    /// Drops and creates the table with SQL. It is not open afterwards.
    virtual bool bOpenTable(bool dropFirst, bool create, CErrorState* error);
    /// Whether the failure that `error` holds says that there is no such table.
    virtual bool bIsMissingTableError(CErrorState& error) = 0;
    virtual bool BuildIndexName(CSqlItem& key, CWideString& name, CErrorState* error);
    /// "KVIDX", the time, and `serial`.
    static CWideString BuildGeneratedIndexName(uint32_t serial);
    virtual Ref<CRecordPosition> pCreatePosition() const = 0;
    virtual Ref<CIndexedView> pCreateIndexedView() const = 0;

    /// The cursor of the key last read; the default key's when there is none yet. Null for a closed table.
    CSqlStatement* pGetCurrentKeyCursor(CErrorState* error);
    /// A statement for a count or a reread, which no reader stands on.
    Ref<CSqlStatement> pGetWorkCursor();

private:
    enum class RecordAsRead { None, Present, Deleted };
    /// Which records a count takes, seen from a cursor's record.
    enum class CountRange { All, Before, Identical };

    bool bCheckOpen(CErrorState* error) const { return layout_ || bFailNotOpen(error); }
    bool bFailNotOpen(CErrorState* error) const;
    bool bCheckNoRecordNumber(int64_t recordNumber, CErrorState* error) const;
    /// Only a table that the host declared can be opened, created or dropped; a query cannot.
    bool bCheckDeclared(CErrorState* error) const;
    void ReleaseAll();
    /// Marks a failure to open, create, drop or empty as one that a program may handle. Passes `succeeded` on.
    bool bReportOutcome(bool succeeded, CErrorState* error) const;

    // Descriptions and the layout.
    bool bConnect(CErrorState* error);
    /// Whether the table exists and has every declared column.
    bool bCheckTableExists(bool& exists, CErrorState* error);
    void InstallSourceDescription(CTableDesc& source);
    bool bPrepareLayout(CErrorState* error);
    Ref<IColumnDesc> pFindKeyDesc(std::u16string_view name) const;
    /// The key's column, or null with error 6.
    Ref<IColumnDesc> pGetKeyOrFail(std::u16string_view name, CErrorState* error) const;
    CWideString pGetDefaultKeyName() const;
    CRecordItem* pGetItemOrFail(uint32_t item, CErrorState* error) const;
    CRecordItem* pGetMemoOrFail(uint32_t item, CErrorState* error) const;

    // DDL.
    bool bExecuteWrite(CSqlStatement& cursor, eStatementKind kind, CErrorState* error);
    bool bRetryWithLongTexts(CSqlStatement& cursor, const CSqlQuery& failed, CErrorState* error);
    /// Creates the table with its keys, or leaves none of it.
    bool bCreateWithKeys(CSqlStatement& cursor, CErrorState* error);
    /// False when a key could not be made that the table cannot do without.
    bool bCreateIndexes(CSqlStatement& cursor, CErrorState* error);
    bool bEmptyTable(CErrorState* error);
    bool bDeleteQueryRows(CErrorState* error);

    // Key cursors.
    CSqlStatement* pFindKeyCursor(std::u16string_view name);
    CSqlStatement& pCreateKeyCursor(std::u16string_view name);
    void RenameKeyCursor(std::u16string_view name, CSqlStatement& cursor);
    /// Null, with the reason recorded, for a closed table or an unknown key.
    CSqlStatement* pGetKeyCursor(std::u16string_view name, CErrorState* error);
    /// The same, and the key becomes current.
    CSqlStatement* pSelectKeyCursor(std::u16string_view name, ReadOptions options, CErrorState* error);
    /// The column that orders the cursor's records.
    Ref<IColumnDesc> pGetOrderKey(const CSqlStatement& cursor) const;

    // Reads.
    bool bReadRecord(CSqlStatement& cursor, ReadRequest request, CErrorState* error);
    /// Notes what a read by the host has left as the record as read. Passes `succeeded` on.
    bool bFinishRead(CSqlStatement& cursor, ReadDirection direction, bool succeeded);
    ReadOptions TakePendingResult(const CSqlStatement& cursor, ReadOptions options);
    bool bReadFromEnd(CSqlStatement& cursor, const ReadRequest& request, CErrorState* error);
    bool bReadOnward(CSqlStatement& cursor, const ReadRequest& request, CErrorState* error);
    bool bReadBeyondResult(CSqlStatement& cursor, const ReadRequest& request, CErrorState* error);
    bool bReadFresh(CSqlStatement& cursor, ReadDirection from, int64_t count, RowMove& move, CErrorState* error);
    bool bReadSearchPasses(CSqlStatement& cursor, ReadDirection from, int64_t count, CErrorState* error);
    bool bRepositionOnCursorRecord(CSqlStatement& cursor, ReadDirection direction, int64_t count, CErrorState* error);
    bool bPrepareSearchAround(CKeySearch& search, const CSqlStatement& cursor, bool& unique, CErrorState* error);
    Ref<CSqlQuery> bPrepareCursorSelect(CSqlStatement& cursor, bool ascending, CErrorState* error);
    bool bUsesFetchBlocks(const CSqlStatement& cursor) const;
    /// Refuses a read that is to lock the rows of a query.
    bool bCheckRowsLockable(const CSqlStatement& cursor, CErrorState* error) const;

    // Reads from memory.
    bool bReadsFromMemory(ReadOptions options) const;
    bool bStreamsRows(const CSqlStatement& cursor) const;
    bool bReadFromMemory(CSqlStatement& cursor, const ReadRequest& request, CErrorState* error);
    bool bRunQueryOn(CSqlStatement& cursor, CErrorState* error);
    bool bEnsureView(CSqlStatement& cursor, bool refresh, CErrorState* error);
    bool bAttachToView(CSqlStatement& cursor, bool refresh, bool searching, CErrorState* error);
    void AttachNewView(CSqlStatement& cursor);

    // Writes.
    bool bCheckItemsBeforeWrite(CErrorState* error);
    bool bFillGeneratedUuids(CErrorState* error);
    CSqlStatement* pGetWriteCursor(CErrorState* error);
    bool bRepositionBeforeWrite(CSqlStatement& cursor, uint32_t siteWithoutRecord, CErrorState* error);
    void UpdateCachesAfterWrite(eStatementKind kind, CSqlStatement& writer, WriteOptions options);

    // Positions and counts.
    int32_t nFilePosition(CRecordPosition& position);
    Ref<CRecordPosition> pGetPositionOrFail(int32_t number, uint32_t site, CErrorState* error) const;
    bool bMakeCurrent(const CPinnedRecord& record, CErrorState* error);
    bool bComparePositions(const CRecordPosition& first, const CRecordPosition& second, bool& equal,
                           CErrorState* error);
    bool bCountRecordsOnKey(int64_t& count, CSqlStatement& cursor, bool filtered, CountRange range, CErrorState* error);
    bool bCountFromView(int64_t& count, CSqlStatement& cursor, CErrorState* error);
    bool bCanCountFromView(const CSqlStatement& cursor, bool fromMemory, bool filtered) const;
    bool bCountBrowsedRecords(int64_t& count, CSqlStatement& cursor, CErrorState* error);
    bool bGetRank(CSqlStatement& cursor, int64_t count, int64_t& rank, CErrorState* error);

    // Queries.
    bool bSetQueryStructure(IQueryStructure* source, std::u16string_view sql, QueryOptions options, CErrorState* error);
    /// In query mode the declared description is the driver's own.
    CTableDesc& GetOwnDescription() const;
    bool bOpenBrowsableQuery(const KeyRequest* key, CErrorState* error);
    bool bPrepareQueryLayout(CErrorState* error);
    bool bDescribeFromStatement(CErrorState* error);
    bool bRunQueryAsItIs(std::u16string_view sql, CErrorState* error);
    bool bDescribeQueryResult(CSqlStatement& cursor, CErrorState* error);
    bool bCanRunQueryAgain() const;
    Ref<IColumnDesc> bChooseQueryKey(IQueryStructure* condition) const;
    CWideString pGetIdentifyingColumnName() const;

    ConnectionRef connection_;
    Ref<ITableDesc> declared_;
    Ref<CTableDesc> queryDesc_;
    Ref<CTableDesc> source_;
    Ref<CRecordLayout> layout_;
    CWideString quotedName_;
    CObjectRegistry* registry_ = nullptr;
    uint32_t tableOption_ = 1;
    bool open_ = false;

    CNameTable<CSqlStatement> cursors_;
    CSqlStatement* currentCursor_ = nullptr;
    Ref<CFilterKeySearch> filter_;
    Ref<CMaxValueQuery> maxValueQuery_;

    RecordAsRead recordAsRead_ = RecordAsRead::None;
    Ref<CTableRecordCache> recordPool_;
    CObjectTable<int32_t, CRecordPosition> positions_;

    bool queryMode_ = false;
    QueryOptions queryOptions_;
    bool rowsAreReadOnly_ = false;
    Ref<CTableStructure> structure_;
    /// The text of a query that runs as it is.
    Ref<CSqlQuery> keptQuery_;
    bool keptQueryOnlyReads_ = false;
    /// The query has just run, and the next read may use that result.
    bool positionPending_ = false;
    Ref<CIndexedView> view_;
    /// The key in whose order the view's rows came, and whether that is the query's own order.
    CWideString viewKeyName_;
    bool viewInQueryOrder_ = false;
};

}  // namespace korvan
