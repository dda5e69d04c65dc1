#include "standins/runtime/query_analyser.h"

#include <stdexcept>

#include "standins/runtime/analysis/query_parser.h"
#include "standins/runtime/values.h"

namespace korvan::runtime {

QueryRequest CQueryAnalyser::Query(std::u16string sql, const QueryParameters& parameters, QueryOptions options) const {
    const auto analysis = MakeRef<CAnalysis>(sql, tables_, reusesResults);
    CQueryParser parser(*analysis, parameters);
    Ref<IQueryStructure> structure;
    try {
        structure = &parser.ParseStatement();
    } catch (const NotUnderstood&) {
        // Brackets may mean anything in such a text.
        std::erase_if(analysis->references, [](const QueryReference& reference) { return !reference.value; });
        if (!analysis->references.empty()) structure = &analysis->NewQuery(nullptr);
    }
    return {std::move(sql), structure, options};
}

Ref<IQueryStructure> CQueryAnalyser::Condition(const std::u16string& text, const QueryParameters& parameters) const {
    const auto analysis = MakeRef<CAnalysis>(text, tables_, reusesResults);
    try {
        return &CQueryParser(*analysis, parameters).ParseCondition();
    } catch (const NotUnderstood&) {
        throw std::invalid_argument("Not a condition: " + ToUtf8(text));
    }
}

}  // namespace korvan::runtime
