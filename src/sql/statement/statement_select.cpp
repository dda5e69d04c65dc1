// The SELECT texts of a statement.
#include <algorithm>

#include "datamodel/descriptions/description_access.h"
#include "datamodel/items/record_layout.h"
#include "datamodel/queries/table_structure.h"
#include "datamodel/tables/table.h"
#include "foundation/text/text_buffer.h"
#include "sql/connection/connection.h"
#include "sql/query/sql_query.h"
#include "sql/statement/sql_statement.h"

namespace korvan {
namespace {

/// Collects the terms of an order, each column once, until they tell all records apart.
class COrderBuilder {
public:
    explicit COrderBuilder(const CTable& table)
        : layout_(*table.pGetLayoutRef()),
          structure_(table.pGetTableStructure()),
          sortsMemos_(table.GetConnection().bIsAccessFamily()) {}

    void AddQueryOrder() {
        for (const QuerySortEntry& entry : structure_->sortEntries()) {
            if (structure_->pGetItem(entry.column))
                terms_.push_back({layout_.pGetItem(entry.column), entry.descending != 0});
        }
        complete_ = std::ranges::any_of(terms_, [](const OrderTerm& term) { return term.item->bIdentifiesRecords(); });
    }

    void AddKey(CSqlItem& key) {
        if (!key.bIsCompositeKey()) return AddOrderByColumn(key, bSortsDescending(key));
        for (uint32_t i = 0; i < key.components().size(); ++i) {
            AddOrderByColumn(*key.components()[i], bIsComponentDescending(key, i));
        }
    }

    void AddKeyCompletion() {
        for (CSqlItem* item : layout_.keyItems()) {
            if (complete_) return;
            if (sortsMemos_ || !structure_ || !structure_->bIsMemoOrderItem(*item)) {
                AddOrderByColumn(*item, bSortsDescending(*item));
            }
        }
    }

    std::vector<OrderTerm> TakeTerms() { return std::move(terms_); }

private:
    /// A column that a query sorts downwards is browsed that way.
    bool bSortsDescending(const CSqlItem& item) const {
        const QuerySortEntry* entry = structure_ ? structure_->pFindOrderEntryForItem(item) : nullptr;
        return entry && entry->descending;
    }

    void AddOrderByColumn(CSqlItem& item, bool descending) {
        if (item.bIsSourceMemo() && !sortsMemos_ && !item.bIsQueryExpression()) return;
        const auto isSameColumn = [&](const OrderTerm& term) {
            return term.item == &item || (term.item->pGetAliasOrName() == item.pGetAliasOrName() &&
                                          term.item->pGetColumnTableName() == item.pGetColumnTableName() &&
                                          term.item->pszGetSourceTableName() == item.pszGetSourceTableName());
        };
        if (std::ranges::any_of(terms_, isSameColumn)) return;
        terms_.push_back({&item, descending});
        complete_ = complete_ || item.bIdentifiesRecords();
    }

    const CRecordLayout& layout_;
    const CTableStructure* structure_;
    bool sortsMemos_;
    std::vector<OrderTerm> terms_;
    bool complete_ = false;
};

bool bIsEmpty(const CSqlQuery* condition) { return !condition || condition->bIsEmpty(); }

}  // namespace

bool CSqlStatement::bBuildSelect(CSqlQuery& query, const SelectRequest& request, CErrorState* error) {
    AttachQuery(query);
    query.SetKind(SK_SELECT);
    query.SetSelectItemMode(CSqlQuery::kSelectForRead);
    if (table_.bIsQueryMode()) {
        // Its rows may come from several tables, or from an expression.
        if (request.locksRows)
            return bRaise(ErrorId::RowsNotLocked, {ErrorSource::Statement, 25}, {table_.pGetTableName()}, error);
        query.CountSelectItems(layout().items().size());
        return bBuildSelectOnQuery(request, error);
    }
    query.bAppendSqlText(bWantsDistinct(request.options) ? u"SELECT DISTINCT " : u"SELECT ");
    return bAddSelectList(query, error) && bWriteFromClause(request, error) && bWriteRowLock(request.locksRows);
}

bool CSqlStatement::bAddSelectList(CSqlQuery& query, CErrorState* error) {
    // A list written behind other entries would start with a comma.
    if (query.nGetSelectItemCount() != 0) return query.bAddSelectItems(layout(), error);
    if (selectList_) {
        query.bAppendSqlText(selectList_->text);
        query.CountSelectItems(selectList_->count);
        return true;
    }
    const size_t start = query.nGetTextLength();
    if (!query.bAddSelectItems(layout(), error)) return false;
    selectList_ = SelectList{CWideString(query.pGetSourceText().substr(start)), query.nGetSelectItemCount()};
    return true;
}

bool CSqlStatement::bWriteRowLock(bool locks) {
    query_->SetLocksRows(locks);
    return !locks || query_->bAppendSqlText(pGetOwnerConnection().pRowLockClause());
}

bool CSqlStatement::bWantsDistinct(ReadOptions options) const {
    if (!options.has(ReadOption::Distinct)) return false;
    const Ref<IColumnDesc> key = pDefaultKeyOf(*table_.pGetDescRef());
    return key && !bIdentifiesRecords(*key);
}

bool CSqlStatement::bWriteFromClause(const SelectRequest& request, CErrorState* error) {
    return query_->bAppendSqlText(u" FROM ") && query_->bAppendSqlText(table_.pGetQuotedName()) &&
           query_->bAppendRecordLockClause() && bWriteWhere(request.condition) && bWriteOrderByForKey(request, error);
}

// The condition is spent: its markers and its item flags move to the query.
bool CSqlStatement::bWriteWhere(CSqlQuery* condition) {
    if (bIsEmpty(condition)) return true;
    std::optional<CItemFlagList> flags = condition->TakeItemFlagList();
    return query_->bAppendSqlText(u" WHERE ") && query_->bAppendQuery(*condition, /*cloneMarkers=*/false) &&
           (flags ? query_->bAddItemFlagList(std::move(*flags)) : query_->bAddItemFlagList(nullptr));
}

bool CSqlStatement::bCheckQueryTakes(const SelectRequest& request, CErrorState* error) const {
    const CTableStructure* structure = table_.pGetTableStructure();
    bool takes = structure && structure->bIsSelect();
    if (takes && !bIsEmpty(request.condition)) {
        // A condition in the first SELECT of a union would let the rows of the others through, and one beside a row
        // limit would make it keep other rows. Only the record that a row condition names is found all the same.
        takes = table_.bIsQueryReadOnly()
                    ? pGetOwnerConnection().bDialectSupportsSubquery()
                    : !structure->clauses().nextSelect && (request.findsRecord || !structure->bHasSelectLimit());
    }
    return takes || bRaise(ErrorId::SubqueryNotSupported, {ErrorSource::Statement, 6}, {table_.pGetTableName()}, error);
}

bool CSqlStatement::bBuildSelectOnQuery(const SelectRequest& request, CErrorState* error) {
    if (!bCheckQueryTakes(request, error)) return false;
    if (table_.bIsQueryReadOnly() && !bIsEmpty(request.condition)) {
        query_->bAppendSqlText(bWantsDistinct(request.options) ? u"SELECT DISTINCT * FROM  " : u"SELECT * FROM  ");
        return bWriteWrappedQuery(request.condition, error);
    }

    CTableStructure& structure = *table_.pGetTableStructure();
    const auto translate = [&](bool keepOrder) {
        return query_->bTranslateQueryText(structure, request.condition, keepOrder, table_.nGetQueryOptions().bits(),
                                           error);
    };
    if (request.findsRecord && structure.bHasSelectLimit()) return translate(/*keepOrder=*/false);
    const bool keepsOwnOrder = table_.bQueryRunsWhole();
    return translate(keepsOwnOrder) && (keepsOwnOrder || bWriteOrderByForKey(request, error)) &&
           query_->bAppendTextTail();
}

// The condition on a query that is not read-only names that query's tables, which are unknown outside the parentheses.
bool CSqlStatement::bWriteWrappedQuery(CSqlQuery* condition, CErrorState* error) {
    CTableStructure& structure = *table_.pGetTableStructure();
    const eSqlDialect dialect = pGetOwnerConnection().nGetDialect();
    const bool needsAlias = dialect == SQLD_SQLSERVER || dialect == SQLD_DB2;
    const bool readOnly = table_.bIsQueryReadOnly();
    return query_->bAppendSqlText(u"(") &&
           query_->bTranslateQueryText(structure, readOnly ? nullptr : condition, structure.bHasSelectLimit(),
                                       table_.nGetQueryOptions().bits(), error) &&
           query_->bAppendTextTail(/*inParentheses=*/true) &&
           query_->bAppendSqlText(needsAlias ? u") KV_SUBQUERY" : u")") && (!readOnly || bWriteWhere(condition));
}

bool CSqlStatement::bBuildCountSelect(CSqlQuery& query, CErrorState* error) {
    const Ref<CSqlQuery> condition = table_.pNewQuery();
    if (!bApplyFilterToKeySearch(*condition, error)) return false;

    AttachQuery(query);
    query.SetKind(SK_SELECT);
    query.bAppendSqlText(u"SELECT ");
    query.bAppendRecordCountItem();
    const SelectRequest request{.condition = condition.get()};
    if (!table_.bIsQueryMode()) return bWriteFromClause(request, error);

    const bool bare = pGetOwnerConnection().nGetDialect() == SQLD_ORACLE && !table_.bIsQueryReadOnly();
    return bCheckQueryTakes(request, error) && query.bAppendSqlText(bare ? u" FROM " : u" FROM  ") &&
           bWriteWrappedQuery(condition.get(), error);
}

bool CSqlStatement::bBuildRowCondition(CSqlQuery& condition, CErrorState* error) {
    if (!layout().bHasSavedRecord()) {
        return bRaise(ErrorId::NoCurrentRecord, {ErrorSource::Statement, 4}, {table_.pGetTableName()}, error);
    }
    const Ref<CKeySearch> search = pNewKeySearch();
    return search->bPrepareOnColumn(layout(), *pDefaultKeyOf(*table_.pGetDescRef()), {}, error) &&
           search->bWriteCondition(condition, nullptr, layout(), error);
}

// ORDER BY.

std::vector<OrderTerm> CSqlStatement::GetOrderTerms(std::u16string_view keyName, ReadOptions options) const {
    return OrderTermsOn(layout().pFindItemByName(keyName), options);
}

std::vector<OrderTerm> CSqlStatement::OrderTermsOn(CSqlItem* key, ReadOptions options) const {
    COrderBuilder order(table_);
    const CTableStructure* structure = table_.pGetTableStructure();
    if (structure && (options.has(ReadOption::QueryOrder) || (key && structure->bSortsFirstOn(*key)))) {
        order.AddQueryOrder();
    } else if (key) {
        order.AddKey(*key);
    }
    if (!options.has(ReadOption::NoCache)) order.AddKeyCompletion();
    return order.TakeTerms();
}

bool CSqlStatement::bWriteOrderByForKey(const SelectRequest& request, CErrorState* error) {
    const CTableStructure* structure = table_.pGetTableStructure();
    bool ascending = request.ascending;
    size_t written = 0;
    // The query's own order leaves the key aside.
    CSqlItem* key = nullptr;
    if (structure && request.options.has(ReadOption::QueryOrder)) {
        if (!query_->bRewriteHostOrderBy(/*keepDirection=*/ascending, error)) return false;
        written = structure->sortEntries().size();
    } else if (request.keyName.empty()) {
        query_->SetReversed(false);
        return true;
    } else if ((key = pFindOrderKey(request.keyName))) {
        if (!structure && key->bIsDescending(kAllElements)) ascending = !ascending;
    } else {
        return bRaise(ErrorId::UnknownKey, {ErrorSource::Statement, 9}, {request.keyName}, error);
    }

    const std::span<const OrderTerm> terms = OrderTermsOfKey(key, request.options);
    WriteOrderBy(terms, written, ascending);
    query_->SetReversed(!ascending && !terms.empty());
    return true;
}

CSqlItem* CSqlStatement::pFindOrderKey(std::u16string_view keyName) {
    if (keyOrder_ && keyOrder_->keyName.view() == keyName) return keyOrder_->key;
    CSqlItem* key = layout().pFindItemByName(keyName);
    if (key) keyOrder_ = KeyOrder{.keyName = CWideString(keyName), .key = key};
    return key;
}

std::span<const OrderTerm> CSqlStatement::OrderTermsOfKey(CSqlItem* key, ReadOptions options) {
    constexpr ReadOptions kShapesOrder{ReadOption::QueryOrder, ReadOption::NoCache};
    const bool kept = keyOrder_ && keyOrder_->key == key && keyOrder_->terms &&
                      !ReadOptions(keyOrder_->options.bits() ^ options.bits()).has(kShapesOrder) &&
                      !table_.pGetTableStructure();
    if (kept) return *keyOrder_->terms;
    if (!keyOrder_ || keyOrder_->key != key) keyOrder_ = KeyOrder{.key = key};
    keyOrder_->options = options;
    keyOrder_->terms = OrderTermsOn(key, options);
    return *keyOrder_->terms;
}

void CSqlStatement::WriteOrderBy(std::span<const OrderTerm> terms, size_t written, bool ascending) {
    const CConnection& connection = pGetOwnerConnection();
    const size_t count = std::min<size_t>(terms.size(), connection.nMaxIdentifierLength());
    for (size_t i = written; i < count && !bOrderIsUnique(terms.first(i)); ++i) {
        query_->bAppendSqlText(i == 0 ? u"\r\nORDER BY " : u",");
        std::u16string position = u" ";
        AppendInt(position, terms[i].item->nGetColumnIndex() + 1);
        position += u' ';
        query_->bAppendSqlText(position);
        const bool descending = terms[i].descending == ascending;
        if (descending) query_->bAppendSqlText(u" DESC");
        // The conditions that go on from a record take NULL to come first.
        if (connection.bAsksNullsFirst()) query_->bAppendSqlText(descending ? u" NULLS LAST" : u" NULLS FIRST");
    }
}

// A unique key that may be NULL still tells the rows apart when the condition lets no NULL through.
bool CSqlStatement::bOrderIsUnique(std::span<const OrderTerm> terms) const {
    if (terms.empty() || !query_->pGetItemFlagList()) return false;
    const CSqlItem& last = *terms.back().item;
    if (last.bIsUniqueKey() && !query_->nGetItemFlag(last)) return true;

    std::vector<CSqlItem*> items;
    for (const OrderTerm& term : terms) {
        if (term.item->bIsNullable() && query_->nGetItemFlag(*term.item)) return false;
        items.push_back(term.item);
    }
    return layout().bHasCompositeKeyOver(items, std::span<CSqlItem* const>(), nullptr);
}

}  // namespace korvan
