#include "sql/translation/value_fitting.h"

#include <algorithm>
#include <optional>

#include "foundation/calendar/date_time_text.h"
#include "host/values/value_operations.h"
#include "sql/translation/node_kinds.h"

namespace korvan {
namespace {

constexpr size_t kDateDigits = 8;

/// The digits of a text that is the start of one of the layouts, in which "9" stands for a digit.
std::optional<CWideString> DigitsByLayout(std::u16string_view text,
                                          std::initializer_list<std::u16string_view> layouts) {
    const auto fits = [](char16_t c, char16_t wanted) { return wanted == u'9' ? bIsDigit(c) : c == wanted; };
    for (std::u16string_view layout : layouts) {
        if (!std::ranges::equal(text, layout.substr(0, text.size()), fits)) continue;
        std::u16string digits(text);
        std::erase_if(digits, [](char16_t c) { return !bIsDigit(c); });
        return digits;
    }
    return std::nullopt;
}

std::optional<CWideString> DigitsOf(const CTypedValue& value, bool isTime) {
    CTypedValue text = value;
    if (bValueFailed(ConvertValueType(text, HT_WSTRING_PTR))) return std::nullopt;
    const std::u16string_view written = UpToZero(text.wideText());
    if (isTime) return DigitsByLayout(written, {u"999999999", u"99:99:99.999"});
    return DigitsByLayout(
        written, {u"99999999999999999", u"99999999 999999999", u"9999-99-99 99:99:99.999", u"9999-99-99T99:99:99.999"});
}

FitResult Convert(CTypedValue& value, ColumnTypes types, CConnection& connection, CErrorState* error) {
    return connection.bConvertValueForColumn(value, types, /*strict=*/false, error) ? FitResult::Fitted
                                                                                    : FitResult::Failed;
}

FitResult FitTime(CTypedValue& value, const FitTarget& target, CConnection& connection, CErrorState* error) {
    if (value.nGetType() == HT_DATETIME) return FitResult::KeepsOwnType;
    std::optional<CWideString> digits = DigitsOf(value, /*isTime=*/true);
    if (!digits) return FitResult::KeepsOwnType;
    if (digits->empty() && target.timeDigits == 0) {
        value = CTypedValue::Null(HT_TIME);
        return FitResult::Fitted;
    }

    constexpr size_t kAllDigits = 9;
    if (!digits->empty()) digits->buffer().resize(target.timeDigits ? target.timeDigits : kAllDigits, u'0');
    value.nAssignText(*digits);
    return Convert(value, target.timeDigits ? ColumnTypes{.declared = IT_TEXT} : target.types, connection, error);
}

FitResult FitDate(CTypedValue& value, ColumnTypes types, CConnection& connection, CErrorState* error) {
    const std::optional<CWideString> digits = DigitsOf(value, /*isTime=*/false);
    if (!digits) return FitResult::KeepsOwnType;
    if (digits->empty()) {
        value = CTypedValue::Null(HT_DATE);
        return FitResult::Fitted;
    }

    // A text that stops short means the first moment that starts with it.
    CDateTimeText moment;
    moment.bSetFromText(*digits);
    if (!moment.bHasValidFields()) return FitResult::KeepsOwnType;
    const bool hasTime = digits->view().find_first_not_of(u'0', kDateDigits) != std::u16string_view::npos;
    if (hasTime && types.declared != IT_DATETIME) {
        value.nAssignText(moment.FormatDateTimeMs());
        const FitResult result = Convert(value, {.declared = IT_DATETIME}, connection, error);
        return result == FitResult::Fitted ? FitResult::KeepsOwnType : result;
    }
    value.nAssignText(types.declared == IT_DATETIME ? moment.FormatDateTimeMs() : moment.FormatDate());
    // The host holds this kind of date as a plain text.
    if (types.declared == IT_DATE_ALT) types.declared = IT_DATE;
    return Convert(value, types, connection, error);
}

/// Converts only when converting back gives the value again.
FitResult FitWithoutLoss(CTypedValue& value, ColumnTypes types, CConnection& connection) {
    CTypedValue converted = value;
    CTypedValue back;
    bool equal = false;
    if (!connection.bConvertValueForColumn(converted, types, /*strict=*/true, nullptr) ||
        bValueFailed(nConvertValue(converted, value.nGetType(), back)) ||
        bValueFailed(nValuesEqual(value, back, equal)) || !equal) {
        return FitResult::KeepsOwnType;
    }
    value = converted;
    return FitResult::Fitted;
}

}  // namespace

FitResult FitParameterToColumn(CTypedValue& value, const FitTarget& target, CConnection& connection,
                               CErrorState* error) {
    const eItemType type = target.types.declared;
    if (type == IT_NONE) return FitResult::KeepsOwnType;
    if (value.bIsNullOrUntyped()) return FitResult::Fitted;
    if (type == IT_TIME) return FitTime(value, target, connection, error);
    if (bHoldsDate(type)) return FitDate(value, target.types, connection, error);
    if (bIsNumericType(type) || bIsNumberKind(value.nGetType())) return FitWithoutLoss(value, target.types, connection);
    return Convert(value, target.types, connection, error);
}

}  // namespace korvan
