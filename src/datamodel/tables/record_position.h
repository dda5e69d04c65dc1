// A place in a table that the host has saved in order to come back to it.
#pragma once

#include <cstdint>

#include "datamodel/conditions/key_search.h"
#include "datamodel/tables/item_value.h"
#include "datamodel/tables/pinned_record.h"
#include "foundation/text/wide_string.h"

namespace korvan {

class CSqlStatement;

/// Where a record stands among those that are identical to it: 0 for the first of them, 1 for the second; or, when
/// they were entered from behind, -1 for the last.
using EqualKeyRun = int64_t;

class CRecordPosition : public CRefCounted {
public:
    CRecordPosition();
    ~CRecordPosition() override;

    /// The row is no longer known, since the cursor's result was replaced or has gone stale.
    void ClearIndex() { row = kNoRecord; }

    /// The key cursor, and the name under which the host asked for it. A position without a key has neither.
    Ref<CSqlStatement> cursor;
    CWideString keyName;
    /// The record on which the cursor stood, and its index in the cursor's result.
    CPinnedRecord record;
    int64_t row = kNoRecord;
    EqualKeyRun equalKeyRun = 0;
    /// The table's current record, when a write had made that another one.
    CPinnedRecord writtenRecord;
    CItemValue searchValue;
    FilterRef filter;
};

}  // namespace korvan
