// The conditions under which a key cursor reads.
//
// A search cuts a key's order into three stretches: the records before a value, those that match it, and those after
// it. One of the three is current, and is what the cursor's next SELECT reads. A filter is a search with one condition.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/containers/dyn_array.h"
#include "foundation/ref_counted.h"
#include "korvan/flags.h"
#include "korvan/table_options.h"
#include "korvan/typed_value.h"

namespace korvan {

class CCondition;
class CConnection;
class CErrorState;
class CFilterKeySearch;
class CRecordLayout;
class CSqlItem;
class CSqlParameter;
class CSqlQuery;
class IColumnDesc;
class IQueryStructure;

enum class KeyBuildFlag : uint32_t {
    Generic = 0x1,       ///< the value, or its last component, is a prefix
    OnRecord = 0x2,      ///< the search stands for the current record, not for its key value alone
    FilterBound = 0x4,   ///< the smallest and the largest bytes mark an open end
    RecordValues = 0x8,  ///< the values are the current record's
    ExactOnly = 0x10,    ///< the stretches before and after are not needed
    LowerBound = 0x40,
    UpperBound = 0x80,
    CompositeKey = 0x100,
};
using KeyBuildFlags = Flags<KeyBuildFlag>;

/// One plain item of the order in which a key is browsed from first to last.
struct OrderTerm {
    CSqlItem* item;
    bool descending;
};

/// Whether component `index` (from 0) of a composite key is browsed from its largest value down. ORDER BY and search
/// bounds must agree on this, or records are skipped and repeated.
bool bIsComponentDescending(const CSqlItem& key, uint32_t index);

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
    bool bSameAs(const CKeySearch& other) const;

protected:
    enum class State { Inactive, Matching, Ordered };

    State state_ = State::Inactive;
    ReadDirection mode_ = ReadDirection::WithinSearch;
    bool found_ = false;
    bool emptyIsNull_ = false;
    KeyBuildFlags flags_;
    Ref<CCondition> exact_;
    Ref<CCondition> lower_;
    Ref<CCondition> upper_;
    Ref<CCondition> current_;
    CObjectArray<CSqlParameter> parameters_;
    CTypedValue value_;
    Ref<IColumnDesc> key_;
    Ref<CConnection> owner_;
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
};

/// A filter, and whether it was on at the time.
struct FilterRef {
    FilterRef() = default;
    explicit FilterRef(CFilterKeySearch* current) : filter(current), active(current && current->bIsActive()) {}

    /// Whether `current`, which may be null, lets the same records through.
    bool bSameFilter(const CFilterKeySearch* current) const {
        if (!current || !current->bIsActive()) return !active;
        return active && (filter == current || filter->bSameAs(*current));
    }

    Ref<CFilterKeySearch> filter;
    bool active = false;
};

}  // namespace korvan
