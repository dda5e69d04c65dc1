// Table descriptions as a program declares them.
//
//     const Ref<ITableDesc> customers = DeclareTable(u"Customer", {
//         Column(u"Id", IT_AUTO_ID4).Primary(),
//         Column(u"Name", IT_WTEXT, 40).NotNull(),
//         Column(u"City", IT_TEXT, 20).Key(),
//         Column(u"Balance", IT_NUMERIC, 10, 2).Default(0),
//         Column(u"Scores", IT_INT2).Array(3),
//         CompositeKey(u"CityName", {u"City", Descending(u"Name")}).Unique(),
//     });
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ref_counted.h"
#include "korvan/descriptions.h"
#include "korvan/typed_value.h"

namespace korvan::runtime {

struct KeyComponent {
    KeyComponent(const char16_t* column) : name(column) {}

    std::u16string name;
    bool descending = false;
};

KeyComponent Descending(const char16_t* column);

/// The declaration of one column. The operations add to it and answer it, so that they can be chained.
struct Column {
    /// `length` is the characters of a text, the bytes of a binary value, or the digits of a numeric before its point.
    /// `decimals` is the digits behind that point, or behind the seconds of a time. Other types need neither.
    Column(std::u16string_view name, eItemType type, uint32_t length = 0, uint32_t decimals = 0);

    /// A key whose values may repeat.
    Column& Key() { return WithKeyRole(KeyFlag::Duplicates); }
    Column& Unique() { return WithKeyRole(KeyFlag::Unique); }
    Column& Primary() { return WithKeyRole(KeyFlag::Primary).NotNull(); }
    Column& Descending();
    Column& NotNull();
    Column& Array(uint32_t count);
    /// What a new record holds, in place of NULL.
    Column& Default(const CTypedValue& value);
    /// The column's name in the data source, when it is another. An empty one leaves out both of the column's SQL
    /// names, its own and its table's, as a host may that does not fill them.
    Column& SqlName(std::u16string_view text);
    Column& Computed(std::u16string_view sql, bool stored = false);
    /// For IT_CONVERTED_INT and IT_CONVERTED_BYTES.
    Column& Converter(IColumnConverter& object);
    /// Makes the description claim an older interface version.
    Column& Version(int32_t number);

    std::u16string name;
    std::u16string sqlName;
    eItemType type;
    uint32_t elementSize;
    uint32_t elementCount = 1;
    uint32_t integerDigits;
    uint32_t decimalDigits;
    KeyFlags keyFlags;
    bool nullable;
    CTypedValue defaultValue;
    std::u16string expression;
    bool expressionStored = false;
    Ref<IColumnConverter> converter;
    int32_t version = IColumnDesc::kVersion;
    std::vector<KeyComponent> components;

private:
    Column& WithKeyRole(KeyFlag role);
};

/// A key over several columns, whose values may repeat until it is made Unique. It can be NULL if a component can.
Column CompositeKey(std::u16string_view name, std::vector<KeyComponent> components);

/// Composite keys may stand anywhere in the list; the description has them last. The physical name is the name unless
/// it is given. Throws std::invalid_argument for a component that is not a plain column of the table.
Ref<ITableDesc> DeclareTable(std::u16string_view name, const std::vector<Column>& columns,
                             std::u16string_view physicalName = {});

/// The column of that name, which lasts as long as its table. Throws std::invalid_argument when there is none.
IColumnDesc& ColumnOf(ITableDesc& table, const char16_t* name);

}  // namespace korvan::runtime
