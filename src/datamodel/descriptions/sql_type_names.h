// The SQL type that a connection writes for each column type when it creates a table.
#pragma once

#include <string_view>
#include <unordered_map>

#include "foundation/ref_counted.h"
#include "foundation/text/wide_string.h"
#include "korvan/descriptions.h"

namespace korvan {

struct CSqlTypeNameEntry {
    CWideString name;
    bool takesArguments = false;  ///< "%d" for a length, "%d,%d" for digits and decimals
};

struct CSqlTypeNameTable : CRefCounted {
    std::unordered_map<eItemType, CSqlTypeNameEntry> entries;
};

/// Replaces the type's entry.
void SetSqlTypeName(CSqlTypeNameTable& table, eItemType type, std::u16string_view name, bool takesArguments);

/// The names that every connection starts from. Binary, binary memo and delegate columns get none.
void SetDefaultSqlTypeNames(CSqlTypeNameTable& table);

/// False when the column's type has no entry.
bool bGetSqlTypeName(const CSqlTypeNameTable& table, IColumnDesc& column, CWideString& text);

void FormatSqlTypeName(const CSqlTypeNameEntry& entry, IColumnDesc& column, CWideString& text);

}  // namespace korvan
