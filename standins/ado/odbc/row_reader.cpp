/*
 * Fetches the rows of a statement and turns what the driver delivers into typed values. The
 * constructor chooses for each column whether and how it is bound. Fetch then passes each value
 * through Read, which parses it by the column's kind, and through WithExactReal, which puts in the
 * exact digits from an extra column. Texts point into the bound buffers or the slots, so the row
 * is made from them before the next fetch overwrites them. After the last row the statement is
 * given back.
 */
#include "standins/ado/odbc/row_reader.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace korvan::adostandin {
namespace {

template <class Number>
std::errc Parse(std::string_view text, Number& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number: "12abc" stops at the "a" and is invalid, although 12 was
    // read.
    return end == text.data() + text.size() ? error : std::errc::invalid_argument;
}

ValueView RealOf(std::string_view text) {
    ValueView value{ValueKind::Real};
    const std::errc error = Parse(text, value.real);
    if (error == std::errc::result_out_of_range) {
        // The largest and smallest doubles, printed with too few digits.
        using Limits = std::numeric_limits<double>;
        // The sign of the exponent tells too large from too small: "-1.8e+308" becomes the lowest
        // double, "1e-400" the smallest positive one.
        const double magnitude = text.find("e-") == text.npos ? Limits::max() : Limits::denorm_min();
        value.real = text.front() == '-' ? -magnitude : magnitude;
    } else if (error != std::errc()) {
        // What is no number stays a text, as SQLite lets a numeric column hold one.
        return {ValueKind::Text, 0, 0, text};
    }
    return value;
}

/// Parse for a decimal integer, as from_chars reads it but without the work for other bases, which costs as much again
/// as the digits of a short number.
std::errc ParseInteger(std::string_view text, int64_t& number) {
    const bool negative = text.starts_with('-');
    text.remove_prefix(negative ? 1 : 0);
    if (text.empty()) return std::errc::invalid_argument;
    uint64_t magnitude = 0;
    bool beyond = false;
    for (const char c : text) {
        // A character below "0" wraps round to a large number, so one comparison rejects
        // everything that is no digit.
        const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
        if (digit > 9) return std::errc::invalid_argument;
        // After an overflow the loop goes on, so that a later letter still makes the text invalid
        // instead of out of range.
        beyond = beyond || __builtin_mul_overflow(magnitude, 10, &magnitude) ||
                 __builtin_add_overflow(magnitude, digit, &magnitude);
    }
    // The negative side reaches one further: -9223372036854775808 fits, 9223372036854775808 does
    // not.
    const uint64_t most = negative ? uint64_t{1} << 63 : uint64_t{INT64_MAX};
    if (beyond || magnitude > most) return std::errc::result_out_of_range;
    // The negation is done unsigned, because the magnitude 2^63 has no positive int64_t.
    number = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
    return {};
}

// "12" gives an integer and "1.5" a real, while "18446744073709551615" keeps all its digits as a
// decimal and "abc" stays a text.
ValueView IntegerOf(std::string_view text) {
    ValueView value{ValueKind::Integer};
    const std::errc error = ParseInteger(text, value.integer);
    if (error == std::errc::result_out_of_range) return {ValueKind::Decimal, 0, 0, text};
    return error == std::errc() ? value : RealOf(text);
}

}  // namespace

// The reader keeps only a view of `columns`, so they must outlive it.
CRowReader::CRowReader(CStatementLease statement, std::span<const ColumnInfo> columns, Product product,
                       const ExactColumns& exact)
    : columns_(columns),
      product_(product),
      slots_(columns.size()),
      values_(columns.size()),
      statement_(std::move(statement)) {
    size_t added = 0;
    for (size_t i = 0; i < exact.size() && i < columns.size(); ++i) {
        // The extra columns follow the result's own, so their index starts at columns.size().
        // `added` ends as the highest of them plus one.
        if (exact[i]) slots_[i].exact = columns.size() + *exact[i];
        if (exact[i]) added = std::max(added, *exact[i] + 1);
    }
    std::vector<SQLSMALLINT> boundTypes(columns.size() + added, SQL_C_CHAR);
    for (size_t i = 0; i < columns.size(); ++i) {
        Slot& slot = slots_[i];
        slot.kind = KindOf(columns[i].type);
        slot.cType = slot.kind == ValueKind::Bytes ? SQL_C_BINARY : SQL_C_CHAR;
        // MariaDB sends these in binary, and its driver makes a poor text of them.
        if (product == Product::MariaDb && slot.kind == ValueKind::Real) slot.cType = SQL_C_DOUBLE;
        if (product == Product::MariaDb && columns[i].type == ado::adBoolean) slot.cType = SQL_C_BIT;
        // Bytes are not bound but read whole for each row.
        slot.bound = slot.kind != ValueKind::Bytes;
        boundTypes[i] = slot.bound ? slot.cType : 0;
    }
    bound_ = statement_->BindColumns(boundTypes);
}

CRow CRowReader::Fetch(CRowArena* arena) {
    if (!statement_ || !statement_->bFetch()) {
        // The bound columns belong to the statement, so the view of them goes first. Further calls
        // answer an empty row.
        bound_ = {};
        statement_.reset();
        return {};
    }
    for (size_t i = 0; i < values_.size(); ++i) values_[i] = WithExactReal(i, Read(i));
    return CRow(values_, arena);
}

ValueView CRowReader::Read(size_t column) {
    Slot& slot = slots_[column];
    const COdbcStatement::BoundColumn& bound = bound_[column];
    // An unbound column learns of a null below, when bReadValue answers false.
    if (slot.bound && bound.length == SQL_NULL_DATA) return {};
    if (slot.cType == SQL_C_BIT) return {ValueKind::Integer, bound.buffer[0] != 0};
    if (slot.cType == SQL_C_DOUBLE) {
        ValueView value{ValueKind::Real};
        std::memcpy(&value.real, bound.buffer, sizeof value.real);
        return value;
    }
    // The length must be less than the buffer, since the driver needs a place for the closing
    // zero. A longer text was cut and is read again whole. A negative length, for a total that the
    // driver does not know, becomes huge in the cast and goes the same way.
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

ValueView CRowReader::WithExactReal(size_t column, ValueView value) {
    const std::optional<size_t> exact = slots_[column].exact;
    // Nulls, integers and decimals stay as they were read.
    if (!exact || (value.kind != ValueKind::Real && value.kind != ValueKind::Text)) return value;
    const COdbcStatement::BoundColumn& bound = bound_[*exact];
    // Digits that are null or were cut cannot be used, so the value from the ordinary column
    // stands.
    if (bound.length == SQL_NULL_DATA || static_cast<size_t>(bound.length) >= sizeof bound.buffer) return value;
    const std::optional<double> number = ExactReal({bound.buffer, static_cast<size_t>(bound.length)});
    if (!number) return value;
    if (slots_[column].kind != ValueKind::Text) return {ValueKind::Real, 0, *number};
    // A double in a column of texts is the shortest text that reads back as it.
    char text[32];
    slots_[column].whole.assign(text, std::to_chars(text, std::end(text), *number).ptr);
    return {ValueKind::Text, 0, 0, slots_[column].whole};
}

ValueView CRowReader::ReadDecimal(size_t column, std::string_view text) {
    const size_t scale = columns_[column].scale;
    if (product_ != Product::Sqlite) return {ValueKind::Decimal, 0, 0, text};
    // A text in a decimal column must not be padded with zeros.
    if (RealOf(text).kind == ValueKind::Text) return {ValueKind::Text, 0, 0, text};

    // SQLite drops the zeros at the end.
    std::string digits(text);
    // With scale 2, "12.5" becomes "12.50" and "12" becomes "12.00", while "12.345" keeps its
    // length. A number with an exponent fails the character test and stays as it is.
    if (scale > 0 && digits.find_first_not_of("-.0123456789") == digits.npos) {
        if (digits.find('.') == digits.npos) digits += '.';
        digits.resize(std::max(digits.size(), digits.find('.') + 1 + scale), '0');
    }
    // The slot takes over the digits, because the value only points to them and must outlast this
    // call.
    return {ValueKind::Decimal, 0, 0, slots_[column].whole = std::move(digits)};
}

}  // namespace korvan::adostandin
