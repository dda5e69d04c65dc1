// Rewriting a row limit between LIMIT and TOP. A limit that the other form cannot express is left for the database to
// refuse, rather than be turned into one that selects other rows.
#include <algorithm>
#include <span>
#include <vector>

#include "sql/query/sql_query.h"
#include "sql/query/sql_scanner.h"

namespace korvan {
namespace {

using Tokens = std::span<const SqlToken>;

/// Replaces the stretch from `start` up to `end`.
struct TextEdit {
    size_t start, end;
    CWideString replacement;
};

/// From the last edit to the first, so that each leaves the positions of the others as they were.
void ApplyEdits(CSqlTextBuffer& text, std::vector<TextEdit> edits) {
    std::sort(edits.begin(), edits.end(), [](const TextEdit& a, const TextEdit& b) { return a.start > b.start; });
    for (const TextEdit& edit : edits) text.Replace(edit.start, edit.end - edit.start, edit.replacement.view());
}

bool bIsCount(const SqlToken& token) { return std::all_of(token.text.begin(), token.text.end(), bIsDigit); }

bool bIsSetOperator(const SqlToken& token) {
    return token.bIs(u"UNION") || token.bIs(u"INTERSECT") || token.bIs(u"EXCEPT") || token.bIs(u"MINUS");
}

/// The tokens of the SELECT that `tokens` start with: up to its closing parenthesis, a semicolon or the end.
Tokens SelectAt(Tokens tokens) {
    const int depth = tokens.front().depth;
    return {tokens.begin(), std::find_if(tokens.begin(), tokens.end(), [&](const SqlToken& token) {
                return token.depth < depth || token.text == u";";
            })};
}

/// Whether the SELECT is the first part of a union or the like, whose LIMIT counts for the whole and TOP for one part.
bool bIsCompound(Tokens select) {
    return std::any_of(select.begin(), select.end(), [&](const SqlToken& token) {
        return token.depth == select.front().depth && bIsSetOperator(token);
    });
}

/// Whether the SELECT at `index` is a later part of one.
bool bFollowsSetOperator(Tokens tokens, size_t index) {
    if (index > 0 && (tokens[index - 1].bIs(u"ALL") || tokens[index - 1].bIs(u"DISTINCT"))) --index;
    return index > 0 && bIsSetOperator(tokens[index - 1]);
}

/// Whether the SELECT starts with TOP and a count, and goes on.
bool bStartsWithTopCount(Tokens select) { return select.size() > 3 && select[1].bIs(u"TOP") && bIsCount(select[2]); }

void MoveLimitToTop(Tokens select, std::vector<TextEdit>& edits) {
    const size_t size = select.size();
    if (size < 4 || !select[size - 2].bIs(u"LIMIT") || !bIsCount(select.back()) || bIsCompound(select)) return;
    const bool quantified = select[1].bIs(u"DISTINCT") || select[1].bIs(u"DISTINCTROW") || select[1].bIs(u"ALL");
    const size_t listStart = quantified ? 2 : 1;
    if (select[listStart].bIs(u"TOP")) return;

    const size_t topPosition = select[listStart - 1].end();
    edits.push_back({select[0].start, select[0].end(), u"SELECT"});
    edits.push_back({topPosition, topPosition, ConstructFormattedString(u" TOP %s ", select.back().text)});
    edits.push_back({select[size - 3].end(), select.back().end(), {}});
}

}  // namespace

void CSqlQuery::ConvertLimitToTop() {
    const std::u16string_view text = output_.pGetWideText();
    // A token can be LIMIT only where the text spells it, which most texts do nowhere.
    if (direct_ || !bStartsWithAsciiNoCase(text, u"SELECT") || !bContainsAsciiNoCase(text, u"LIMIT")) return;

    const std::vector<SqlToken> tokens = ScanSqlTokens(*connection_, text);
    std::vector<TextEdit> edits;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].bIs(u"SELECT") && !bFollowsSetOperator(tokens, i)) {
            MoveLimitToTop(SelectAt(Tokens(tokens).subspan(i)), edits);
        }
    }
    ApplyEdits(output_, std::move(edits));
}

void CSqlQuery::ConvertTopToLimit() {
    const std::u16string_view text = output_.pGetWideText();
    if (direct_ || !bStartsWithAsciiNoCase(text, u"SELECT")) return;

    // Without a row limit of its own, the query has nothing to rewrite unless its first tokens show a TOP.
    constexpr size_t kTopTokens = 4;
    if (rowLimit_ <= 0 && !bStartsWithTopCount(SelectAt(ScanSqlTokens(*connection_, text, kTopTokens)))) return;

    const std::vector<SqlToken> tokens = ScanSqlTokens(*connection_, text);
    const Tokens select = SelectAt(tokens);
    std::vector<TextEdit> edits;
    CWideString count;
    if (bStartsWithTopCount(select)) {
        if (bIsCompound(select)) return;
        count = select[2].text;
        edits.push_back({select[1].start, select[2].end(), {}});
        rowLimit_ = kNoRowLimit;
    } else if (rowLimit_ > 0) {
        count.Format(u"%lld", rowLimit_);
    } else {
        return;
    }

    // The clause must not land behind FOR UPDATE or a semicolon, or inside a comment.
    const bool locks = select.size() > 2 && select[select.size() - 2].bIs(u"FOR") && select.back().bIs(u"UPDATE");
    const SqlToken& last = locks ? select[select.size() - 3] : select.back();
    const size_t end = last.end();
    const bool endsWithSubquery = last.text == u")";
    if (endsWithSubquery || !bEndsWithLimitZero(text.substr(0, end))) {
        const CWideString offset = rowOffset_ > 0 ? ConstructFormattedString(u"%lld, ", rowOffset_) : CWideString();
        edits.push_back({end, end, u" LIMIT " + offset + count});
    }
    ApplyEdits(output_, std::move(edits));
}

}  // namespace korvan
