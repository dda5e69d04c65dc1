// Asks the data source for the largest value of a column, or for the identifier that follows it.
#pragma once

#include "foundation/ref_counted.h"
#include "foundation/text/wide_string.h"

namespace korvan {

class CErrorState;
class CQueryRunner;
class CSqlItem;
class CTable;
class CTypedValue;

class CMaxValueQuery : public CRefCounted {
public:
    CMaxValueQuery();
    ~CMaxValueQuery() override;

    /// The largest value plus one; 1 for an empty table. Another connection may take the same value meanwhile.
    bool bGetNextValue(CTable& table, CSqlItem& item, CTypedValue& value, CErrorState* error);
    bool bGetMaxValue(CTable& table, CSqlItem& item, CTypedValue& value, CErrorState* error);

private:
    Ref<CQueryRunner> maxRunner_;
    CWideString maxText_;
};

}  // namespace korvan
