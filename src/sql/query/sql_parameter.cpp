#include "sql/query/sql_parameter.h"

#include "datamodel/items/sql_item.h"
#include "host/values/value_converter.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

std::u16string_view NameOf(const CSqlItem* item) { return item ? item->pGetColumnName() : u""; }
std::u16string_view NameOf(IColumnDesc* column) { return column ? TextView(column->pszGetName()) : u""; }

}  // namespace

CSqlParameter::CSqlParameter(size_t position, const ParameterOptions& options)
    : position_(position),
      flags_(options.flags),
      name_(options.name),
      escape_(options.escape),
      hostType_(options.hostType),
      direction_(options.direction) {
    SetParameterItem(options.item);
}

CSqlParameter::~CSqlParameter() = default;

Ref<CSqlParameter> CSqlParameter::pClone() const {
    auto clone =
        MakeRef<CSqlParameter>(position_, ParameterOptions{flags_, item_.get(), hostType_, escape_, name_, direction_});
    clone->value_ = value_;
    clone->column_ = column_;
    return clone;
}

void CSqlParameter::SetParameterValue(CValueConverter* value) { value_ = value; }

bool CSqlParameter::bFetchParameterValue(CErrorState* error) {
    if (!flags_.has(ParameterFlag::File) || !value_) return true;
    CWideString path;
    value_->CopyValueText(path);

    // Clones share the converter, and must go on finding a file name in it.
    const Ref<CValueConverter> content = value_->pCloneConverter(error);
    if (!content || !content->bLoadFromFile(path, /*asBuffer=*/!flags_.has(ParameterFlag::TextFile), error))
        return false;
    value_ = content;
    flags_.set(ParameterFlag::File, false);
    return true;
}

void CSqlParameter::SetParameterItem(CSqlItem* item) {
    item_ = item;
    SetParameterInterface(item ? &item->column() : nullptr);
}

void CSqlParameter::SetParameterInterface(IColumnDesc* column) { column_ = column; }

bool CSqlParameter::bGetParameterTypes(ColumnTypes& types) const {
    types = {};
    if (item_) {
        types = {item_->nGetLinkedTypeCode(), item_->nGetTypeCode()};
    } else if (value_) {
        types = {value_->nGetSourceType(), value_->nGetItemType()};
    }
    return types.source != IT_NONE || types.declared != IT_NONE;
}

bool bSameParameter(const CSqlParameter& a, const CSqlParameter& b) {
    return &a == &b || (a.nGetPosition() == b.nGetPosition() && a.nGetFlags() == b.nGetFlags() &&
                        bNullAwareEqual(a.pGetValue(), b.pGetValue()) && NameOf(a.pGetItem()) == NameOf(b.pGetItem()) &&
                        NameOf(a.pGetInterface()) == NameOf(b.pGetInterface()));
}

}  // namespace korvan
