// Reading a query's rows from memory.
//
// One cursor runs the query and fills the indexed view. It, and any cursor that wants the same order, reads the rows
// as they came; the others read them through an item index.
#include "datamodel/indexes/indexed_view.h"
#include "datamodel/items/record_layout.h"
#include "datamodel/queries/table_structure.h"
#include "datamodel/tables/table.h"
#include "sql/query/sql_query.h"
#include "sql/statement/sql_statement.h"

namespace korvan {
namespace {

constexpr ReadOptions kWithoutCache{ReadOption::NoRowCount, ReadOption::NoCache};

}  // namespace

bool CTable::bReadsFromMemory(ReadOptions options) const {
    if (!queryMode_) return false;
    return bQueryRunsWhole() || (options.has(ReadOption::KeepFilter) && !options.has(kWithoutCache) &&
                                 !queryOptions_.has(QueryOption::NoCache));
}

bool CTable::bStreamsRows(const CSqlStatement& cursor) const {
    const ReadOptions options = cursor.nGetReadOptions();
    const bool inQueryOrder =
        options.has(ReadOption::QueryOrder) || nCompareNoCase(cursor.pGetKeyName(), pGetDefaultKeyName()) == 0;
    return bIsQueryReadOnly() && inQueryOrder && !cursor.bHasActiveFilter() && bCanRunQueryAgain() &&
           (queryOptions_.has(QueryOption::NoCache) || options.has(ReadOption::NoCache));
}

bool CTable::bReadFromMemory(CSqlStatement& cursor, const ReadRequest& request, CErrorState* error) {
    const bool refresh = !request.options.has(ReadOption::Continue);
    if (bStreamsRows(cursor) && (refresh || !view_)) {
        bReleaseViewResults();
        if ((refresh || !cursor.bCanReuseResult()) && !bRunQueryOn(cursor, error)) return false;
    } else if (!bAttachToView(cursor, refresh, /*searching=*/false, error)) {
        return false;
    }
    RowMove move;
    return cursor.bMoveToRecord(request.direction, request.count, move, error);
}

bool CTable::bRunQueryOn(CSqlStatement& cursor, CErrorState* error) {
    const std::u16string_view keyName = cursor.pGetKeyName();
    if (!bCanRunQueryAgain()) return bRaise(ErrorId::CannotLockRecord, 27, {pGetTableName(), keyName}, error, keyName);
    cursor.ResetKeySearch();
    if (keptQuery_) return cursor.bAttachAndExecute(*keptQuery_, cursor.nGetReadOptions(), error);
    return bPrepareCursorSelect(cursor, /*ascending=*/true, error) &&
           cursor.bOpenResult(cursor.nGetReadOptions(), error);
}

bool CTable::bEnsureView(CSqlStatement& cursor, bool refresh, CErrorState* error) {
    const bool wantsQueryOrder = cursor.nGetReadOptions().has(ReadOption::QueryOrder);
    const bool serves =
        view_ && view_->filter().bSameFilter(cursor.pGetFilter()) && (viewInQueryOrder_ || !wantsQueryOrder);
    if (serves && !(refresh && bCanRunQueryAgain())) return true;

    bReleaseViewResults();
    if (!bRunQueryOn(cursor, error)) return false;
    AttachNewView(cursor);
    return true;
}

void CTable::AttachNewView(CSqlStatement& cursor) {
    viewInQueryOrder_ = bQueryRunsWhole() || cursor.nGetReadOptions().has(ReadOption::QueryOrder);
    if (!viewInQueryOrder_) {
        viewKeyName_ = cursor.pGetKeyName();
    } else if (bIsQueryReadOnly() || structure_->bSortsFirstOn(*layout_->pFindItemByName(pGetDefaultKeyName()))) {
        viewKeyName_ = pGetDefaultKeyName();
    } else {
        viewKeyName_.Empty();
    }
    view_ = pCreateIndexedView();
    view_->bAttachCursor(cursor);
}

bool CTable::bAttachToView(CSqlStatement& cursor, bool refresh, bool searching, CErrorState* error) {
    const std::u16string_view keyName = cursor.pGetKeyName();
    if (bIsQueryReadOnly() && cursor.bHasActiveFilter()) {
        return bRaise(ErrorId::FilterOnReadOnlyQuery, 15, {pGetTableName(), keyName}, error, keyName);
    }
    if (!bEnsureView(cursor, refresh, error)) return false;
    const bool asTheyCame =
        keyName.empty() || cursor.nGetReadOptions().has(ReadOption::QueryOrder) || viewKeyName_.bEqualsNoCase(keyName);
    return cursor.bAttachIndexedViewForRead(searching || !asTheyCame, error);
}

void CTable::bReleaseViewResults() {
    if (!view_) return;
    const Ref<CIndexedView> view = std::exchange(view_, nullptr);
    for (const auto& [name, cursor] : cursors_) cursor->ReleaseAttachedResult();
}

void CTable::ReleaseResultsIfViewOf(const CSqlStatement& statement) {
    if (view_ && view_->bIsAttachedTo(statement)) bReleaseViewResults();
}

bool CTable::bSetCacheMode(CacheMode mode, CErrorState* error) {
    const bool needsRows =
        mode == CacheMode::Loaded || mode == CacheMode::Complete || mode == CacheMode::CompleteAndKept;
    if (!view_ || !needsRows || view_->pGetRecordCache(error)) return true;
    if (mode == CacheMode::Loaded || !error) return false;
    if (error->bWantsFullErrors()) return bRaise(ErrorId::CacheIncomplete, 21, {pGetTableName()}, error);
    PrependErrorMessage(error, MessageId::CacheIncomplete, {pGetTableName()});
    return false;
}

}  // namespace korvan
