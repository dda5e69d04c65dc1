#include "standins/ado/objects/held_rows.h"

#include <algorithm>

namespace korvan::adostandin {

bool CHeldRows::bReach(size_t slot) {
    while (slot >= rows_.size() && !complete_) {
        if (failure_) std::rethrow_exception(failure_);
        try {
            CRow row = result_.Fetch();
            complete_ = !row || static_cast<int64_t>(rows_.size()) + 1 == maxRows_;
            if (row) rows_.push_back(std::move(row));
        } catch (...) {
            failure_ = std::current_exception();
            throw;
        }
    }
    return slot < rows_.size();
}

std::optional<size_t> CHeldRows::SlotOf(int64_t ordinal) {
    // A deleted row comes before the one sought if no more than `ordinal` living rows come before it.
    const auto end = std::partition_point(deleted_.begin(), deleted_.end(), [&](const size_t& slot) {
        return static_cast<int64_t>(slot) - (&slot - deleted_.data()) <= ordinal;
    });
    const size_t slot = ordinal + (end - deleted_.begin());
    if (!bReach(slot)) return std::nullopt;
    return slot;
}

int64_t CHeldRows::nOrdinalOf(size_t slot) const {
    return slot - (std::lower_bound(deleted_.begin(), deleted_.end(), slot) - deleted_.begin());
}

int64_t CHeldRows::nCount() {
    bReach(SIZE_MAX);
    return rows_.size() - deleted_.size();
}

size_t CHeldRows::nAppend(CRow row) {
    rows_.push_back(std::move(row));
    return rows_.size() - 1;
}

void CHeldRows::Remove(size_t slot) {
    deleted_.insert(std::lower_bound(deleted_.begin(), deleted_.end(), slot), slot);
    rows_[slot] = {};
}

}  // namespace korvan::adostandin
