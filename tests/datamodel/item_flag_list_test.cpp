/*
 * Checks how lists of items with a flag are merged and appended, writing each list as a string of
 * letters. ListOf turns letters into a list and LettersOf turns the result back, so order and
 * flags are compared in one step.
 */
#include "datamodel/items/item_flag_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

namespace korvan {
namespace {

// Items are only compared by address, so a letter can stand for one: a capital when its flag is set.
char gLetters[] = "abc";

// Only the letters a to c have an address in gLetters. A null string gives no list at all, which
// the merge test passes on as a null pointer.
std::optional<CItemFlagList> ListOf(const char* letters) {
    if (!letters) return std::nullopt;
    CItemFlagList list;
    for (char letter : std::string_view(letters)) {
        list.bSetItemFlag(reinterpret_cast<CSqlItem*>(gLetters + (std::tolower(letter) - 'a')), std::isupper(letter));
    }
    return list;
}

std::string LettersOf(const CItemFlagList& list) {
    std::string letters;
    for (const auto& [item, flag] : list) {
        const char letter = *reinterpret_cast<char*>(item);
        letters += flag ? static_cast<char>(std::toupper(letter)) : letter;
    }
    return letters;
}

TEST(ItemFlagList, MergesTwoLists) {
    // For an item in both lists, And clears a flag that either side lacks, and Or sets one that
    // either side has. Without a second list, And returns the other unchanged while Or returns
    // nothing.
    const struct {
        FlagMerge mode;
        const char *a, *b, *merged;
    } cases[] = {
        {FlagMerge::And, "A", "abC", "ab"},    {FlagMerge::Or, "A", "ab", "A"},
        {FlagMerge::Or, "abc", "Ab", "Abc"},   {FlagMerge::And, "aB", nullptr, "aB"},
        {FlagMerge::And, nullptr, "aB", "aB"}, {FlagMerge::Or, "a", nullptr, ""},
    };
    for (const auto& c : cases) {
        const auto a = ListOf(c.a), b = ListOf(c.b);
        CItemFlagList merged;
        merged.bMergeItemLists(c.mode, a ? &*a : nullptr, b ? &*b : nullptr);
        EXPECT_EQ(LettersOf(merged), c.merged);
    }
}

TEST(ItemFlagList, AppendsAnInvertedList) {
    // Setting the same item again replaces its flag, so "AaB" starts out as "aB". Appending does
    // not look for duplicates, and adding the list to itself must stop after the two original
    // items.
    CItemFlagList list = *ListOf("AaB");
    list.bAddItemsOfList(&list, true);
    EXPECT_EQ(LettersOf(list), "aBAb");
}

}  // namespace
}  // namespace korvan
