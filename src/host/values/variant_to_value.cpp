// From a VARIANT to a typed value.
#include "foundation/calendar/calendar_date.h"
#include "foundation/numbers/currency.h"
#include "foundation/text/wide_string.h"
#include "host/values/value_operations.h"
#include "host/values/variant_conversion.h"
#include "korvan/numeric.h"

namespace korvan {
namespace {

/// Ends a text, unless it is the first character.
constexpr char16_t kTextEndMark = 0xFF00;
constexpr int32_t kMillionthsPerCyStep = 100;

uint32_t nTakeCurrency(CY amount, CTypedValue& out) {
    const auto steps = CTypedValue::Of(HT_CURRENCY, CCurrency::FromMillionths(amount.int64));
    return nMultiplyValues(steps, kMillionthsPerCyStep, out, HT_CURRENCY);
}

uint32_t nTakeDecimal(const DECIMAL& decimal, CTypedValue& out) {
    ChangeValueType(out, HT_NUMERIC);
    auto* numeric = out.As<INumeric*>();
    if (!numeric) return kValueNotSupported;
    const uint64_t magnitude[] = {decimal.Lo64, decimal.Hi32};
    const uint32_t code = numeric->nSetFromDigitBytes(kNumericMaxDigits, decimal.scale, magnitude);
    if (bValueFailed(code)) return code;
    if (decimal.sign == DECIMAL_NEG) numeric->Negate();
    return kValueDone;
}

uint32_t nTakeText(BSTR source, CTypedValue& out) {
    if (!source) {
        ChangeValueType(out, HT_NONE);
        return kValueDone;
    }
    const std::u16string_view text = BstrView(source);
    return out.nAssignText(text.substr(0, text.find(kTextEndMark, 1)));
}

uint32_t nTakeDate(DATE date, CTypedValue& out) {
    const auto time = FromVariantDate(date);
    if (!time) return kValueNotSupported;
    CCalendarDate record;
    record.FromSystemTime(*time);
    return out.nAssign(HT_DATETIME, &record, sizeof record);
}

uint32_t nTakeBytes(SAFEARRAY* array, CTypedValue& out) {
    try {
        const CSafeArrayData data(array);
        return out.nAssign(HT_BUFFER, data.elements().data(), data.elements().size());
    } catch (const _com_error&) {
        return kValueNotSupported;
    }
}

}  // namespace

eHostType nHostTypeOfVariantType(VARTYPE type) {
    switch (type) {
        case VT_I2: return HT_INT2;
        case VT_I4: return HT_INT4;
        case VT_R4: return HT_REAL4;
        case VT_R8: return HT_REAL8;
        case VT_CY: return HT_CURRENCY;
        case VT_DATE: return HT_DATETIME;
        case VT_BSTR: return HT_STRING;
        case VT_BOOL: return HT_BOOLEAN;
        case VT_DECIMAL: return HT_NUMERIC;
        case VT_I1: return HT_INT1;
        case VT_UI1: return HT_UINT1;
        case VT_UI2: return HT_UINT2;
        case VT_UI4: return HT_UINT4;
        case VT_ARRAY | VT_UI1: return HT_BUFFER;
        default: return HT_NONE;
    }
}

uint32_t nVariantToValue(const VARIANT& source, CTypedValue& out) {
    if (source.vt == VT_EMPTY || source.vt == VT_NULL) {
        out.MarkNull();
        return kValueDone;
    }
    switch (const eHostType type = nHostTypeOfVariantType(source.vt)) {
        case HT_NONE: ChangeValueType(out, HT_NONE); return kValueNoVariantForm;
        case HT_CURRENCY: return nTakeCurrency(source.cyVal, out);
        case HT_NUMERIC: return nTakeDecimal(source.decVal, out);
        case HT_STRING: return nTakeText(source.bstrVal, out);
        case HT_DATETIME: return nTakeDate(source.date, out);
        case HT_BUFFER: return nTakeBytes(source.parray, out);
        case HT_BOOLEAN: {
            const Bool32 truth = source.boolVal != VARIANT_FALSE;
            return out.nAssign(type, &truth, sizeof truth);
        }
        // Every number starts at the same place, and its holder takes its own width.
        default: return out.nAssign(type, &source.llVal, sizeof source.llVal);
    }
}

CWideString& VariantToText(CWideString& out, const VARIANT& source, int32_t maxChars) {
    CTypedValue value;
    if (bValueFailed(nVariantToValue(source, value))) return out = u"Variant conversion failed";
    nValueToText(out, &value);
    if (maxChars >= 0) out.Truncate(maxChars);
    return out;
}

}  // namespace korvan
