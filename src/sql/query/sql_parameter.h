// One parameter of a query: a value, and the place in the text where it will be written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/ref_counted.h"
#include "foundation/text/wide_string.h"
#include "korvan/flags.h"

namespace korvan {

class CErrorState;
class CSqlItem;
class CValueConverter;
class IColumnDesc;
struct ColumnTypes;

enum class ParameterFlag : uint32_t {
    File = 0x1,             ///< the value names a file, whose content is the real value
    TextFile = 0x10,        ///< that file holds text, not bytes
    Retype = 0x10000,       ///< takes the type of the host's item before it is written
    KeepType = 0x20000,     ///< keeps its own type even so
    Pattern = 0x40000,      ///< the right side of a LIKE
    HostLiteral = 0x80000,  ///< was a literal of the host's SQL text
};

using ParameterFlags = Flags<ParameterFlag>;

/// What a caller may say about a parameter besides its value.
struct ParameterOptions {
    static constexpr int32_t kNoType = -1;
    static constexpr uint32_t kInput = 1;

    ParameterFlags flags = {};
    CSqlItem* item = nullptr;
    int32_t hostType = kNoType;
    char16_t escape = 0;
    std::u16string_view name = {};
    uint32_t direction = kInput;
};

class CSqlParameter : public CRefCounted {
public:
    /// A parameter without a value yet. `position` counts the characters of the query's source text before it.
    CSqlParameter(size_t position, const ParameterOptions& options);
    ~CSqlParameter() override;

    /// Shares the value.
    Ref<CSqlParameter> pClone() const;

    CValueConverter* pGetValue() const { return value_.get(); }
    void SetParameterValue(CValueConverter* value);
    /// Replaces the name of a file by its content. Nothing happens to a parameter without ParameterFlag::File.
    bool bFetchParameterValue(CErrorState* error);

    size_t nGetPosition() const { return position_; }
    void SetPosition(size_t position) { position_ = position; }
    ParameterFlags nGetFlags() const { return flags_; }
    std::u16string_view pGetName() const { return name_; }
    /// Of a pattern; the backslash unless another was given.
    char16_t wGetEscapeCharacter() const { return escape_ ? escape_ : u'\\'; }
    int32_t nGetHostType() const { return hostType_; }
    uint32_t nGetDirection() const { return direction_; }
    /// A marked parameter is not retyped.
    bool bIsMarked() const { return marked_; }
    void SetMarked(bool marked) { marked_ = marked; }

    /// The item that the value is compared with, and its column; either may be null.
    CSqlItem* pGetItem() const { return item_.get(); }
    IColumnDesc* pGetInterface() const { return column_.get(); }
    /// Takes the item's column too.
    void SetParameterItem(CSqlItem* item);
    void SetParameterInterface(IColumnDesc* column);
    /// The types of the item, or without one those of the value's column. False when neither is known.
    bool bGetParameterTypes(ColumnTypes& types) const;

private:
    Ref<CValueConverter> value_;
    size_t position_;
    ParameterFlags flags_;
    Ref<CSqlItem> item_;
    CWideString name_;
    Ref<IColumnDesc> column_;
    char16_t escape_;
    int32_t hostType_;
    bool marked_ = false;
    uint32_t direction_;
};

/// Whether two parameters put an equal value at the same place, for the same column.
bool bSameParameter(const CSqlParameter& a, const CSqlParameter& b);

}  // namespace korvan
