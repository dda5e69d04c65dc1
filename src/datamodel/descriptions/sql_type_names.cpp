/*
 * Keeps one SQL name per column type and turns it into text for a given column. A table can be
 * filled with the defaults first, after which SetSqlTypeName overwrites single entries.
 * bGetSqlTypeName looks the type up and hands the entry to FormatSqlTypeName, which fills in
 * lengths or digits from the column.
 */
#include "datamodel/descriptions/sql_type_names.h"

#include <algorithm>

namespace korvan {
namespace {

constexpr struct {
    eItemType type;
    std::u16string_view name;
} kDefaultNames[] = {
    {IT_AUTO_ID8, u"NUMERIC(19,0)"},
    {IT_AUTO_ID4, u"INTEGER"},
    {IT_INT1, u"SMALLINT"},
    {IT_INT2, u"SMALLINT"},
    {IT_INT4, u"INTEGER"},
    {IT_INT8, u"NUMERIC(19,0)"},
    {IT_UINT1, u"SMALLINT"},
    {IT_UINT2, u"SMALLINT"},
    {IT_UINT4, u"INTEGER"},
    {IT_UINT8, u"NUMERIC(20,0)"},
    {IT_BOOLEAN, u"SMALLINT"},
    {IT_CURRENCY, u"NUMERIC(24,6)"},
    {IT_NUMERIC, u"NUMERIC(%d,%d)"},
    {IT_REAL4, u"REAL"},
    {IT_REAL8, u"FLOAT"},
    {IT_REAL8_ALT, u"FLOAT"},
    {IT_CHAR, u"CHARACTER"},
    {IT_FIXED_TEXT, u"CHARACTER(%d)"},
    {IT_TEXT, u"VARCHAR(%d)"},
    {IT_TEXT_MEMO, u"TEXT"},
    {IT_TEXT_MEMO_ALT, u"TEXT"},
    {IT_WTEXT, u"NVARCHAR(%d)"},
    {IT_WTEXT_MEMO, u"NTEXT"},
    {IT_VARBINARY, u"VARBINARY(%d)"},
    {IT_DATE_ALT, u"DATE"},
    {IT_DATE, u"DATE"},
    {IT_TIME, u"TIME"},
    {IT_DATETIME, u"TIMESTAMP"},
    {IT_SCALAR8, u"NUMERIC(19,0)"},
    {IT_CONVERTED_INT, u"INTEGER"},
    {IT_CONVERTED_BYTES, u"VARBINARY(%d)"},
    {IT_GUID, u"VARBINARY(16)"},
    {IT_AUTO_GUID, u"VARBINARY(16)"},
    {IT_BLOCK32, u"VARBINARY(32)"},
    {IT_AUTO_BLOCK32, u"VARBINARY(32)"},
};

/// HHMMSS and the terminator; the rest of a time's element is the fraction of its seconds.
constexpr uint32_t kWholeSecondsSize = 7;

}  // namespace

void SetSqlTypeName(CSqlTypeNameTable& table, eItemType type, std::u16string_view name, bool takesArguments) {
    table.entries[type] = {name, takesArguments};
}

void SetDefaultSqlTypeNames(CSqlTypeNameTable& table) {
    // Only names with a placeholder are formatted: VARCHAR(%d) takes a length, while NUMERIC(19,0)
    // is written as it stands.
    for (const auto& [type, name] : kDefaultNames) SetSqlTypeName(table, type, name, name.find(u"%d") != name.npos);
}

bool bGetSqlTypeName(const CSqlTypeNameTable& table, IColumnDesc& column, CWideString& text) {
    const auto entry = table.entries.find(column.nGetType());
    // The text is left as it was.
    if (entry == table.entries.end()) return false;
    FormatSqlTypeName(entry->second, column, text);
    return true;
}

void FormatSqlTypeName(const CSqlTypeNameEntry& entry, IColumnDesc& column, CWideString& text) {
    if (!entry.takesArguments) {
        text = entry.name;
    } else if (column.nGetType() == IT_TIME) {
        // The element size is unsigned, so sizes below 7 are raised first or the subtraction would
        // wrap. Size 13 gives 6 fraction digits, size 7 or less gives 0.
        text.Format(entry.name, std::max(column.nGetElementSize(), kWholeSecondsSize) - kWholeSecondsSize);
    } else if (column.nGetType() == IT_NUMERIC) {
        // SQL counts all digits first: 8 before and 2 after the point give NUMERIC(10,2).
        text.Format(entry.name, column.nGetIntegerDigits() + column.nGetDecimalDigits(), column.nGetDecimalDigits());
    } else {
        text.Format(entry.name, column.nGetDataLength(0));
    }
}

}  // namespace korvan
