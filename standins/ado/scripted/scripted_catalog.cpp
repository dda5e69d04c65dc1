/*
 * Keeps the scripted tables in memory and answers the catalogue's calls from them. Lookups go
 * through pFindTable, which ignores case, or through table, which turns a miss into a provider
 * error. Changes act directly on the list that the test also sees.
 */
#include "standins/ado/scripted/scripted_catalog.h"

#include <algorithm>

#include "standins/ado/backend/text.h"

namespace korvan::adostandin {

ScriptedTable* CScriptedCatalog::pFindTable(std::string_view name) {
    for (ScriptedTable& candidate : tables) {
        if (bEqualsNoCase(candidate.name, name)) return &candidate;
    }
    return nullptr;
}

ScriptedTable& CScriptedCatalog::table(std::string_view name) {
    if (ScriptedTable* found = pFindTable(name)) return *found;
    throw CProviderError(ado::kDbNoTable, "There is no table " + std::string(name) + ".", "42S02");
}

std::vector<TableEntry> CScriptedCatalog::Tables() {
    std::vector<TableEntry> entries;
    for (const ScriptedTable& each : tables) entries.push_back({each.name, each.type});
    return entries;
}

void CScriptedCatalog::CreateTable(std::string_view name, std::span<const ColumnInfo> columns) {
    if (pFindTable(name)) throw CProviderError(ado::kDbDuplicateTableId, "The table already exists.", "42S01");
    // All types are checked before the table is added, so a refusal leaves the list unchanged.
    for (const ColumnInfo& column : columns) RequireType(column);
    tables.push_back({std::string(name), {columns.begin(), columns.end()}});
}

void CScriptedCatalog::AddColumn(std::string_view name, const ColumnInfo& column) {
    // A refused type is reported even if the table is missing too.
    RequireType(column);
    table(name).columns.push_back(column);
}

void CScriptedCatalog::DropTable(std::string_view name) {
    // The name is copied because the erasure moves and destroys the very entries that it is
    // compared with. Dropping "ORDERS" finds "Orders" and then removes by that exact spelling.
    const std::string exactName = table(name).name;
    std::erase_if(tables, [&](const ScriptedTable& each) { return each.name == exactName; });
}

void CScriptedCatalog::RequireType(const ColumnInfo& column) const {
    if (std::count(refusedTypes.begin(), refusedTypes.end(), column.type) == 0) return;
    throw CProviderError(ado::kDbBadType, "The type " + std::to_string(column.type) + " is refused.", "HY004");
}

}  // namespace korvan::adostandin
