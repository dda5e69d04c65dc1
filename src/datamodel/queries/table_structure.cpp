/*
 * Wraps the host's analysis of a query in spans and answers questions about its columns, tables
 * and sort order. The constructor takes the lists from the source once, then derives the
 * identifying column and whether the query can be restricted; later calls read these stored
 * results. Name lookups go through the linked layout, the column list or the host, depending on
 * the question. Column indexes connect the parts: sort entries, layout items and the select list
 * all use the same numbering.
 */
#include "datamodel/queries/table_structure.h"

#include <algorithm>

#include "datamodel/descriptions/description_access.h"
#include "datamodel/items/record_layout.h"
#include "foundation/text/runtime_text.h"

namespace korvan {
namespace {

template <class T>
std::span<const T> SpanOf(QueryList<T> list) {
    // Only a view: the entries stay with the source, which source_ keeps referenced for the life
    // of the structure.
    return {list.items, list.count};
}

template <class T, class Predicate>
const T* pFindFirst(std::span<const T> entries, Predicate matches) {
    const auto found = std::ranges::find_if(entries, matches);
    return found == entries.end() ? nullptr : &*found;
}

bool bSameName(const char16_t* a, std::u16string_view b) { return nCompareNoCase(TextView(a), b) == 0; }

/// Sub-queries are not looked into.
bool bAnyNode(const QueryNode* node, bool (*matches)(const QueryNode&)) {
    // The recursion ends at a null operand, which matches nothing.
    const auto holdsOne = [&](const QueryNode* operand) { return bAnyNode(operand, matches); };
    return node && (matches(*node) || std::ranges::any_of(node->operands, holdsOne));
}

bool bIsKind27To31(const QueryNode& node) {
    // A range test, so the order of the enumeration matters: a kind inserted between Sum and Count
    // would match as well.
    return node.kind >= QueryNodeKind::Sum && node.kind <= QueryNodeKind::Count;
}

bool bIsMemoColumn(const QueryNode& node) { return node.column && node.column->bIsMemo(); }

/// 0 is best.
int nRankAsIdentifier(const QueryColumn& item) {
    // Expressions, columns without a description and composite keys rank last, before any key
    // property is looked at.
    if (item.expression || !item.column || item.column->bIsCompositeKey()) return 3;
    if (bIdentifiesRecords(*item.column)) return 0;
    return item.column->bIsUniqueKey() ? 1 : item.column->bIsDuplicatesKey() ? 2 : 3;
}

/// A lookup that the host ends with an exception has found nothing.
template <class Lookup>
auto AskHost(Lookup lookup) -> decltype(lookup()) {
    try {
        return lookup();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

// Members are initialised in the order of their declaration. identifying_ has to stay behind
// tables_, columns_ and sortEntries_, because pChooseIdentifyingItem reads all three.
CTableStructure::CTableStructure(IQueryStructure& source)
    : source_(&source),
      mode_(source.nGetMode()),
      tables_(SpanOf(source.GetTables())),
      columns_(SpanOf(source.GetColumns())),
      sortEntries_(SpanOf(source.GetSortEntries())),
      references_(SpanOf(source.GetReferences())),
      clauses_(*source.pGetClauses()),
      identifying_(pChooseIdentifyingItem()) {
    // A sort term outside the select list has no item, and one such term is enough to rule out
    // restricting.
    const auto sortsOnResult = [this](const QuerySortEntry& entry) { return pGetItem(entry.column) != nullptr; };
    canBeRestricted_ = !bHasSelectLimit() && !bSummarisesRows() && !clauses_.nextSelect &&
                       std::ranges::all_of(sortEntries_, sortsOnResult);
}

CTableStructure::~CTableStructure() = default;

const QueryColumn* CTableStructure::pChooseIdentifyingItem() const {
    for (const QuerySortEntry& entry : sortEntries_) {
        // Sort terms outside the result are passed over, so the second term can supply the column
        // when the first is not selected.
        if (const QueryColumn* sorted = pGetItem(entry.column)) return sorted;
    }
    // This also keeps an empty list away from min_element, whose result is dereferenced below;
    // pGetItem(0) then gives null.
    if (tables_.size() != 1 || columns_.empty()) return pGetItem(0);
    // Among equal ranks the leftmost column wins: ranks 3, 1, 1 choose the second column.
    return &*std::ranges::min_element(columns_, {}, nRankAsIdentifier);
}

std::u16string_view CTableStructure::pGetSqlText() const { return TextView(source_->pszGetSqlText()); }

const QueryColumn* CTableStructure::pGetItem(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < columns_.size() ? &columns_[index] : nullptr;
}

const QueryColumn* CTableStructure::pFindItemByName(std::u16string_view name) const {
    // The layout has names for the columns that have none, or the same one as another.
    if (linkedLayout_ && linkedLayout_->pGetTableStructure() == this) {
        if (const CSqlItem* item = linkedLayout_->pFindItemByName(name)) return pGetItem(item->nGetColumnIndex());
    }
    return pFindFirst(columns_, [&](const QueryColumn& item) { return bSameName(item.name, name); });
}

const QueryColumn* CTableStructure::pFindTableColumn(std::u16string_view table, std::u16string_view column) const {
    return pFindFirst(columns_, [&](const QueryColumn& item) {
        // Compares the name in the table, not the one in the result: for SELECT a.id AS x, the
        // column is found as id and not as x.
        return !item.expression && item.column && bSameName(item.column->pszGetName(), column) &&
               (bSameName(item.tableAlias, table) || bSameName(item.tableName, table));
    });
}

bool CTableStructure::bFindTableByAlias(std::u16string_view name, ITableDesc*& table) const {
    const QueryTable* entry = pFindFirst(tables_, [&](const QueryTable& t) { return bSameName(t.alias, name); });
    // An entry whose alias merely repeats the table name, with no alias range in the text, does
    // not count as an alias. On true, `table` is left untouched.
    if (entry && (entry->aliasRange.bIsPresent() || !bSameName(entry->name, name))) return true;
    table = pFindHostTable(name);
    return false;
}

ITableDesc* CTableStructure::pFindHostTable(std::u16string_view name) const {
    // A view need not end in a zero character, but the host gets a bare pointer, so the name is
    // copied first.
    const CWideString terminated = name;
    return AskHost([&] { return source_->pFindTable(terminated.pGetText()); });
}

std::u16string_view CTableStructure::pLookupNameThroughHost(std::u16string_view name) const {
    if (name.empty()) return {};
    const CWideString terminated = name;
    return TextView(AskHost([&] { return source_->pszLookUpName(terminated.pGetText()); }));
}

std::u16string_view CTableStructure::pGetQualifier(std::u16string_view table) const {
    ITableDesc* description = nullptr;
    // An alias has to stay as written, since the query's text refers to the table by it. Other
    // names try the host's lookup first, then the physical name, and last the given name itself.
    if (table.empty() || bFindTableByAlias(table, description)) return table;
    const std::u16string_view sourceName = pLookupNameThroughHost(table);
    if (!sourceName.empty()) return sourceName;
    return description ? TextView(description->pszGetPhysicalName()) : table;
}

const QuerySortEntry* CTableStructure::pFindOrderEntryForItem(const CSqlItem& item) const {
    const int32_t index = item.nGetColumnIndex();
    return pFindFirst(sortEntries_, [&](const QuerySortEntry& entry) { return entry.column == index; });
}

bool CTableStructure::bSortsFirstOn(const CSqlItem& item) const {
    return !sortEntries_.empty() && sortEntries_[0].column == item.nGetColumnIndex();
}

bool CTableStructure::bIsMemoOrderItem(const CSqlItem& item) const {
    const QueryColumn* column = pGetItem(item.nGetColumnIndex());
    // An expression counts as large when any column it reads is a memo; a plain column goes by the
    // layout item. An item outside the select list gives false.
    return column && (column->expression ? bAnyNode(column->expression, bIsMemoColumn) : item.bIsMemo());
}

bool CTableStructure::bSummarisesRows() const {
    const auto aggregates = [](const QueryColumn& item) { return bAnyNode(item.expression, bIsKind27To31); };
    // HAVING counts even without GROUP BY, since it already turns the rows into a group.
    return clauses_.grouping.count > 0 || clauses_.having.root || std::ranges::any_of(columns_, aggregates);
}

void CTableStructure::SetLinkedObject(CRecordLayout* layout) { linkedLayout_ = layout; }

CTableStructure* CTableStructure::pLinkedTableStructure() const {
    // When the linked layout is this query's own, the result is this structure itself.
    return linkedLayout_ ? linkedLayout_->pGetTableStructure() : nullptr;
}

}  // namespace korvan
