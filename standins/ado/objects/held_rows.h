// The rows of a result that were fetched or added so far.
//
// A row keeps its slot for good, also when it is deleted; its ordinal is its position among the rows not deleted.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include "standins/ado/backend/backend.h"

namespace korvan::adostandin {

class CHeldRows {
public:
    /// `result` must outlive this. A `maxRows` of 0 is no limit.
    CHeldRows(CResult& result, int64_t maxRows) : result_(result), maxRows_(maxRows) {}

    /// No row if it is deleted.
    const CRow& operator[](size_t slot) const { return rows_[slot]; }

    /// Fetches as far as the slot, and answers whether there is one. A failure to fetch is thrown again every time.
    bool bReach(size_t slot);
    /// The same for an ordinal, whose slot is answered.
    std::optional<size_t> SlotOf(int64_t ordinal);
    /// For a deleted row, the ordinal of the next.
    int64_t nOrdinalOf(size_t slot) const;

    /// Fetches all that remain.
    int64_t nCount();
    /// Fetches nothing.
    bool bIsKnownEmpty() const { return complete_ && rows_.size() == deleted_.size(); }

    /// Only after nCount. Answers the slot.
    size_t nAppend(CRow row);
    void Replace(size_t slot, CRow row) { rows_[slot] = std::move(row); }
    void Remove(size_t slot);

private:
    CResult& result_;
    int64_t maxRows_;
    bool complete_ = false;
    std::exception_ptr failure_;
    /// A row's values stay where they are when the row moves, so a view of them lasts while the rows grow.
    std::vector<CRow> rows_;
    /// The slots of the deleted rows, ascending.
    std::vector<size_t> deleted_;
};

}  // namespace korvan::adostandin
