#include "standins/ado/odbc/row_reader.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace korvan::adostandin {
namespace {

template <class Number>
std::errc Parse(std::string_view text, Number& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return end == text.data() + text.size() ? error : std::errc::invalid_argument;
}

ValueView RealOf(std::string_view text) {
    ValueView value{ValueKind::Real};
    const std::errc error = Parse(text, value.real);
    if (error == std::errc::result_out_of_range) {
        // The largest and smallest doubles, printed with too few digits.
        using Limits = std::numeric_limits<double>;
        const double magnitude = text.find("e-") == text.npos ? Limits::max() : Limits::denorm_min();
        value.real = text.front() == '-' ? -magnitude : magnitude;
    } else if (error != std::errc()) {
        return {ValueKind::Text, 0, 0, text};
    }
    return value;
}

ValueView IntegerOf(std::string_view text) {
    ValueView value{ValueKind::Integer};
    const std::errc error = Parse(text, value.integer);
    if (error == std::errc::result_out_of_range) return {ValueKind::Decimal, 0, 0, text};
    return error == std::errc() ? value : RealOf(text);
}

}  // namespace

CRowReader::CRowReader(CStatementLease statement, std::span<const ColumnInfo> columns, Product product)
    : columns_(columns),
      product_(product),
      slots_(columns.size()),
      values_(columns.size()),
      statement_(std::move(statement)) {
    std::vector<SQLSMALLINT> boundTypes(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        Slot& slot = slots_[i];
        slot.kind = KindOf(columns[i].type);
        slot.cType = slot.kind == ValueKind::Bytes ? SQL_C_BINARY : SQL_C_CHAR;
        // MariaDB sends these in binary, and its driver makes a poor text of them.
        if (product == Product::MariaDb && slot.kind == ValueKind::Real) slot.cType = SQL_C_DOUBLE;
        if (product == Product::MariaDb && columns[i].type == ado::adBoolean) slot.cType = SQL_C_BIT;
        slot.bound = slot.kind != ValueKind::Bytes;
        if (slot.bound) boundTypes[i] = slot.cType;
    }
    bound_ = statement_->BindColumns(boundTypes);
}

CRow CRowReader::Fetch(CRowArena* arena) {
    if (!statement_ || !statement_->bFetch()) {
        bound_ = {};
        statement_.reset();
        return {};
    }
    for (size_t i = 0; i < values_.size(); ++i) values_[i] = Read(i);
    return CRow(values_, arena);
}

ValueView CRowReader::Read(size_t column) {
    Slot& slot = slots_[column];
    const COdbcStatement::BoundColumn& bound = bound_[column];
    if (slot.bound && bound.length == SQL_NULL_DATA) return {};
    if (slot.cType == SQL_C_BIT) return {ValueKind::Integer, bound.buffer[0] != 0};
    if (slot.cType == SQL_C_DOUBLE) {
        ValueView value{ValueKind::Real};
        std::memcpy(&value.real, bound.buffer, sizeof value.real);
        return value;
    }
    const bool fits = slot.bound && static_cast<size_t>(bound.length) < sizeof bound.buffer;
    if (!fits && !statement_->bReadValue(column, slot.cType, slot.whole)) return {};
    const std::string_view text = fits ? std::string_view(bound.buffer, bound.length) : slot.whole;
    switch (slot.kind) {
        case ValueKind::Integer: return IntegerOf(text);
        case ValueKind::Real: return RealOf(text);
        case ValueKind::Decimal: return ReadDecimal(column, text);
        default: return {slot.kind, 0, 0, text};
    }
}

ValueView CRowReader::ReadDecimal(size_t column, std::string_view text) {
    const size_t scale = columns_[column].scale;
    if (product_ != Product::Sqlite) return {ValueKind::Decimal, 0, 0, text};
    if (RealOf(text).kind == ValueKind::Text) return {ValueKind::Text, 0, 0, text};

    // SQLite drops the zeros at the end.
    std::string digits(text);
    if (scale > 0 && digits.find_first_not_of("-.0123456789") == digits.npos) {
        if (digits.find('.') == digits.npos) digits += '.';
        digits.resize(std::max(digits.size(), digits.find('.') + 1 + scale), '0');
    }
    return {ValueKind::Decimal, 0, 0, slots_[column].whole = std::move(digits)};
}

}  // namespace korvan::adostandin
