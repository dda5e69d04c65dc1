// Typed values into and out of a record buffer.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "datamodel/descriptions/column_types.h"
#include "datamodel/records/element_bytes.h"
#include "datamodel/records/record_buffer.h"
#include "foundation/calendar/calendar_date.h"
#include "foundation/errors/raise.h"
#include "foundation/text/wide_string.h"
#include "host/values/digit_text.h"
#include "host/values/value_operations.h"
#include "korvan/numeric.h"

namespace korvan {
namespace {

/// Room for the largest value of a fixed size.
using FixedBytes = std::array<std::byte, 32>;

/// HHMMSSCCC and a terminator.
constexpr size_t kTimeTextSize = 10;

FixedBytes ZeroPadded(Bytes bytes) {
    FixedBytes padded{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), padded.size()), padded.begin());
    return padded;
}

uint32_t nTotalDigits(IColumnDesc& column) { return column.nGetIntegerDigits() + column.nGetDecimalDigits(); }

IColumnConverter* pConverterOf(const ColumnPlace& place) {
    return place.type == IT_CONVERTED_INT ? place.column->pGetFirstConverter() : place.column->pGetSecondConverter();
}

Failure ConversionFailure(const ColumnPlace& place, eHostType valueType, std::u16string_view valueText, uint32_t site) {
    return {ErrorId::TypeConversion,
            {ErrorSource::ValueTransfer, site},
            {valueType, place.type, valueText},
            TextView(place.column->pszGetSqlTableName()),
            TextView(place.column->pszGetName())};
}

/// A text pointer has the characters of the host string of its width, and the element takes them as they are.
bool bIsSameText(eHostType from, eHostType to) {
    const auto isAnsi = [](eHostType type) { return type == HT_ANSI_PTR || type == HT_ANSI_STRING; };
    const auto isWide = [](eHostType type) { return type == HT_WSTRING_PTR || type == HT_STRING; };
    return (isAnsi(from) && isAnsi(to)) || (isWide(from) && isWide(to));
}

bool bConvertForColumn(CTypedValue& value, eHostType type) {
    const bool isWideString = value.nGetType() == HT_STRING || value.nGetType() == HT_WSTRING_PTR;
    if (type == HT_CHAR && isWideString && bValueFailed(ConvertValueType(value, HT_ANSI_PTR))) return false;
    return !bValueFailed(ConvertValueType(value, type));
}

Bytes AfterLengthPrefix(Bytes element) {
    if (element.size() < kLengthPrefixSize) return {};
    uint16_t length;
    std::memcpy(&length, element.data(), sizeof length);
    const Bytes data = element.subspan(kLengthPrefixSize);
    return data.first(std::min<size_t>(length, data.size()));
}

uint32_t nReadNumeric(CTypedValue& value, IColumnDesc& column, Bytes element) {
    ChangeValueType(value, HT_NUMERIC);
    INumeric* numeric = value.As<INumeric*>();
    if (!numeric) return kValueFailed;
    return numeric->nSetFromDigitBytes(nTotalDigits(column), column.nGetDecimalDigits(), ZeroPadded(element).data());
}

uint32_t nReadPlain(CTypedValue& value, eItemType columnType, Bytes element) {
    const eHostType type = nValueTypeOfColumnType(columnType);
    if (columnType == IT_VARBINARY) {
        element = AfterLengthPrefix(element);
    } else if (type == HT_STRING) {
        element = UpToTerminator<char16_t>(element);
    } else if (bIsAnsiTextKind(type) && type != HT_CHAR) {
        element = UpToTerminator<char>(element);
    } else if (type != HT_BUFFER) {
        // The element may be narrower than the value, as a boolean's is.
        ChangeValueType(value, type);
        uint64_t size = 0;
        value.holder().nGetDataSize(size);
        if (size != element.size()) return value.holder().nSetFromBuffer(ZeroPadded(element).data(), size);
    }
    return value.nAssign(type, element.data(), element.size());
}

bool bReadThroughConverter(CTypedValue& value, const ColumnPlace& place, Bytes element) {
    IColumnConverter* converter = pConverterOf(place);
    if (!converter) return false;
    _CXErrorModule17 error;
    if (converter->bReadValue(&value, element.data(), static_cast<uint32_t>(element.size()), &error)) return true;
    if (!error.bIsClear()) throw error;
    return false;
}

bool bReadElement(CTypedValue& value, const ColumnPlace& place, Bytes element) {
    switch (place.type) {
        case IT_CONVERTED_INT:
        case IT_CONVERTED_BYTES: return bReadThroughConverter(value, place, element);
        case IT_NUMERIC: return !bValueFailed(nReadNumeric(value, *place.column, element));
        default: return !bValueFailed(nReadPlain(value, place.type, element));
    }
}

}  // namespace

bool CRecordBuffer::bWriteColumnValue(const ColumnPlace& place, const CTypedValue& value, int32_t element,
                                      CErrorState* error) {
    const bool hasSlot = !GetValueSlot(place, element).empty();
    if (hasSlot && value.bIsNullOrUntyped()) {
        MarkNull(place, element);
        return true;
    }
    // The slot of a memo has no room for a value.
    if (hasSlot && !bIsMemoType(place.type) && bConvertAndWrite(place, value, element)) return true;

    CWideString text;
    if (error) nValueToText(text, &value);
    return bFail(error, ConversionFailure(place, value.nGetType(), text, /*site=*/2));
}

bool CRecordBuffer::bConvertAndWrite(const ColumnPlace& place, const CTypedValue& value, int32_t element) {
    if (place.type == IT_TIME && value.nGetType() == HT_DATETIME) {
        std::array<char, kTimeTextSize> digits{};
        value.As<CCalendarDate>().FormatTimeA(digits);
        WriteColumnBytes(place, std::as_bytes(std::span(digits)), element);
        return true;
    }
    const eHostType type = nValueTypeOfColumnType(place.type);
    const bool isDigitText = (place.type == IT_DATE || place.type == IT_TIME) && bIsAnsiTextKind(value.nGetType()) &&
                             bIsDigitText(value.ansiText());
    if (value.nGetType() == type || isDigitText || bIsSameText(value.nGetType(), type)) {
        return bWriteConvertedValue(place, value, element);
    }

    CTypedValue converted = value;
    return bConvertForColumn(converted, type) && bWriteConvertedValue(place, converted, element);
}

bool CRecordBuffer::bWriteConvertedValue(const ColumnPlace& place, const CTypedValue& value, int32_t element) {
    switch (place.type) {
        case IT_BOOLEAN: {
            const auto truth = static_cast<std::byte>(value.As<uint32_t>() != 0);
            WriteColumnBytes(place, {&truth, 1}, element);
            return true;
        }
        case IT_NUMERIC: {
            INumeric* numeric = value.As<INumeric*>();
            const uint32_t digits = nTotalDigits(*place.column);
            if (!numeric || nNumericByteCount(digits) > place.elementSize) return false;
            FixedBytes bytes{};
            if (bValueFailed(numeric->nWriteDigitBytes(bytes.data(), digits, place.column->nGetDecimalDigits()))) {
                return false;
            }
            WriteColumnBytes(place, bytes, element);
            return true;
        }
        case IT_CONVERTED_INT:
        case IT_CONVERTED_BYTES: {
            IColumnConverter* converter = pConverterOf(place);
            std::vector<std::byte> bytes(place.elementSize);
            if (!converter || !converter->bWriteValue(&value, bytes.data(), place.elementSize)) return false;
            WriteColumnBytes(place, bytes, element);
            return true;
        }
        case IT_DELEGATE: return false;
        default: WriteColumnBytes(place, value.bytes(), element); return true;
    }
}

void CRecordBuffer::ReadColumnValue(CTypedValue& value, const ColumnPlace& place, int32_t element) const {
    const Bytes slot = GetValueSlot(place, element);
    if (place.type == IT_DELEGATE) ThrowError({ErrorId::ColumnTypeNotSupported, {ErrorSource::ValueTransfer, 1}});
    if (slot.empty() || !bReadElement(value, place, slot)) {
        ThrowError(ConversionFailure(place, nValueTypeOfColumnType(place.type), {}, /*site=*/3));
    }
    value.ClearFlags();
}

// No exception may reach the host.

Bool32 CRecordBuffer::bWriteColumnValue(IColumnDesc* column, const CTypedValue* value, int32_t element) {
    try {
        return bWriteColumnValue(*column, *value, element, nullptr);
    } catch (...) {
        return 0;
    }
}

void CRecordBuffer::ReadColumnValue(CTypedValue* value, IColumnDesc* column, int32_t element) {
    try {
        ReadColumnValue(*value, *column, element);
    } catch (...) {
        *value = CTypedValue();
    }
}

}  // namespace korvan
