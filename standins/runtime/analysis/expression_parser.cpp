// Expressions, from the loosest operator to the tightest.
#include <algorithm>

#include "standins/runtime/analysis/query_parser.h"
#include "standins/runtime/values.h"

namespace korvan::runtime {
namespace {

using enum QueryNodeKind;

// A name missing here becomes OtherOperation, which still parses as a call; a row is needed only
// where the kind matters.
constexpr std::pair<std::u16string_view, QueryNodeKind> kFunctions[] = {
    {u"SUM", Sum},
    {u"AVG", Average},
    {u"MIN", Minimum},
    {u"MAX", Maximum},
    {u"COUNT", Count},
    {u"LEFT", Left},
    {u"RIGHT", Right},
    {u"MID", Mid},
    {u"UPPER", Upper},
    {u"LOWER", Lower},
    {u"SUBSTR", Substr},
    {u"SUBSTRING", Substring},
    {u"LENGTH", Length},
    {u"LEN", Len},
    {u"ROUND", Round},
    {u"COALESCE", Coalesce},
    {u"TRUNC", Trunc},
    {u"CEILING", Ceiling},
    {u"CHAR_LENGTH", CharLength},
    {u"CHARACTER_LENGTH", CharacterLength},
    {u"OCTET_LENGTH", OctetLength},
    {u"TRIM", Trim},
    {u"CONCAT", Concat},
    {u"POSITION", Position},
    {u"HEX", Hex},
    {u"DECODE", Decode},
    {u"ADD_MONTHS", AddMonths},
    {u"LAST_DAY", LastDay},
    {u"MONTHS_BETWEEN", MonthsBetween},
    {u"NEXT_DAY", NextDay},
    {u"NEW_TIME", NewTime},
    // Full-text search, which only the host's own engine has.
    {u"MATCH", Unsupported},
};

QueryNodeKind KindOfFunction(const Token& name) {
    const auto* found = std::ranges::find_if(kFunctions, [&](const auto& row) { return name.bIs(row.first); });
    return found == std::end(kFunctions) ? OtherOperation : found->second;
}

// The tests run from the widest type down: "1.5e3" has both a point and an exponent and becomes
// HT_REAL8, "1.5" HT_NUMERIC and "42" HT_INT8. Any 18 digits fit 64 bits. A leading minus counts
// towards the length, so a negative number of 18 digits is already HT_NUMERIC.
CTypedValue NumberOf(const std::u16string& digits) {
    constexpr size_t kSafeIntegerLength = 18;
    constexpr size_t kSafeNumericLength = 38;
    const auto has = [&](const char16_t* characters) { return digits.find_first_of(characters) != digits.npos; };
    const eHostType type = has(u"eE") || digits.size() > kSafeNumericLength  ? HT_REAL8
                           : has(u".") || digits.size() > kSafeIntegerLength ? HT_NUMERIC
                                                                             : HT_INT8;
    return ValueAs(type, std::u16string_view(digits));
}

}  // namespace

// Parses one level of left-associative operators: "a - b - c" becomes Minus(Minus(a, b), c), since
// each finished node is the left operand of the next. With no operator the operand itself is
// returned, so a level leaves no node behind when it is not used.
const QueryNode* CQueryParser::ParseChain(Operators operators, const QueryNode* (CQueryParser::*parseOperand)()) {
    const QueryNode* left = (this->*parseOperand)();
    for (;;) {
        // Accept also steps past the operator it matches; the search stops there, so one operator
        // is taken per round.
        const auto* found = std::ranges::find_if(operators, [this](const auto& row) { return Accept(row.first); });
        if (found == operators.end()) return left;
        const QueryNode* right = (this->*parseOperand)();
        left = &analysis_.NewNode(found->second, From(left->range.start), {left, right});
    }
}

const QueryNode* CQueryParser::ParseExpression() { return ParseChain({{u"OR", Or}}, &CQueryParser::ParseConjunction); }

CQueryParser::Nodes CQueryParser::ParseExpressions() {
    Nodes nodes{ParseExpression()};
    while (Accept(u",")) nodes.push_back(ParseExpression());
    return nodes;
}

const QueryNode* CQueryParser::ParseConjunction() { return ParseChain({{u"AND", And}}, &CQueryParser::ParsePredicate); }

const QueryNode* CQueryParser::ParsePredicate() {
    const int32_t start = nStart();
    Nodes operands;
    // Reads the operands when it is called, so they must be complete by then.
    const auto node = [&](QueryNodeKind kind) { return &analysis_.NewNode(kind, From(start), operands); };
    // NOT binds more loosely than a comparison: "NOT a = 1" is Not(Equal(a, 1)).
    if (Accept(u"NOT")) {
        operands = {ParsePredicate()};
        return node(Not);
    }

    operands = {ParseChain({{u"=", Equal},
                            {u"<>", NotEqual},
                            {u"!=", NotEqual},
                            {u"<", Less},
                            {u"<=", LessOrEqual},
                            {u">", Greater},
                            {u">=", GreaterOrEqual}},
                           &CQueryParser::ParseSum)};
    // IS NULL and IS NOT NULL give the same kind; the word is left to the node's range.
    if (Accept(u"IS")) {
        Accept(u"NOT");
        Expect(u"NULL");
        return node(IsNull);
    }
    // As with IS, the nodes below have the same kind with or without NOT.
    const bool negated = Accept(u"NOT");
    if (Accept(u"BETWEEN")) {
        // The bounds are sums, not whole expressions; otherwise "BETWEEN 1 AND 5" would lose its
        // AND to a conjunction of 1 and 5.
        operands.push_back(ParseSum());
        Expect(u"AND");
        operands.push_back(ParseSum());
        return node(Between);
    }
    if (Accept(u"IN")) {
        // The tested value stays first: "x IN (1, 2)" has the operands x, 1, 2, and a sub-query
        // counts as a single member.
        for (const QueryNode* member : ParseParenthesised()) operands.push_back(member);
        return node(In);
    }
    if (Accept(u"LIKE")) {
        operands.push_back(ParseSum());
        if (Accept(u"ESCAPE")) operands.push_back(ParseFactor());
        return node(Like);
    }
    // After an operand, NOT may only introduce BETWEEN, IN or LIKE.
    if (negated) throw NotUnderstood();
    return operands[0];
}

const QueryNode* CQueryParser::ParseSum() {
    return ParseChain({{u"+", Plus}, {u"-", Minus}, {u"||", OtherOperation}}, &CQueryParser::ParseProduct);
}

const QueryNode* CQueryParser::ParseProduct() {
    return ParseChain({{u"*", Multiply}, {u"/", Divide}, {u"%", Modulo}}, &CQueryParser::ParseFactor);
}

const QueryNode* CQueryParser::ParseFactor() {
    const int32_t start = nStart();
    const auto node = [&](QueryNodeKind kind, const Nodes& operands) {
        return &analysis_.NewNode(kind, From(start), operands);
    };
    // Literals go before the signs, so "-5" is one literal and "-x" a Minus with a single operand.
    // In "a - 5" ParseChain has already taken the minus, and 5 is read alone.
    if (const QueryNode* literal = ParseLiteral()) return literal;
    if (Accept(u"-")) return node(Minus, {ParseFactor()});
    if (Accept(u"+")) return node(Plus, {ParseFactor()});
    if (Peek().bIs(u"(")) {
        const Nodes operands = ParseParenthesised();
        // A single value or a sub-query keeps its Parentheses node; a row such as "(1, 2)" is an
        // OtherOperation.
        return node(operands.size() == 1 ? Parentheses : OtherOperation, operands);
    }
    if (Peek().bIs(u"CASE")) return ParseCase();
    if (AcceptAny({u"CURRENT_DATE", u"CURRENT_TIME", u"CURRENT_TIMESTAMP"})) return node(OtherOperation, {});
    // Words with a meaning of their own must be tested above, or they would be read as columns.
    return Peek().kind == TokenKind::Word && Peek(1).bIs(u"(") ? ParseCall() : ParseColumn();
}

// Returns null without moving on if no literal stands here, so that ParseFactor can try the other
// forms.
const QueryNode* CQueryParser::ParseLiteral() {
    const int32_t start = nStart();
    const bool negative = Peek().bIs(u"-") && Peek(1).kind == TokenKind::Number;
    const Token& token = Peek(negative ? 1 : 0);
    const CTypedValue* value = nullptr;
    if (token.kind == TokenKind::Parameter) {
        const auto startOf = [](const QueryReference& reference) { return reference.range.start; };
        // The entry is dereferenced unchecked: each parameter token needs a reference with the
        // same start before parsing begins.
        value = std::ranges::find(analysis_.references, start, startOf)->value;
    } else if (token.kind == TokenKind::Number) {
        value = analysis_.KeepValue(NumberOf(negative ? u"-" + token.text : token.text));
    } else if (token.kind == TokenKind::Text) {
        value = analysis_.KeepValue(std::u16string_view(token.text));
    } else if (token.bIs(u"TRUE") || token.bIs(u"FALSE")) {
        value = analysis_.KeepValue(CTypedValue::Of(HT_BOOLEAN, Bool32{token.bIs(u"TRUE")}));
    } else if (token.bIs(u"NULL")) {
        value = analysis_.KeepValue(CTypedValue::Null(HT_STRING));
    } else {
        return nullptr;
    }
    // A signed number takes up two tokens. The step comes before the node is made, because From
    // needs the new position for the end of the range.
    next_ += negative ? 2 : 1;
    QueryNode& node = analysis_.NewNode(Literal, From(start));
    node.value = value;
    node.isParameter = token.kind == TokenKind::Parameter;
    return &node;
}

const QueryNode* CQueryParser::ParseSubQuery() {
    CAnalysedQuery& query = ParseSelect();
    QueryNode& node = analysis_.NewNode(SubQuery, query.clauses.range);
    node.subQuery = &query;
    return &node;
}

CQueryParser::Nodes CQueryParser::ParseParenthesised() {
    Expect(u"(");
    const Nodes nodes = Peek().bIs(u"SELECT") ? Nodes{ParseSubQuery()} : ParseExpressions();
    Expect(u")");
    return nodes;
}

// The caller has seen CASE. Operands follow the text: the subject if there is one, then pairs of
// condition and result, then the ELSE value. The last is thus always a result, which GuessType
// relies on for the type.
const QueryNode* CQueryParser::ParseCase() {
    const int32_t start = tokens_[next_++].range.start;
    const bool searched = Peek().bIs(u"WHEN");
    Nodes operands;
    if (!searched) operands.push_back(ParseExpression());
    while (Accept(u"WHEN")) {
        operands.push_back(ParseExpression());
        Expect(u"THEN");
        operands.push_back(ParseExpression());
    }
    if (Accept(u"ELSE")) operands.push_back(ParseExpression());
    Expect(u"END");
    return &analysis_.NewNode(searched ? SearchedCase : SimpleCase, From(start), operands);
}

// EXISTS, ANY and CAST are calls too.
const QueryNode* CQueryParser::ParseCall() {
    // The caller has checked that a word and "(" come next; both are skipped below.
    const Token& name = tokens_[next_];
    QueryNodeKind kind = KindOfFunction(name);
    next_ += 2;

    Nodes operands;
    if (Peek().bIs(u"SELECT")) {
        operands = {ParseSubQuery()};
    } else if (kind == Position) {
        // Sums again, as a full expression would take IN for the list predicate.
        operands = {ParseSum()};
        Expect(u"IN");
        operands.push_back(ParseSum());
    } else if (!Accept(u"*") && !Peek().bIs(u")")) {
        // DISTINCT leaves no trace in the operands, and COUNT(*) has none at all.
        Accept(u"DISTINCT");
        operands = ParseExpressions();
    }
    // "SUBSTRING(s FROM 2 FOR 3)" becomes SubstringFromFor with three operands; the form with
    // commas keeps the kind Substring.
    if (kind == Substring && Accept(u"FROM")) {
        operands.push_back(ParseExpression());
        kind = Accept(u"FOR") ? SubstringFromFor : SubstringFrom;
        if (kind == SubstringFromFor) operands.push_back(ParseExpression());
    }
    if (name.bIs(u"CAST")) {
        // The target type is read but not kept: its words are skipped, and a size such as "(10,
        // 2)" is parsed only to get past it.
        Expect(u"AS");
        while (bAtName()) ++next_;
        if (Peek().bIs(u"(")) ParseParenthesised();
    }
    Expect(u")");
    return &analysis_.NewNode(kind, From(name.range.start), operands);
}

const QueryNode* CQueryParser::ParseColumn() {
    QueryNode& node = analysis_.NewNode(Column, Peek().range);
    node.columnName = analysis_.Keep(ExpectName().text);
    // The first name was taken for the column; a dot shows that it was the table, so it moves
    // over: "a.b" ends with table a and column b.
    if (Accept(u".")) node.tableName = std::exchange(node.columnName, analysis_.Keep(ExpectName().text));
    node.isOuterJoin = Accept(u"(+)");
    node.range = From(node.range.start);
    // The select list comes before FROM, so the tables are not known yet. ResolveNames looks the
    // name up later, in the query noted here.
    columnNodes_.emplace_back(&node, query_);
    return &node;
}

}  // namespace korvan::runtime
