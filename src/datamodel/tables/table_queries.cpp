// A table that is the result of a query.
//
// An analysed SELECT that may be written to is browsed like a table: each read translates it again, with the read's
// conditions and order. Any other text runs as it is, and its rows are read-only.
#include <algorithm>

#include "datamodel/descriptions/description_access.h"
#include "datamodel/descriptions/table_desc.h"
#include "datamodel/items/record_layout.h"
#include "datamodel/queries/table_structure.h"
#include "datamodel/tables/table.h"
#include "foundation/errors/raise.h"
#include "foundation/text/code_pages.h"
#include "host/driver/driver.h"
#include "sql/connection/connection.h"
#include "sql/query/sql_query.h"
#include "sql/query/sql_scanner.h"
#include "sql/statement/sql_statement.h"

namespace korvan {
namespace {

/// Whether running the text a second time changes nothing.
bool bOnlyReads(const CConnection& connection, std::u16string_view sql) {
    const std::vector<SqlToken> tokens = ScanSqlTokens(connection, sql);
    // Opening parentheses are skipped, so a text such as (SELECT ...) UNION (SELECT ...) is still
    // recognised by its first word.
    const auto first = std::ranges::find_if(tokens, [](const SqlToken& token) { return token.text != u"("; });
    if (first == tokens.end() || !(first->bIs(u"SELECT") || first->bIs(u"WITH"))) return false;
    return std::ranges::none_of(tokens, [&](const SqlToken& token) {
        // A semicolon is accepted only as the very last token, found by its address in the vector.
        // "SELECT 1;" passes, "SELECT 1; SELECT 2" does not.
        const bool moreStatements = token.text == u";" && &token != &tokens.back();
        // The first word is not enough: a SELECT can write with INTO, and a WITH can lead into a
        // DELETE or into an UPDATE, which shows by its SET.
        return moreStatements || token.bIs(u"INTO") || token.bIs(u"DELETE") || token.bIs(u"SET");
    });
}

/// 0 is best.
int nRankAsBrowseKey(IColumnDesc& column) { return column.bIsUniqueKey() ? 0 : column.bIsDuplicatesKey() ? 1 : 2; }

}  // namespace

// Valid only while declared_ holds a CTableDesc, as it does once bSetQueryStructure has installed
// one for the query.
CTableDesc& CTable::GetOwnDescription() const { return static_cast<CTableDesc&>(*declared_); }

ITableDesc* CTable::pGetQueryDesc(CErrorState* error) {
    if (!queryMode_) return declared_.get();
    // The clone is made on first use and kept. If cloning gives null, the next call tries again.
    if (!queryDesc_) queryDesc_ = GetOwnDescription().pClone(CloneOption::AllColumnsAreKeys, error);
    return queryDesc_.get();
}

bool CTable::bQueryRunsWhole() const { return bIsQueryReadOnly() || (structure_ && !structure_->bCanBeRestricted()); }

bool CTable::bQueryReusesResult() const { return structure_ && structure_->source().bReusesResult(); }

bool CTable::bQueryJoinsTables() const { return structure_ && structure_->tables().size() > 1; }

// A table without a kept query can be read again at will. A kept one qualifies only if bOnlyReads
// accepted its text.
bool CTable::bCanRunQueryAgain() const { return !keptQuery_ || keptQueryOnlyReads_; }

CWideString CTable::pGetIdentifyingColumnName() const {
    const QueryColumn* column = structure_ ? structure_->pGetIdentifyingItem() : nullptr;
    if (!column) return pGetDefaultKeyName();
    // The distance from the first column is the item's index, so the third column gives 2. This
    // relies on the pointer lying inside columns() and on the layout having its items in the same
    // order.
    return layout_->pGetItem(column - structure_->columns().data())->pGetColumnName();
}

bool CTable::bExecuteQuery(bool& hasColumns, std::u16string_view sql, IQueryStructure* source, QueryOptions options,
                           const KeyRequest* key, CErrorState* error) {
    hasColumns = false;
    const bool preparesOnly = options.has(QueryOption::PrepareOnly);
    // The old layout can serve again only for the same source object, and only if that source
    // allows it. bQueryReusesResult also makes sure that structure_ exists before it is used here.
    const bool reused = !preparesOnly && layout_ && bQueryReusesResult() && &structure_->source() == source;
    if (!connection_->bOpen(error)) return false;
    if (reused) {
        // Closing has to leave the structure and layout standing, because the steps below go on
        // using them. The other branch builds everything anew.
        CloseTable();
    } else if (!bSetQueryStructure(source, sql, options, error)) {
        return false;
    }

    const bool browsable = !preparesOnly && !bIsQueryReadOnly();
    if (!(browsable ? bOpenBrowsableQuery(key, error) : bRunQueryAsItIs(sql, error))) return false;
    // A statement without result columns leaves layout_ null. The call still succeeds, but the
    // table does not count as open.
    hasColumns = open_ = positionPending_ = layout_ != nullptr;
    return true;
}

bool CTable::bRunQueryForCursor(Ref<CSqlStatement>& cursor, std::u16string_view sql, CErrorState* error) {
    bool hasColumns = false;
    // Without a source the text runs as it is, so its rows are read-only.
    if (!bExecuteQuery(hasColumns, sql, nullptr, QueryOption::NoCache, nullptr, error)) return false;
    // The description has carried the whole SQL text as its name since bSetQueryStructure, so a
    // short fixed name replaces it.
    GetOwnDescription().SetName(u"$KVInternal");
    cursor = currentCursor_;
    return true;
}

bool CTable::bSetQueryStructure(IQueryStructure* source, std::u16string_view sql, QueryOptions options,
                                CErrorState* error) {
    // Must come first: whatever was built for the previous query goes before the new description
    // and structure are stored.
    ReleaseAll();
    queryMode_ = true;
    const Ref<CTableDesc> description = gDriver->pCreateTableDesc(connection_.get());
    description->SetName(sql);
    description->SetPhysicalName(sql);
    declared_ = description;

    if (source) structure_ = MakeRef<CTableStructure>(*source);
    const uint32_t codePage = connection_->nGetTextCodePage();
    // Checked only when the host itself asked for a read-only query with a source, and skipped if
    // the connection takes UTF-16. Other code pages may lack characters that the text contains, so
    // it is refused before anything is run.
    if (source && options.has(QueryOption::ReadOnly) && codePage != kSqlTextUtf16 &&
        !bFitsCodePage(structure_->pGetSqlText(), codePage)) {
        bRaise(ErrorId::TextOutsideCodePage, 26, {}, error);
        PrependErrorInfo(error, structure_->pGetSqlText());
        return false;
    }

    // The host's own choice decides how the text is translated, so it is kept apart from what the table can do.
    queryOptions_ = options;
    if (!source) queryOptions_.set(QueryOption::ReadOnly);
    // Without a source there is no structure_. ReadOnly was set just above for that case, so the
    // second test is not reached.
    rowsAreReadOnly_ = queryOptions_.has(QueryOption::ReadOnly) || !structure_->bIsSelect();
    if (!rowsAreReadOnly_) {
        CWideString text = structure_->pGetSqlText();
        text.ToUpper();
        // The search runs on an upper-case copy, so "a left join b" is found too while the
        // structure's own text keeps its spelling.
        queryOptions_.set(QueryOption::HasJoin, text.nFind(u" JOIN ") != kNotFound);
    }
    return true;
}

// A query that is browsed like a table.

bool CTable::bOpenBrowsableQuery(const KeyRequest* key, CErrorState* error) {
    const bool isNew = !layout_;
    // The order matters: the structure gives the first description, the layout is built from it,
    // and the statement may then correct both. A reused result still has its layout and skips all
    // three.
    if (isNew && !(GetOwnDescription().bDescribeFromStructure(*structure_, error) && bPrepareQueryLayout(error) &&
                   bDescribeFromStatement(error))) {
        return false;
    }

    ReadRequest first{.direction = ReadDirection::First, .options = ReadOption::QueryOrder};
    CWideString keyName = pGetDefaultKeyName();
    // A key that is not a column of the result is ignored without an error, and the read keeps the
    // default key in query order.
    if (key && pFindKeyDesc(TextView(key->keyName))) {
        keyName = key->keyName;
        // QueryOrder is not added here, so unless the caller's options contain it, pGetOrderKey
        // sorts by the requested key.
        first.options = ReadOptions(key->options).with(ReadOption::KeepFilter);
    }
    return bReadOnKey(keyName, first, error);
}

bool CTable::bPrepareQueryLayout(CErrorState* error) {
    if (!bPrepareLayout(error)) return false;
    // Tied to this particular layout, so it has to be done again whenever the layout is rebuilt,
    // as at the end of bDescribeFromStatement.
    structure_->SetLinkedObject(layout_.get());
    const CColumnPtrArray& columns = GetOwnDescription().columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        // Column i of the description belongs to item i of the layout.
        if (!layout_->pGetItem(i)->bSetSourceTableName(columns[i]->pszGetSourceTableName(), error)) return false;
    }
    return true;
}

// The host can only guess the type of an expression, so the data source is asked before any record is laid out.
bool CTable::bDescribeFromStatement(CErrorState* error) {
    // With no expression among the columns there is no guessed type, and the extra statement is
    // spared.
    if (std::ranges::none_of(structure_->columns(), &QueryColumn::expression)) return true;
    const Ref<CTableDesc> result = gDriver->pCreateTableDesc(connection_.get());
    {
        // The inner block ends the cursor's life before DropLayout removes the layout below.
        const Ref<CSqlStatement> cursor = pGetWorkCursor();
        if (!cursor->bBuildSelect(*pNewQuery(), {}, error) || !cursor->bOpenForDescription(error) ||
            !cursor->bSetQueryKindFromDescription(*result, error)) {
            return false;
        }
    }
    DropLayout();

    CTableDesc& declared = GetOwnDescription();
    // The two descriptions are paired by index from here on, so a different number of columns
    // cannot be matched up.
    if (result->columns().size() != declared.columns().size()) {
        return bRaise(ErrorId::DescriptionMismatch, 12, {pGetTableName()}, error);
    }
    const Ref<CTableDesc> adopted = gDriver->pCreateTableDesc(connection_.get());
    adopted->SetName(declared.pszGetName());
    adopted->SetPhysicalName(declared.pszGetPhysicalName());
    for (size_t i = 0; i < declared.columns().size(); ++i) {
        CColumnDesc& column = *declared.columns()[i];
        CColumnDesc& actual = *result->columns()[i];
        actual.SetName(column.pszGetName());
        // Only an expression whose guessed type cannot hold the actual one takes over the source's
        // column. Plain columns and guesses that are wide enough stay as declared.
        if (column.bIsExpression() && !column.bCanHold(actual, /*narrow=*/false)) column.AdoptSourceColumn(actual);
        adopted->bAddColumn(column);
    }
    // The default key is looked up by name in the old description, so this has to precede the
    // replacement of declared_.
    adopted->SetDefaultKey(declared.pFindItemByName(pGetDefaultKeyName()).get());
    adopted->ComputeColumnOffsets();
    // The reference named declared points into the description released here and must not be used
    // after this line.
    declared_ = adopted;
    InstallSourceDescription(*result);
    // The earlier layout was dropped, so it is built again from the adopted columns and linked to
    // the structure once more.
    return bPrepareQueryLayout(error);
}

// A query that runs as it is.

bool CTable::bRunQueryAsItIs(std::u16string_view sql, CErrorState* error) {
    const Ref<CSqlQuery> query = pNewQuery();
    query->SetQueryKindFromMode(structure_ ? structure_->nGetMode() : QueryMode::Other);
    // Without a structure the host's text goes in unchanged and is marked direct. With one, the
    // text is translated first, keeping its own order.
    if (!structure_) {
        query->SetDirect(true);
        query->bAppendSqlTextAsSource(sql);
    } else if (!query->bTranslateQueryText(*structure_, nullptr, /*keepOrder=*/true, queryOptions_.bits(), error) ||
               !query->bAppendTextTail()) {
        return false;
    }
    // Refused, it commits nothing, and the host's rollback still takes back the whole transaction.
    if (connection_->bWouldCommitTransaction(query->pGetSourceText()))
        return bFail(error, {ErrorId::StatementWouldCommit, {ErrorSource::Table, 32}}, connection_.get());
    keptQuery_ = query;
    // Decided from the translated text that will really run, not from the sql argument.
    // bCanRunQueryAgain relies on the answer.
    keptQueryOnlyReads_ = bOnlyReads(*connection_, query->pGetSourceText());

    const Ref<CSqlStatement> cursor = pGetWorkCursor();
    // Stops before any result is described, so no cursor is filed and no layout is made here.
    if (queryOptions_.has(QueryOption::PrepareOnly)) return cursor->bPrepareAndExecute(*query, error);
    const ReadOptions options = queryOptions_.has(QueryOption::NoCache) ? ReadOption::NoRowCount : ReadOptions();
    return cursor->bAttachAndExecute(*query, options, error) && bDescribeQueryResult(*cursor, error);
}

bool CTable::bDescribeQueryResult(CSqlStatement& cursor, CErrorState* error) {
    // A reused result still has its layout, so only the new cursor needs to be put in place.
    if (!layout_) {
        CTableDesc& description = GetOwnDescription();
        if (!cursor.bSetQueryKindFromDescription(description, error)) return false;
        // Success without a layout is how bExecuteQuery learns that the statement returned no
        // columns.
        if (description.columns().empty()) return true;
        source_ = &description;
        if (!bPrepareLayout(error)) return false;
    }
    // The cursor began as a work cursor. Filing it under the default key name lets later lookups
    // by that name find the running result instead of creating a new cursor.
    RenameKeyCursor(pGetDefaultKeyName(), cursor);
    currentCursor_ = &cursor;
    // Rows that are streamed stay with the cursor, while other results get a view.
    if (!bStreamsRows(cursor)) AttachNewView(cursor);
    return true;
}

// Filters.

Ref<IColumnDesc> CTable::bChooseQueryKey(IQueryStructure* condition) const {
    Ref<IColumnDesc> best;
    // A null condition gives an empty list, so the loop is skipped and the default key is
    // returned.
    for (const QueryColumn& named : condition ? condition->GetColumns() : QueryList<QueryColumn>()) {
        const CWideString name = named.name;
        // The part after the last dot is the column name: in "T.ID" the dot is at 1, and Mid(2)
        // gives "ID".
        const Ref<IColumnDesc> column = pFindKeyDesc(name.Mid(name.nFindLastDot() + 1));
        // The strict comparison keeps the first column named among equals. If a condition names a
        // plain column (2), a duplicates key (1) and a unique key (0), the unique key wins.
        if (column && (!best || nRankAsBrowseKey(*column) < nRankAsBrowseKey(*best))) best = column;
    }
    return best ? best : pDefaultKeyOf(*declared_);
}

bool CTable::bSetQueryFilter(IQueryStructure* condition, CWideString& keyName, CErrorState* error) {
    if (!bCheckOpen(error)) return false;
    const Ref<IColumnDesc> key = bChooseQueryKey(condition);
    if (!key) return bRaise(ErrorId::NoBrowseKey, 9, {pGetTableName()}, error);
    // The caller learns which key was chosen even if setting the filter then fails.
    keyName = key->pszGetName();
    return bSetFilter(keyName, {.condition = condition}, error);
}

}  // namespace korvan
