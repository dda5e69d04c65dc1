#include "sql/query/select_item.h"

#include "datamodel/items/sql_item.h"
#include "host/values/value_converter.h"
#include "sql/query/sql_parameter.h"

namespace korvan {

CSelectItem::CSelectItem(CSqlItem* item, CValueConverter* value, std::u16string_view expression)
    : value_(value), expression_(expression), item_(item) {}

CSelectItem::~CSelectItem() = default;

CColumnSelectItem::CColumnSelectItem(uint32_t number, CSqlParameter& parameter)
    : CSelectItem(parameter.pGetItem(), parameter.pGetValue(), parameter.pGetName()),
      parameter_(&parameter),
      number_(number) {}

CColumnSelectItem::~CColumnSelectItem() = default;

bool CColumnSelectItem::bKeepsOwnType() const { return parameter_->nGetFlags().has(ParameterFlag::KeepType); }

}  // namespace korvan
