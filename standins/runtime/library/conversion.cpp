// The runtime's conversion exports. They never store a number that does not fit, nor one read from a bad text.
#include "standins/runtime/library/conversion.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/crypto/guid_text.h"
#include "foundation/numbers/currency.h"
#include "foundation/text/host_string.h"
#include "korvan/calculation.h"
#include "korvan/typed_value.h"
#include "platform/win32.h"
#include "standins/runtime/library/numeric_object.h"
#include "standins/runtime/library/operand.h"

namespace korvan::runtime {
namespace {

constexpr Int128 kCurrencyLimit = Int128{1} << 79;

template <class T>
uint32_t nWrite(const T& native, void* result) {
    std::memcpy(result, &native, sizeof native);
    return kValueDone;
}

template <class Integer>
uint32_t nWriteInteger(const ExactNumber& number, void* result) {
    const Int128 whole = number.units / PowerOfTen(number.scale);
    const bool fits = whole >= std::numeric_limits<Integer>::min() && whole <= std::numeric_limits<Integer>::max();
    return fits ? nWrite(static_cast<Integer>(whole), result) : kValueOutOfRange;
}

uint32_t nWriteCurrency(const ExactNumber& number, void* result) {
    const auto amount = number.WithScale(CCurrency::kDecimals);
    if (!amount || amount->units >= kCurrencyLimit || amount->units < -kCurrencyLimit) return kValueOutOfRange;
    std::memcpy(result, &amount->units, sizeof(CCurrency));
    return kValueDone;
}

uint32_t nWriteSharedBytes(const void* bytes, size_t size, void* result) {
    CHostString string;
    const int code = nSetHostBytes(string, bytes, size);
    return code != 0 ? code : nWrite(string.pDetach(), result);
}

template <class Char>
uint32_t nWriteText(const std::basic_string<Char>& text, eHostType type, void* result) {
    const size_t size = text.size() * sizeof(Char);
    if (type == HT_CHAR || type == HT_WCHAR) return nWrite(text[0], result);
    if (type != HT_ANSI_PTR && type != HT_WSTRING_PTR) return nWriteSharedBytes(text.data(), size, result);
    void* copy = std::malloc(size + sizeof(Char));
    return copy ? nWrite(std::memcpy(copy, text.c_str(), size + sizeof(Char)), result) : kValueOutOfRange;
}

/// Widens the ASCII text straight into the host string, as storing its UTF-16 form would.
uint32_t nWriteAsciiAsWide(const std::string& ascii, eHostType, void* result) {
    const size_t size = ascii.size() * sizeof(char16_t);
    if (size > CHostString::kMaxLength) return CHostString::kSizeOutOfRange;
    CHostString string;
    if (const int code = nSetHostLength(string, size)) return code;
    std::copy(ascii.begin(), ascii.end(), static_cast<char16_t*>(string.pGetBuffer()));
    return nWrite(string.pDetach(), result);
}

/// The empty text stays empty, and so does the date of a value that has none.
uint32_t nWriteMoment(const COperand& source, eHostType type, void* result) {
    const auto moment = source.ReadMoment(bIsTimeTextKind(type));
    if (!moment) return kValueBadDate;
    if (type == HT_DATETIME) return nWrite(*moment, result);

    char16_t digits[CCalendarDate::kTimeDigits + 1] = {};
    if (bIsDateTextKind(type)) {
        if (moment->bHasDate()) moment->FormatDate(digits);
    } else if (source.type() == HT_DATETIME || source.ReadAnsiText() != "") {
        moment->FormatTime(digits);
    }
    if (bIsWideTextKind(type)) return nWrite(digits, result);
    std::copy(std::begin(digits), std::end(digits), static_cast<char*>(result));
    return kValueDone;
}

uint32_t nConvert(const COperand& source, eHostType type, void* result) {
    const auto writeWith = [&](const auto& form, auto write) {
        return form ? write(*form, type, result) : kValueFailed;
    };
    switch (type) {
        case HT_REAL4:
        case HT_REAL8: return writeWith(source.ReadReal(), nWriteReal);
        case HT_STRING:
            if (source.bHasAsciiText()) return writeWith(source.ReadAsciiForm(), nWriteAsciiAsWide);
            return writeWith(source.ReadText(), nWriteText<char16_t>);
        case HT_WSTRING_PTR:
        case HT_WCHAR: return writeWith(source.ReadText(), nWriteText<char16_t>);
        case HT_ANSI_STRING:
        case HT_ANSI_PTR:
        case HT_CHAR: return writeWith(source.ReadAnsiText(), nWriteText<char>);
        case HT_BUFFER: return writeWith(source.ReadBytes(), nWriteText<char>);
        case HT_BLOCK32: return writeWith(source.ReadIdentifier(kBlock32Size), nWriteText<char>);
        case HT_GUID: {
            const auto bytes = source.ReadIdentifier(kGuidSize);
            if (bytes) bytes->copy(static_cast<char*>(result), kGuidSize);
            return bytes ? kValueDone : kValueFailed;
        }
        case HT_DATETIME:
        case HT_DATE:
        case HT_DATE_W:
        case HT_TIME:
        case HT_TIME_W: return nWriteMoment(source, type, result);
        default: return writeWith(source.ReadExact(), nWriteExact);
    }
}

}  // namespace

uint32_t nWriteExact(const ExactNumber& number, eHostType type, void* result) {
    switch (type) {
        case HT_BOOLEAN: return nWrite<Bool32>(number.units != 0, result);
        case HT_UINT1: return nWriteInteger<uint8_t>(number, result);
        case HT_UINT2: return nWriteInteger<uint16_t>(number, result);
        case HT_UINT4: return nWriteInteger<uint32_t>(number, result);
        case HT_INT8_PLAIN:
        case HT_UINT8: return nWriteInteger<uint64_t>(number, result);
        case HT_INT1: return nWriteInteger<int8_t>(number, result);
        case HT_INT2: return nWriteInteger<int16_t>(number, result);
        case HT_INT4: return nWriteInteger<int32_t>(number, result);
        case HT_INT8_SYNONYM:
        case HT_SCALAR8:
        case HT_INT8: return nWriteInteger<int64_t>(number, result);
        case HT_CURRENCY: return nWriteCurrency(number, result);
        case HT_NUMERIC: return nWrite<INumeric*>(new CNumeric(number), result);
        default: return kValueNotSupported;
    }
}

uint32_t nWriteReal(double number, eHostType type, void* result) {
    if (type == HT_REAL8) return nWrite(number, result);
    const auto narrow = static_cast<float>(number);
    return std::isinf(narrow) && !std::isinf(number) ? kValueOutOfRange : nWrite(narrow, result);
}

KV_EXPORT int32_t nConversionDepassementExt(const void* value, uint32_t type, void* result, uint32_t resultType,
                                            uint32_t, uint64_t) {
    return nConvert({value, type}, static_cast<eHostType>(resultType), result);
}

KV_EXPORT int32_t FinConversion(void* result, uint32_t resultType) {
    const COperand converted(result, resultType);
    switch (converted.type()) {
        case HT_NUMERIC: delete static_cast<CNumeric*>(converted.Load<INumeric*>()); break;
        case HT_ANSI_PTR:
        case HT_WSTRING_PTR: std::free(converted.Load<void*>()); break;
        case HT_STRING:
        case HT_ANSI_STRING:
        case HT_BUFFER:
        case HT_BLOCK32: CHostString::Adopt(converted.Load<void*>()); break;
        default: break;
    }
    return kValueDone;
}

static_assert(std::is_same_v<decltype(nConversionDepassementExt), ConversionFunction>);
static_assert(std::is_same_v<decltype(FinConversion), EndConversionFunction>);

}  // namespace korvan::runtime
