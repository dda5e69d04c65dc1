/*
 * Recognises and produces the extreme values of a type, with one switch over the host type for
 * each direction. Classification compares numbers with their numeric limits, and looks at the last
 * character or a header flag for texts. Setting an end builds a separate value first and assigns
 * it only when the type has a range, so the caller's value survives a refusal. The two switches do
 * not cover the same types, so a new type has to be considered in both.
 */
#include "datamodel/records/bound_values.h"

#include <cstdint>
#include <limits>

#include "datamodel/records/element_bytes.h"
#include "foundation/calendar/date_time_text.h"
#include "foundation/numbers/currency.h"
#include "host/values/value_operations.h"
#include "korvan/numeric.h"
#include "korvan/services.h"

namespace korvan {
namespace {

/// 9999-12-30 23:59:59.999, with the eight bytes of the date-time read as one number.
constexpr uint64_t kLargestDateTime = 371085170734730270;

BoundKind KindOf(bool smallest, bool largest) {
    // Smallest takes precedence if both tests hold.
    return smallest ? BoundKind::Smallest : largest ? BoundKind::Largest : BoundKind::Ordinary;
}

template <class Number>
BoundKind ClassifyNumber(const CTypedValue& value) {
    const Number number = value.As<Number>();
    // lowest() matters for float and double, where min() is the smallest positive number. For
    // int8_t, -128 is Smallest, 127 is Largest and 5 is Ordinary.
    return KindOf(number == std::numeric_limits<Number>::lowest(), number == std::numeric_limits<Number>::max());
}

bool bIsNumericEnd(const CTypedValue& value, void (INumeric::*moveToEnd)()) {
    // The copy has a numeric object of its own, which is the one that moves to the end.
    const CTypedValue end = value;
    INumeric* numeric = end.As<INumeric*>();
    // A value without a numeric object is no end, and neither is one whose comparison fails.
    if (!numeric) return false;
    (numeric->*moveToEnd)();
    bool equal = false;
    return !bValueFailed(nValuesEqual(value, end, equal)) && equal;
}

template <class Char>
bool bEndsWithLargestCharacter(const CTypedValue& value) {
    const Bytes text = UpToTerminator<Char>(value.bytes());
    // All bytes of the last character have to be 0xFF: one byte for char, two for char16_t. A char
    // text of 41 FF is the largest, FF 41 is not, and an empty text never is.
    return !text.empty() && bAllBytesAre(text.last(sizeof(Char)), std::byte{0xFF});
}

bool bIsMarkedLargest(const CTypedValue& value) {
    const auto* content = value.As<const HostStringHeader*>();
    // The header lies directly before the characters, so index -1 reaches it. A null string has no
    // header and is not marked.
    return content && (content[-1].flags & HostStringHeader::kLargestText) != 0;
}

template <class Number>
CTypedValue EndOf(eHostType type, bool largest) {
    return CTypedValue::Of(type, largest ? std::numeric_limits<Number>::max() : std::numeric_limits<Number>::lowest());
}

CTypedValue DigitsAs(eHostType type, std::u16string_view digits) {
    CTypedValue value(type);
    // The length is in bytes, not characters: the nine digits of the latest time make 18.
    value.holder().nSetFromWide(digits.data(), digits.size() * sizeof(char16_t));
    return value;
}

/// Untyped for a type that has no ends.
CTypedValue EndOfRange(const CTypedValue& value, bool largest) {
    constexpr std::u16string_view kLastDate = u"30001231";
    switch (const eHostType type = value.nGetType()) {
        case HT_BOOLEAN: return CTypedValue::Of<Bool32>(type, largest);
        case HT_UINT1: return EndOf<uint8_t>(type, largest);
        case HT_UINT2: return EndOf<uint16_t>(type, largest);
        case HT_UINT4: return EndOf<uint32_t>(type, largest);
        case HT_UINT8:
        // The plain type has its ends in the unsigned range, and the result carries HT_UINT8
        // instead of the type that came in. nClassifyBoundValue reads both types as uint64_t as
        // well.
        case HT_INT8_PLAIN: return EndOf<uint64_t>(HT_UINT8, largest);
        case HT_INT1: return EndOf<int8_t>(type, largest);
        case HT_INT2: return EndOf<int16_t>(type, largest);
        case HT_INT4: return EndOf<int32_t>(type, largest);
        case HT_INT8:
        case HT_SCALAR8: return EndOf<int64_t>(type, largest);
        case HT_REAL4: return EndOf<float>(type, largest);
        case HT_REAL8: return EndOf<double>(type, largest);
        case HT_DATE:
        case HT_DATE_W: return DigitsAs(type, largest ? kLastDate : u"");
        case HT_TIME:
        case HT_TIME_W: return DigitsAs(type, largest ? u"235959999" : u"0000");
        case HT_CURRENCY: {
            CCurrency amount;
            amount.pFromText(largest ? u"604462909807314587.353087" : u"0");
            return CTypedValue::Of(type, amount);
        }
        case HT_DATETIME: {
            CCalendarDate date;
            // The date stays as constructed for the smallest end, and also if the text cannot be
            // parsed.
            if (CDateTimeText last; largest && last.bSetFromText(kLastDate)) last.ToCalendarDate(date);
            return CTypedValue::Of(type, date);
        }
        case HT_NUMERIC: {
            // The copy owns a separate numeric object, so moving it to an end leaves the caller's
            // value alone.
            CTypedValue end = value;
            end.ClearFlags();
            if (auto* numeric = end.As<INumeric*>()) largest ? numeric->SetMaximum() : numeric->SetMinimum();
            return end;
        }
        default: return {};
    }
}

bool bSetToEnd(CTypedValue& value, bool largest) {
    const CTypedValue end = EndOfRange(value, largest);
    // An untyped result is how EndOfRange says that the type has no ends; testing it before the
    // assignment keeps `value` intact.
    if (end.bIsNullOrUntyped()) return false;
    value = end;
    return true;
}

}  // namespace

bool SetValueToMinimum(CTypedValue& value) { return bSetToEnd(value, /*largest=*/false); }
bool SetValueToMaximum(CTypedValue& value) { return bSetToEnd(value, /*largest=*/true); }

BoundKind nClassifyBoundValue(const CTypedValue& value) {
    // NULL has to be sorted out first, because the cases below read the content by type alone.
    if (value.bIsNull()) return BoundKind::Ordinary;
    switch (value.nGetType()) {
        case HT_UINT1: return ClassifyNumber<uint8_t>(value);
        case HT_UINT2: return ClassifyNumber<uint16_t>(value);
        case HT_UINT4: return ClassifyNumber<uint32_t>(value);
        case HT_UINT8:
        case HT_INT8_PLAIN: return ClassifyNumber<uint64_t>(value);
        case HT_INT1: return ClassifyNumber<int8_t>(value);
        case HT_INT2: return ClassifyNumber<int16_t>(value);
        case HT_INT4: return ClassifyNumber<int32_t>(value);
        case HT_INT8:
        case HT_SCALAR8: return ClassifyNumber<int64_t>(value);
        case HT_REAL4: return ClassifyNumber<float>(value);
        case HT_REAL8: return ClassifyNumber<double>(value);
        case HT_NUMERIC:
            return KindOf(bIsNumericEnd(value, &INumeric::SetMinimum), bIsNumericEnd(value, &INumeric::SetMaximum));
        case HT_DATETIME: return KindOf(value.As<uint64_t>() == 0, value.As<uint64_t>() >= kLargestDateTime);
        case HT_GUID:
        case HT_BLOCK32:
            return KindOf(bAllBytesAre(value.bytes(), std::byte{0}), bAllBytesAre(value.bytes(), std::byte{0xFF}));
        case HT_CHAR:
        case HT_ANSI_PTR:
        case HT_DATE:
        // Date and time texts are judged by their last character like other texts, not by their
        // digits.
        case HT_TIME: return KindOf(false, bEndsWithLargestCharacter<char>(value));
        case HT_WCHAR:
        case HT_WSTRING_PTR:
        case HT_DATE_W:
        case HT_TIME_W: return KindOf(false, bEndsWithLargestCharacter<char16_t>(value));
        case HT_STRING:
        // Strings go by the flag in their header; their characters are not looked at.
        case HT_ANSI_STRING: return KindOf(false, bIsMarkedLargest(value));
        // Types without a case are Ordinary whatever they hold, Boolean and currency among them.
        default: return BoundKind::Ordinary;
    }
}

}  // namespace korvan
