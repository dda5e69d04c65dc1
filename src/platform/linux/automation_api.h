// The Automation types, constants and calls in use, for Linux. Include "platform/automation.h" instead of this file.
//
// Locales are ignored: the decimal separator is always a point.
#pragma once

#include "platform/com.h"

using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;
/// Days since 30 December 1899. The fraction is the time of day, counted forwards also in a negative date.
using DATE = double;

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;
inline constexpr LCID LOCALE_INVARIANT = 0x7F;

enum VARENUM {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_SAFEARRAY = 27,
    VT_CARRAY = 28,
    VT_USERDEFINED = 29,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    VT_FILETIME = 64,
    VT_BLOB = 65,
    VT_BLOB_OBJECT = 70,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0xFFF,
};

/// An amount in ten-thousandths.
struct CY {
    LONGLONG int64;
};

/// A 96-bit magnitude divided by ten to the power `scale` (0 to 28).
struct DECIMAL {
    USHORT wReserved;
    BYTE scale;
    BYTE sign;
    ULONG Hi32;
    union {
        struct {
            ULONG Lo32;
            ULONG Mid32;
        };
        ULONGLONG Lo64;
    };
};
inline constexpr BYTE DECIMAL_NEG = 0x80;

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

/// Arrays have one dimension here.
struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};

/// A DECIMAL overlays the type, so `vt` is set after `decVal`.
struct VARIANT {
    union {
        struct {
            VARTYPE vt;
            WORD wReserved1, wReserved2, wReserved3;
            union {
                void* record[2];
                LONGLONG llVal;
                LONG lVal;
                BYTE bVal;
                SHORT iVal;
                float fltVal;
                double dblVal;
                VARIANT_BOOL boolVal;
                SCODE scode;
                CY cyVal;
                DATE date;
                BSTR bstrVal;
                IUnknown* punkVal;
                IDispatch* pdispVal;
                SAFEARRAY* parray;
                VARIANT* pvarVal;
                void* byref;
                char cVal;
                USHORT uiVal;
                ULONG ulVal;
                ULONGLONG ullVal;
                INT intVal;
                UINT uintVal;
            };
        };
        DECIMAL decVal;
    };
};

BSTR SysAllocString(const char16_t* text) noexcept;
/// A null `text` leaves the characters to the caller.
BSTR SysAllocStringLen(const char16_t* text, UINT length) noexcept;
void SysFreeString(BSTR text) noexcept;
inline UINT SysStringByteLen(BSTR text) noexcept { return text ? reinterpret_cast<const uint32_t*>(text)[-1] : 0; }
inline UINT SysStringLen(BSTR text) noexcept { return SysStringByteLen(text) / sizeof(OLECHAR); }

inline void VariantInit(VARIANT* value) noexcept { value->vt = VT_EMPTY; }
HRESULT VariantClear(VARIANT* value) noexcept;
HRESULT VariantCopy(VARIANT* target, const VARIANT* source) noexcept;
/// Converts among the numbers, booleans, dates and texts. The text of a date is "YYYY-MM-DD hh:mm:ss".
HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, USHORT flags, VARTYPE type) noexcept;

/// The elements start as zeros. They may be numbers, BSTRs or VARIANTs.
SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT dimensions, SAFEARRAYBOUND* bounds) noexcept;
SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count) noexcept;
HRESULT SafeArrayDestroy(SAFEARRAY* array) noexcept;
HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy) noexcept;
HRESULT SafeArrayRedim(SAFEARRAY* array, SAFEARRAYBOUND* bound) noexcept;
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) noexcept;
HRESULT SafeArrayUnaccessData(SAFEARRAY* array) noexcept;
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound) noexcept;
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound) noexcept;

inline constexpr HRESULT VARCMP_LT = 0;
inline constexpr HRESULT VARCMP_EQ = 1;
inline constexpr HRESULT VARCMP_GT = 2;

// A half is rounded to the even neighbour.
HRESULT VarDecRound(const DECIMAL* value, int places, DECIMAL* result) noexcept;
HRESULT VarDecCmp(const DECIMAL* left, const DECIMAL* right) noexcept;
HRESULT VarCyFromDec(const DECIMAL* value, CY* result) noexcept;
HRESULT VarDecFromCy(CY value, DECIMAL* result) noexcept;
HRESULT VarR8FromDec(const DECIMAL* value, double* result) noexcept;
HRESULT VarDecFromR8(double value, DECIMAL* result) noexcept;
HRESULT VarBstrFromDec(const DECIMAL* value, LCID locale, ULONG flags, BSTR* result) noexcept;
HRESULT VarDecFromStr(const char16_t* text, LCID locale, ULONG flags, DECIMAL* result) noexcept;

/// Drops the milliseconds. Answers 0 beyond the year 9999, month 12 or day 31; short of that, a field that is out of
/// range rolls over (30 February is in March), and a year below 100 lies between 1950 and 2049.
INT SystemTimeToVariantTime(SYSTEMTIME* time, double* date) noexcept;
/// Rounds to the nearest second. Answers 0 outside the years 100 to 9999.
INT VariantTimeToSystemTime(double date, SYSTEMTIME* time) noexcept;
