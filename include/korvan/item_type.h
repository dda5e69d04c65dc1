// The column types of table descriptions, and the roles that a column can play as a key.
//
// "korvan/record_buffer.h" gives the bytes that each type takes in a record.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "korvan/flags.h"

namespace korvan {

/// Texts are 8-bit unless the name has a W. A type ending in _ALT is held like its namesake under a code of its own.
enum eItemType : uint32_t {
    IT_NONE = 0,
    IT_AUTO_ID8 = 1,  ///< automatic identifier of 8 bytes
    IT_TEXT = 2,
    IT_INT2 = 3,
    IT_INT1 = 4,
    IT_INT4 = 5,
    IT_REAL4 = 6,
    IT_REAL8 = 7,
    IT_UINT2 = 9,
    IT_DATE_ALT = 10,
    IT_TIME = 11,
    IT_UINT1 = 12,
    IT_REAL8_ALT = 13,
    IT_DATE = 14,
    IT_TEXT_MEMO = 15,
    IT_BINARY = 16,  ///< bytes that fill their element; not a memo
    IT_CURRENCY = 17,
    IT_BINARY_MEMO = 18,
    IT_INT8 = 19,
    IT_UINT8 = 20,
    IT_FIXED_TEXT = 21,  ///< needs no terminator
    IT_UINT4 = 22,
    IT_VARBINARY = 23,  ///< bytes behind a 2-byte length; also the type of a composite key
    IT_DATETIME = 24,
    IT_SCALAR8 = 25,  ///< a signed 8-byte quantity whose meaning is the host's
    IT_CHAR = 26,
    IT_BOOLEAN = 27,
    IT_AUTO_ID4 = 28,  ///< automatic identifier of 4 bytes
    IT_WTEXT = 29,
    IT_WTEXT_MEMO = 30,
    IT_NUMERIC = 31,
    IT_CONVERTED_INT = 32,    ///< read and written by the column's first converter
    IT_CONVERTED_BYTES = 33,  ///< read and written by the column's second converter
    IT_GUID = 34,
    IT_AUTO_GUID = 35,  ///< generated when a record is added
    IT_BLOCK32 = 36,
    IT_AUTO_BLOCK32 = 37,  ///< generated when a record is added
    IT_TEXT_MEMO_ALT = 38,
    IT_DELEGATE = 39,  ///< cannot be read from a record
};

constexpr bool bIsTextMemoType(eItemType type) {
    return type == IT_TEXT_MEMO || type == IT_WTEXT_MEMO || type == IT_TEXT_MEMO_ALT;
}

/// A memo's value lives outside the record buffer.
constexpr bool bIsMemoType(eItemType type) { return bIsTextMemoType(type) || type == IT_BINARY_MEMO; }

constexpr bool bIsAutoIdItemType(eItemType type) { return type == IT_AUTO_ID8 || type == IT_AUTO_ID4; }

constexpr bool bIsUnicodeTextType(eItemType type) { return type == IT_WTEXT || type == IT_WTEXT_MEMO; }

constexpr bool bIsNumericType(eItemType type) {
    for (eItemType numeric :
         {IT_AUTO_ID8, IT_INT2, IT_INT1, IT_INT4, IT_REAL4, IT_REAL8, IT_UINT2, IT_UINT1, IT_REAL8_ALT, IT_CURRENCY,
          IT_INT8, IT_UINT8, IT_UINT4, IT_SCALAR8, IT_BOOLEAN, IT_AUTO_ID4, IT_NUMERIC}) {
        if (type == numeric) return true;
    }
    return false;
}

/// Bytes that a memo column takes in a record buffer.
inline constexpr uint32_t kMemoHandleSize = 8;

/// Bytes of the length in front of an IT_VARBINARY value.
inline constexpr uint32_t kLengthPrefixSize = 2;

/// A column is a key when it has one of the first four.
enum class KeyFlag : uint16_t {
    Primary = 0x8000,  ///< counts as unique too
    Unique = 0x4000,
    Duplicates = 0x2000,
    Composite = 0x1000,
    Ascending = 0x0800,
    Descending = 0x0400,
    // Properties whose meaning is the host's; the driver only carries them.
    Property80 = 0x0080,
    Property40 = 0x0040,
    Property20 = 0x0020,
};

using KeyFlags = Flags<KeyFlag>;

}  // namespace korvan
