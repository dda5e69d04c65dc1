// What the analysis of one text leaves: its queries, and everything that their records point at.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "foundation/ref_counted.h"
#include "korvan/descriptions.h"
#include "korvan/query_structure.h"
#include "korvan/typed_value.h"

namespace korvan::runtime {

class CAnalysis;

template <class T>
QueryList<T> ListOf(const std::vector<T>& items) {
    return {items.data(), static_cast<uint32_t>(items.size())};
}

/// A statement, a sub-query or a bare condition. It shares the count of its analysis.
class CAnalysedQuery final : public IQueryStructure {
public:
    CAnalysedQuery(CAnalysis& analysis, CAnalysedQuery* around) : outer(around), analysis_(analysis) {}

    int32_t nGetInterfaceVersion() override { return 1; }
    int32_t nGetInterfaceKind() override { return 1; }
    void AddRef() override;
    void Release() override;
    const char16_t* pszGetSqlText() override;
    QueryMode nGetMode() override { return mode; }
    QueryList<QueryTable> GetTables() override { return ListOf(tables); }
    QueryList<QueryColumn> GetColumns() override { return ListOf(columns); }
    QueryList<QuerySortEntry> GetSortEntries() override { return ListOf(sortEntries); }
    QueryList<QueryReference> GetReferences() override;
    Bool32 bReusesResult() override;
    Bool32 bIsCompatible(uint32_t moduleNumber, uint32_t moduleVersion, uint32_t* hostVersion) override;
    ITableDesc* pFindTable(const char16_t* name) override;
    const char16_t* pszLookUpName(const char16_t* name) override;
    const QueryClauses* pGetClauses() override { return &clauses; }

    /// The query whose tables this one may name too.
    CAnalysedQuery* const outer;
    QueryMode mode = QueryMode::Other;
    std::vector<QueryTable> tables;
    std::vector<QueryColumn> columns;
    std::vector<QuerySortEntry> sortEntries;
    std::vector<QueryAssignment> assignments;
    QueryClauses clauses;

private:
    CAnalysis& analysis_;
};

class CAnalysis : public CKVUnknown {
public:
    CAnalysis(std::u16string sql, std::vector<Ref<ITableDesc>> declared, bool reuses)
        : text(std::move(sql)), tables(std::move(declared)), reusesResult(reuses) {}

    /// Null when the program declared none of that name.
    ITableDesc* pFindTable(std::u16string_view name) const;

    // What these make stays where it is for as long as the analysis lasts.
    CAnalysedQuery& NewQuery(CAnalysedQuery* outer) { return queries_.emplace_back(*this, outer); }
    QueryNode& NewNode(QueryNodeKind kind, QueryRange range, std::vector<const QueryNode*> operands = {});
    QueryList<const QueryNode*> Keep(std::vector<const QueryNode*> nodes);
    const char16_t* Keep(const std::u16string& name) { return names_.emplace_back(name).c_str(); }
    const CTypedValue* KeepValue(const CTypedValue& value) { return &values_.emplace_back(value); }

    const std::u16string text;
    const std::vector<Ref<ITableDesc>> tables;
    const bool reusesResult;
    std::vector<QueryReference> references;

private:
    std::deque<CAnalysedQuery> queries_;
    std::deque<QueryNode> nodes_;
    std::deque<std::vector<const QueryNode*>> lists_;
    std::deque<std::u16string> names_;
    std::deque<CTypedValue> values_;
};

}  // namespace korvan::runtime
