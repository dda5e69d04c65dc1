// Values and rows as a backend delivers and takes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::adostandin {

enum class ValueKind : uint8_t {
    Null,
    Integer,  ///< Booleans too.
    Real,
    Decimal,  ///< As digits: "-12.50".
    Moment,   ///< As text: "2024-02-29", "13:45:30.250", or both with a blank between them.
    Text,
    Bytes,
};

/// How a moment starts that Automation uses for a time of day.
inline constexpr std::string_view kDayZero = "1899-12-30 ";

/// A value whose `data` belongs to someone else.
struct ValueView {
    ValueKind kind = ValueKind::Null;
    int64_t integer = 0;
    double real = 0;
    std::string_view data;
    /// An integer that stands for a boolean, which a typed database does not take for a number.
    bool isBoolean = false;

    bool bIsNull() const { return kind == ValueKind::Null; }
};

struct Value {
    ValueKind kind = ValueKind::Null;
    int64_t integer = 0;
    double real = 0;
    std::string data;
    bool isBoolean = false;

    static Value Integer(int64_t number) { return {ValueKind::Integer, number}; }
    static Value Boolean(bool truth) { return {ValueKind::Integer, truth, 0, {}, true}; }
    static Value Real(double number) { return {ValueKind::Real, 0, number}; }
    static Value Decimal(std::string_view digits) { return {ValueKind::Decimal, 0, 0, std::string(digits)}; }
    static Value Moment(std::string_view text) { return {ValueKind::Moment, 0, 0, std::string(text)}; }
    static Value Text(std::string_view text) { return {ValueKind::Text, 0, 0, std::string(text)}; }
    static Value Bytes(std::string_view bytes) { return {ValueKind::Bytes, 0, 0, std::string(bytes)}; }

    operator ValueView() const { return {kind, integer, real, data, isBoolean}; }
};

class CRowArena;

/// The values of one row, packed into a single block; or no row at all.
class CRow {
public:
    CRow() = default;
    /// `arena`, if given, must outlive the row.
    explicit CRow(std::span<const ValueView> values, CRowArena* arena = nullptr);
    CRow(std::initializer_list<ValueView> values) : CRow(std::span(values.begin(), values.size())) {}
    explicit CRow(const std::vector<Value>& values) : CRow(std::vector<ValueView>(values.begin(), values.end())) {}

    explicit operator bool() const { return cells_ != nullptr; }

    /// The view lasts as long as the row.
    ValueView operator[](size_t column) const {
        const Cell& cell = cells_[column];
        if (cell.kind == ValueKind::Integer) return {cell.kind, cell.integer};
        if (cell.kind == ValueKind::Real) return {cell.kind, 0, cell.real};
        return {cell.kind, 0, 0, {cell.data, cell.size}};
    }

private:
    struct Cell {
        ValueKind kind;
        uint32_t size;
        union {
            int64_t integer;
            double real;
            const char* data;
        };
    };

    struct Deleter {
        bool inArena;
        void operator()(Cell* cells) const {
            if (!inArena) delete[] cells;
        }
    };

    /// A cell for each column, and behind them the bytes that they point to.
    std::unique_ptr<Cell[], Deleter> cells_;
};

}  // namespace korvan::adostandin
