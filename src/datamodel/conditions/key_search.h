// The conditions under which a key cursor reads.
//
// A search cuts a key's order into three stretches: the records before a value, those that match it, and those after
// it. One of the three is current, and is what the cursor's next SELECT reads. A filter is a search with one condition.
#pragma once

#include <span>
#include <vector>

#include "datamodel/conditions/condition.h"
#include "datamodel/conditions/key_parts.h"
#include "foundation/ref_counted.h"
#include "korvan/table_options.h"
#include "korvan/typed_value.h"

namespace korvan {

class CConnection;
class CErrorState;
class CFilterKeySearch;
class CRecordLayout;
class CSqlItem;
class CSqlQuery;
class IColumnDesc;
class IQueryStructure;

/// One plain item of the order in which a key is browsed from first to last.
struct OrderTerm {
    CSqlItem* item;
    bool descending;
};

class CKeySearch : public CRefCounted {
public:
    explicit CKeySearch(CConnection& owner);
    ~CKeySearch() override;

    /// Oracle keeps an empty text as NULL.
    void SetEmptyIsNull(bool emptyIsNull) { emptyIsNull_ = emptyIsNull; }

    /// Builds the three stretches around `value`, which is null with KeyBuildFlag::RecordValues, and makes the matching
    /// one current. False when the value does not convert.
    bool bPrepare(CRecordLayout& layout, IColumnDesc& key, const CTypedValue* value, ReadDirection mode,
                  KeyBuildFlags flags, CErrorState* error);
    /// The same around the layout's current record, whose values are copied. What matches is that record alone, or
    /// failing a unique key those that cannot be told from it. What lies before and after follows `order`, the terms
    /// of the cursor's ORDER BY; without any, only the matching stretch is built.
    bool bPrepareOnColumn(CRecordLayout& layout, IColumnDesc& key, std::span<const OrderTerm> order,
                          CErrorState* error);

    bool bIsActive() const { return state_ != State::Inactive; }
    void SetActive() { state_ = State::Matching; }
    void Reset();
    /// From now on every record counts as found.
    void SetFoundFlag() { found_ = true; }
    /// Whether a record of the current stretch counts as found.
    bool nGetState() const { return state_ == State::Matching || found_; }
    /// Whether another stretch follows the current one when reading from the First, or back from the Last.
    bool bIsActiveFor(ReadDirection direction) const;
    /// Makes that stretch current.
    void bSetOrder(ReadDirection direction);

    /// Resets `query` and writes the current condition into it, with that of `filter` when there is an active one.
    bool bWriteCondition(CSqlQuery& query, CFilterKeySearch* filter, CRecordLayout& layout, CErrorState* error);
    /// Whether both match the same records, be they on or off.
    bool bSameAs(const CKeySearch& other) const;

protected:
    enum class State { Inactive, Matching, Ordered };

    /// The parts of `value`, or without one those of the current record.
    bool bGetParts(std::vector<KeyPart>& parts, CSqlItem& key, const CTypedValue* value, KeyBuildFlags flags,
                   CErrorState* error) const;
    /// Makes each part that the data source would hold as NULL a NULL.
    void SettleNulls(std::span<KeyPart> parts) const;

    State state_ = State::Inactive;
    Ref<CCondition> exact_;
    Ref<CCondition> current_;
    Ref<CConnection> owner_;

private:
    void Begin(ReadDirection mode, KeyBuildFlags flags);
    void Activate(std::span<const KeyPart> matching);

    ReadDirection mode_ = ReadDirection::WithinSearch;
    bool found_ = false;
    bool emptyIsNull_ = false;
    KeyBuildFlags flags_;
    /// What the stretches before and after are built from, should they be needed.
    std::vector<KeyPart> boundParts_;
};

/// What the host asks of a filter. Each part may be missing.
struct FilterRequest {
    const CTypedValue* lower = nullptr;
    bool lowerInclusive = true;
    const CTypedValue* upper = nullptr;
    bool upperInclusive = true;
    IQueryStructure* condition = nullptr;
};

class CFilterKeySearch : public CKeySearch {
public:
    using CKeySearch::CKeySearch;

    /// With KeyBuildFlag::RecordValues and an empty request: the records whose key equals the current record's.
    bool bBuildFilter(CRecordLayout& layout, IColumnDesc& key, const FilterRequest& request, KeyBuildFlags flags,
                      CErrorState* error);
    /// A filter that is switched off keeps its condition.
    void SetFilterActive(bool active) { active ? SetActive() : Reset(); }
    Ref<CFilterKeySearch> pClone() const;

private:
    /// Narrows the filter to one side of `value`, or for CO_EQUAL to that value.
    bool bAddBound(CSqlItem& key, const CTypedValue* value, eConditionOperator side, KeyBuildFlags flags,
                   CErrorState* error);
    void AddCondition(const Ref<CCondition>& condition);
};

/// Whether two filters, which may be null, let the same records through.
bool bSameFilters(const CFilterKeySearch* a, const CFilterKeySearch* b);

/// A filter, and whether it was on at the time.
struct FilterRef {
    FilterRef() = default;
    explicit FilterRef(CFilterKeySearch* current) : filter(current), active(current && current->bIsActive()) {}

    /// Whether `current`, which may be null, lets the same records through.
    bool bSameFilter(const CFilterKeySearch* current) const {
        return active ? current && current->bIsActive() && filter->bSameAs(*current) : bSameFilters(nullptr, current);
    }

    Ref<CFilterKeySearch> filter;
    bool active = false;
};

}  // namespace korvan
