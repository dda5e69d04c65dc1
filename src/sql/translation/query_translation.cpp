// The operations of CSqlQuery that serve host queries and conditions.
#include <utility>

#include "datamodel/items/item_flag_list.h"
#include "host/driver/driver.h"
#include "host/values/value_converter.h"
#include "korvan/descriptions.h"
#include "korvan/table_options.h"
#include "sql/translation/node_kinds.h"
#include "sql/translation/query_translator.h"

namespace korvan {
namespace {

/// Options that are nothing but this ask for direct mode too.
constexpr uint32_t kDirectOnly = 1;

}  // namespace

bool CSqlQuery::bTranslateQueryText(CTableStructure& structure, CSqlQuery* condition, bool keepOrder, uint32_t options,
                                    CErrorState* error) {
    direct_ = options == kDirectOnly || QueryOptions(options).has(QueryOption::ReadOnly);
    if (direct_) selectItemMode_ = kSelectAll;
    bSetQueryCondition(structure);
    hostTextCopied_.reset();

    // The row limit is only written into a text that starts with its SELECT.
    const size_t start = structure.bIsSelect() && !direct_ ? structure.clauses().range.start : 0;
    CQueryTranslator translator(*this, structure, start, error);
    if (!translator.bAnalyseSelect(condition, keepOrder)) return false;
    hostTextCopied_ = translator.nGetCopied();
    return true;
}

bool CSqlQuery::bRewriteHostOrderBy(bool keepDirection, CErrorState* error) {
    if (!hostTextCopied_ || *hostTextCopied_ >= nBehind(structure_->clauses().orderBy)) return true;
    CQueryTranslator translator(*this, *structure_, *hostTextCopied_, error);
    if (!translator.bWriteOrderBy(keepDirection)) return false;
    hostTextCopied_ = translator.nGetCopied();
    return true;
}

bool CSqlQuery::bAppendTextTail(bool inParentheses) {
    const std::optional<size_t> copied = std::exchange(hostTextCopied_, std::nullopt);
    if (!copied) return true;
    const size_t end = inParentheses ? nBehind(structure_->clauses().range) : structure_->pGetSqlText().size();
    return CQueryTranslator(*this, *structure_, *copied, nullptr).bWriteTail(end);
}

bool CSqlQuery::bAppendConditionSql(CTableStructure& structure, CErrorState* error) {
    return CQueryTranslator(*this, structure, 0, error).bWriteBareCondition();
}

bool bBuildConditionSqlText(CWideString& out, CTableStructure& structure, std::u16string_view columnName,
                            CConnection& connection, CErrorState* error) {
    const QueryColumn* entry = structure.pFindItemByName(columnName);
    if (!entry || !entry->expression) return false;
    const Ref<CSqlQuery> query = gDriver->pCreateQuery(connection);
    query->SetNodeWriterEnabled(false);
    if (!CQueryTranslator(*query, structure, 0, error).bWriteNamedExpression(*entry)) return false;
    out = query->pGetSourceText();
    return true;
}

// Dates and times as digits.

eItemType CSqlQuery::nTextComparisonMode(ClauseKind clause, eItemType column, int32_t operation) const {
    const auto kind = static_cast<QueryNodeKind>(operation);
    if (kind == QueryNodeKind::IsNull || (column != IT_TIME && column != IT_DATE && column != IT_DATETIME)) {
        return IT_NONE;
    }
    const bool inCondition = clause >= ClauseKind::Where && clause <= ClauseKind::OrderBy;
    return bWorksOnText(kind) || (column == IT_TIME && (inCondition || bComparesValues(kind))) ? IT_TEXT : IT_NONE;
}

void CSqlQuery::bWriteDateTimeAsText(CWideString& reference, IColumnDesc& column) const {
    CSqlTextBuffer digits = connection_->NewTextBuffer();
    connection_->bDateTimeColumnToText(digits, reference, column.nGetType(), column.nGetElementSize());
    reference = digits.pGetWideText();
}

bool CSqlQuery::bWriteItemColumn(CWideString& out, const ComparedColumn& column, ClauseKind clause, int32_t operation,
                                 CErrorState*) {
    out = column.qualifier.empty() ? CWideString(column.name) : CWideString(column.qualifier) + u'.' + column.name;
    if (nTextComparisonMode(clause, column.description.nGetType(), operation) == IT_TEXT) {
        bWriteDateTimeAsText(out, column.description);
    }
    return true;
}

// Parameters.

bool CSqlQuery::bRetypeParameters(CErrorState* error) {
    for (const Ref<CSqlParameter>& marker : markers_) {
        if (marker->nGetFlags().has(ParameterFlag::Retype) && !bRetypeParameter(*marker, error)) return false;
    }
    return true;
}

// The host lends no list of items from which an unmarked parameter could take a type.
bool CSqlQuery::bRetypeParameter(CSqlParameter& parameter, CErrorState*) {
    if (parameter.bIsMarked() && parameter.pGetValue()) parameter.pGetValue()->bMarkPrepared();
    return true;
}

// Item flags.

bool CSqlQuery::bAddItemFlagList(const CItemFlagList* list) {
    if (!itemFlags_) itemFlags_.emplace();
    if (!list) itemFlags_->ClearItemFlagList();
    return itemFlags_->bAddItemsOfList(list);
}

bool CSqlQuery::bAddItemFlagList(CItemFlagList&& list) {
    if (itemFlags_ && !itemFlags_->empty()) return itemFlags_->bAddItemsOfList(&list);
    itemFlags_ = std::move(list);
    return true;
}

bool CSqlQuery::bCombineItemFlagList(const CItemFlagList& list) {
    if (!itemFlags_) itemFlags_.emplace();
    return itemFlags_->bCombineItemList(FlagMerge::And, &list);
}

bool CSqlQuery::nGetItemFlag(const CSqlItem& item) const { return !itemFlags_ || itemFlags_->nGetItemFlag(&item); }

}  // namespace korvan
