// The functions whose arguments Oracle wants in another order or form.
#include <algorithm>

#include "sql/translation/node_kinds.h"
#include "sql/translation/query_translator.h"

namespace korvan {
namespace {

using enum QueryNodeKind;

/// What stands between the function's parentheses. A digit behind "@" is that operand, and "#" the node's count.
constexpr struct {
    QueryNodeKind kind;
    uint32_t operands;
    std::u16string_view form;
} kOracleArguments[] = {
    {Left, 2, u"@0,1,@1"},
    {Right, 2, u"@0,-LEAST(LENGTH(@0),@1), GREATEST(0,@1)"},
    {Right, 1, u"@0,-LEAST(LENGTH(@0),#),#"},
    {SubstringFrom, 2, u"@0,@1"},
    {SubstringFrom, 3, u"@0,@1,@2"},
    {SubstringFromFor, 3, u"@0,@1,@2"},
    {Trim, 2, u"@1 FROM @0"},
    {Position, 2, u"@1 , @0"},
    {Hex, 1, u"@0,'FMXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX'"},
};

std::u16string_view OracleArgumentsOf(const QueryNode& node) {
    for (const auto& row : kOracleArguments) {
        if (row.kind == node.kind && row.operands == node.operands.count) return row.form;
    }
    return {};
}

}  // namespace

std::optional<bool> CQueryTranslator::WriteFunctionArguments(const QueryNode& node, const NodeContext& outer,
                                                             CurrentColumn& column) {
    if (connection_.nGetDialect() != SQLD_ORACLE || !bIsFunctionKind(node.kind)) return std::nullopt;
    const std::u16string_view form = OracleArgumentsOf(node);
    const bool chains = node.kind == Concat && node.operands.count > 2;
    if (form.empty() && !chains) return std::nullopt;

    // A value may now come before the column whose type it takes.
    if (!column.description) column.description = FindComparedColumn(node).description;

    bool written = bCopyUpTo(node.operands[0]->range.start);
    const auto writeOperand = [&](size_t index) {
        copied_ = node.operands.items[index]->range.start;
        written = written && bWriteOperand(node, index, outer, column);
    };
    for (size_t i = 0; i < form.size(); ++i) {
        if (form[i] == u'@') {
            writeOperand(nDigitValue(form[++i]));
        } else if (form[i] == u'#') {
            Append(ConstructFormattedString(u"%d", node.count < 0 ? 0 : node.count));
        } else {
            query_.bAppendSqlText(form.substr(i, 1));
        }
    }
    // Oracle's CONCAT takes two arguments only.
    for (size_t i = 0; chains && i < node.operands.count; ++i) {
        if (i > 0) Append(i == 1 ? u"," : i == 2 ? u")||(" : u"||");
        writeOperand(i);
    }
    Append(u")");
    copied_ = std::min(nBehind(node.range), text_.size());
    return written;
}

}  // namespace korvan
