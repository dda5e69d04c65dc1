/*
 * Turns records read through the host's table interface into lines of text, and fits connection
 * definitions and SQL to the database under test. Browse moves the table itself, so its earlier
 * position is lost.
 */
#include "scenarios/scenario.h"

#include <algorithm>

namespace korvan::test {

ConnectionDefinition DefinitionOf(const CFreshDatabase& database, std::u16string name, std::u16string extendedInfo) {
    const DataSource& source = database.source();
    return {.name = std::move(name),
            .provider = source.provider,
            .dataSource = source.name,
            .database = source.database,
            .user = source.user,
            .password = source.password,
            .extendedInfo = std::move(extendedInfo)};
}

std::string Scenario::WithQuotes(std::string text) const {
    std::ranges::replace(text, '"', traits().nameQuote);
    return text;
}

std::string LineOf(CHostTable& table) {
    std::string line;
    for (uint32_t i = 0; i < table.description().nGetColumnCount(); ++i) {
        // Stops at the first composite key, so plain columns must be declared before it: id, code,
        // day, slot and a key give "1|a|1|1".
        if (Ref<IColumnDesc>::Adopt(table.description().pGetColumn(i))->bIsCompositeKey()) break;
        CTypedValue value;
        table.Get(i, value);
        line += (i == 0 ? "" : "|") + (value.bIsNull() ? "NULL" : ToUtf8(TextOf(value)));
    }
    return line;
}

Lines Browse(CHostTable& table, const char16_t* key, ReadOptions options) {
    Lines lines;
    for (bool inside = table.First(key, options); inside; inside = table.Next(key, options)) {
        lines.push_back(LineOf(table));
    }
    return lines;
}

}  // namespace korvan::test
