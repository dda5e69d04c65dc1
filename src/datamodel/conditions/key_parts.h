// A key value taken apart: one value for each plain item, in the item's own type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "datamodel/items/sql_item.h"
#include "datamodel/records/bound_values.h"
#include "korvan/typed_value.h"

namespace korvan {

// What hosts put behind a text to make it greater than all those that start with it.
inline constexpr char kLargestAnsiCharacter = '\xFF';
inline constexpr char16_t kLargestWideCharacter = 0xFFFF;

constexpr bool bIsTextItemType(eItemType type) {
    return type == IT_TEXT || type == IT_WTEXT || type == IT_FIXED_TEXT || type == IT_CHAR || bIsTextMemoType(type);
}

/// Dates, times and date-times, whose digits have prefixes too.
constexpr bool bIsMomentItemType(eItemType type) {
    return type == IT_DATE || type == IT_DATE_ALT || type == IT_TIME || type == IT_DATETIME;
}

/// Whether component `index` (from 0) of a composite key is browsed from its largest value down. ORDER BY and search
/// bounds must agree on this, or records are skipped and repeated.
bool bIsComponentDescending(const CSqlItem& key, uint32_t index);
/// The same for a key of one column, which only the ORDER BY of a query that can be written to turns round.
bool bIsSortedDescending(const CSqlItem& item);

/// Where a value lies that can only be written approximately: nothing comes between it and what is written.
enum class Lies { At, Before, After };

struct KeyPart {
    Ref<CSqlItem> item;
    bool descending = false;
    CTypedValue value = {};
    /// The value is a text that the item's text or digits start with.
    bool prefix = false;
    /// For a fraction, beside the integer that is the value.
    Lies lies = Lies::At;
};

/// The plain items of a key, without values.
std::vector<KeyPart> PartsOfKey(CSqlItem& key);

/// Gives the part the value that its item has in `record`.
bool bReadKeyPart(KeyPart& part, const CRecord& record, CErrorState* error);

/// Gives the part's value its item's type, except that a text keeps all its characters. The part stays a prefix only
/// where the item has prefixes. Error 53 when it does not convert.
bool bConvertKeyPart(KeyPart& part, CErrorState* error);

/// What the buffer of a composite key holds, whose components follow each other in their record form.
struct KeyBuffer {
    /// The components that the buffer reaches. Texts are as they were given.
    std::vector<KeyPart> parts;
    /// The end of its range that the bytes of the last part may mark.
    BoundKind fill = BoundKind::Ordinary;
    /// Whether the last part has too few bytes to be a value. It then holds the end that it marks, if its type has one.
    bool endsShort = false;
};
KeyBuffer SplitKeyBuffer(CSqlItem& key, std::span<const std::byte> bytes);

/// The converted parts of a value that a host searches for. A generic search ends with the last part that it gives; an
/// exact one takes those that are missing as empty.
bool bSplitSearchValue(std::vector<KeyPart>& parts, CSqlItem& key, const CTypedValue& value, bool generic,
                       CErrorState* error);

/// The dates, times or date-times whose digits start with a prefix.
struct PrefixRange {
    PrefixRange(const CSqlItem& item, const CTypedValue& prefix);

    CTypedValue start;
    /// The first value beyond them, if there is one.
    std::optional<CTypedValue> end;
};

/// False for NULL, and for what is not a text.
bool bIsEmptyText(const CTypedValue& value);
/// The characters of a value of any text type.
std::u16string WideTextOfValue(const CTypedValue& text, const CConnection& connection);

}  // namespace korvan
