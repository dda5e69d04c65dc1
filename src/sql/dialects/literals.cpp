// Host values as SQL literals. Whatever a value holds, it cannot end its literal.
#include <algorithm>
#include <initializer_list>

#include "datamodel/descriptions/column_types.h"
#include "foundation/crypto/guid_text.h"
#include "foundation/text/code_pages.h"
#include "host/values/value_operations.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

// These numbers go into the error entry as its place within the connection, so a reader of the
// error can tell which conversion failed. Each call of bConvert passes one of them.
constexpr uint32_t kSitePaddedTime = 14;
constexpr uint32_t kSiteDateOrTime = 15;
constexpr uint32_t kSiteConversion = 16;

bool bIsOneOf(eHostType type, std::initializer_list<eHostType> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Converts `value` in place. A failure adds an entry with both types and the site, and the caller
// gives up on the value.
bool bConvert(CTypedValue& value, eHostType target, uint32_t site, CConnection& connection, CErrorState* error) {
    const uint32_t result = ConvertValueType(value, target);
    if (!bValueFailed(result)) return true;
    AddRuntimeError(error, result, value.nGetType(), target, {ErrorSource::Connection, site}, &connection);
    return false;
}

// Values that are neither time text nor HT_DATETIME reach the target by way of ANSI text. An
// HT_DATETIME is left whole even for a date or time target, and time text stays as it is for a
// time or datetime target.
bool bConvertForDateOrTime(CTypedValue& value, eHostType target, eItemType declared, CConnection& connection,
                           CErrorState* error) {
    if (bIsTimeTextKind(value.nGetType())) {
        // A time of day holds no date, so a date target gets a newly made HT_DATE value and the
        // time is dropped.
        if (target == HT_DATE) value = CTypedValue(HT_DATE);
        return true;
    }
    if (value.nGetType() == HT_DATETIME) return true;
    if (!bConvert(value, HT_ANSI_PTR, kSiteDateOrTime, connection, error)) return false;

    constexpr size_t kHourAndMinuteDigits = 4;
    // Short digits for a time column are filled with zeros on the right: "12" becomes "1200", and
    // an empty text "0000". The null check comes first, so a null is not turned into midnight. The
    // padded text is converted to HT_TIME, whatever `target` is.
    if (declared == IT_TIME && !value.bIsNull() && value.ansiText().size() < kHourAndMinuteDigits) {
        std::string digits(value.ansiText());
        digits.resize(kHourAndMinuteDigits, '0');
        value.nAssign(HT_ANSI_PTR, digits.data(), digits.size());
        return bConvert(value, HT_TIME, kSitePaddedTime, connection, error);
    }
    return bConvert(value, target, kSiteDateOrTime, connection, error);
}

/// Whether the database compares the number with a column of type `target` as it is.
bool bComparesUnconverted(const CTypedValue& value, eHostType target) {
    switch (value.nGetType()) {
        case HT_INT2: return target == HT_INT1;
        case HT_INT4: return bIsOneOf(target, {HT_INT1, HT_INT2, HT_REAL4});
        case HT_INT8:
            // Against a 4-byte column only values at or beyond the 32-bit limits stay unconverted:
            // 3000000000 does, 5 is converted.
            if (target == HT_INT4) return value.As<int64_t>() <= INT32_MIN || value.As<int64_t>() >= INT32_MAX;
            return bIsOneOf(target, {HT_INT1, HT_INT2, HT_REAL4, HT_REAL8});
        case HT_REAL4:
        case HT_REAL8: return bIsOneOf(target, {HT_INT1, HT_INT2, HT_INT4, HT_INT8, HT_REAL4});
        default: return false;
    }
}

/// Whether an 8-bit column type would turn characters of the value into others, which would then match other rows.
bool bLosesCharacters(const CTypedValue& value, eHostType target, uint32_t codePage) {
    return bIsWideTextKind(value.nGetType()) && bIsAnsiTextKind(target) && !bFitsCodePage(value.wideText(), codePage);
}

void AppendHexBetween(CSqlTextBuffer& out, std::u16string_view before, std::span<const std::byte> bytes,
                      std::u16string_view after) {
    out.AppendWideText(before);
    bWriteHexBytes(out, bytes);
    out.AppendWideText(after);
}

// The bytes 01 AB become 0x01AB for SQL Server and Access, HEXTORAW('01AB') for Oracle and X'01AB'
// for the others.
void AppendBinary(CSqlTextBuffer& out, std::span<const std::byte> bytes, eSqlDialect dialect) {
    // An empty buffer is NULL, as it is when it is bound.
    if (bytes.empty()) return out.AppendWideText(u"NULL");
    switch (dialect) {
        case SQLD_SQLSERVER:
        case SQLD_ACCESS: return AppendHexBetween(out, u"0x", bytes, u"");
        case SQLD_ORACLE: return AppendHexBetween(out, u"HEXTORAW('", bytes, u"')");
        default: return AppendHexBetween(out, u"X'", bytes, u"'");
    }
}

/// For an HT_GUID or an HT_BLOCK32.
void AppendUniqueId(CSqlTextBuffer& out, const CTypedValue& id, eSqlDialect dialect) {
    const bool isGuid = id.nGetType() == HT_GUID;
    if (dialect == SQLD_ORACLE) {
        AppendHexBetween(out, u"CAST( '", id.bytes(), isGuid ? u"' as RAW(16) )" : u"' as RAW(32) )");
    } else if (dialect == SQLD_SQLSERVER && isGuid) {
        // One more character than the text has, for the terminating zero that `%s` relies on.
        char16_t text[kGuidTextLength + 1];
        GuidToText(std::span<const uint8_t, kGuidSize>(static_cast<const uint8_t*>(id.area()), kGuidSize), text);
        out.AppendWideText(ConstructFormattedString(u"'%s'", text));
    } else {
        AppendBinary(out, id.bytes(), dialect);
    }
}

/// The text of a number with a decimal point; nothing for any other text, such as that of an infinity.
std::optional<std::u16string> NumberText(std::u16string_view text) {
    std::u16string number(text);
    std::replace(number.begin(), number.end(), u',', u'.');
    const bool isNumber = std::any_of(number.begin(), number.end(), bIsDigit) &&
                          number.find_first_not_of(u"0123456789+-.eE") == number.npos &&
                          number.find(u"--") == number.npos;
    return isNumber ? std::optional(number) : std::nullopt;
}

}  // namespace

// Two digits for each byte, the upper half first: 47 is written as 2F. It appends, so the caller
// can put a prefix in front.
void bWriteHexBytes(CSqlTextBuffer& out, std::span<const std::byte> bytes) {
    constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
    CWideTextBuffer digits;
    digits.reserve(2 * bytes.size());
    for (std::byte byte : bytes) {
        digits += kDigits[std::to_integer<size_t>(byte) / 16];
        digits += kDigits[std::to_integer<size_t>(byte) % 16];
    }
    out.AppendWideText(digits);
}

bool CConnection::bBackslashEscapes() const {
    return dialect_ == SQLD_MYSQL || dialect_ == SQLD_DFSQL || backslashEscapes_;
}

// Appends and does not clear `out`. O'Neil becomes 'O''Neil', and where backslashes escape, C:\x
// becomes 'C:\\x'; a single backslash at the end would otherwise swallow the closing quote. The N
// prefix is written for Unicode text on Oracle, and on SQL Server unless the text is empty.
void CConnection::AppendQuotedText(CSqlTextBuffer& out, std::u16string_view text, bool unicode) const {
    text = UpToZero(text);
    const bool marked = unicode && (dialect_ == SQLD_ORACLE || (dialect_ == SQLD_SQLSERVER && !text.empty()));
    const bool backslashEscapes = bBackslashEscapes();

    CWideTextBuffer literal = marked ? u"N'" : u"'";
    // Room for the two quotes and the N; doubled characters may make it grow.
    literal.reserve(text.size() + 3);
    for (char16_t character : text) {
        if (character == u'\'' || (character == u'\\' && backslashEscapes)) literal += character;
        literal += character;
    }
    literal += u'\'';
    out.AppendWideText(literal);
}

void CConnection::bTextToSqlLiteral(CSqlTextBuffer& out, std::u16string_view text) const {
    out.Clear();
    AppendQuotedText(out, text, /*unicode=*/true);
}

// The text is widened before it is quoted. In some multi-byte code pages the second byte of a
// character equals a backslash, and doubling bytes would break such characters.
void CConnection::bTextToSqlLiteral(CSqlTextBuffer& out, std::string_view text) const {
    out.Clear();
    AppendQuotedText(out, CodePageToWide(codePage_, UpToZero(text)), /*unicode=*/false);
}

void CConnection::bBooleanToSqlLiteral(CSqlTextBuffer& out, bool value) const { out.Assign(value ? u"1" : u"0"); }

// Changes `value` in place for the column, whose source type goes before its declared one. True
// does not mean that the value now has the column's type: several cases leave it alone on purpose.
bool CConnection::bConvertValueForColumn(CTypedValue& value, ColumnTypes column, bool strict, CErrorState* error) {
    const eHostType type = value.nGetType();
    const eHostType target = nValueTypeOfColumnType(column.source != IT_NONE ? column.source : column.declared);
    const bool sameText =
        (target == HT_ANSI_STRING && type == HT_ANSI_PTR) || (target == HT_STRING && type == HT_WSTRING_PTR);
    // Pointer and string forms of the same text count as equal, and buffers, data references and
    // counted objects are not converted at all.
    if (target == HT_NONE || type == target || sameText ||
        bIsOneOf(type, {HT_BUFFER, HT_DATA_REF, HT_COUNTED_OBJECT_A})) {
        return true;
    }
    if (bIsOneOf(target, {HT_DATE, HT_TIME, HT_DATETIME})) {
        return bConvertForDateOrTime(value, target, column.declared, *this, error);
    }
    if (!strict && bComparesUnconverted(value, target)) return true;
    // The wide text is kept, so that the literal holds the characters the host gave.
    if (bLosesCharacters(value, target, codePage_)) return true;
    return bConvert(value, target, kSiteConversion, *this, error);
}

// Clears `out` first, so the caller needs a buffer of its own for each literal. Without a source
// type the value's own type decides; the declared type alone does not cause a conversion.
bool CConnection::bValueToSqlLiteral(CSqlTextBuffer& out, const CTypedValue& value, ColumnTypes column,
                                     CErrorState* error) {
    out.Clear();
    if (value.bIsNullOrUntyped()) {
        out.AppendWideText(u"NULL");
        return true;
    }
    const bool hasColumn = column.source != IT_NONE;
    const eHostType target = hasColumn ? nValueTypeOfColumnType(column.source) : value.nGetType();
    // The conversion works on a copy, because `value` is written in its original form when it
    // cannot be converted to the column's type.
    CTypedValue converted = value;
    // Unique ids are the strict case: without the exact type there is no literal, and the call
    // fails.
    if (target == HT_GUID || target == HT_BLOCK32) {
        if (!bConvert(converted, target, kSiteConversion, *this, error)) return false;
        AppendUniqueId(out, converted, dialect_);
        return true;
    }
    const bool useConverted = hasColumn && bConvertValueForColumn(converted, column, /*strict=*/true, error);
    return bWriteLiteralOfType(out, useConverted ? converted : value, column.source, error);
}

// Chooses the literal by the type the value has now. Dates and times are tested before the general
// text kinds and go to their own writer, which also gets the column type.
bool CConnection::bWriteLiteralOfType(CSqlTextBuffer& out, const CTypedValue& value, eItemType column,
                                      CErrorState* error) {
    const eHostType type = value.nGetType();
    if (bIsDateTextKind(type) || bIsTimeTextKind(type) || type == HT_DATETIME) {
        return bDateTimeToSqlLiteral(out, value, column, error);
    }
    if (type == HT_BOOLEAN) {
        bBooleanToSqlLiteral(out, value.As<uint32_t>() != 0);
    } else if (bIsWideTextKind(type)) {
        bTextToSqlLiteral(out, value.wideText());
    } else if (bIsAnsiTextKind(type)) {
        bTextToSqlLiteral(out, value.ansiText());
    } else if (bIsOneOf(type, {HT_BUFFER, HT_DATA_REF, HT_GUID, HT_BLOCK32})) {
        AppendBinary(out, value.bytes(), dialect_);
    } else {
        CTypedValue text = value;
        if (!bConvert(text, HT_STRING, kSiteConversion, *this, error)) return false;
        // Numbers are written bare if their text passes NumberText. An infinity, or a value of
        // another kind, ends up as quoted text.
        const auto number = bIsNumberKind(type) || type == HT_SCALAR8 ? NumberText(text.wideText()) : std::nullopt;
        if (number) {
            out.AppendWideText(*number);
        } else {
            bTextToSqlLiteral(out, text.wideText());
        }
    }
    return true;
}

}  // namespace korvan
