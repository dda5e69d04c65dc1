/*
 * Answers the questions a caller asks of one analysed query, and keeps the nodes and lists that
 * the parser makes for it. A query holds no count, text or references of its own; it passes these
 * on to the analysis it belongs to, so a reference to one query keeps all of them alive.
 */
#include "standins/runtime/analysis/analysis.h"

#include "foundation/text/plain_text.h"

namespace korvan::runtime {

void CAnalysedQuery::AddRef() { analysis_.AddRef(); }

void CAnalysedQuery::Release() { analysis_.Release(); }

const char16_t* CAnalysedQuery::pszGetSqlText() { return analysis_.text.c_str(); }

QueryList<QueryReference> CAnalysedQuery::GetReferences() { return ListOf(analysis_.references); }

Bool32 CAnalysedQuery::bReusesResult() { return analysis_.reusesResult; }

// Hands the caller's own module version back as the host's, so the two always agree.
Bool32 CAnalysedQuery::bIsCompatible(uint32_t, uint32_t moduleVersion, uint32_t* hostVersion) {
    *hostVersion = moduleVersion;
    return true;
}

ITableDesc* CAnalysedQuery::pFindTable(const char16_t* name) { return analysis_.pFindTable(name); }

const char16_t* CAnalysedQuery::pszLookUpName(const char16_t* name) {
    ITableDesc* table = pFindTable(name);
    return table ? table->pszGetPhysicalName() : nullptr;
}

ITableDesc* CAnalysis::pFindTable(std::u16string_view name) const {
    for (const Ref<ITableDesc>& table : tables) {
        if (bEqualsAsciiNoCase(table->pszGetName(), name)) return table.get();
    }
    return nullptr;
}

QueryNode& CAnalysis::NewNode(QueryNodeKind kind, QueryRange range, std::vector<const QueryNode*> operands) {
    return nodes_.emplace_back(QueryNode{kind, range, Keep(std::move(operands))});
}

// The list points into the vector's buffer, so a kept vector must not grow afterwards.
QueryList<const QueryNode*> CAnalysis::Keep(std::vector<const QueryNode*> nodes) {
    return ListOf(lists_.emplace_back(std::move(nodes)));
}

}  // namespace korvan::runtime
