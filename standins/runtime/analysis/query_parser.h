// A recursive-descent parser of SELECT, INSERT, UPDATE, DELETE and bare conditions, which notes where everything
// stands.
#pragma once

#include <initializer_list>
#include <utility>

#include "standins/runtime/analysis/analysis.h"
#include "standins/runtime/analysis/tokens.h"
#include "standins/runtime/query_analyser.h"

namespace korvan::runtime {

/// Thrown at the first thing that the parser does not know. The text may be good SQL all the same.
struct NotUnderstood {};

class CQueryParser {
public:
    /// Lists the references of the analysis, whether or not the text will be understood.
    CQueryParser(CAnalysis& analysis, const QueryParameters& parameters);

    CAnalysedQuery& ParseStatement();
    CAnalysedQuery& ParseCondition();

private:
    using Nodes = std::vector<const QueryNode*>;
    using Operators = std::initializer_list<std::pair<std::u16string_view, QueryNodeKind>>;

    // Tokens (query_parser.cpp).
    const Token& Peek(size_t ahead = 0) const;
    bool Accept(std::u16string_view wanted);
    bool AcceptAny(std::initializer_list<std::u16string_view> wanted);
    void Expect(std::u16string_view wanted);
    bool bAtName() const;
    const Token& ExpectName();
    int32_t nStart() const { return Peek().range.start; }
    /// From `start` to the end of the last token that was taken.
    QueryRange From(int32_t start) const { return {start, tokens_[next_ - 1].range.end}; }

    // Statements (query_parser.cpp).
    CAnalysedQuery& Enter(QueryMode mode);
    CAnalysedQuery& ParseSelect(bool withOrder = true);
    QueryColumn ParseSelectEntry();
    const Token* ParseAlias();
    void ParseTable();
    void ParseFrom();
    QueryCondition ParseClause(std::u16string_view keyword);
    void ParseOrderAndLimit();
    void ParseRowCount();
    QueryColumn ParseTarget();
    CAnalysedQuery& ParseWrite(QueryMode mode);
    void ParseInsertBody();

    // Expressions (expression_parser.cpp).
    const QueryNode* ParseExpression();
    Nodes ParseExpressions();
    const QueryNode* ParseChain(Operators operators, const QueryNode* (CQueryParser::*parseOperand)());
    const QueryNode* ParseConjunction();
    const QueryNode* ParsePredicate();
    const QueryNode* ParseSum();
    const QueryNode* ParseProduct();
    const QueryNode* ParseFactor();
    const QueryNode* ParseLiteral();
    const QueryNode* ParseSubQuery();
    /// A sub-query or a list of expressions, between parentheses.
    Nodes ParseParenthesised();
    const QueryNode* ParseCase();
    const QueryNode* ParseCall();
    const QueryNode* ParseColumn();

    // Names (name_resolution.cpp). They can be looked up only when all the tables are known.
    void ResolveNames();
    void ResolveColumn(QueryNode& node, const CAnalysedQuery& query) const;
    void CompleteColumns(CAnalysedQuery& query) const;
    void ExpandStar(const QueryColumn& star, const CAnalysedQuery& query, std::vector<QueryColumn>& columns) const;
    void MatchSortEntry(QuerySortEntry& entry, const CAnalysedQuery& query) const;

    CAnalysis& analysis_;
    std::vector<Token> tokens_;
    size_t next_ = 0;
    CAnalysedQuery* query_ = nullptr;
    std::vector<CAnalysedQuery*> selects_;
    std::vector<std::pair<QueryNode*, const CAnalysedQuery*>> columnNodes_;
};

/// The plain column of that name, which lasts as long as its table, or null.
IColumnDesc* pFindPlainColumn(ITableDesc& table, const char16_t* name);

}  // namespace korvan::runtime
