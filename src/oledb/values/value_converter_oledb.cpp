/*
 * Converts one value between the host's variable and the VARIANT that ADO exchanges. On the way
 * in, bVariantToHost switches on the type of variant_ and stores into the host; on the way out,
 * bHostToVariant switches on the host type and fills variant_ and shape_. Exact numbers whose
 * digits would be lost on the way out are refused with an error that names the column. Access has
 * its own rules for dates it can't express and for currency.
 */
#include "oledb/values/value_converter_oledb.h"

#include <array>
#include <limits>

#include "datamodel/descriptions/column_types.h"
#include "foundation/crypto/guid_text.h"
#include "foundation/errors/raise.h"
#include "foundation/text/code_pages.h"
#include "foundation/text/host_string.h"
#include "foundation/text/wide_string.h"
#include "host/values/decimal_digits.h"
#include "host/values/value_operations.h"
#include "korvan/numeric.h"
#include "oledb/connection/connection_oledb.h"
#include "oledb/errors/ado_call.h"

namespace korvan {
namespace {

// These numbers count only together with ErrorSource::ValueConverterOledb, which At adds; another
// source may use the same number for another place.
enum Site : uint32_t {
    kSiteUnknownVariant = 1,
    kSiteExactNumber = 2,
    kSiteBadDate = 3,
    kSiteComError = 4,
    kSiteUnexpected = 5,
    kSiteNoVariantForm = 6,
    kSiteInvalidDateTime = 7,
    kSiteDecimalText = 8,
    kSiteDateText = 9,
    kSiteDecimalAsText = 10,
    kSiteByteArray = 13,
};

// A DECIMAL holds a 96-bit integer, whose largest value, 79228162514264337593543950335, has 29
// digits.
constexpr uint32_t kDecimalMaxDigits = 29;
constexpr uint64_t kDecimalMaxPlaces = 28;
/// A number of no more digits comes back from a double as it was.
constexpr size_t kRealDigits = std::numeric_limits<double>::digits10;

constexpr ErrorPosition At(uint32_t site) { return {ErrorSource::ValueConverterOledb, site}; }

// A missing connection counts as not being Access.
bool bIsAccess(const CConnection* connection) { return connection && connection->nGetDialect() == SQLD_ACCESS; }

/// What the digits of a text item mean follows from their number.
std::optional<DATE> DigitsToVariantDate(std::u16string_view digits) {
    // sizeof counts the closing zero of the literal, hence the + 1: "1230" gives 4 + 1 = 5, which
    // is sizeof "HHMM", and is read as a time. Only the length is looked at, so a text of eight
    // characters is taken for a time too, not for a date.
    switch (digits.size() + 1) {
        case sizeof "HHMM":
        case sizeof "HHMMSS":
        case sizeof "HHMMSSCC":
        case sizeof "HHMMSSCCC": return TimeTextToVariantDate(digits);
        case sizeof "YYYYMMDDHHMMSS":
        case sizeof "YYYYMMDD HHMMSS":
        case sizeof "YYYYMMDDHHMMSSCCC": return DateTextToVariantDate(digits);
        default: return std::nullopt;
    }
}

/// Automation rounds away the digits of a text that a DECIMAL has no room for. Some implementations keep more places
/// than a DECIMAL may have, which no provider takes.
bool bHoldsExactly(const DECIMAL& number, std::u16string_view text) {
    // The number is turned back into text and its digits are compared with the input, since
    // VarDecFromStr reports success even when it has rounded.
    CBstr held;
    return number.scale <= kDecimalMaxPlaces &&
           SUCCEEDED(VarBstrFromDec(&number, LOCALE_INVARIANT, 0, held.pReceive())) &&
           DecimalDigitsOf(held.view()) == DecimalDigitsOf(text);
}

uint32_t nColumnValueToVariant(CTypedValue& value, VARIANT& out, VariantShape& shape, CurrencyForm currency) {
    value.ClearFlags();
    switch (value.nGetType()) {
        // 64-bit integers go out as DECIMAL, which has room for all their digits;
        // 9007199254740993, for one, has no exact double.
        case HT_INT8:
        case HT_SCALAR8: return nDecimalFromInt64(value.As<int64_t>(), out, &shape);
        case HT_GUID: {
            CHostString text;
            GuidToBracedString(value.As<std::array<uint8_t, kGuidSize>>(), text);
            return text.empty() ? kValueFailed : nTextToVariant(text.view(), out, &shape);
        }
        default: return nValueToVariant(value, out, &shape, currency);
    }
}

}  // namespace

// No data moves here, and it can't fail. It only sets how the value is taken up later: the two
// binary item types are Ready at once, and the others go through a VARIANT.
bool CValueConverterOledb::bFetch(CErrorState*) {
    const bool isLongBinary = nGetItemType() == IT_BINARY || nGetItemType() == IT_BINARY_MEMO;
    prepared_ = isLongBinary ? Preparation::Ready : Preparation::ThroughVariant;
    return true;
}

bool CValueConverterOledb::bFailOnColumn(ErrorId id, const MessageArgs& args, uint32_t site, CErrorState* error) const {
    return bFail(error, {id, At(site), args, pGetColumnTableName(), pGetColumnName()}, pGetConverterOwner());
}

bool CValueConverterOledb::bFailConversion(std::u16string_view valueText, uint32_t site, CErrorState* error) const {
    return bFailOnColumn(ErrorId::ValueConversion, {pGetColumnTableName(), pGetColumnName(), valueText}, site, error);
}

// Returns false in every case, so that callers can end with it or put it after ||.
bool CValueConverterOledb::bFailInRuntime(uint32_t code, eHostType from, uint32_t site, CErrorState* error) const {
    AddRuntimeError(error, code, from, nGetType(), At(site), pGetConverterOwner(), pGetColumnTableName(),
                    pGetColumnName());
    return false;
}

// From the VARIANT.

bool CValueConverterOledb::bVariantToHost(CErrorState* error) {
    switch (variant_.vt) {
        case VT_EMPTY:
        case VT_NULL: SetNull(); return true;
        case VT_BOOL: return bSetBoolean(variant_.boolVal != VARIANT_FALSE, error);
        case VT_UI1: return bSetUInt1(variant_.bVal, error);
        case VT_UI2: return bSetUInt2(variant_.uiVal, error);
        case VT_UI4: return bSetUInt4(variant_.ulVal, error);
        // The byte is reread as signed before it is widened: 0xFF arrives as -1 and not as 255.
        case VT_I1: return bSetInt4(static_cast<int8_t>(variant_.bVal), error);
        case VT_I2: return bSetInt2(variant_.iVal, error);
        case VT_I4: return bSetInt4(variant_.lVal, error);
        case VT_R4: return bSetReal4(variant_.fltVal, error);
        case VT_R8: return bSetReal8(variant_.dblVal, error);
        case VT_BSTR: return bSetFromWideText(BstrView(variant_.bstrVal), error);
        case VT_ARRAY | VT_UI1: return bStoreVariantBytes(error);
        case VT_DATE: return bStoreVariantDate(error);
        // For a text column the decimal is written out as digits, with no numeric value in
        // between.
        case VT_DECIMAL: return nGetColumnType() == IT_TEXT ? bStoreDecimalAsText(error) : bStoreExactNumber(error);
        case VT_CY: return bStoreExactNumber(error);
        default: return bRefuseVariant(kSiteUnknownVariant, error);
    }
}

bool CValueConverterOledb::bRefuseVariant(uint32_t site, CErrorState* error) const {
    CWideString text;
    ReportConversionError(variant_.vt, VariantToText(text, variant_), At(site), error);
    return false;
}

bool CValueConverterOledb::bStoreVariantBytes(CErrorState* error) {
    try {
        const CSafeArrayData data(variant_.parray);
        // An array that can't be accessed and a host that does not take the bytes both end in the
        // refusal below.
        if (bSetFromText(data.elements<const std::byte>())) return true;
    } catch (const _com_error&) {
    }
    return bRefuseVariant(kSiteUnknownVariant, error);
}

bool CValueConverterOledb::bStoreVariantDate(CErrorState* error) {
    if (const auto time = FromVariantDate(variant_.date)) return bSetDateTime(*time, error);
    // On Access, a date that FromVariantDate can't turn into a date and time reaches the host as
    // NULL; for other sources it is an error.
    if (!bIsAccess(pGetConverterOwner())) return bRefuseVariant(kSiteBadDate, error);
    SetNull();
    return true;
}

bool CValueConverterOledb::bStoreDecimalAsText(CErrorState* error) {
    CBstr digits;
    // The invariant locale fixes the decimal separator as a point, whatever the user's regional
    // settings are.
    if (SUCCEEDED(VarBstrFromDec(&variant_.decVal, LOCALE_INVARIANT, 0, digits.pReceive()))) {
        return bSetFromWideText(digits.view(), error);
    }
    CWideString text;
    return bFailConversion(VariantToText(text, variant_), kSiteDecimalAsText, error);
}

bool CValueConverterOledb::bStoreExactNumber(CErrorState* error) {
    const uint32_t code = nVariantToValue(variant_, exactNumber_);
    if (bValueFailed(code)) return bFailInRuntime(code, nHostTypeOfVariantType(variant_.vt), kSiteExactNumber, error);
    return bSetFromTypedValue(exactNumber_, error);
}

// To the VARIANT.

bool CValueConverterOledb::bHostToVariant(CErrorState* error) {
    // Both handlers turn exceptions into a recorded error and a result of false. The ADO
    // connection is passed along only if the converter has an owner.
    try {
        return bBuildVariant(error);
    } catch (const _com_error& cause) {
        const auto table = pGetColumnTableName(), column = pGetColumnName();
        auto* owner = static_cast<CConnectionOledb*>(pGetConverterOwner());
        const AdoFailure failure{ErrorId::InvalidValue, At(kSiteComError), {table, column}, table, column};
        return bRecordError(error, MakeComError(failure, cause, owner ? owner->GetAdoConnection() : nullptr), owner);
    } catch (...) {
        return bFailOnColumn(ErrorId::UnexpectedConversionFailure, {u"OLE DB"}, kSiteUnexpected, error);
    }
}

bool CValueConverterOledb::bBuildVariant(CErrorState* error) {
    variant_.Clear();
    if (value_.bIsNullOrUntyped()) {
        // VT_NULL stands for the database NULL; the cleared VARIANT alone would be VT_EMPTY, which
        // means that no value was given.
        variant_ = CVariant::Null();
        return true;
    }
    const eHostType type = nGetType();
    // Such a number goes from where it is held, as texts and bytes do, with no typed copy of it first.
    if (bIsPlainVariantNumber(type)) {
        return !bValueFailed(nPlainNumberToVariant(type, GetValueBytes(), variant_, &shape_));
    }
    switch (type) {
        case HT_STRING:
        case HT_WSTRING_PTR:
        case HT_WCHAR: return !bValueFailed(nUnitsToVariant(GetValueBytes(), variant_, &shape_));
        case HT_CHAR:
        case HT_ANSI_PTR:
        case HT_ANSI_STRING: return bVariantFromAnsiText(error);
        case HT_BUFFER:
        case HT_BLOCK32: {
            const uint32_t code = nBytesToSafeArray(GetValueBytes(), variant_, &shape_);
            return !bValueFailed(code) || bFailInRuntime(code, type, kSiteByteArray, error);
        }
        default: return bVariantFromTypedValue(error);
    }
}

bool CValueConverterOledb::bVariantFromTypedValue(CErrorState* error) {
    const CurrencyForm currency = bIsAccess(pGetConverterOwner()) ? CurrencyForm::Rounded : CurrencyForm::Exact;
    CTypedValue value;
    const uint32_t code =
        bGetAsTypedValue(value) ? nColumnValueToVariant(value, variant_, shape_, currency) : kValueFailed;
    // A conversion that succeeded can still be refused here, when the result is a double that
    // dropped digits.
    if (!bValueFailed(code) && !bLosesDigits(value)) return true;

    // A rounded number must not stay behind in variant_ after a failure.
    variant_.Clear();
    CWideString text;
    CopyValueText(text);
    if (code != kValueBadDate) return bFailConversion(text, kSiteNoVariantForm, error);
    return bFailOnColumn(ErrorId::InvalidDateTime, {text}, kSiteInvalidDateTime, error);
}

// A numeric that no DECIMAL holds goes out as a real, which carries it only when it has no more digits than a double
// gives back. A record's value goes to a field, whose provider may make a DECIMAL of the real and so round away every
// place beyond the 28th.
bool CValueConverterOledb::bLosesDigits(const CTypedValue& value) const {
    if (value.nGetType() != HT_NUMERIC || variant_.vt != VT_R8) return false;
    auto* numeric = value.As<INumeric*>();
    const std::optional<DecimalDigits> number = numeric ? DecimalDigitsOf(*numeric) : std::nullopt;
    // kRealDigits is 15, so 1.234567890123456E+40, with its 16 digits, is refused. 1E-30 has a
    // single digit and passes outside a record's buffer, but inside one its 30 places exceed 28
    // and it is refused as well. A numeric whose digits can't be read counts as lost.
    return !number || number->digits.size() > kRealDigits || (bIsInBuffer() && number->nPlaces() > kDecimalMaxPlaces);
}

// The host may declare as text what the data source keeps as a number or a date.
bool CValueConverterOledb::bVariantFromAnsiText(CErrorState* error) {
    const auto bytes = GetValueBytes();
    const std::u16string text =
        CodePageToWide(nGetCodePage(), {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    // If just one side is empty, the code page conversion failed; an empty text is no failure.
    if (text.empty() != bytes.empty()) return bFailConversion({}, kSiteNoVariantForm, error);
    // HT_CHAR stays text whatever the column is; for the other two ANSI types the type of the
    // source column decides.
    switch (nGetType() == HT_CHAR ? HT_CHAR : nValueTypeOfColumnType(nGetSourceType())) {
        case HT_NUMERIC: return bDecimalVariantFromText(text, error);
        case HT_DATE_W:
        case HT_DATETIME: return bDateVariantFromText(text, error);
        default: return !bValueFailed(nTextToVariant(text, variant_, &shape_));
    }
}

bool CValueConverterOledb::bDecimalVariantFromText(std::u16string_view text, CErrorState* error) {
    // Automation takes a comma for a separator of thousands, and would read "12,5" as 125.
    const bool isPlainNumber = text.find_first_not_of(u"0123456789+-.eE ") == text.npos;
    DECIMAL number{};
    // The view need not end in a zero, which VarDecFromStr relies on, so the call gets a
    // CWideString made from it.
    if (!isPlainNumber || FAILED(VarDecFromStr(CWideString(text).pGetText(), LOCALE_INVARIANT, 0, &number)) ||
        !bHoldsExactly(number, text)) {
        return bFailConversion(text, kSiteDecimalText, error);
    }
    variant_ = CVariant::FromDecimal(number);
    shape_ = {sizeof number, kDecimalMaxDigits};
    return true;
}

bool CValueConverterOledb::bDateVariantFromText(std::u16string_view text, CErrorState* error) {
    const auto date = DigitsToVariantDate(text);
    // An empty text matches none of the lengths and becomes NULL; a text that has characters but
    // gives no date is an error.
    if (!date && !text.empty()) return bFailConversion(text, kSiteDateText, error);
    variant_ = date ? CVariant::FromDate(*date) : CVariant::Null();
    shape_ = {sizeof(DATE)};
    return true;
}

}  // namespace korvan
