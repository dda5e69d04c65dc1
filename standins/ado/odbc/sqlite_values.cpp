#include "standins/ado/odbc/sqlite_values.h"

#include <charconv>

#include "standins/ado/odbc/sql_scanner.h"

namespace korvan::adostandin {
namespace {

constexpr size_t kDateLength = kDayZero.size() - 1;

bool bIsMidnight(std::string_view moment) {
    return moment.size() > kDateLength && moment[kDateLength] == ' ' &&
           moment.find_first_not_of("0:.", kDateLength + 1) == moment.npos;
}

ValueView NumberOf(std::string_view digits) {
    const char* const last = digits.data() + digits.size();
    ValueView number{ValueKind::Integer};
    const auto [end, error] = std::from_chars(digits.data(), last, number.integer);
    if (error == std::errc() && std::string_view(end, last).find_first_not_of(".0") == digits.npos) return number;
    number = {ValueKind::Real};
    std::from_chars(digits.data(), last, number.real);
    return number;
}

}  // namespace

ValueView ToSqliteValue(ValueView value) {
    if (value.kind == ValueKind::Decimal) return NumberOf(value.data);
    if (value.kind == ValueKind::Moment && bIsMidnight(value.data)) value.data = value.data.substr(0, kDateLength);
    return value;
}

ValueView ToSqliteParameter(ValueView value) {
    if (value.kind == ValueKind::Moment && value.data.starts_with(kDayZero)) value.data.remove_prefix(kDayZero.size());
    return ToSqliteValue(value);
}

std::optional<std::string> WithSqliteTimestamps(std::string_view sql) {
    if (sql.find('{') == sql.npos) return std::nullopt;
    std::string result;
    const char* copied = sql.data();
    for (CSqlScanner scanner(sql, Product::Sqlite); !scanner.token().bIsLast(); scanner.Advance()) {
        if (!scanner.bTake('{') || !scanner.bTake({"ts"}) || scanner.token().kind != SqlToken::Kind::Literal) continue;
        const std::string_view moment = scanner.token().text.substr(1, scanner.token().text.size() - 2);
        if (!bIsMidnight(moment)) continue;
        result.append(copied, moment.data() + kDateLength);
        copied = moment.data() + moment.size();
    }
    return result.append(copied, sql.data() + sql.size());
}

}  // namespace korvan::adostandin
