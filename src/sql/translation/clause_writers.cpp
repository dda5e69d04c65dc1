// The clauses of a host query. In direct mode only a merged condition and the directions of the order are written; the
// rest is copied.
#include <algorithm>

#include "korvan/descriptions.h"
#include "sql/translation/query_translator.h"

namespace korvan {

bool CQueryTranslator::bAnalyseSelect(CSqlQuery* condition, bool keepOrder) {
    if (!clauses_.range.bIsPresent()) return bCopyUpTo(text_.size());
    if (condition && condition->bIsEmpty()) condition = nullptr;
    for (const CSqlClause& clause : CollectClauses(/*merges=*/condition != nullptr)) {
        if (!bWriteClause(clause, condition)) return false;
    }
    if (!keepOrder && structure_.bIsSelect()) return bCopyUpTo(clauses_.bodyEnd + 1);
    return bWriteOrderBy(/*keepDirection=*/true) && bCopyUpTo(nBehind(clauses_.range));
}

std::vector<CSqlClause> CQueryTranslator::CollectClauses(bool merges) const {
    std::vector<CSqlClause> clauses;
    const auto add = [&](ClauseKind kind, int32_t start, size_t index = 0) {
        clauses.push_back({kind, static_cast<size_t>(start), index});
    };
    const bool direct = query_.bIsDirect();
    if (merges || (clauses_.where.root && !direct)) {
        add(ClauseKind::Where, clauses_.where.root ? clauses_.where.start : clauses_.fromEnd + 1);
    }
    if (direct) return clauses;

    if (!structure_.columns().empty()) add(ClauseKind::SelectList, structure_.columns()[0].range.start);
    for (size_t i = 0; i < structure_.tables().size(); ++i) {
        add(ClauseKind::Table, structure_.tables()[i].nameRange.start, i);
    }
    for (uint32_t i = 0; i < clauses_.joins.count; ++i) add(ClauseKind::Join, clauses_.joins[i]->range.start, i);
    if (clauses_.assignments.count > 0) add(ClauseKind::Body, clauses_.assignments[0].value->range.start);
    if (clauses_.grouping.count > 0) add(ClauseKind::GroupBy, clauses_.grouping[0]->range.start);
    if (clauses_.having.root) add(ClauseKind::Having, clauses_.having.start);
    if (clauses_.nextSelect) add(ClauseKind::NextSelect, clauses_.nextSelect->pGetClauses()->range.start);
    std::ranges::stable_sort(clauses, {}, &CSqlClause::start);
    return clauses;
}

bool CQueryTranslator::bWriteClause(const CSqlClause& clause, CSqlQuery* condition) {
    const auto write = [&](const QueryNode* node) { return bWriteRoot(node, clause.kind); };
    switch (clause.kind) {
        case ClauseKind::SelectList: return bWriteSelectList();
        case ClauseKind::Table: return bWriteTable(structure_.tables()[clause.index]);
        case ClauseKind::Join: return write(clauses_.joins.items[clause.index]);
        case ClauseKind::Body: return bWriteAssignments();
        case ClauseKind::Where: return condition ? bMergeCondition(*condition) : write(clauses_.where.root);
        case ClauseKind::GroupBy: return std::ranges::all_of(clauses_.grouping, write);
        case ClauseKind::Having: return write(clauses_.having.root);
        case ClauseKind::NextSelect: return bWriteInnerQuery(*clauses_.nextSelect);
        default: return true;
    }
}

// A star is written out, since the table may have other columns than the host knows, or the same in another order.
bool CQueryTranslator::bWriteSelectList() {
    for (const QueryColumn& entry : structure_.columns()) {
        if (!entry.isFromStar) {
            if (!bWriteSelectEntry(entry)) return false;
        } else if (query_.bCanExpandStar()) {
            if (copied_ == nBehind(entry.range)) Append(u",");
            if (!bSkip(entry.range) || !WriteEntryColumnName(entry)) return false;
        }
    }

    const CSqlTextBuffer& extra = query_.GetExtraSelectText();
    if (extra.empty() || outer_ || !structure_.bIsSelect()) return true;
    return bCopyUpTo(nBehind(structure_.columns().back().range)) && query_.bAppendSqlText(u",") &&
           query_.bAppendSqlText(extra.pGetWideText());
}

bool CQueryTranslator::bWriteSelectEntry(const QueryColumn& entry) {
    writing_ = &entry;
    const bool written = entry.expression ? bWriteRoot(entry.expression, ClauseKind::SelectList)
                                          : bSkip(entry.range) && WriteEntryColumnName(entry);
    writing_ = nullptr;
    if (!written || !entry.aliasRange.bIsPresent()) return written;
    return bSkip(entry.aliasRange) && bAppendName({}, TextView(entry.name));
}

bool CQueryTranslator::WriteEntryColumnName(const QueryColumn& entry) {
    return bAppendName(pGetQualifier(TextView(entry.tableAlias)),
                       entry.column ? pSourceColumnName(*entry.column) : TextView(entry.name));
}

bool CQueryTranslator::bWriteTable(const QueryTable& table) {
    std::u16string_view name = structure_.pLookupNameThroughHost(TextView(table.name));
    if (name.empty()) name = TextView(table.name);
    if (!bSkip(table.nameRange) || !bAppendName({}, name)) return false;

    if (table.aliasRange.bIsPresent()) {
        const std::u16string_view alias = TextView(table.alias);
        const bool oracle = connection_.nGetDialect() == SQLD_ORACLE;
        // Oracle takes no AS here, and no period in an alias.
        if (oracle) copied_ = table.aliasRange.start;
        if (!bSkip(table.aliasRange)) return false;
        if (!oracle || alias != name || nFindChar(alias, u'.') == kNotFound) {
            if (oracle) Append(u" ");
            if (!bAppendName({}, alias)) return false;
        }
    }
    return structure_.nGetMode() != QueryMode::Select || query_.bAppendRecordLockClause();
}

bool CQueryTranslator::bMergeCondition(CSqlQuery& condition) {
    constexpr size_t kKeywordLength = std::u16string_view(u"WHERE").size();
    const QueryNode* own = clauses_.where.root;
    if (!bCopyUpTo(own ? clauses_.where.start + kKeywordLength : clauses_.fromEnd + 1)) return false;
    Append(own ? u" (" : u" WHERE ");
    if (own) {
        if (!query_.bIsDirect() && !bWriteRoot(own, ClauseKind::Where)) return false;
        if (!bCopyUpTo(nBehind(own->range))) return false;
        Append(u") AND (");
    }
    query_.bAppendQuery(condition, /*cloneMarkers=*/true);
    Append(own ? u")" : u" ");
    return !condition.pGetItemFlagList() || query_.bCombineItemFlagList(*condition.pGetItemFlagList());
}

bool CQueryTranslator::bWriteAssignments() {
    return std::ranges::all_of(clauses_.assignments, [&](const QueryAssignment& assignment) {
        const QueryNode& value = *assignment.value;
        // The rows of INSERT ... SELECT take their identifiers in the order of that SELECT.
        if (structure_.nGetMode() == QueryMode::Insert && value.kind == QueryNodeKind::SubQuery) {
            return bCopyUpTo(value.range.start) && bWriteInnerQuery(*value.subQuery, /*keepOrder=*/true);
        }
        const QueryColumn& target = assignment.target;
        if (target.range.bIsPresent() && !(bSkip(target.range) && WriteEntryColumnName(target))) return false;
        NodeContext context{.clause = ClauseKind::Body, .column = {target.column, /*isOperand=*/true}};
        return bWriteQueryNode(value, context);
    });
}

bool CQueryTranslator::bWriteOrderBy(bool keepDirection) {
    const bool asksNulls = connection_.bAsksNullsFirst();
    for (const QuerySortEntry& entry : structure_.sortEntries()) {
        if (!bWriteSortTerm(entry)) return false;
        if (!keepDirection) {
            if (entry.directionRange.bIsPresent()) copied_ = nBehind(entry.directionRange);
            Append(entry.descending ? u" ASC" : u" DESC");
        } else if (asksNulls && entry.directionRange.bIsPresent() && !bCopyUpTo(nBehind(entry.directionRange))) {
            return false;
        }
        // The driver goes on from a record as if NULL came first, so the rows must come in that order.
        if (asksNulls) Append(entry.descending == keepDirection ? u" NULLS LAST" : u" NULLS FIRST");
    }
    return !clauses_.orderBy.bIsPresent() || bCopyUpTo(nBehind(clauses_.orderBy));
}

bool CQueryTranslator::bWriteSortTerm(const QuerySortEntry& entry) {
    if (query_.bIsDirect()) return bCopyUpTo(nBehind(entry.range));
    const QueryColumn* column = structure_.pGetItem(entry.column);
    if (!column) return bWriteRoot(entry.expression, ClauseKind::OrderBy) && bCopyUpTo(nBehind(entry.range));

    if (!bSkip(entry.range)) return false;
    // The order of a union cannot name a table.
    if (!column->expression && !clauses_.nextSelect) return WriteEntryColumnName(*column);
    Append(ConstructFormattedString(u" %d ", entry.column + 1));
    return true;
}

// Its order matters only where it decides which rows the limit keeps, or the order in which an INSERT adds them.
bool CQueryTranslator::bWriteInnerQuery(IQueryStructure& source, bool keepOrder) {
    const auto inner = MakeRef<CTableStructure>(source);
    const QueryRange range = inner->clauses().range;
    if (!bSkip(range)) return false;
    CQueryTranslator translator(query_, *inner, range.start, error_, this);
    return translator.bAnalyseSelect(nullptr, keepOrder || inner->bHasSelectLimit());
}

// Nothing around the condition is copied: a comment there would take in what the caller writes next.
bool CQueryTranslator::bWriteBareCondition() {
    const QueryNode* root = clauses_.where.root;
    if (!root) return bCopyUpTo(text_.size());
    copied_ = root->range.start;
    return bWriteRoot(root, ClauseKind::Where);
}

}  // namespace korvan
