// The entries of a query's select list and of its list of bound parameters.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/ref_counted.h"
#include "foundation/text/wide_string.h"

namespace korvan {

class CSqlItem;
class CSqlParameter;
class CValueConverter;

class CSelectItem : public CRefCounted {
public:
    /// `item` and `value` may be null.
    CSelectItem(CSqlItem* item, CValueConverter* value, std::u16string_view expression = {});
    ~CSelectItem() override;

    CSqlItem* pGetItem() const { return item_.get(); }
    CValueConverter* pGetValue() const { return value_.get(); }
    std::u16string_view pGetExpression() const { return expression_; }
    virtual bool bKeepsOwnType() const { return false; }

private:
    Ref<CValueConverter> value_;
    CWideString expression_;
    Ref<CSqlItem> item_;
};

/// A parameter that the provider binds. It has the parameter's value and item, and its name as the expression.
class CColumnSelectItem : public CSelectItem {
public:
    CColumnSelectItem(uint32_t number, CSqlParameter& parameter);
    ~CColumnSelectItem() override;

    CSqlParameter& GetParameter() const { return *parameter_; }
    /// From 1, in the order of the text.
    uint32_t nGetNumber() const { return number_; }
    bool bKeepsOwnType() const override;

private:
    Ref<CSqlParameter> parameter_;
    uint32_t number_;
};

}  // namespace korvan
