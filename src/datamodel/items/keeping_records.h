// Work that uses a layout's records for its own ends, unseen by the host.
#pragma once

#include "datamodel/items/record_layout.h"

namespace korvan {

/// Runs `work`, which answers a bool, and then puts the current and the saved record back as they were.
template <class Work>
bool bKeepingRecords(CRecordLayout& layout, CErrorState* error, Work&& work) {
    CRecordLayout::Snapshot snapshot;
    if (!layout.bTakeSnapshot(snapshot, error)) return false;
    const bool succeeded = work();
    return layout.bRestoreSnapshot(snapshot, error) && succeeded;
}

}  // namespace korvan
