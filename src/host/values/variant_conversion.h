// Typed values to and from COM VARIANTs.
//
// The operations answer a code of "korvan/host_type.h". They throw a _com_error when a VARIANT cannot be cleared or
// memory is short. A VARIANT that they fill must be valid, and is cleared first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "korvan/typed_value.h"
#include "platform/automation.h"

namespace korvan {

class CWideString;

/// What a command parameter must be told about a VARIANT.
struct VariantShape {
    uint64_t size = 0;       ///< characters of a text, bytes of anything else; a boolean leaves it alone
    uint32_t precision = 0;  ///< digits of a DECIMAL or a CY, else 0
};

/// What becomes of a currency that has more than the four decimals of a CY.
enum class CurrencyForm { Rounded, Exact };

/// NULL, no type, a blank date or time and an empty buffer give VT_NULL. `shape` may be null.
uint32_t nValueToVariant(const CTypedValue& value, VARIANT& out, VariantShape* shape, CurrencyForm currency);

/// VT_EMPTY and VT_NULL only set the NULL flag. A VARIANT type without a host form leaves `out` untyped.
uint32_t nVariantToValue(const VARIANT& source, CTypedValue& out);

/// The plain text, cut to `maxChars` unless that is -1.
CWideString& VariantToText(CWideString& out, const VARIANT& source, int32_t maxChars = -1);

/// A copy of the bytes as VT_ARRAY | VT_UI1; VT_NULL for none.
uint32_t nBytesToSafeArray(std::span<const std::byte> bytes, VARIANT& out, VariantShape* shape);

/// The text up to its first zero as VT_BSTR.
uint32_t nTextToVariant(std::u16string_view text, VARIANT& out, VariantShape* shape);
/// The same for the bytes of UTF-16 units, which need not be aligned. An odd last byte is left out.
uint32_t nUnitsToVariant(std::span<const std::byte> units, VARIANT& out, VariantShape* shape);

/// Whether a number of `type` goes into a VARIANT as it is: an integer of up to 32 bits, or a real.
bool bIsPlainVariantNumber(eHostType type);
/// Such a number, from the bytes that hold it; missing bytes count as zeros, and bytes beyond the type's are left
/// out. Another type answers kValueNoVariantForm.
uint32_t nPlainNumberToVariant(eHostType type, std::span<const std::byte> bytes, VARIANT& out, VariantShape* shape);

/// VT_I4 when the number fits, else VT_DECIMAL.
uint32_t nDecimalFromInt64(int64_t number, VARIANT& out, VariantShape* shape);
/// Always VT_DECIMAL.
uint32_t nDecimalFromUInt64(uint64_t number, VARIANT& out, VariantShape* shape);

/// The host type that nVariantToValue gives; HT_NONE when there is none.
eHostType nHostTypeOfVariantType(VARTYPE type);

// Automation dates with their milliseconds, which Automation's own calls drop. Empty when there is no such date.

/// The date that a time without one is given.
inline constexpr SYSTEMTIME kVariantDayZero{.wYear = 1899, .wMonth = 12, .wDay = 30};

std::optional<DATE> ToVariantDate(const SYSTEMTIME& time);
std::optional<SYSTEMTIME> FromVariantDate(DATE date);
/// YYYYMMDD, then perhaps a blank and a time.
std::optional<DATE> DateTextToVariantDate(std::u16string_view digits);
/// HHMMSSCCC or the start of it, on kVariantDayZero.
std::optional<DATE> TimeTextToVariantDate(std::u16string_view digits);

/// 32 upper-case hexadecimal digits and a terminator, without braces or dashes.
void GuidToHex(const GUID& guid, char16_t (&text)[33]);

}  // namespace korvan
