// The indexed view in the form that keeps the recordset of its rows open, so that they can be written to after the
// cursor that read them has moved on.
#pragma once

#include "datamodel/indexes/indexed_view.h"
#include "oledb/recordset/recordset_cursor.h"
#include "oledb/tables/sql_statement_oledb.h"

namespace korvan {

class CIndexedViewOledb final : public CIndexedView {
public:
    CAdoRecordsetCursor* pGetRecordsetCursor() const { return recordset_.get(); }

private:
    void bAttachStatement(CSqlStatement& cursor) override {
        CIndexedView::bAttachStatement(cursor);
        recordset_ = static_cast<CSqlStatementOledb&>(cursor).pGetRecordsetCursor();
    }

    Ref<CAdoRecordsetCursor> recordset_;
};

}  // namespace korvan
