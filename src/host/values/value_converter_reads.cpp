// Reading and comparing converters. The record code writes a bound buffer too, and places it at any address, so a
// length is always found from the bytes themselves and they are only ever copied.
#include <algorithm>
#include <bit>
#include <cstring>

#include "foundation/calendar/calendar_date.h"
#include "foundation/text/plain_text.h"
#include "host/values/digit_text.h"
#include "host/values/value_converter.h"
#include "host/values/value_operations.h"
#include "korvan/numeric.h"

namespace korvan {
namespace {

using Bytes = std::span<const std::byte>;

template <class Unit>
Unit UnitAt(Bytes text, size_t offset) {
    // Past the end, or where only part of a unit is left, the answer stays 0, which the functions
    // below take for a terminator. In a text of 5 bytes, a char16_t at offset 4 reads as 0.
    Unit unit = 0;
    if (offset + sizeof unit <= text.size()) std::memcpy(&unit, &text[offset], sizeof unit);
    return unit;
}

template <class Unit>
Bytes UpToTerminator(Bytes text) {
    // The loop also ends on a text without a terminator, because UnitAt answers 0 at the end. For
    // 5 bytes of UTF-16 without a zero unit, the result is the first 4 bytes.
    size_t end = 0;
    while (UnitAt<Unit>(text, end) != 0) end += sizeof(Unit);
    return text.first(end);
}

template <class Unit>
int32_t nCompareTexts(Bytes a, Bytes b) {
    for (size_t at = 0;; at += sizeof(Unit)) {
        const auto left = UnitAt<Unit>(a, at), right = UnitAt<Unit>(b, at);
        // A text that is the beginning of the other comes first: for "AB" and "ABC" the third step
        // compares 0 with 'C' and gives -1. Units compare by their unsigned number, not by the
        // rules of a language.
        if (left != right || left == 0) return (left > right) - (left < right);
    }
}

}  // namespace

const void* CValueConverter::pGetData() const { return bIsInBuffer() ? buffer_ : pGetValueData(); }

// For a buffer this is the length noted by the last store or Init, not one measured from the
// bytes. Code that needs the present content goes through GetValueBytes.
size_t CValueConverter::nGetDataSize() const { return bIsInBuffer() ? valueLength_ : nGetValueDataSize(); }

Bytes CValueConverter::GetValueBytes() const {
    const eHostType type = nGetType();
    // A held value knows its own length. Date texts are the exception and are measured up to their
    // terminator like a text in a buffer.
    if (!bIsInBuffer() && !bIsDateTextKind(type)) return value_.bytes();
    const Bytes all = bIsInBuffer() ? Bytes(buffer_, bufferSize_) : value_.bytes();
    if (bIsAnsiTextKind(type)) return UpToTerminator<uint8_t>(all);
    if (bIsWideTextKind(type)) return UpToTerminator<char16_t>(all);
    if (!bHasLengthPrefix()) return all;
    const Bytes content = all.subspan(std::min<size_t>(kLengthPrefixSize, all.size()));
    // The prefix is not relied on beyond the buffer: in 8 bytes, a prefix of 3 gives 3 bytes of
    // content, and one of 10 gives the 6 that are there.
    return content.first(std::min<size_t>(UnitAt<uint16_t>(all, 0), content.size()));
}

size_t CValueConverter::nGetTextLength() const {
    if (!bIsInBuffer()) return nGetValueTextSize();
    if (bIsAnsiTextKind(nGetType())) return GetValueBytes().size();
    const bool countsUnits = bIsWideTextKind(nGetType()) && bIsPlainTextKind(nGetType());
    return countsUnits ? GetValueBytes().size() / sizeof(char16_t) : valueLength_;
}

bool CValueConverter::bGetDataAndLength(const void*& data, size_t& length) const {
    data = pGetData();
    length = nGetTextLength();
    return true;
}

bool CValueConverter::bGetAsTypedValue(CTypedValue& out) const {
    // A held value is copied out by the host. Everything below reads a buffer, where value_
    // contributes only the type and the flags.
    if (!bIsInBuffer()) return !bIsEmpty() && bCopyValueOut(out);

    // For a host object the buffer holds what the column's converter made of it.
    eHostType type = nGetType();
    if (type == HT_CONVERTED_INT) type = HT_INT4;
    if (type == HT_CONVERTED_BYTES) type = HT_BUFFER;

    if (value_.bIsNullOrUntyped()) {
        // A NULL keeps its type on the way out, so the receiver can still tell what kind of value
        // is missing.
        out = CTypedValue(type);
        out.SetFlags(value_.nGetTypeWord());
        return true;
    }
    // The layout of numerics and date-times depends on the column, so each has its own reader. The
    // other types are assigned from their bytes.
    if (type == HT_NUMERIC) return bReadNumeric(out);
    if (type == HT_DATETIME) {
        out = CTypedValue::Of(type, ReadDateTime());
        return true;
    }
    const Bytes bytes = GetValueBytes();
    return !bValueFailed(out.nAssign(type, bytes.data(), bytes.size()));
}

bool CValueConverter::bTakeAsTypedValue(CTypedValue& out) {
    // Only a held value can be moved. In a buffer state the bytes lie outside value_, so the value
    // is copied instead.
    if (bIsInBuffer() || bIsEmpty()) return bGetAsTypedValue(out);
    MoveTypedValue(out, value_);
    return true;
}

bool CValueConverter::bReadNumeric(CTypedValue& out) const {
    const auto [digits, decimals] = GetBufferPrecision();
    ChangeValueType(out, HT_NUMERIC);
    auto* numeric = out.As<INumeric*>();
    // The size is checked before the call, so a buffer too short for the column's digits fails
    // here and is not read past its end.
    return numeric && nNumericByteCount(digits) <= bufferSize_ &&
           !bValueFailed(numeric->nSetFromDigitBytes(digits, decimals, buffer_));
}

CCalendarDate CValueConverter::ReadDateTime() const {
    const auto digits = TextView(reinterpret_cast<const char*>(buffer_), bufferSize_);
    // The counterpart of bStoreDateTime: date and time columns hold digits, and other columns hold
    // the 64-bit record itself. A buffer shorter than the record reads as a record of zeros.
    switch (nGetItemType()) {
        case IT_DATE: return std::bit_cast<CCalendarDate>(uint64_t{PackDateText(digits)});
        case IT_TIME: {
            CCalendarDate time;
            ParseTimeText(time, digits);
            return time;
        }
        default: return std::bit_cast<CCalendarDate>(UnitAt<uint64_t>({buffer_, bufferSize_}, 0));
    }
}

bool CValueConverter::bConvertersEqual(const CValueConverter& other) const {
    if (state_ == ConverterState::HostValue && other.state_ == state_) return bHostValuesEqual(other);
    return nCompareConverters(other) == 0;
}

int32_t CValueConverter::nCompareConverters(const CValueConverter& other) const {
    if (this == &other) return 0;
    const bool isNull = value_.bIsNullOrUntyped(), otherIsNull = other.value_.bIsNullOrUntyped();
    // With only this value NULL the result is 0 - 1 = -1, with only the other NULL it is 1, and
    // two NULLs give 0.
    if (isNull || otherIsNull) return otherIsNull - isNull;

    const eHostType type = nGetType(), otherType = other.nGetType();
    const Bytes bytes = GetValueBytes(), otherBytes = other.GetValueBytes();
    if (bIsAnsiTextKind(type) && bIsAnsiTextKind(otherType)) return nCompareTexts<uint8_t>(bytes, otherBytes);
    if (bIsWideTextKind(type) && bIsWideTextKind(otherType)) return nCompareTexts<char16_t>(bytes, otherBytes);
    // The same digit bytes are different numerics in different columns.
    if (type == otherType && type != HT_NUMERIC &&
        std::equal(bytes.begin(), bytes.end(), otherBytes.begin(), otherBytes.end())) {
        return 0;
    }

    CTypedValue value, otherValue;
    int32_t order = 0;
    if (bGetAsTypedValue(value) && other.bGetAsTypedValue(otherValue) &&
        !bValueFailed(nCompareValues(value, otherValue, order))) {
        return order;
    }
    // Reached when the host cannot compare the two. The order by type, then by bytes, is arbitrary
    // but never gives 0, so such values do not pass as equal.
    if (type != otherType) return type < otherType ? -1 : 1;
    return std::lexicographical_compare(bytes.begin(), bytes.end(), otherBytes.begin(), otherBytes.end()) ? -1 : 1;
}

bool bNullAwareEqual(const CValueConverter* a, const CValueConverter* b) {
    const bool aIsNull = !a || a->bIsNull(), bIsNull = !b || b->bIsNull();
    return aIsNull || bIsNull ? aIsNull == bIsNull : a->bConvertersEqual(*b);
}

}  // namespace korvan
