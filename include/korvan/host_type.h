// The host's numbering of value types, the groups they fall into, and the result codes of operations on values.
#pragma once

#include <cstdint>

namespace korvan {

enum eHostType : uint16_t {
    HT_NONE = 0,
    HT_BOOLEAN = 1,  ///< 32 bits; 0 is false
    HT_UINT1 = 2,
    HT_UINT2 = 3,
    HT_UINT4 = 4,
    HT_UINT8 = 5,
    HT_INT1 = 6,
    HT_INT2 = 7,
    HT_INT4 = 8,
    HT_INT8 = 9,
    HT_CURRENCY = 10,  ///< a signed 80-bit count of millionths
    HT_REAL4 = 11,
    HT_REAL8 = 12,
    HT_NUMERIC = 13,  ///< an INumeric
    HT_INT8_PLAIN = 14,
    HT_INT8_SYNONYM = 15,  ///< a value given this type becomes HT_INT8
    HT_STRING = 16,        ///< a shared host string of UTF-16
    HT_CHAR = 17,
    HT_ANSI_PTR = 18,     ///< an owned, zero-terminated 8-bit text
    HT_ANSI_STRING = 19,  ///< a shared host string of 8-bit text
    HT_DATE_W = 24,       ///< YYYYMMDD in UTF-16
    HT_TIME_W = 25,       ///< HHMMSSCCC in UTF-16
    HT_DATETIME = 26,     ///< day, month, 16-bit year, 32-bit milliseconds of the day
    HT_SCALAR8 = 27,      ///< eight bytes, ordered as a signed integer
    HT_BUFFER = 28,       ///< a shared host string of bytes
    HT_DATA_REF = 29,     ///< an address and a length, neither owned
    HT_WCHAR = 81,
    HT_COM_INTERFACE = 83,
    HT_WSTRING_PTR = 110,      ///< an owned, zero-terminated UTF-16 text
    HT_DATE = 128,             ///< YYYYMMDD in 8-bit digits
    HT_TIME = 129,             ///< HHMMSSCCC in 8-bit digits
    HT_CONVERTED_INT = 135,    ///< a host object that a column stores as a 32-bit integer
    HT_CONVERTED_BYTES = 136,  ///< a host object that a column stores as bytes
    HT_GUID = 154,
    HT_BLOCK32 = 155,  ///< a shared host string of exactly 32 bytes
    HT_DELEGATE = 160,

    // Texts of the host that no CTypedValue can hold.
    HT_WIDE_TEXT = 20,
    HT_ANSI_TEXT_A = 21,
    HT_ANSI_TEXT_B = 22,
    HT_ANSI_TEXT_C = 23,
    HT_ANSI_TEXT_D = 134,

    // Types that the driver only stores and copies.
    HT_COUNTED_OBJECT_A = 30,
    HT_COUNTED_OBJECT_B = 50,
    HT_COUNTED_OBJECT_C = 65,
    HT_HOST_OBJECT_A = 108,
    HT_HOST_OBJECT_B = 111,
    HT_HOST_OBJECT_C = 124,
    HT_HOST_OBJECT_D = 141,
    HT_HOST_OBJECT_E = 142,
    HT_HOST_OBJECT_F = 143,
    HT_STRING_A = 148,
    HT_STRING_B = 149,
    HT_OPAQUE8 = 150,
    HT_OPAQUE16 = 151,
};

// A type word is an eHostType with two flags above it.
inline constexpr uint16_t kTypeCodeMask = 0x00FF;
inline constexpr uint16_t kNullFlag = 0x0100;
inline constexpr uint16_t kHostFlag = 0x0400;  ///< the host's own; copies and conversions carry it along
inline constexpr uint16_t kValueFlags = kNullFlag | kHostFlag;

/// 8-bit characters, the date and time digits included.
constexpr bool bIsAnsiTextKind(eHostType type) {
    return (type >= HT_CHAR && type <= HT_ANSI_TEXT_C && type != HT_WIDE_TEXT) || type == HT_DATE || type == HT_TIME ||
           type == HT_ANSI_TEXT_D;
}

/// UTF-16 characters, the date and time digits included.
constexpr bool bIsWideTextKind(eHostType type) {
    return type == HT_STRING || type == HT_WIDE_TEXT || type == HT_DATE_W || type == HT_TIME_W || type == HT_WCHAR ||
           type == HT_WSTRING_PTR;
}

constexpr bool bIsTextKind(eHostType type) { return bIsAnsiTextKind(type) || bIsWideTextKind(type); }
constexpr bool bIsDateTextKind(eHostType type) { return type == HT_DATE || type == HT_DATE_W; }
constexpr bool bIsTimeTextKind(eHostType type) { return type == HT_TIME || type == HT_TIME_W; }

/// A text that is neither a date nor a time.
constexpr bool bIsPlainTextKind(eHostType type) {
    return bIsTextKind(type) && !bIsDateTextKind(type) && !bIsTimeTextKind(type);
}

/// Booleans, integers, reals, currency and numerics.
constexpr bool bIsNumberKind(eHostType type) { return type >= HT_BOOLEAN && type <= HT_INT8_PLAIN; }

// What operations on values answer, on either side. The host may answer other codes in the same scale.
inline constexpr uint32_t kValueDone = 0;
inline constexpr uint32_t kValueWrapped = 1;  ///< an increment or decrement left the type's range
inline constexpr uint32_t kValueFailed = 100;
inline constexpr uint32_t kValueUntyped = 102;
inline constexpr uint32_t kValueNullOperand = 103;
inline constexpr uint32_t kValueNotSupported = 105;
inline constexpr uint32_t kValueBadDate = 106;
inline constexpr uint32_t kValueOutOfRange = 108;
inline constexpr uint32_t kValueNoVariantForm = 109;

/// Every code below 100 is a success, a negative one of the host too.
constexpr bool bValueFailed(uint32_t code) { return static_cast<int32_t>(code) >= static_cast<int32_t>(kValueFailed); }

}  // namespace korvan
