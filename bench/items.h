// The rows that the benchmarks work on, and the sums by which their answers are checked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvan::bench {

inline constexpr int32_t kRows = 100'000;
/// The searches or adds of one job.
inline constexpr int32_t kOperations = 5'000;
inline constexpr int32_t kColumns = 5;
inline constexpr const char* kSelect = "SELECT id, name, city, stock, price FROM items";

/// What a text adds to a sum.
template <class Char>
double WeightOf(std::basic_string_view<Char> text) {
    return text.empty() ? 0 : text.size() + text.back();
}

/// A row of the table. The ids count from 1.
struct Item {
    explicit Item(int32_t id);

    /// What the row adds to a sum when its numbers are read as numbers, and when they are read as texts.
    double Weight() const;
    double TextWeight() const;

    int32_t id;
    std::string name;
    std::string city;
    int32_t stock;
    double price;
};

/// The id that a job's search of that number looks for. They are scattered over the table.
inline int32_t nSoughtId(int32_t search) { return search * int64_t{7919} % kRows + 1; }
inline int32_t nAddedId(int32_t add) { return kRows + add + 1; }

// The right answers.
double SumOfRows(int32_t count);
double SumOfRowTexts(int32_t count);
double SumOfSought(int32_t searches);
double SumOfAdded();

}  // namespace korvan::bench
