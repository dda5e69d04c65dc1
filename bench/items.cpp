/*
 * Derives a row's values from its id alone and adds up the expected answers from them, so that a
 * job can be checked without reading the table again.
 */
#include "bench/items.h"

namespace korvan::bench {
namespace {

template <class Term>
double Sum(int32_t count, Term term) {
    double sum = 0;
    for (int32_t i = 0; i < count; ++i) sum += term(i);
    return sum;
}

}  // namespace

// Every price ends in .25, which a double holds exactly. Item 98 is "Item 98" in "City 1", with
// stock 98 and price 98.25.
Item::Item(int32_t id)
    : id(id),
      name("Item " + std::to_string(id)),
      city("City " + std::to_string(id % 97)),
      stock(id % 1000),
      price(id % 5000 + 0.25) {}

double Item::Weight() const { return id + WeightOf<char>(name) + WeightOf<char>(city) + stock + price; }

// The price text is put together by hand because std::to_string would give a double six decimals.
double Item::TextWeight() const {
    const std::string texts[] = {std::to_string(id), name, city, std::to_string(stock),
                                 std::to_string(static_cast<int32_t>(price)) + ".25"};
    return Sum(kColumns, [&](int32_t i) { return WeightOf<char>(texts[i]); });
}

double SumOfRows(int32_t count) {
    return Sum(count, [](int32_t i) { return Item(i + 1).Weight(); });
}

double SumOfRowTexts(int32_t count) {
    return Sum(count, [](int32_t i) { return Item(i + 1).TextWeight(); });
}

double SumOfSought(int32_t searches) {
    return Sum(searches, [](int32_t i) { return Item(nSoughtId(i)).Weight(); });
}

double SumOfAdded() {
    return Sum(kOperations, [](int32_t i) { return Item(nAddedId(i)).Weight(); });
}

}  // namespace korvan::bench
