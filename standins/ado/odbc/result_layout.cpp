/*
 * Works out the type, name and writability of each result column, and the one table that the rows
 * can be written to. DescribeResult first tries the layout from the statement's last run. If that
 * no longer holds, LayoutOf combines the driver's descriptions with the table that FindBase
 * matches to the query's shape. A mismatch makes FindBase read the schema anew once, so
 * DescribeResult compares the schema stamp before and after. What the table cannot explain is
 * typed from the driver's attributes, and such a layout is not kept for the next run.
 */
#include "standins/ado/odbc/result_layout.h"

#include <algorithm>

#include "standins/ado/backend/text.h"
#include "standins/ado/odbc/column_types.h"
#include "standins/ado/odbc/select_shape.h"
#include "standins/ado/odbc/session.h"

namespace korvan::adostandin {
namespace {

using Description = COdbcStatement::Description;
using Positions = std::vector<std::optional<size_t>>;

// PostgreSQL can hold "Name" and "name" as two columns of one table, so there the case must match.
// Elsewhere the first match without regard to case counts.
std::optional<size_t> FindColumn(const TableInfo& table, std::string_view name, Product product) {
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const std::string& candidate = table.columns[i].name;
        if (product == Product::PostgreSql ? candidate == name : bEqualsNoCase(candidate, name)) return i;
    }
    return std::nullopt;
}

/// The table position of each described column; nothing when the table, as we know it, does not explain the result.
std::optional<Positions> PositionsIn(const TableInfo& table, const SelectShape& shape,
                                     std::span<const Description> described, Product product) {
    // For a table (id, name, price), the query "SELECT *, price + 1" gives the positions 0, 1, 2
    // and none, and fits only if the driver describes four columns.
    Positions positions;
    positions.reserve(described.size());
    for (const SelectShape::Item& item : shape.items) {
        if (item.kind == SelectShape::Item::Kind::Column) {
            // A name that the table lacks leaves an empty position here and is no failure yet;
            // bNoteDescriptions notices it.
            positions.push_back(FindColumn(table, item.column, product));
        } else if (item.kind == SelectShape::Item::Kind::Expression) {
            positions.emplace_back();
        } else {
            for (size_t i = 0; i < table.columns.size(); ++i) {
                // SQLite's driver cuts a name down to what follows its last point.
                const size_t at = positions.size();
                // A star must match the driver's names one by one, in the table's order. A column
                // added to or dropped from the table since it was read breaks the match. The test
                // for the end accepts "b" for a column named "a.b".
                if (at >= described.size() || !table.columns[i].name.ends_with(described[at].name)) return std::nullopt;
                positions.push_back(i);
            }
        }
    }
    if (positions.size() != described.size()) return std::nullopt;
    return positions;
}

/// Notes how this result describes each of the table's columns that the query names, and answers whether each is in
/// the table and is described as it was in earlier results.
bool bNoteDescriptions(const TableInfo& table, const SelectShape& shape, const Positions& positions,
                       std::span<const Description> described) {
    const auto expressions = std::count_if(shape.items.begin(), shape.items.end(), [](const SelectShape::Item& item) {
        return item.kind == SelectShape::Item::Kind::Expression;
    });
    // Each expression leaves one empty position. Any more of them mean that a named column was not
    // found in the table.
    bool same = std::count(positions.begin(), positions.end(), std::nullopt) == expressions;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (!positions[i]) continue;
        // The size takes the upper 32 bits, the scale the next 16 and the type the lowest 16. The
        // casts to uint16_t keep a negative number within its own bits: a type of -9 becomes
        // 0xFFF7 and leaves the scale alone.
        const uint64_t digest = uint64_t{described[i].size} << 32 | uint32_t{uint16_t(described[i].scale)} << 16 |
                                uint16_t(described[i].sqlType);
        // The new digest is stored even where it differs, and the loop goes on, so that all
        // columns are noted. A stored 0 means that the column was not described before.
        const uint64_t seen = std::exchange(table.seenDescriptions[*positions[i]], digest);
        same = same && (seen == 0 || seen == digest);
    }
    return same;
}

// Answers no base for a query whose shape is not recognised, a table without known columns, or a
// result that even the table read anew does not explain. There is one such retry, not a loop.
std::optional<BaseTable> FindBase(COdbcSession& session, std::string_view sql, std::span<const Description> described) {
    const Product product = session.traits().product;
    std::optional<SelectShape> shape = session.ShapeOfQuery(sql);
    if (!shape) return std::nullopt;
    std::shared_ptr<const TableInfo> table = session.pGetTable(shape->schema, shape->table);
    if (table->columns.empty()) return std::nullopt;
    std::optional<Positions> positions = PositionsIn(*table, *shape, described, product);
    if (!positions || !bNoteDescriptions(*table, *shape, *positions, described)) {
        // The old schema must be forgotten first, or the session could answer the same outdated
        // table again.
        session.ForgetSchema();
        table = session.pGetTable(shape->schema, shape->table);
        positions = PositionsIn(*table, *shape, described, product);
        // The table read anew must know this result's descriptions too, so that the next change betrays itself; that
        // they are new to it says nothing.
        if (positions) bNoteDescriptions(*table, *shape, *positions, described);
    }
    if (!positions) return std::nullopt;
    return BaseTable{std::move(shape->schema), std::move(shape->table), std::move(table), std::move(*positions)};
}

/// What the driver says about a column that is not certainly one of a table.
ColumnInfo DescribeByDriver(const COdbcStatement& statement, size_t index, const Description& described,
                            Product product) {
    // The driver's answers are put into the form of a declaration, which DescribeType then reads.
    // The name "decimal" with size 10 and scale 2 becomes "decimal(10,2)". The bare name is typed
    // first, because an integer is declared without a size unless the driver calls it SQL_BINARY.
    const std::string typeName = statement.TextAttribute(index, SQL_DESC_TYPE_NAME);
    const bool isInteger = KindOf(DescribeType(product, typeName).type) == ValueKind::Integer;
    int64_t scale = described.scale;
    if (product == Product::Sqlite) {
        // Its driver gives the scale as the precision, and the size again where there is no scale.
        scale = statement.nGetAttribute(index, SQL_DESC_PRECISION);
        // With size 10, an answer of 2 is a scale, while 10 only repeats the size and counts as
        // scale 0.
        if (scale >= static_cast<int64_t>(described.size)) scale = 0;
    }
    std::string declaration = typeName;
    if (!isInteger || described.sqlType == SQL_BINARY) {
        declaration += "(" + std::to_string(described.size) + "," + std::to_string(scale) + ")";
    } else if (product == Product::Sqlite && statement.TextAttribute(index, SQL_DESC_TABLE_NAME).empty()) {
        declaration = "bigint";  // It computes in 64 bits.
    } else if (product == Product::MariaDb && statement.nGetAttribute(index, SQL_DESC_UNSIGNED)) {
        declaration += " unsigned";
    }
    ColumnInfo column = DescribeType(product, declaration);
    column.autoIncrement = isInteger && statement.nGetAttribute(index, SQL_DESC_AUTO_UNIQUE_VALUE);
    return column;
}

/// A column that SQLite has no type for, such as an expression in a view, is better known by its values.
bool bIsUntypedNumber(const ColumnInfo& column, const Description& described) {
    return column.type == ado::adLongVarWChar && (described.sqlType == SQL_INTEGER || described.sqlType == SQL_DOUBLE);
}

ResultLayout LayoutOf(COdbcSession& session, const COdbcStatement& statement, std::string_view sql,
                      std::vector<Description> described, bool& askedDriver) {
    // FindBase must see the descriptions before the loop below moves their names away.
    ResultLayout layout{std::vector<ColumnInfo>(described.size()), FindBase(session, sql, described)};
    for (size_t i = 0; i < described.size(); ++i) {
        ColumnInfo& column = layout.columns[i];
        const bool inTable = layout.base && layout.base->positions[i];
        if (inTable) {
            const Positions& positions = layout.base->positions;
            column = layout.base->info->columns[*positions[i]];
            // A column selected twice is writable only at its first place, so that no write names
            // it twice. In "SELECT a, b, a" the third column is read-only.
            const bool repeated = std::find(&positions[0], &positions[i], positions[i]) != &positions[i];
            column.writable = column.writable && !repeated;
        }
        if (!inTable || bIsUntypedNumber(column, described[i])) {
            // DescribeByDriver replaces the whole column, so what the table says about writing is
            // carried across.
            const bool writable = column.writable;
            askedDriver = true;
            column = DescribeByDriver(statement, i, described[i], session.traits().product);
            column.writable = writable;
        }
        const bool wasCut = column.name.ends_with("." + described[i].name);
        // The driver's name is taken because it may be an alias. Only where the driver cut the
        // name, as "b" for "a.b", does the table's full name stay.
        if (!wasCut) column.name = std::move(described[i].name);
    }
    if (std::none_of(layout.columns.begin(), layout.columns.end(), [](const ColumnInfo& c) { return c.writable; })) {
        // Without a base, COdbcResult refuses to insert, update or delete.
        layout.base.reset();
    }
    return layout;
}

}  // namespace

std::shared_ptr<const ResultLayout> DescribeResult(COdbcSession& session, const COdbcStatement& statement,
                                                   std::string_view sql, std::optional<KnownLayout>& known,
                                                   size_t hidden) {
    static const auto kNoColumns = std::make_shared<const ResultLayout>();
    // The hidden columns stand last, so leaving them out of the count is enough. `hidden` must not
    // exceed the statement's column count, as the difference is unsigned.
    const size_t count = statement.nGetColumnCount() - hidden;
    if (count == 0) return kNoColumns;

    // The stamp is taken before the table is looked up, to show below whether the schema changed
    // meanwhile.
    const uint64_t stamp = session.nGetSchemaStamp();
    const auto describedAsKnown = [&] {
        if (known->described.size() != count) return false;
        if (statement.bIsPrepared() && session.traits().describesPreparedOnce) return true;
        for (size_t i = 0; i < count; ++i) {
            if (!statement.bIsDescribedAs(i, known->described[i])) return false;
        }
        return true;
    };
    // The cheap tests come first, and the driver is asked about single columns only if stamp and
    // text agree.
    if (known && known->schemaStamp == stamp && known->sql == sql && describedAsKnown()) return known->layout;
    // The old layout goes before the new one is made, so that an exception below leaves none
    // behind that no longer holds.
    known.reset();
    std::vector<Description> described(count);
    for (size_t i = 0; i < count; ++i) described[i] = statement.Describe(i);
    bool askedDriver = false;
    // LayoutOf moves the names out of its own copy, so `described` stays whole for KnownLayout.
    auto layout = std::make_shared<const ResultLayout>(LayoutOf(session, statement, sql, described, askedDriver));
    // If the stamp moved, the layout may rest on a newer schema than `stamp` says, so it serves
    // this result only.
    if (!askedDriver && session.nGetSchemaStamp() == stamp) {
        known = KnownLayout{std::string(sql), stamp, std::move(described), layout};
    }
    return layout;
}

}  // namespace korvan::adostandin
