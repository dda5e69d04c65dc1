// A saved position that also has the ADO bookmark of its row.
#pragma once

#include "datamodel/tables/record_position.h"
#include "platform/automation.h"

namespace korvan {

class CRecordPositionOledb final : public CRecordPosition {
public:
    void SetBookmark(CVariant bookmark) { bookmark_ = std::move(bookmark); }
    /// Null once the position's row is no longer known.
    const VARIANT* pGetBookmark() const { return row == kNoRecord ? nullptr : &bookmark_; }

private:
    CVariant bookmark_;
};

}  // namespace korvan
