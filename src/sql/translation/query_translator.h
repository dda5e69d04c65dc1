// Writes a host query into a CSqlQuery: copies the host's text, and replaces the stretches that depend on the data
// source. It never reads the text to find them; their positions come from the host.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "datamodel/queries/table_structure.h"
#include "sql/query/sql_query.h"

namespace korvan {

/// The position behind a range.
inline size_t nBehind(QueryRange range) { return static_cast<size_t>(range.end) + 1; }

/// The name that the data source knows a column by.
std::u16string_view pSourceColumnName(IColumnDesc& column);

/// `name` behind `qualifier`, which may be empty, each quoted.
bool bQualifyName(CWideString& out, std::u16string_view qualifier, std::u16string_view name, CConnection& connection,
                  CErrorState* error);

class CQueryTranslator {
public:
    /// `copied` is how much of the host's text has been dealt with. `outer` is the translator of the text that this
    /// one is a part of.
    CQueryTranslator(CSqlQuery& query, CTableStructure& structure, size_t copied, CErrorState* error,
                     const CQueryTranslator* outer = nullptr);

    size_t nGetCopied() const { return copied_; }

    /// Writes the statement to the end of its last clause or, unless `keepOrder`, to the place of its ORDER BY.
    bool bAnalyseSelect(CSqlQuery* condition, bool keepOrder);
    bool bWriteOrderBy(bool keepDirection);
    /// Leaves out an ORDER BY that has not been written.
    bool bWriteTail(size_t end);
    /// For a structure that is a bare condition.
    bool bWriteBareCondition();
    /// The expression of one of the structure's columns, in parentheses.
    bool bWriteNamedExpression(const QueryColumn& entry);

private:
    /// What a column reference stands for.
    struct ResolvedColumn {
        /// Null for an expression, and for a name that nobody knows.
        IColumnDesc* description = nullptr;
        std::u16string_view qualifier = {};
        std::u16string_view name = {};
        /// The column of a result that it names, and the query of that result.
        const QueryColumn* entry = nullptr;
        CTableStructure* owner = nullptr;
    };

    /// The column whose type the values around it take.
    struct CurrentColumn {
        IColumnDesc* description = nullptr;
        /// It is the operand itself, not a part of one.
        bool isOperand = false;

        eItemType nGetType() const;
    };

    /// Where a node stands. Writing it leaves in `column` the one whose type the node's result has.
    struct NodeContext {
        ClauseKind clause;
        const QueryNode* parent = nullptr;
        CurrentColumn column = {};
        eItemType expectedType = IT_NONE;
    };

    // The host's text (query_translator.cpp).
    void Append(std::u16string_view text);
    /// Also replaces the parameters and quoted names on the way.
    bool bCopyUpTo(size_t end);
    /// Copies up to the range, and steps over it.
    bool bSkip(QueryRange range);
    bool bAppendName(std::u16string_view qualifier, std::u16string_view name);
    std::u16string_view pGetQualifier(std::u16string_view table) const;

    // Clauses (clause_writers.cpp).
    std::vector<CSqlClause> CollectClauses(bool merges) const;
    bool bWriteClause(const CSqlClause& clause, CSqlQuery* condition);
    bool bWriteSelectList();
    bool bWriteSelectEntry(const QueryColumn& entry);
    bool WriteEntryColumnName(const QueryColumn& entry);
    bool bWriteTable(const QueryTable& table);
    bool bMergeCondition(CSqlQuery& condition);
    bool bWriteAssignments();
    bool bWriteSortTerm(const QuerySortEntry& entry);
    bool bWriteInnerQuery(IQueryStructure& source, bool keepOrder = false);

    // Expressions (expression_writer.cpp).
    bool bWriteRoot(const QueryNode* node, ClauseKind clause);
    bool bWriteQueryNode(const QueryNode& node, NodeContext& context);
    bool bWriteOperation(const QueryNode& node, NodeContext& context);
    bool bWriteOperands(const QueryNode& node, const NodeContext& outer, CurrentColumn& column);
    bool bWriteOperand(const QueryNode& node, size_t index, const NodeContext& outer, CurrentColumn& column);
    bool bWriteNullComparison(const QueryNode& node, ClauseKind clause);
    CurrentColumn FindComparedColumn(const QueryNode& comparison) const;
    ResolvedColumn ResolveColumn(const QueryNode& node) const;
    bool bWriteColumn(const QueryNode& node, NodeContext& context);
    bool bWriteExpressionOf(CTableStructure& owner, const QueryColumn& entry, NodeContext& context);
    bool bIsWriting(const QueryColumn& entry) const;
    bool bComparesAsDigits(const NodeContext& context, eItemType column) const;

    // Values (value_writer.cpp).
    bool bWriteValue(const QueryNode& node, const NodeContext& context);
    bool bWriteLikeOperand(const QueryNode& node, const NodeContext& context);
    bool bAppendInOwnType(const CTypedValue& value, ClauseKind clause);
    bool bAppendValue(const CTypedValue& value, const ParameterOptions& options, ClauseKind clause);
    bool bAppendLiteral(const CTypedValue& value, ColumnTypes types);
    CSqlItem* pFindLayoutItem(IColumnDesc* column) const;

    // Oracle's forms of the functions (function_arguments.cpp).
    /// Nothing when the arguments can be written as they stand.
    std::optional<bool> WriteFunctionArguments(const QueryNode& node, const NodeContext& outer, CurrentColumn& column);

    CSqlQuery& query_;
    CConnection& connection_;
    CTableStructure& structure_;
    const QueryClauses& clauses_;
    std::u16string_view text_;
    size_t copied_;
    CErrorState* error_;
    const CQueryTranslator* outer_;
    /// The column of the result whose expression is being written.
    const QueryColumn* writing_ = nullptr;
};

}  // namespace korvan
