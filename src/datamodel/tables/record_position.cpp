#include "datamodel/tables/record_position.h"

#include "sql/statement/sql_statement.h"

namespace korvan {

CRecordPosition::CRecordPosition() = default;

CRecordPosition::~CRecordPosition() {
    if (cursor && row != kNoRecord) cursor->bUnregisterStatement(*this);
}

}  // namespace korvan
