/*
 * Reads the foreign keys of a MySQL table out of its SHOW CREATE TABLE text. bReadForeignKeys
 * fetches that text, has it parsed and turns each key into a catalogue line. The parser moves in
 * one direction: it looks for a CONSTRAINT, then takes the parts of a key from the front of what
 * is left. A key comes out without its own table's name, which bReadForeignKeys fills in before it
 * replaces column lists by the names of composite keys.
 */
#include "sql/catalogue/create_table_keys.h"

#include <optional>

#include "datamodel/descriptions/description_access.h"
#include "datamodel/descriptions/table_desc.h"
#include "datamodel/results/result_cursor.h"
#include "foundation/text/text_buffer.h"
#include "host/driver/driver.h"
#include "sql/connection/connection.h"
#include "sql/functions/sql_connection.h"

namespace korvan {
namespace {

constexpr struct {
    std::u16string_view words;
    IntegrityRule rule;
} kRuleWords[] = {
    {u"CASCADE", IntegrityRule::Cascade},      {u"SET NULL", IntegrityRule::SetNull},
    {u"NO ACTION", IntegrityRule::NoAction},   {u"RESTRICT", IntegrityRule::Restrict},
    {u"SET DEFAULT", IntegrityRule::Restrict},
};

/// Each step skips the blanks before what it takes.
class CCreateTableReader {
public:
    explicit CCreateTableReader(std::u16string_view text) : rest_(text) {}

    /// Moves behind the next CONSTRAINT that is no part of a name, comment or default value.
    bool bFindConstraint() {
        while (!rest_.empty()) {
            const std::u16string_view token = rest_.substr(0, nTokenLength());
            rest_.remove_prefix(token.size());
            // Whole tokens are compared, so CONSTRAINTS or a quoted CONSTRAINT does not match.
            // Unlike bTake, this comparison heeds case.
            if (token == u"CONSTRAINT") return true;
        }
        return false;
    }

    std::optional<ForeignKey> ReadForeignKey() {
        ForeignKey key;
        // Parts that were taken stay taken on failure. For a CHECK constraint the name is
        // consumed, FOREIGN KEY does not match, and the next search goes on from there.
        if (!bTakeName(key.name) || !bTake(u"FOREIGN KEY") || !bTakeColumns(key.columns) || !bTake(u"REFERENCES") ||
            !bTakeTable(key.referencedTable) || !bTakeColumns(key.referencedColumns)) {
            return std::nullopt;
        }
        // MySQL prints the clauses in this order. An absent one leaves the default, Restrict.
        if (bTake(u"ON DELETE ")) key.onDelete = TakeRule();
        if (bTake(u"ON UPDATE ")) key.onUpdate = TakeRule();
        return key;
    }

private:
    /// A quoted stretch, a word, or one other character. A doubled quote reads as two stretches, which skips the same.
    size_t nTokenLength() const {
        const char16_t first = rest_.front();
        size_t length = 1;
        if (first == u'`' || first == u'\'' || first == u'"') {
            // A backslash escapes only within single quotes: in 'it\'s' it is skipped together
            // with the quote after it.
            while (length < rest_.size() && rest_[length] != first)
                length += first == u'\'' && rest_[length] == u'\\' ? 2 : 1;
            // An unclosed quote gives a length past the end of the text, which substr in
            // bFindConstraint cuts back.
            return length + 1;
        }
        while (bIsNameCharacter(first) && length < rest_.size() && bIsNameCharacter(rest_[length])) ++length;
        return length;
    }

    // With nothing but blanks left the search gives npos, which min turns into the full length.
    // Line breaks are not blanks here, so the parts of a key must stand on one line.
    void SkipBlanks() { rest_.remove_prefix(std::min(rest_.find_first_not_of(u" \t"), rest_.size())); }

    bool bTake(std::u16string_view words) {
        SkipBlanks();
        // The words are matched as a prefix, and on failure only the blanks are gone, so a caller
        // can try other words next.
        if (!bStartsWithAsciiNoCase(rest_, words)) return false;
        rest_.remove_prefix(words.size());
        return true;
    }

    /// Appends the name that stands between back-quotes.
    bool bTakeName(CWideString& name) {
        SkipBlanks();
        const size_t length = nQuotedLength(rest_, kBackticks);
        if (length == 0) return false;
        // A doubled back-quote stands for one: `a``b` gives a`b.
        for (size_t i = 1; i + 1 < length; i += rest_[i] == u'`' ? 2 : 1) name += rest_[i];
        rest_.remove_prefix(length);
        return true;
    }

    bool bTakeJoinedNames(CWideString& names, std::u16string_view separator) {
        // A separator must be followed by another name: `a`,`b` gives a,b, while a list that ends
        // in a comma fails.
        while (bTakeName(names)) {
            if (!bTake(separator)) return true;
            names += separator;
        }
        return false;
    }

    bool bTakeTable(CWideString& name) { return bTakeJoinedNames(name, u"."); }
    bool bTakeColumns(CWideString& names) { return bTake(u"(") && bTakeJoinedNames(names, u",") && bTake(u")"); }

    IntegrityRule TakeRule() {
        for (const auto& [words, rule] : kRuleWords) {
            if (bTake(words)) return rule;
        }
        return IntegrityRule::Restrict;
    }

    std::u16string_view rest_;
};

bool bHasSeveral(const CWideString& columns) { return columns.nFindChar(u',') != kNotFound; }

/// Replaces the list by the name of the table's composite key with exactly those columns, if it has one.
void bNameCompositeKey(CWideString& columns, ITableDesc& table) {
    for (uint32_t i = 0; i < table.nGetKeyCount(); ++i) {
        const Ref<IColumnDesc> key = pKeyAt(table, i);
        if (!key->bIsCompositeKey()) continue;
        CTextJoiner components;
        for (uint32_t n = 0; n < key->nGetChildCount(); ++n)
            components.AddJoinedItem(TextView(pComponentAt(*key, n)->pszGetName()));
        // The order of the columns counts: a,b does not match a key on b,a. Without a match the
        // list stays as it is.
        if (bEqualsAsciiNoCase(components.text(), columns)) {
            columns = key->pszGetName();
            return;
        }
    }
}

}  // namespace

std::vector<ForeignKey> ParseCreateTableForeignKeys(std::u16string_view createTable) {
    std::vector<ForeignKey> keys;
    for (CCreateTableReader reader(createTable); reader.bFindConstraint();) {
        if (std::optional<ForeignKey> key = reader.ReadForeignKey()) keys.push_back(std::move(*key));
    }
    return keys;
}

// True does not promise a text: with no row, or with a second column that is not headed Create
// Table, as for a view, createTable stays untouched. The caller tells this from its being null or
// untyped.
bool CSqlConnection::bReadCreateTableText(CTypedValue& createTable, CConnection& connection,
                                          std::u16string_view tableName, CErrorState* error) {
    constexpr int32_t kTextColumn = 1;
    CWideString quotedName;
    Ref<CSqlResultCursor> cursor;
    if (!connection.bQuoteIdentifier(tableName, quotedName, error) ||
        !bOpenResultCursor(cursor, connection, u"SHOW CREATE TABLE " + quotedName, /*parameters=*/nullptr, error) ||
        !cursor || !cursor->bReadNextRow(error)) {
        return false;
    }
    if (cursor->bIsEndOfData()) return true;
    const std::optional<std::u16string_view> heading = cursor->pGetColumnNameText(kTextColumn, error);
    return heading &&
           (!bEqualsAsciiNoCase(*heading, u"Create Table") || cursor->bGetColumnText(createTable, kTextColumn, error));
}

bool CSqlConnection::bReadForeignKeys(CTypedValue& text, CConnection& connection, std::u16string_view tableName,
                                      ITableDesc* table, CatalogueOptions options, CErrorState* error) {
    if (connection.nGetDialect() != SQLD_MYSQL) return true;
    CTypedValue createTable;
    if (!bReadCreateTableText(createTable, connection, table ? TextView(table->pszGetPhysicalName()) : tableName,
                              error))
        return false;
    if (createTable.bIsNullOrUntyped()) return true;

    // Opened only when the caller brings no description, and even for an answer without details,
    // so a table that cannot be opened fails in both cases.
    const Ref<CTableDesc> opened = table ? nullptr : driver_->pCreateOpenedTableDesc(tableName, connection, error);
    if (!table && !opened) return false;
    // From here on the options include Detailed, so each line below carries its rules.
    if (!options.has(CatalogueOption::Detailed)) return bAnswerLines(text, {}, error);

    CWideString lines;
    for (ForeignKey& key : ParseCreateTableForeignKeys(createTable.wideText())) {
        key.table = tableName;
        if (bHasSeveral(key.columns)) bNameCompositeKey(key.columns, table ? *table : *opened);
        if (bHasSeveral(key.referencedColumns)) {
            // The list itself is a right answer too, so a table that is out of reach is no failure.
            if (const auto referenced = driver_->pCreateOpenedTableDesc(key.referencedTable, connection, nullptr))
                bNameCompositeKey(key.referencedColumns, *referenced);
        }
        AppendForeignKeyLine(lines, key, options);
    }
    return bAnswerLines(text, lines, error);
}

}  // namespace korvan
