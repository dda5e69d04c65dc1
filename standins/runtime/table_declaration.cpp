#include "standins/runtime/table_declaration.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "foundation/runtime_services.h"
#include "foundation/text/plain_text.h"
#include "korvan/numeric.h"

namespace korvan::runtime {
namespace {

constexpr KeyFlags kKeyRoles{KeyFlag::Primary, KeyFlag::Unique, KeyFlag::Duplicates};

/// The length that the text service takes for a counted text.
int32_t nLengthOf(std::u16string_view text) { return static_cast<int32_t>(text.size()); }

uint32_t nElementSize(eItemType type, uint32_t length, uint32_t decimals) {
    if (bIsMemoType(type)) return kMemoHandleSize;
    switch (type) {
        case IT_INT1:
        case IT_UINT1:
        case IT_BOOLEAN:
        case IT_CHAR: return 1;
        case IT_INT2:
        case IT_UINT2: return 2;
        case IT_INT4:
        case IT_UINT4:
        case IT_AUTO_ID4:
        case IT_REAL4:
        case IT_CONVERTED_INT: return 4;
        case IT_CURRENCY: return 10;
        case IT_GUID:
        case IT_AUTO_GUID: return 16;
        case IT_BLOCK32:
        case IT_AUTO_BLOCK32: return 32;
        case IT_DATE:
        case IT_DATE_ALT: return sizeof "YYYYMMDD";
        case IT_TIME: return sizeof "HHMMSS" + decimals;
        case IT_NUMERIC: return nNumericByteCount(length + decimals);
        case IT_TEXT: return length + 1;
        case IT_WTEXT: return (length + 1) * sizeof(char16_t);
        case IT_VARBINARY: return length + kLengthPrefixSize;
        case IT_FIXED_TEXT:
        case IT_BINARY:
        case IT_CONVERTED_BYTES: return length;
        default: return 8;
    }
}

/// Part of its table, whose count it shares.
class CDeclaredColumn final : public IColumnDesc {
public:
    CDeclaredColumn(ITableDesc& table, Column column, int32_t position, int32_t keyNumber, int32_t offset)
        : table_(table), column_(std::move(column)), position_(position), keyNumber_(keyNumber), offset_(offset) {
        nameLength_ = TextView(column_.name.c_str()).size();
    }

    /// The name up to its zero, as pszGetName gives it.
    std::u16string_view name() const { return {column_.name.c_str(), nameLength_}; }

    void FindComponents() {
        for (const KeyComponent& component : column_.components) {
            IColumnDesc& child = ColumnOf(table_, component.name.c_str());
            if (child.bIsCompositeKey()) throw std::invalid_argument("a composite key cannot be a component");
            children_.push_back(&child);
            const uint32_t terminator = child.bIsText() ? 1 : child.nGetType() == IT_WTEXT ? sizeof(char16_t) : 0;
            column_.elementSize += child.nGetTotalSize() - terminator;
        }
        const auto isNullable = [](IColumnDesc* child) { return child->bIsNullable(); };
        if (bIsCompositeKey() && std::ranges::none_of(children_, isNullable)) column_.nullable = false;
    }

    int32_t nGetInterfaceVersion() override { return column_.version; }
    int32_t nGetInterfaceKind() override { return 1; }
    void AddInterfaceRef() override { table_.AddInterfaceRef(); }
    uint32_t ReleaseInterfaceRef() override { return table_.ReleaseInterfaceRef(); }

    const char16_t* pszGetName() override { return column_.name.c_str(); }
    uint32_t nGetElementCount() override { return column_.elementCount; }
    uint32_t nGetElementSize() override { return column_.elementSize; }
    uint32_t nGetDataLength(int32_t element) override {
        uint32_t length = column_.elementSize;
        if (column_.type == IT_TEXT) length -= 1;
        if (column_.type == IT_WTEXT) length = length / sizeof(char16_t) - 1;
        if (column_.type == IT_VARBINARY && !bIsCompositeKey()) length -= kLengthPrefixSize;
        return element == kAllElements ? length * column_.elementCount : length;
    }
    uint32_t nGetTotalSize() override { return column_.elementCount * column_.elementSize; }
    eItemType nGetType() override { return column_.type; }
    int32_t nGetNullFlagIndex() override { return position_; }
    int32_t nGetElementOffset(int32_t element) override { return offset_ + std::max(element, 0) * column_.elementSize; }
    uint32_t nGetIntegerDigits() override { return column_.integerDigits; }
    uint32_t nGetDecimalDigits() override { return column_.decimalDigits; }

    Bool32 bIsMemo() override { return bIsMemoType(column_.type); }
    Bool32 bIsTextMemo() override { return bIsTextMemoType(column_.type); }
    Bool32 bIsBinaryMemo() override { return column_.type == IT_BINARY_MEMO; }
    Bool32 bIsNumeric() override { return bIsNumericType(column_.type); }
    Bool32 bIsText() override { return column_.type == IT_TEXT; }

    Bool32 bIsKey() override { return column_.keyFlags.has(kKeyRoles); }
    int32_t nGetKeyNumber() override { return keyNumber_; }
    Bool32 bIsPrimaryKey() override { return column_.keyFlags.has(KeyFlag::Primary); }
    Bool32 bIsUniqueKey() override { return column_.keyFlags.has({KeyFlag::Primary, KeyFlag::Unique}); }
    Bool32 bIsDuplicatesKey() override { return column_.keyFlags.has(KeyFlag::Duplicates); }
    Bool32 bIsCompositeKey() override { return column_.keyFlags.has(KeyFlag::Composite); }
    Bool32 bIsAscendingKey(int32_t component) override { return bIsKey() && !bIsDescending(component); }
    Bool32 bIsDescending(int32_t component) override {
        const bool isComponent = component >= 1 && std::cmp_less_equal(component, children_.size());
        return column_.keyFlags.has(KeyFlag::Descending) ||
               (isComponent && column_.components[component - 1].descending);
    }
    Bool32 bHasKeyFlag80() override { return column_.keyFlags.has(KeyFlag::Property80); }
    Bool32 bHasKeyFlag40() override { return column_.keyFlags.has(KeyFlag::Property40); }
    Bool32 bHasKeyFlag20() override { return column_.keyFlags.has(KeyFlag::Property20); }
    uint32_t nGetChildCount() override { return static_cast<uint32_t>(children_.size()); }
    IColumnDesc* pGetChild(uint32_t number) override { return Ref<IColumnDesc>(children_.at(number - 1)).pDetach(); }

    const char16_t* pszGetExtraText1() override { return u""; }
    const char16_t* pszGetExtraText2() override { return u""; }
    const char16_t* pszGetExtraText3() override { return u""; }
    const char16_t* pszGetSqlColumnName() override { return column_.sqlName.c_str(); }
    const char16_t* pszGetSqlTableName() override {
        return column_.sqlName.empty() ? u"" : table_.pszGetPhysicalName();
    }

    const CTypedValue* pGetEmptyValue(int32_t) override { return &column_.defaultValue; }
    Bool32 bGetDefaultText(int32_t, CHostString*, uint32_t*) override { return 0; }
    Bool32 bIsOption4Clear() override { return writable_; }
    void SetOption4Clear(Bool32 clear) override { writable_ = clear; }
    Bool32 bIsNullable() override { return column_.nullable; }
    IColumnConverter* pGetFirstConverter() override { return pConverterFor(IT_CONVERTED_INT); }
    IColumnConverter* pGetSecondConverter() override { return pConverterFor(IT_CONVERTED_BYTES); }
    Bool32 bHasComputedExpression() override { return !column_.expression.empty(); }
    const char16_t* pszGetComputedExpression() override { return column_.expression.c_str(); }
    Bool32 bIsComputedStored() override { return column_.expressionStored; }

private:
    IColumnConverter* pConverterFor(eItemType type) { return column_.type == type ? column_.converter.get() : nullptr; }

    ITableDesc& table_;
    Column column_;
    int32_t position_;
    int32_t keyNumber_;
    int32_t offset_;
    bool writable_ = true;
    size_t nameLength_ = 0;
    std::vector<IColumnDesc*> children_;
};

class CDeclaredTable final : public ITableDesc {
public:
    CDeclaredTable(std::u16string_view name, std::u16string_view physicalName)
        : name_(name), physicalName_(physicalName.empty() ? name : physicalName) {}

    void Add(Column declaration) {
        const int32_t keyNumber = declaration.keyFlags.has(kKeyRoles) ? nGetKeyCount() : -1;
        CDeclaredColumn& column =
            columns_.emplace_back(*this, std::move(declaration), nGetColumnCount(), keyNumber, valuesSize_);
        column.FindComponents();
        if (!column.bIsCompositeKey()) valuesSize_ += column.nGetTotalSize();
        if (column.bIsKey()) keys_.push_back(&column);
        if (column.bIsMemo()) memos_.push_back(&column);
    }

    int32_t nGetInterfaceVersion() override { return kVersion; }
    int32_t nGetInterfaceKind() override { return 1; }
    int32_t nReserved2() override { return kLevelWithNotNull; }
    void AddInterfaceRef() override { ++count_; }
    uint32_t ReleaseInterfaceRef() override {
        const uint32_t remaining = --count_;
        if (remaining == 0) delete this;
        return remaining;
    }

    const char16_t* pszGetName() override { return name_.c_str(); }
    const char16_t* pszGetPhysicalName() override { return physicalName_.c_str(); }
    const char16_t* pszGetExtraText1() override { return u""; }
    const char16_t* pszGetExtraText2() override { return u""; }
    const char16_t* pszGetExtraText3() override { return u""; }
    const char16_t* pszGetCatalogName() override { return u""; }

    uint32_t nGetValuesSize() override { return valuesSize_; }
    uint32_t nGetColumnCount() override { return static_cast<uint32_t>(columns_.size()); }
    uint32_t nGetKeyCount() override { return static_cast<uint32_t>(keys_.size()); }
    uint32_t nGetMemoCount() override { return static_cast<uint32_t>(memos_.size()); }
    uint32_t nGetNullFlagCount() override { return nGetColumnCount(); }
    IColumnDesc* pGetColumn(uint32_t index) override { return pHandOut(&columns_.at(index)); }
    IColumnDesc* pGetKey(uint32_t index) override { return pHandOut(keys_.at(index)); }
    IColumnDesc* pGetMemo(uint32_t index) override { return pHandOut(memos_.at(index)); }

    // Both names go to the text service with their lengths, so that it does not measure the wanted one again for
    // every column.
    IColumnDesc* pFindColumn(const char16_t* name) override {
        const std::u16string_view wanted = TextView(name);
        for (CDeclaredColumn& column : columns_) {
            const std::u16string_view own = column.name();
            if (gTextService->nCompare(kLocaleUserDefault, kFoldCaseAndAccents, own.data(), nLengthOf(own),
                                       wanted.data(), nLengthOf(wanted)) == 0) {
                return pHandOut(&column);
            }
        }
        return nullptr;
    }

    /// The first of the columns that tell records apart best.
    IColumnDesc* pGetDefaultKey() override {
        const auto best = std::ranges::max_element(columns_, {}, [](CDeclaredColumn& column) {
            return std::tuple(column.bIsPrimaryKey(), column.bIsUniqueKey() && !column.bIsNullable(),
                              column.bIsUniqueKey(), column.bIsKey(), !column.bIsMemo());
        });
        return best == columns_.end() ? nullptr : pHandOut(&*best);
    }

private:
    static IColumnDesc* pHandOut(IColumnDesc* column) { return Ref<IColumnDesc>(column).pDetach(); }

    std::atomic<uint32_t> count_ = 0;
    std::u16string name_;
    std::u16string physicalName_;
    uint32_t valuesSize_ = 0;
    std::deque<CDeclaredColumn> columns_;
    std::vector<IColumnDesc*> keys_;
    std::vector<IColumnDesc*> memos_;
};

}  // namespace

KeyComponent Descending(const char16_t* column) {
    KeyComponent component(column);
    component.descending = true;
    return component;
}

Column::Column(std::u16string_view columnName, eItemType columnType, uint32_t length, uint32_t decimals)
    : name(columnName),
      sqlName(columnName),
      type(columnType),
      elementSize(nElementSize(columnType, length, decimals)),
      integerDigits(columnType == IT_NUMERIC ? length : 0),
      decimalDigits(decimals),
      nullable(!bIsAutoIdItemType(columnType)) {}

Column& Column::WithKeyRole(KeyFlag role) {
    keyFlags = keyFlags.without(kKeyRoles).with(role);
    return *this;
}

Column& Column::Descending() {
    keyFlags.set(KeyFlag::Descending);
    return *this;
}

Column& Column::NotNull() {
    nullable = false;
    return *this;
}

Column& Column::Array(uint32_t count) {
    elementCount = count;
    return *this;
}

Column& Column::Default(const CTypedValue& value) {
    defaultValue = value;
    return *this;
}

Column& Column::SqlName(std::u16string_view text) {
    sqlName = text;
    return *this;
}

Column& Column::Computed(std::u16string_view sql, bool stored) {
    expression = sql;
    expressionStored = stored;
    return *this;
}

Column& Column::Converter(IColumnConverter& object) {
    converter = &object;
    return *this;
}

Column& Column::Version(int32_t number) {
    version = number;
    return *this;
}

Column CompositeKey(std::u16string_view name, std::vector<KeyComponent> components) {
    Column key(name, IT_VARBINARY);
    key.elementSize = 0;
    key.keyFlags = {KeyFlag::Composite, KeyFlag::Duplicates};
    key.components = std::move(components);
    return key;
}

Ref<ITableDesc> DeclareTable(std::u16string_view name, const std::vector<Column>& columns,
                             std::u16string_view physicalName) {
    const Ref<CDeclaredTable> table = MakeRef<CDeclaredTable>(name, physicalName);
    for (const bool composite : {false, true}) {
        for (const Column& column : columns) {
            if (column.keyFlags.has(KeyFlag::Composite) == composite) table->Add(column);
        }
    }
    return table;
}

IColumnDesc& ColumnOf(ITableDesc& table, const char16_t* name) {
    const auto column = Ref<IColumnDesc>::Adopt(table.pFindColumn(name));
    if (!column) throw std::invalid_argument("the table has no column of that name");
    return *column;
}

}  // namespace korvan::runtime
