/*
 * Recognises, in one forward pass over the tokens, a SELECT that reads a single named table, and
 * yields that table with its select items. Read follows the order of the text: items, table,
 * remaining clauses. The helpers share one scanner, so each starts at the token where the last one
 * stopped. When a step fails the answer is nullopt, never a partial shape.
 */
#include "standins/ado/odbc/select_shape.h"

#include "standins/ado/backend/text.h"
#include "standins/ado/odbc/sql_scanner.h"

namespace korvan::adostandin {
namespace {

using ItemKind = SelectShape::Item::Kind;

class CShapeReader {
public:
    CShapeReader(std::string_view sql, Product product) : scanner_(sql, product), product_(product) {}

    std::optional<SelectShape> Read() {
        // DISTINCT would merge several table rows into one; ALL is the default and changes
        // nothing.
        if (!scanner_.bTake({"SELECT"}) || token().bIsOneOf({"DISTINCT", "DISTINCTROW"})) return std::nullopt;
        scanner_.bTake({"ALL"});
        SelectShape shape;
        shape.items.reserve(kUsualItemCount);
        do {
            shape.items.push_back(ReadItem());
        } while (scanner_.bTake(','));
        if (!scanner_.bTake({"FROM"}) || !bReadTable(shape) || !bReadClauses()) return std::nullopt;
        return shape;
    }

private:
    static constexpr size_t kUsualItemCount = 16;

    const SqlToken& token() const { return scanner_.token(); }

    bool bAtItemEnd() const { return token().bIs(',') || token().bIsOneOf({"FROM"}); }

    bool bAtClauses() const {
        return token().kind == SqlToken::Kind::End || token().bIs(';') ||
               token().bIsOneOf({"WHERE", "ORDER", "LIMIT", "OFFSET", "FETCH", "FOR"});
    }

    /// Keywords that could be taken for a column or an alias are no names.
    bool bAtName() const {
        if (token().kind != SqlToken::Kind::Word) return token().kind == SqlToken::Kind::QuotedName;
        const char first = token().text.front();
        if (first >= '0' && first <= '9') return false;
        if (product_ == Product::PostgreSql && token().bIsOneOf({"USER", "SESSION_USER"})) return false;
        // Without this list, `a ISNULL` would pass for column `a` with an alias, and `BINARY a`
        // for a column named BINARY.
        return !token().bIsOneOf({"FROM", "NULL", "TRUE", "FALSE", "ISNULL", "NOTNULL", "NOT", "BINARY", "CURRENT_DATE",
                                  "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "LOCALTIME", "LOCALTIMESTAMP"});
    }

    bool bTakeName(std::string& name) {
        if (!bAtName()) return false;
        if (token().kind == SqlToken::Kind::QuotedName) {
            name = Unquoted(token().text);
        } else {
            name = product_ == Product::PostgreSql ? ToLower(token().text) : std::string(token().text);
        }
        scanner_.Advance();
        return true;
    }

    void SkipAlias() {
        if (scanner_.bTake({"AS"}) || bAtName()) scanner_.Advance();
    }

    /// Skips one token, or all that stands between a bracket and its partner.
    void SkipBalanced() {
        // At `(a, (b))` the depth runs 1, 2, 1, 0, so the caller never sees the inner comma.
        int depth = 0;
        do {
            if (token().bIs('(') || token().bIs('[') || token().bIs('{')) ++depth;
            if (token().bIs(')') || token().bIs(']') || token().bIs('}')) --depth;
            scanner_.Advance();
        } while (depth > 0 && !token().bIsLast());
    }

    SelectShape::Item ReadItem() {
        SelectShape::Item item{ItemKind::Expression};
        // Each pass overwrites the name, so `s.t.id` leaves `id`. After `t.*` the `t` remains, so
        // `column` counts only when the kind is Column.
        do {
            item.kind = scanner_.bTake('*')      ? ItemKind::AllColumns
                        : bTakeName(item.column) ? ItemKind::Column
                                                 : ItemKind::Expression;
        } while (item.kind == ItemKind::Column && scanner_.bTake('.'));
        if (item.kind == ItemKind::Column) SkipAlias();
        // Anything left after a name and its alias makes the item an expression, as the `*` in
        // `price * 2` does. The break stops at a token that is neither comma nor FROM, so Read
        // gives up.
        for (; !bAtItemEnd() && !token().bIsLast(); SkipBalanced()) {
            item.kind = ItemKind::Expression;
            // Neither the FROM of IS DISTINCT FROM nor that behind a union is the one we look for.
            if (token().bIsOneOf({"DISTINCT", "SELECT"})) break;
        }
        return item;
    }

    bool bReadTable(SelectShape& shape) {
        if (!bTakeName(shape.table)) return false;
        if (scanner_.bTake('.')) {
            shape.schema = std::move(shape.table);
            if (!bTakeName(shape.table)) return false;
        }
        // In `FROM a JOIN b`, JOIN is skipped as an alias, and `b` then fails the check for a
        // clause.
        if (!bAtClauses()) SkipAlias();
        return bAtClauses();
    }

    bool bReadClauses() {
        // Subqueries are jumped over whole, so a UNION inside brackets does no harm. After a
        // semicolon only the end of the text is accepted, not a second statement.
        for (; !token().bIsLast() && !scanner_.bTake(';'); SkipBalanced()) {
            if (token().bIsOneOf({"GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT"})) return false;
        }
        return token().kind == SqlToken::Kind::End;
    }

    CSqlScanner scanner_;
    Product product_;
};

}  // namespace

std::optional<SelectShape> ShapeOf(std::string_view sql, Product product) { return CShapeReader(sql, product).Read(); }

}  // namespace korvan::adostandin
