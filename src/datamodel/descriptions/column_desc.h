// The driver's own description of a column or composite key.
//
// Code that may also meet one of the host's takes an IColumnDesc; see "description_access.h".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "datamodel/descriptions/counted_description.h"
#include "datamodel/descriptions/description_access.h"
#include "foundation/containers/dyn_array.h"
#include "foundation/text/wide_string.h"
#include "korvan/descriptions.h"
#include "korvan/typed_value.h"

namespace korvan {

class CConnection;
class CErrorState;
class CTableDesc;

/// In place of a position or key number: the next one of the description that the column is added to.
inline constexpr int32_t kUnplaced = -1;

/// What CColumnDesc::bInit fills a column from.
struct ColumnDefinition {
    std::u16string_view name;
    std::u16string_view sqlTableName;
    std::u16string_view sqlColumnName;
    uint32_t elementCount = 1;
    uint32_t elementSize = 0;
    eItemType type = IT_NONE;
    int32_t position = kUnplaced;
    int32_t keyNumber = kUnplaced;
    KeyFlags keyFlags;
    int32_t integerDigits = 0;
    int32_t decimalDigits = 0;
    IColumnConverter* firstConverter = nullptr;
    IColumnConverter* secondConverter = nullptr;
};

/// What the analysis of a query says about one item of its select list.
struct QueryField {
    uint32_t type = 0;  ///< in the query's own numbering; see nColumnTypeOfQueryType
    uint32_t size = 0;
    bool isExpression = false;
    std::optional<uint32_t> expressionKind;
};

enum class CloneOption : uint32_t {
    AllColumnsAreKeys = 0x1,  ///< any column but a text memo can be browsed on
    DatesAsText = 0x2,
};

class CColumnDesc : public CCountedDescription<IColumnDesc> {
public:
    CColumnDesc();
    ~CColumnDesc() override;

    /// IT_NONE stands for an IT_TEXT of one byte. A numeric that no exact type can hold becomes an IT_REAL8.
    bool bInit(const ColumnDefinition& definition);
    /// Takes the other's type, sizes and digits. Automatic identifiers become plain integers unless kept.
    bool bInitFromColumn(IColumnDesc& other, bool keepIdentifiers);
    /// Takes the names and the key role too. A unique key stays unique only in a query of a single table.
    bool bCopyFrom(IColumnDesc& other, bool singleTable, int32_t keyNumber);
    /// Takes the definition that the data source gives.
    void AdoptSourceColumn(CColumnDesc& other);
    /// Takes the definition of a query's expression.
    bool bInitFromField(const QueryField& field);

    /// Whether values of `other` fit this column. With `narrow`, UTF-16 texts count as 8-bit ones.
    bool bCanHold(IColumnDesc& other, bool narrow);

    /// Appends a component; a composite key grows by it.
    bool bAddChildColumn(CColumnDesc& child);

    /// A copy for `target`, which must already have the components of a composite key. The caller adds it.
    Ref<CColumnDesc> pClone(CTableDesc& target, Flags<CloneOption> options, CErrorState* error);

    void SetName(std::u16string_view name) { name_ = name; }
    /// The new type must have the same size.
    void SetType(eItemType type) {
        type_ = type;
        ConvertEmptyValue();
    }
    void SetKeyNumber(int32_t keyNumber) { keyNumber_ = keyNumber; }
    /// For a column that is already in a description, follow with CTableDesc::AddKey.
    void SetKeyNumberAndFlags(int32_t keyNumber, KeyFlags flags);
    void SetDescending(bool descending);
    void SetNullable(bool nullable) { options_.set(Option::NotNull, !nullable); }
    void SetIntegerDigits(uint32_t digits) { integerDigits_ = digits; }
    void SetDecimalDigits(uint32_t digits) { decimalDigits_ = digits; }
    void SetExtraText2(std::u16string_view text) { extraText2_ = text; }
    /// Holds the data source's name of the column's type.
    void SetExtraText3(std::u16string_view text) { extraText3_ = text; }

    /// The data source's code of the column's type; 0 for a column that does not come from one.
    uint32_t nGetSourceTypeCode() const { return sourceTypeCode_; }
    void SetSourceTypeCode(uint32_t code) { sourceTypeCode_ = code; }
    /// The type, when the column comes from a data source and the connection accepts its code; else IT_NONE.
    eItemType nGetCheckedTypeCode(CConnection& connection) const;

    /// The table that a query reads the column from.
    std::u16string_view pszGetSourceTableName() const { return sourceTableName_; }
    void SetSourceTableName(std::u16string_view name) { sourceTableName_ = name; }
    /// Whether the column is an expression of a query.
    bool bIsExpression() const { return isExpression_; }
    void SetExpression(bool isExpression) { isExpression_ = isExpression; }

    /// The element's number among all the elements of the description.
    int32_t nGetElementNumber(int32_t element) const { return firstElement_ + element; }

    const char16_t* pszGetName() override { return name_.pGetText(); }
    uint32_t nGetElementCount() override { return elementCount_; }
    uint32_t nGetElementSize() override { return elementSize_; }
    uint32_t nGetDataLength(int32_t element) override;
    uint32_t nGetTotalSize() override { return elementCount_ * elementSize_; }
    eItemType nGetType() override { return type_; }
    int32_t nGetNullFlagIndex() override { return position_; }
    Bool32 bIsKey() override;
    Bool32 bIsMemo() override { return bIsMemoType(type_); }
    Bool32 bIsTextMemo() override { return bIsTextMemoType(type_); }
    Bool32 bIsBinaryMemo() override { return type_ == IT_BINARY_MEMO; }
    Bool32 bIsNumeric() override { return bIsNumericType(type_); }
    Bool32 bIsText() override { return type_ == IT_TEXT; }
    int32_t nGetKeyNumber() override { return keyNumber_; }
    uint32_t nGetChildCount() override { return static_cast<uint32_t>(children_.size()); }
    Bool32 bIsPrimaryKey() override { return keyFlags_.has(KeyFlag::Primary); }
    Bool32 bIsUniqueKey() override { return keyFlags_.has({KeyFlag::Primary, KeyFlag::Unique}); }
    Bool32 bIsDuplicatesKey() override { return keyFlags_.has(KeyFlag::Duplicates); }
    Bool32 bIsCompositeKey() override { return keyFlags_.has(KeyFlag::Composite); }
    Bool32 bIsAscendingKey(int32_t component) override { return bIsKey() && !bIsDescending(component); }
    Bool32 bIsDescending(int32_t) override { return keyFlags_.has(KeyFlag::Descending); }
    Bool32 bHasKeyFlag80() override { return keyFlags_.has(KeyFlag::Property80); }
    Bool32 bHasKeyFlag40() override { return keyFlags_.has(KeyFlag::Property40); }
    Bool32 bHasKeyFlag20() override { return keyFlags_.has(KeyFlag::Property20); }
    IColumnDesc* pGetChild(uint32_t number) override;
    int32_t nGetElementOffset(int32_t element) override;
    const CTypedValue* pGetEmptyValue(int32_t) override { return &emptyValue_; }
    const char16_t* pszGetExtraText1() override { return extraText1_.pGetText(); }
    const char16_t* pszGetExtraText2() override { return extraText2_.pGetText(); }
    const char16_t* pszGetExtraText3() override { return extraText3_.pGetText(); }
    uint32_t nGetIntegerDigits() override { return integerDigits_; }
    uint32_t nGetDecimalDigits() override { return decimalDigits_; }
    const char16_t* pszGetSqlColumnName() override { return sqlColumnName_.pGetText(); }
    const char16_t* pszGetSqlTableName() override { return sqlTableName_.pGetText(); }
    Bool32 bIsOption4Clear() override { return !options_.has(Option::ReadOnly); }
    void SetOption4Clear(Bool32 clear) override { options_.set(Option::ReadOnly, !clear); }
    Bool32 bIsNullable() override { return !options_.has(Option::NotNull); }
    IColumnConverter* pGetFirstConverter() override { return firstConverter_.get(); }
    IColumnConverter* pGetSecondConverter() override { return secondConverter_.get(); }
    // Only the host declares default texts and computed columns.
    Bool32 bGetDefaultText(int32_t, CHostString*, uint32_t*) override { return 0; }
    Bool32 bHasComputedExpression() override { return 0; }
    const char16_t* pszGetComputedExpression() override { return u""; }
    Bool32 bIsComputedStored() override { return 0; }

private:
    friend class CTableDesc;  // places its columns

    enum class Option : uint32_t { Automatic = 0x1, NotNull = 0x2, ReadOnly = 0x4 };

    void ConvertEmptyValue();
    void CopyDefinitionTo(CColumnDesc& clone) const;
    void TurnDateIntoText();

    CWideString name_;
    CWideString extraText1_;
    CWideString extraText2_;
    CWideString extraText3_;
    CWideString sqlTableName_;
    CWideString sqlColumnName_;
    CWideString sourceTableName_;
    eItemType type_ = IT_NONE;
    uint32_t sourceTypeCode_ = 0;
    uint32_t elementCount_ = 0;
    uint32_t elementSize_ = 0;
    uint32_t integerDigits_ = 0;
    uint32_t decimalDigits_ = 0;
    int32_t position_ = 0;
    int32_t offset_ = kUnplaced;
    int32_t firstElement_ = kUnplaced;
    int32_t keyNumber_ = 0;
    KeyFlags keyFlags_;
    Flags<Option> options_;
    bool isExpression_ = false;
    CTypedValue emptyValue_;
    Ref<IColumnConverter> firstConverter_;
    Ref<IColumnConverter> secondConverter_;
    CObjectArray<CColumnDesc> children_;
};

/// The key flags that `column` has in a query, where a unique key stays unique only if a single table is read.
KeyFlags KeyFlagsInQuery(IColumnDesc& column, bool singleTable);

}  // namespace korvan
