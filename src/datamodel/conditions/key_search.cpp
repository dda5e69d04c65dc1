/*
 * Turns a search value or the current record into key parts and builds from them the condition for
 * the cursor's next SELECT. Preparing settles NULLs and builds the matching condition at once, but
 * keeps the parts for the stretches beside it until bSetOrder asks for one. The condition in
 * current_ is what bWriteCondition writes, so a prepare call comes first, then bSetOrder for each
 * change of stretch.
 */
#include "datamodel/conditions/key_search.h"

#include <algorithm>
#include <utility>

#include "datamodel/conditions/key_conditions.h"
#include "datamodel/descriptions/column_desc.h"
#include "datamodel/items/item_flag_list.h"
#include "datamodel/items/record_layout.h"
#include "host/values/value_operations.h"
#include "sql/query/sql_query.h"

namespace korvan {
namespace {

constexpr KeyBuildFlags kOnRecord{KeyBuildFlag::OnRecord, KeyBuildFlag::RecordValues};

/// The items that tell the current record from the others as well as they can be told.
std::vector<KeyPart> IdentifyingParts(CRecordLayout& layout, CSqlItem* key, CErrorState* error) {
    if (CSqlItem* identifying = layout.pFindIdentifyingItem(error)) return PartsOfKey(*identifying);
    std::vector<KeyPart> parts = key ? PartsOfKey(*key) : std::vector<KeyPart>();
    for (CSqlItem* item : layout.keyItems()) {
        // The search key's own parts come first; an item that is already among them is not added
        // twice.
        if (std::ranges::none_of(parts, [&](const KeyPart& part) { return part.item == item; }))
            parts.push_back({item});
    }
    return parts;
}

/// The terms up to the one with which no other record can be level with the current one.
std::vector<KeyPart> DecidingParts(CRecordLayout& layout, std::span<const OrderTerm> order, CErrorState* error) {
    std::vector<KeyPart> parts;
    std::vector<CSqlItem*> items;
    for (const OrderTerm& term : order) {
        parts.push_back({term.item, term.descending});
        items.push_back(term.item);
        // A unique column ends the list only when the current record has a value in it, as several
        // records may hold NULL there. Ordering by city, id, name with a unique, filled id keeps
        // city and id and drops name.
        if (term.item->column().bIsUniqueKey() && term.item->bHasValue(error)) break;
        if (layout.bHasCompositeKeyOver(items, std::nullopt, error)) break;
    }
    return parts;
}

bool bReadCurrentValues(std::span<KeyPart> parts, const CRecordLayout& layout, CErrorState* error) {
    return std::ranges::all_of(parts, [&](KeyPart& part) { return bReadKeyPart(part, layout.currentRecord(), error); });
}

/// A record holds a date-time only to the millisecond. Where the column is finer, the record would lie after its own
/// value and be met again and again; so the whole of that millisecond counts as level with it.
void WidenCutFractions(std::span<KeyPart> parts) {
    constexpr uint32_t kMillisecondDigits = 3;
    for (KeyPart& part : parts) {
        CColumnDesc* source = part.item->pGetLinkedDesc();
        if (part.item->nGetTypeCode() != IT_DATETIME || part.value.bIsNull() || !source) continue;
        // With three fraction digits or fewer the record holds the whole value, so the comparison
        // can stay exact.
        if (source->nGetType() != IT_DATETIME || source->nGetDecimalDigits() <= kMillisecondDigits) continue;
        // As a text, a value ending in .123 becomes a prefix that also covers .1230000 to .1239999
        // of a column with seven digits. If the conversion fails, the part is no prefix.
        part.prefix = !bValueFailed(ConvertValueType(part.value, HT_STRING));
    }
}

}  // namespace

CKeySearch::CKeySearch(CConnection& owner) : owner_(&owner) {}
CKeySearch::~CKeySearch() = default;

bool CKeySearch::bPrepare(CRecordLayout& layout, IColumnDesc& key, const CTypedValue* value, ReadDirection mode,
                          KeyBuildFlags flags, CErrorState* error) {
    Begin(mode, flags);
    CSqlItem* item = layout.pFindLayoutItem(key);
    // A key without an item in this layout is no error: the search stays inactive and has no
    // condition to write.
    if (!item) return true;
    // Begin has just overwritten flags_, and Activate builds with them, so this belongs between
    // the two.
    flags_.set(KeyBuildFlag::CompositeKey, item->bIsCompositeKey());

    std::vector<KeyPart> parts;
    if (!bGetParts(parts, *item, value, flags, error)) return false;
    // Must run before the parts are moved away in the next step.
    Activate(parts);
    if (!flags.has(KeyBuildFlag::ExactOnly)) boundParts_ = std::move(parts);
    return true;
}

bool CKeySearch::bPrepareOnColumn(CRecordLayout& layout, IColumnDesc& key, std::span<const OrderTerm> order,
                                  CErrorState* error) {
    Begin(ReadDirection::First, kOnRecord);
    std::vector<KeyPart> matching = IdentifyingParts(layout, layout.pFindLayoutItem(key), error);
    boundParts_ = DecidingParts(layout, order, error);
    if (!bReadCurrentValues(matching, layout, error) || !bReadCurrentValues(boundParts_, layout, error)) return false;
    SettleNulls(matching);
    // Goes before the widening, which skips NULL parts.
    SettleNulls(boundParts_);
    WidenCutFractions(boundParts_);
    Activate(matching);
    // Writes find their row with this condition, and must not take every row for want of one.
    if (matching.empty()) exact_ = current_ = CCondition::pNewConstant(false);
    return true;
}

void CKeySearch::Begin(ReadDirection mode, KeyBuildFlags flags) {
    Reset();
    // Reset leaves exact_ alone so that a filter can be switched on again; a new search has to
    // drop it here.
    exact_ = nullptr;
    boundParts_.clear();
    found_ = false;
    mode_ = mode;
    flags_ = flags;
}

bool CKeySearch::bGetParts(std::vector<KeyPart>& parts, CSqlItem& key, const CTypedValue* value, KeyBuildFlags flags,
                           CErrorState* error) const {
    if (!value) parts = PartsOfKey(key);
    const bool read = value ? bSplitSearchValue(parts, key, *value, flags.has(KeyBuildFlag::Generic), error)
                            : bReadCurrentValues(parts, key.layout(), error);
    if (read) SettleNulls(parts);
    return read;
}

void CKeySearch::SettleNulls(std::span<KeyPart> parts) const {
    for (KeyPart& part : parts) {
        // Either the item itself takes the value as empty, or the value is an empty text and the
        // data source keeps that as NULL.
        if (!part.item->bIsEmptyTypedValue(part.value) && !(emptyIsNull_ && bIsEmptyText(part.value))) continue;
        part.value.MarkNull();
        part.prefix = false;
    }
}

void CKeySearch::Activate(std::span<const KeyPart> matching) {
    exact_ = current_ = pMakeExactChain(matching, flags_);
    state_ = State::Matching;
}

void CKeySearch::Reset() {
    state_ = State::Inactive;
    current_ = nullptr;
}

// From the matching stretch there is one on either side. From an outer stretch the only way on is
// back, against the direction that led there.
bool CKeySearch::bIsActiveFor(ReadDirection direction) const {
    return state_ == State::Matching || (state_ == State::Ordered && direction != mode_);
}

// Call this only when bIsActiveFor agrees. First leads from the matching records to the greater
// ones, Last then returns to the matching ones, and another Last goes on to the smaller ones.
void CKeySearch::bSetOrder(ReadDirection direction) {
    mode_ = direction;
    if (state_ == State::Matching) {
        state_ = State::Ordered;
        current_ = pMakeBound(boundParts_, direction == ReadDirection::First ? CO_GREATER : CO_LESS, flags_);
    } else {
        state_ = State::Matching;
        current_ = exact_;
    }
}

bool CKeySearch::bWriteCondition(CSqlQuery& query, CFilterKeySearch* filter, CRecordLayout& layout,
                                 CErrorState* error) {
    query.Reset();
    query.bAddItemFlagList(nullptr);
    Ref<CCondition> condition = current_;
    // Takes the filter's exact_, not its current_: switching a filter off clears current_, and
    // switching it on restores just the state.
    if (filter && filter->bIsActive() && filter->exact_) {
        condition = condition ? CCondition::pNewBinary(CO_AND, filter->exact_, condition) : filter->exact_;
    }
    if (!condition || condition->bIsAlwaysTrue()) return true;

    // Filled while the SQL is built, so it can be handed to the query only afterwards.
    CItemFlagList acceptsNull;
    return condition->BuildConditionSql(query, layout, acceptsNull, error) &&
           (condition->bIsConstant() || query.bAddItemFlagList(std::move(acceptsNull)));
}

bool CKeySearch::bSameAs(const CKeySearch& other) const {
    // Where a condition is missing the pointers are compared: two searches without one are the
    // same, one with and one without are not.
    return exact_ && other.exact_ ? exact_->bSameAs(*other.exact_) : exact_ == other.exact_;
}

}  // namespace korvan
