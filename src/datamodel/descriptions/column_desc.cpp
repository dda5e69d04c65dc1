/*
 * Holds what is known of one column: its type, size, digits, key flags, names and empty value. A
 * description is filled from a definition, from another column or from a field of a query's
 * result, and pClone carries it into another table description. Sizes are in bytes and include a
 * text's terminator, which nGetDataLength takes off again. Digits, size and empty value depend on
 * the type, so the methods that change the type settle it first and then bring the others into
 * line.
 */
#include "datamodel/descriptions/column_desc.h"

#include <algorithm>

#include "datamodel/descriptions/column_types.h"
#include "datamodel/descriptions/table_desc.h"
#include "host/driver/driver.h"
#include "host/values/value_operations.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

// Type codes of a query's items that need more than nColumnTypeOfQueryType.
enum QueryType : uint32_t {
    kQueryUntyped = 0,
    kQueryTextMemo = 29,
    kQueryBinaryMemo = 30,
    kQueryWideTextMemo = 40,
    kQueryNumeric = 41,
};

/// The kinds of expression whose result is an 8-bit text, whatever they are applied to.
constexpr uint32_t kNarrowingExpressions[] = {95, 96};

/// Holds the longest text of a date-time, 17 digits, and a terminator.
constexpr uint32_t kDateAsTextSize = 18;

bool bHasFraction(eItemType type) { return type == IT_TIME || type == IT_DATETIME; }

bool bIsOneOf(eItemType type, std::initializer_list<eItemType> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// A wide text takes two bytes for each character, terminator included, so 42 bytes become 21. A
// memo's size is that of its handle and stays.
SizedItemType Narrowed(SizedItemType column) {
    if (column.type == IT_WTEXT) return {IT_TEXT, column.size / 2};
    if (column.type == IT_WTEXT_MEMO) return {IT_TEXT_MEMO, column.size};
    return column;
}

// Both the total digits and the scale must fit: room for 12 digits with scale 2 takes 10 digits
// with scale 0, but not with scale 4. A type without digits on either side does not fit.
bool bDigitsFit(eItemType source, std::optional<HostTypeDigits> room) {
    const auto needed = bGetHostTypeDigits(nValueTypeOfColumnType(source));
    return needed && room && needed->digits <= room->digits && needed->scale <= room->scale;
}

/// An expression's memo type says only that its length is unknown; the result's own text or bytes are as good.
bool bStandsForMemo(eItemType column, uint32_t queryType) {
    return (column == IT_TEXT && queryType == kQueryTextMemo) ||
           (column == IT_WTEXT && queryType == kQueryWideTextMemo) ||
           (column == IT_VARBINARY && queryType == kQueryBinaryMemo);
}

}  // namespace

KeyFlags KeyFlagsInQuery(IColumnDesc& column, bool singleTable) {
    KeyFlags flags;
    if (!column.bIsKey()) return flags;
    flags.set(KeyFlag::Primary, singleTable && column.bIsPrimaryKey());
    // A join can repeat a record of one table, so a key that is unique there counts as one with
    // duplicates when the query has several tables.
    flags.set(singleTable && column.bIsUniqueKey() ? KeyFlag::Unique : KeyFlag::Duplicates);
    flags.set(KeyFlag::Ascending, column.bIsAscendingKey(kAllElements));
    flags.set(KeyFlag::Descending, column.bIsDescending(kAllElements));
    flags.set(KeyFlag::Property80, column.bHasKeyFlag80());
    flags.set(KeyFlag::Property40, column.bHasKeyFlag40());
    flags.set(KeyFlag::Property20, column.bHasKeyFlag20());
    return flags;
}

CColumnDesc::CColumnDesc() = default;
CColumnDesc::~CColumnDesc() = default;

bool CColumnDesc::bInit(const ColumnDefinition& definition) {
    name_ = definition.name;
    sqlTableName_ = definition.sqlTableName;
    sqlColumnName_ = definition.sqlColumnName;
    elementCount_ = definition.elementCount;
    // A column without a type becomes a text of one byte, which is just the terminator and gives a
    // data length of 0.
    type_ = definition.type == IT_NONE ? IT_TEXT : definition.type;
    elementSize_ = definition.type == IT_NONE ? 1 : definition.elementSize;
    position_ = definition.position;
    SetKeyNumberAndFlags(definition.keyNumber, definition.keyFlags);
    firstConverter_ = definition.firstConverter;
    secondConverter_ = definition.secondConverter;

    if (bHasFraction(type_)) decimalDigits_ = definition.decimalDigits;
    if (type_ == IT_NUMERIC) {
        const SizedItemType mapped = MapNumericToItemType(definition.integerDigits, definition.decimalDigits);
        // Digits that map to IT_REAL8 make the column a floating-point one, without digits of its
        // own. Any other mapping is ignored and the column stays IT_NUMERIC.
        if (mapped.type == IT_REAL8) {
            type_ = mapped.type;
            elementSize_ = mapped.size;
        } else {
            integerDigits_ = definition.integerDigits;
            decimalDigits_ = definition.decimalDigits;
        }
    }
    // Whatever size the definition gives, the record holds a handle for a memo.
    if (bIsMemo()) elementSize_ = kMemoHandleSize;
    if (bIsAutoIdItemType(type_)) options_ = {Option::Automatic, Option::NotNull};
    // Comes after the mapping above, which may have changed the type that this NULL must have.
    emptyValue_ = CTypedValue::Null(nValueTypeOfColumnType(type_));
    return true;
}

bool CColumnDesc::bInitFromColumn(IColumnDesc& other, bool keepIdentifiers) {
    elementCount_ = other.nGetElementCount();
    elementSize_ = other.nGetElementSize();
    type_ = other.nGetType();
    extraText3_ = other.pszGetExtraText3();
    sourceTypeCode_ = 0;
    // The digits below depend on the type, so it has to be final here.
    if (!keepIdentifiers) type_ = WithoutAutoId(type_);
    integerDigits_ = type_ == IT_NUMERIC ? other.nGetIntegerDigits() : 0;
    decimalDigits_ = type_ == IT_NUMERIC || bHasFraction(type_) ? other.nGetDecimalDigits() : 0;
    // The empty value is this column's own, not that of `other`, and just follows the new type.
    ConvertEmptyValue();
    return true;
}

bool CColumnDesc::bCopyFrom(IColumnDesc& other, bool singleTable, int32_t keyNumber) {
    bInitFromColumn(other, /*keepIdentifiers=*/false);
    extraText1_ = other.pszGetExtraText1();
    extraText2_ = other.pszGetExtraText2();
    sqlColumnName_ = other.pszGetSqlColumnName();
    sqlTableName_ = other.pszGetSqlTableName();
    // For a column that is no key, the key number and flags stay as they were.
    if (other.bIsKey()) SetKeyNumberAndFlags(keyNumber, KeyFlagsInQuery(other, singleTable));
    return true;
}

void CColumnDesc::AdoptSourceColumn(CColumnDesc& other) {
    // Read before the call below, which clears sourceTypeCode_ and would lose the code if `other`
    // were this very column.
    const uint32_t sourceTypeCode = other.sourceTypeCode_;
    bInitFromColumn(other, /*keepIdentifiers=*/false);
    sourceTypeCode_ = sourceTypeCode;
}

bool CColumnDesc::bInitFromField(const QueryField& field) {
    sqlColumnName_ = name_;
    sqlTableName_.Empty();
    isExpression_ = field.isExpression;
    // These two types tell nothing better than what the column already has, so its type, size and
    // digits stay.
    if (field.type == kQueryUntyped || field.type == kQueryNumeric) return true;

    if (std::ranges::count(kNarrowingExpressions, field.expressionKind) != 0) {
        // Narrows the type the column had before; the type and size in the field are not used
        // here.
        const SizedItemType narrow = Narrowed({type_, elementSize_});
        type_ = narrow.type;
        elementSize_ = narrow.size;
    } else if (!bStandsForMemo(type_, field.type)) {
        // The digits described the old type and would be wrong for the new one.
        if (type_ == IT_NUMERIC) integerDigits_ = decimalDigits_ = 0;
        type_ = nColumnTypeOfQueryType(field.type);
        // bIsMemo looks at type_, so the new type must already be set.
        elementSize_ = bIsMemo() ? kMemoHandleSize : field.size;
    }
    ConvertEmptyValue();
    return true;
}

void CColumnDesc::ConvertEmptyValue() {
    const eHostType type = nValueTypeOfColumnType(type_);
    // A NULL is replaced too, because it carries a host type that must match the column's.
    if (emptyValue_.bIsNullOrUntyped() || bValueFailed(ConvertValueType(emptyValue_, type))) {
        emptyValue_ = CTypedValue::Null(type);
    }
}

bool CColumnDesc::bCanHold(IColumnDesc& other, bool narrow) {
    SizedItemType target{type_, elementSize_};
    SizedItemType source{other.nGetType(), other.nGetElementSize()};
    // Compares wide texts as 8-bit ones, so that an IT_WTEXT of 42 bytes fits an IT_TEXT of 21.
    if (narrow) {
        target = Narrowed(target);
        source = Narrowed(source);
    }

    if (source.type == target.type) {
        if (target.type == IT_NUMERIC) {
            return other.nGetDecimalDigits() <= decimalDigits_ && other.nGetIntegerDigits() <= integerDigits_;
        }
        // For the types listed the size varies and decides; for the others the same type is
        // enough.
        return !bIsOneOf(target.type, {IT_TEXT, IT_TIME, IT_VARBINARY, IT_WTEXT}) || source.size <= target.size;
    }

    switch (target.type) {
        case IT_BOOLEAN: return false;
        case IT_REAL8: return source.type == IT_REAL4;
        case IT_DATE_ALT:
        case IT_TIME: return source.type == IT_DATETIME;
        case IT_DATE: return bIsOneOf(source.type, {IT_DATE_ALT, IT_DATETIME});
        case IT_DATETIME: return bIsOneOf(source.type, {IT_DATE_ALT, IT_TIME, IT_DATE});
        case IT_BINARY:
        case IT_BINARY_MEMO: return source.type == IT_VARBINARY;
        // Compares characters, with the terminator on both sides: a target of 42 bytes has room
        // for 21, so a text of size 21 fits and one of 22 does not.
        case IT_WTEXT: return source.type == IT_TEXT && source.size <= target.size / sizeof(char16_t);
        case IT_TEXT_MEMO: return bIsOneOf(source.type, {IT_TEXT, IT_FIXED_TEXT});
        case IT_WTEXT_MEMO: return bIsOneOf(source.type, {IT_TEXT, IT_TEXT_MEMO, IT_FIXED_TEXT, IT_WTEXT});
        case IT_NUMERIC:
            return bDigitsFit(source.type, HostTypeDigits{integerDigits_ + decimalDigits_, decimalDigits_});
        // Other targets are judged by the digits of their host type; one that has none holds
        // nothing but its own type.
        default: return bDigitsFit(source.type, bGetHostTypeDigits(nValueTypeOfColumnType(target.type)));
    }
}

bool CColumnDesc::bAddChildColumn(CColumnDesc& child) {
    children_.nAdd(&child);
    // A composite key is as large as the shares of its components together, so its size must start
    // at 0.
    if (bIsCompositeKey()) elementSize_ += nShareOfKeyValue(child);
    return true;
}

Ref<CColumnDesc> CColumnDesc::pClone(CTableDesc& target, Flags<CloneOption> options, CErrorState* error) {
    Ref<CColumnDesc> clone = gDriver->pCreateColumnDesc();
    CopyDefinitionTo(*clone);
    // Numbers the clone after the keys that the target already has.
    clone->keyNumber_ = static_cast<int32_t>(target.nGetKeyCount());
    if (options.has(CloneOption::AllColumnsAreKeys) && keyFlags_.empty() && !bIsTextMemo()) {
        clone->keyFlags_ = {KeyFlag::Duplicates, KeyFlag::Ascending};
    }
    if (options.has(CloneOption::DatesAsText) && bIsOneOf(type_, {IT_DATE, IT_DATETIME})) clone->TurnDateIntoText();

    // The copied size already counts the components, and adding them again would double it: shares
    // of 8 and 4 would give 24 instead of 12.
    if (bIsCompositeKey() && !children_.empty()) clone->elementSize_ = 0;
    for (const auto& child : children_) {
        // The clone must refer to the target's columns, not to this table's. They are found by
        // name, so the components have to be in the target before their composite key.
        const Ref<CColumnDesc> namesake = target.pGetColumnOrFail(child->name_, error);
        if (!namesake) return nullptr;
        clone->bAddChildColumn(*namesake);
    }
    return clone;
}

// Leaves out the key number and the children, which pClone works out for the target. A new field
// that belongs to the definition needs a line here.
void CColumnDesc::CopyDefinitionTo(CColumnDesc& clone) const {
    clone.name_ = name_;
    clone.extraText1_ = extraText1_;
    clone.extraText2_ = extraText2_;
    clone.extraText3_ = extraText3_;
    clone.sqlTableName_ = sqlTableName_;
    clone.sqlColumnName_ = sqlColumnName_;
    clone.sourceTableName_ = sourceTableName_;
    clone.type_ = type_;
    clone.sourceTypeCode_ = sourceTypeCode_;
    clone.elementCount_ = elementCount_;
    clone.elementSize_ = elementSize_;
    clone.integerDigits_ = integerDigits_;
    clone.decimalDigits_ = decimalDigits_;
    clone.position_ = position_;
    clone.offset_ = offset_;
    clone.firstElement_ = firstElement_;
    clone.keyFlags_ = keyFlags_;
    clone.options_ = options_;
    clone.isExpression_ = isExpression_;
    clone.emptyValue_ = emptyValue_;
    clone.firstConverter_ = firstConverter_;
    clone.secondConverter_ = secondConverter_;
}

void CColumnDesc::TurnDateIntoText() {
    type_ = IT_TEXT;
    elementSize_ = kDateAsTextSize;
    emptyValue_ = CTypedValue(HT_ANSI_STRING);
}

void CColumnDesc::SetKeyNumberAndFlags(int32_t keyNumber, KeyFlags flags) {
    keyNumber_ = keyNumber;
    keyFlags_ = flags;
}

// Sets both flags, so that exactly one direction holds afterwards.
void CColumnDesc::SetDescending(bool descending) {
    keyFlags_.set(KeyFlag::Descending, descending);
    keyFlags_.set(KeyFlag::Ascending, !descending);
}

eItemType CColumnDesc::nGetCheckedTypeCode(CConnection& connection) const {
    // Without a source type code, or with one that the connection rejects, the answer is IT_NONE.
    return sourceTypeCode_ != 0 && !connection.nRejectSourceType(sourceTypeCode_) ? type_ : IT_NONE;
}

uint32_t CColumnDesc::nGetDataLength(int32_t element) {
    // Stops at 0, as the unsigned size would otherwise wrap round when it is smaller than the
    // overhead.
    const auto without = [this](uint32_t overhead) { return elementSize_ - std::min(elementSize_, overhead); };
    uint32_t length = elementSize_;
    if (type_ == IT_TEXT) length = without(sizeof(char));
    // Counts characters, not bytes: 42 bytes less the terminator are 40, which makes 20.
    if (type_ == IT_WTEXT) length = without(sizeof(char16_t)) / sizeof(char16_t);
    // The size of a composite key is the sum of its components and has no length prefix to take
    // off.
    if (type_ == IT_VARBINARY && !bIsCompositeKey()) length = without(kLengthPrefixSize);
    return element == kAllElements ? length * elementCount_ : length;
}

Bool32 CColumnDesc::bIsKey() {
    // A direction or one of the property flags does not by itself make a column a key.
    return keyFlags_.has({KeyFlag::Primary, KeyFlag::Unique, KeyFlag::Duplicates, KeyFlag::Composite});
}

// Numbers count from 1, positions in the list from 0.
IColumnDesc* CColumnDesc::pGetChild(uint32_t number) { return pHandOut(children_.pGetAt(number - 1)); }

int32_t CColumnDesc::nGetElementOffset(int32_t element) {
    // A negative element means the first one. With offset 10 and size 4, element 2 lies at 18.
    return offset_ + std::max(element, 0) * static_cast<int32_t>(elementSize_);
}

}  // namespace korvan
