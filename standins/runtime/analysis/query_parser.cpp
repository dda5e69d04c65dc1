/*
 * Builds the structure of a SQL text by recursive descent over a token list that the constructor
 * makes once. next_ is the shared reading position, and query_ points to the query that tables,
 * clauses and sort terms are being added to. Anything unexpected throws NotUnderstood, which
 * leaves the analysis partly filled. Names are resolved after the last token, because a select
 * list is read before the tables of its FROM. Ranges include their last character.
 */
#include "standins/runtime/analysis/query_parser.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/text/plain_text.h"
#include "standins/runtime/values.h"

namespace korvan::runtime {
namespace {

/// The words that end an expression, and so cannot be a name without quotes.
constexpr std::u16string_view kReservedWords[] = {
    u"AND",    u"AS",    u"ASC",   u"BETWEEN", u"CROSS",  u"DESC",  u"ELSE",  u"END",   u"ESCAPE",    u"EXCEPT",
    u"FOR",    u"FROM",  u"FULL",  u"GROUP",   u"HAVING", u"IN",    u"INNER", u"INTO",  u"INTERSECT", u"IS",
    u"JOIN",   u"LEFT",  u"LIKE",  u"LIMIT",   u"MINUS",  u"NOT",   u"ON",    u"OR",    u"NATURAL",   u"ORDER",
    u"SELECT", u"RIGHT", u"UNION", u"SET",     u"THEN",   u"USING", u"WHEN",  u"WHERE", u"VALUES"};

// The first parameter of that name wins, whatever the case of its ASCII letters. A missing one
// throws std::invalid_argument and not NotUnderstood, so it cannot be mistaken for SQL that the
// parser does not know.
const CTypedValue& ValueOf(const QueryParameters& parameters, std::u16string_view name) {
    for (const QueryParameter& parameter : parameters) {
        if (bEqualsAsciiNoCase(parameter.name, name)) return parameter.value;
    }
    throw std::invalid_argument("No value for the parameter " + ToUtf8(name));
}

}  // namespace

CQueryParser::CQueryParser(CAnalysis& analysis, const QueryParameters& parameters)
    : analysis_(analysis), tokens_(Tokenise(analysis.text)) {
    for (const Token& token : tokens_) {
        if (token.kind == TokenKind::Parameter) {
            analysis.references.push_back({token.range, analysis.KeepValue(ValueOf(parameters, token.text))});
        } else if (token.kind == TokenKind::QuotedName && analysis.text[token.range.start] == u'[') {
            // The token's text has lost its quotes, so the opening character is looked up in the
            // SQL itself. Names in square brackets are listed here, those in double quotes or
            // backticks are not.
            analysis.references.push_back({.range = token.range, .columnName = analysis.Keep(token.text)});
        }
    }
}

// Tokens.

const Token& CQueryParser::Peek(size_t ahead) const { return tokens_[std::min(next_ + ahead, tokens_.size() - 1)]; }

bool CQueryParser::Accept(std::u16string_view wanted) {
    // The End token matches nothing, because bIs answers for words and signs alone, so next_
    // cannot run past it here.
    if (!Peek().bIs(wanted)) return false;
    ++next_;
    return true;
}

bool CQueryParser::AcceptAny(std::initializer_list<std::u16string_view> wanted) {
    // any_of stops at the first match, so at most one token is taken.
    return std::ranges::any_of(wanted, [this](std::u16string_view one) { return Accept(one); });
}

void CQueryParser::Expect(std::u16string_view wanted) {
    if (!Accept(wanted)) throw NotUnderstood();
}

// A quoted name may be any word, even a reserved one. Without quotes the reserved list decides: in
// FROM a LEFT JOIN b, LEFT would otherwise be taken as the alias of a.
bool CQueryParser::bAtName() const {
    const auto isNext = [this](std::u16string_view word) { return Peek().bIs(word); };
    return Peek().kind == TokenKind::QuotedName ||
           (Peek().kind == TokenKind::Word && std::ranges::none_of(kReservedWords, isNext));
}

const Token& CQueryParser::ExpectName() {
    if (!bAtName()) throw NotUnderstood();
    return tokens_[next_++];
}

// Statements.

CAnalysedQuery& CQueryParser::Enter(QueryMode mode) {
    // The current query is handed over as the outer one, and a caller that goes on with it must
    // set query_ back. Callers hold the returned reference while sub-queries are added, so
    // NewQuery must not move earlier queries.
    query_ = &analysis_.NewQuery(query_);
    query_->mode = mode;
    return *query_;
}

CAnalysedQuery& CQueryParser::ParseStatement() {
    CAnalysedQuery& query = Peek().bIs(u"UPDATE")   ? ParseWrite(QueryMode::Update)
                            : Peek().bIs(u"INSERT") ? ParseWrite(QueryMode::Insert)
                            : Peek().bIs(u"DELETE") ? ParseWrite(QueryMode::Delete)
                                                    : ParseSelect();
    if (Accept(u"FOR")) Expect(u"UPDATE");
    Accept(u";");
    // After an optional FOR UPDATE and one semicolon the text must end, so a second statement is
    // refused.
    if (Peek().kind != TokenKind::End) throw NotUnderstood();
    ResolveNames();
    return query;
}

CAnalysedQuery& CQueryParser::ParseCondition() {
    CAnalysedQuery& condition = Enter(QueryMode::SelectDistinct);
    condition.clauses.where.root = ParseExpression();
    if (Peek().kind != TokenKind::End) throw NotUnderstood();
    ResolveNames();
    for (const auto& [node, query] : columnNodes_) {
        // Nodes that belong to sub-queries are left out. Nothing is compared with earlier entries,
        // so two nodes with the same name give two columns.
        if (query == &condition) condition.columns.push_back({.name = node->columnName, .range = node->range});
    }
    return condition;
}

CAnalysedQuery& CQueryParser::ParseSelect(bool withOrder) {
    const int32_t start = nStart();
    Expect(u"SELECT");
    CAnalysedQuery& query = Enter(Accept(u"DISTINCT") ? QueryMode::SelectDistinct : QueryMode::Select);
    // Listed before its contents are read, so an outer select stands in front of its sub-queries.
    selects_.push_back(&query);
    QueryClauses& clauses = query.clauses;
    if (Accept(u"TOP")) ParseRowCount();
    do {
        query.columns.push_back(ParseSelectEntry());
    } while (Accept(u","));

    if (Accept(u"FROM")) ParseFrom();
    // Without FROM this is the end of the select list. In SELECT a FROM t WHERE a = 1, fromEnd is
    // 14, where t stands, and bodyEnd becomes 26, where the 1 stands.
    clauses.fromEnd = From(start).end;
    clauses.where = ParseClause(u"WHERE");
    if (Accept(u"GROUP")) {
        Expect(u"BY");
        clauses.grouping = analysis_.Keep(ParseExpressions());
    }
    clauses.having = ParseClause(u"HAVING");
    if (AcceptAny({u"UNION", u"INTERSECT", u"EXCEPT", u"MINUS"})) {
        Accept(u"ALL");
        // The next select is a sibling and not a sub-query, so it is entered under the same outer
        // query. Afterwards query_ must point here again, or ORDER BY and LIMIT would land on the
        // wrong query.
        query_ = query.outer;
        // Later selects leave ORDER BY and LIMIT unread, so that the first one takes them for the
        // whole chain.
        clauses.nextSelect = &ParseSelect(/*withOrder=*/false);
        query_ = &query;
    }

    clauses.bodyEnd = From(start).end;
    if (withOrder) ParseOrderAndLimit();
    clauses.range = From(start);
    query_ = query.outer;
    return query;
}

QueryColumn CQueryParser::ParseSelectEntry() {
    const int32_t start = nStart();
    QueryColumn entry;
    // Only the third token tells t.* from t.a, so both are looked at before anything is taken.
    if (Peek(1).bIs(u".") && Peek(2).bIs(u"*")) {
        entry.tableAlias = analysis_.Keep(ExpectName().text);
        Expect(u".");
    }
    entry.isFromStar = Accept(u"*");
    if (!entry.isFromStar) entry.expression = ParseExpression();
    // Measured before the alias is read: for c.total AS sum it covers c.total, and aliasRange
    // covers sum.
    entry.range = From(start);
    if (const Token* alias = entry.isFromStar ? nullptr : ParseAlias()) {
        entry.name = analysis_.Keep(alias->text);
        entry.aliasRange = alias->range;
    }
    return entry;
}

// After AS a name is compulsory and ExpectName throws without one. With no AS, a name standing
// here is the alias.
const Token* CQueryParser::ParseAlias() { return Accept(u"AS") || bAtName() ? &ExpectName() : nullptr; }

void CQueryParser::ParseTable() {
    const Token& name = ExpectName();
    ITableDesc* table = analysis_.pFindTable(name.text);
    if (!table) throw NotUnderstood();
    const Token* alias = ParseAlias();
    query_->tables.push_back({table->pszGetName(), alias ? analysis_.Keep(alias->text) : table->pszGetName(),
                              name.range, alias ? alias->range : QueryRange()});
}

void CQueryParser::ParseFrom() {
    Nodes joins;
    for (ParseTable();;) {
        if (AcceptAny({u"INNER", u"CROSS", u"LEFT", u"RIGHT", u"FULL"})) {
            Accept(u"OUTER");
            Expect(u"JOIN");
        } else if (!AcceptAny({u"JOIN", u","})) {
            break;
        }
        ParseTable();
        // ON is optional after every separator, the comma included, so there may be fewer
        // conditions than joined tables.
        if (Accept(u"ON")) joins.push_back(ParseExpression());
    }
    query_->clauses.joins = analysis_.Keep(std::move(joins));
}

QueryCondition CQueryParser::ParseClause(std::u16string_view keyword) {
    // Taken before the keyword, so the condition's start is where WHERE or HAVING stands and not
    // where its expression begins.
    const int32_t start = nStart();
    return Accept(keyword) ? QueryCondition{ParseExpression(), start} : QueryCondition();
}

void CQueryParser::ParseOrderAndLimit() {
    const int32_t start = nStart();
    if (Accept(u"ORDER")) {
        Expect(u"BY");
        do {
            const QueryNode* term = ParseExpression();
            // The reference stays on this token after it has been taken. When no direction is
            // given it is whatever follows the term, such as a comma, so its range is used only if
            // one was accepted.
            const Token& direction = Peek();
            const bool given = AcceptAny({u"ASC", u"DESC"});
            query_->sortEntries.push_back(
                {-1, direction.bIs(u"DESC"), term->range, given ? direction.range : QueryRange(), term});
        } while (Accept(u","));
        query_->clauses.orderBy = From(start);
    }
    if (Accept(u"LIMIT")) {
        ParseRowCount();
        // Both LIMIT 5, 10 and LIMIT 10 OFFSET 5 pass here.
        if (AcceptAny({u",", u"OFFSET"})) ParseRowCount();
    }
}

void CQueryParser::ParseRowCount() {
    if (Peek().kind != TokenKind::Number && Peek().kind != TokenKind::Parameter) throw NotUnderstood();
    ++next_;
    // The count itself is not kept, just the fact that there is one.
    query_->clauses.limitsRows = true;
}

QueryColumn CQueryParser::ParseTarget() {
    const Token& name = ExpectName();
    // Needs ParseTable to have run: it fills tables[0] with the name of a table that was found,
    // which is why the lookup is dereferenced unchecked.
    IColumnDesc* column = pFindPlainColumn(*analysis_.pFindTable(query_->tables[0].name), name.text.c_str());
    if (!column) throw NotUnderstood();
    return {.name = column->pszGetName(), .range = name.range, .column = column};
}

CAnalysedQuery& CQueryParser::ParseWrite(QueryMode mode) {
    // ParseStatement has already recognised the verb, so it is skipped without a test.
    const int32_t start = tokens_[next_++].range.start;
    CAnalysedQuery& query = Enter(mode);
    if (mode != QueryMode::Update) Expect(mode == QueryMode::Insert ? u"INTO" : u"FROM");
    ParseTable();
    query.clauses.fromEnd = From(start).end;

    if (mode == QueryMode::Insert) {
        ParseInsertBody();
    } else {
        if (mode == QueryMode::Update) {
            Expect(u"SET");
            do {
                const QueryColumn target = ParseTarget();
                Expect(u"=");
                query.assignments.push_back({target, ParseExpression()});
            } while (Accept(u","));
        }
        query.clauses.where = ParseClause(u"WHERE");
        ParseOrderAndLimit();
    }
    query.clauses.assignments = ListOf(query.assignments);
    query.clauses.range = From(start);
    return query;
}

// Without a list of columns, the values are taken to come in the order of the declaration.
void CQueryParser::ParseInsertBody() {
    CAnalysedQuery& query = *query_;
    if (Accept(u"(")) {
        do {
            query.columns.push_back(ParseTarget());
        } while (Accept(u","));
        Expect(u")");
    }
    // INSERT with a SELECT becomes a single assignment that has no target column and the sub-query
    // as its value.
    if (!Accept(u"VALUES")) return query.assignments.push_back({{}, ParseSubQuery()});

    ITableDesc& table = *analysis_.pFindTable(query.tables[0].name);
    do {
        const Nodes row = ParseParenthesised();
        // A row may be shorter than the list of columns but not longer.
        if (row.size() > (query.columns.empty() ? table.nGetColumnCount() : query.columns.size()))
            throw NotUnderstood();
        for (uint32_t i = 0; i < row.size(); ++i) {
            IColumnDesc* column =
                query.columns.empty() ? Ref<IColumnDesc>::Adopt(table.pGetColumn(i)).get() : query.columns[i].column;
            // Rows are laid end to end: (a, b) VALUES (1, 2), (3, 4) gives a=1, b=2, a=3, b=4. The
            // temporary Ref has given its reference back by now, so the column pointer relies on
            // the table to keep the column alive.
            query.assignments.push_back({{.column = column}, row[i]});
        }
    } while (Accept(u","));
}

}  // namespace korvan::runtime
