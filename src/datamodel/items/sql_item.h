// One column of a record layout, as the table code handles it.
//
// A plain item's value object is bound to the column's bytes in the layout's current record, so that a value from the
// data source lands there directly. A memo item's value object owns the value and is the record's memo value. A
// composite key has neither: its value is put together from its components.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "datamodel/descriptions/column_types.h"
#include "datamodel/descriptions/description_access.h"
#include "datamodel/records/record_buffer.h"
#include "foundation/containers/dyn_array.h"
#include "foundation/text/wide_string.h"

namespace korvan {

class CColumnDesc;
class CConnection;
class CErrorState;
class CRecord;
class CRecordLayout;
class CSqlStatement;
class CTableStructure;
class CValueConverter;

enum class ItemWriteFlag : uint32_t { Memos1 = 0x1, Memos2 = 0x2 };

/// Whether a shorter value equals one that goes on with zero bytes.
enum class LengthMatch { ZeroPadded, Exact };

/// What a memo item has been told since the record was read.
struct PendingMemo {
    bool mustWrite = false;
    CWideString attachedFile;
};

class CSqlItem : public CRefCounted {
public:
    explicit CSqlItem(IColumnDesc& column);
    ~CSqlItem() override;

    /// Joins the layout, which must outlive the item's use. `linked` is the data source's column of the same name.
    bool bAttach(CRecordLayout& layout, CColumnDesc* linked, CErrorState* error);
    /// Binds the value object to the layout's current record.
    bool bLoadValue(CRecordLayout& layout, CErrorState* error);
    /// Follows a column whose definition changed, and records that were made again.
    bool bReloadValue();
    void SetLinkedDesc(CColumnDesc* linked);
    CColumnDesc* pGetLinkedDesc() const { return linked_.get(); }

    CRecordLayout& layout() const { return *owner_; }
    CConnection* pGetItemConnection() const;
    CTableStructure* pGetTableStructure() const;
    bool bIsQueryMode() const;
    bool bIsQueryExpression() const;

    // The column.
    IColumnDesc& column() const { return *column_; }
    Ref<IColumnDesc> pGetColumnDesc() const { return column_; }
    const ColumnPlace& place() const { return place_; }
    int32_t nGetColumnIndex() const { return column_->nGetNullFlagIndex(); }
    eItemType nGetTypeCode() const { return place_.type; }
    eHostType nGetHostType() const { return nValueTypeOfColumnType(place_.type); }
    uint32_t nGetElementSize() const { return place_.elementSize; }
    uint32_t nGetDataLength() const { return column_->nGetDataLength(0); }
    uint32_t nGetIntegerDigits() const { return column_->nGetIntegerDigits(); }
    uint32_t nGetDecimalDigits() const { return column_->nGetDecimalDigits(); }
    bool bIsMemo() const { return bIsMemoType(place_.type); }
    bool bIsCompositeKey() const { return isComposite_; }
    bool bIsAutoIdType() const { return bIsAutoIdItemType(place_.type); }
    bool bIsBinaryWithLength() const { return place_.type == IT_VARBINARY; }
    bool bIsDescending(int32_t component) const { return column_->bIsDescending(component); }
    bool bIsWritable() const { return column_->bIsOption4Clear(); }

    // The column together with the data source's.
    bool bIdentifiesRecords() const;
    bool bIsUniqueKey() const;
    bool bIsNullable() const;
    bool bIsSourceMemo() const;
    bool bIsLinkedAutoIdType() const;
    /// IT_NONE without a linked column.
    eItemType nGetLinkedTypeCode() const;

    /// Never a composite key, and a memo only under its flag. The first leaves out a query's expressions too.
    bool bIsWrittenForFlag1(Flags<ItemWriteFlag> flags) const;
    bool bIsWrittenForFlag2(Flags<ItemWriteFlag> flags) const;

    // Names.
    std::u16string_view pGetColumnName() const { return TextView(column_->pszGetName()); }
    /// The name in the data source, or the item's own when it has none.
    std::u16string_view pGetAliasOrName() const;
    std::u16string_view pGetColumnTableName() const { return TextView(column_->pszGetSqlTableName()); }
    /// The logical name of the layout's table, which errors about the item name; without one, pGetColumnTableName.
    std::u16string_view pGetTableName() const;
    bool bBuildQuotedNames(CErrorState* error);
    /// pGetAliasOrName, quoted.
    std::u16string_view pGetQuotedName() const { return quotedSqlName_; }
    /// The quoted name, in query mode behind its table's; with `plain`, the item's own name, quoted. The first answer
    /// is kept, whatever is asked later. Empty when quoting fails.
    std::u16string_view pGetQualifiedName(bool plain, CErrorState* error);
    /// Names the table or alias that a query reads the item from.
    bool bSetSourceTableName(std::u16string_view name, CErrorState* error);
    std::u16string_view pszGetSourceTableName() const { return sourceTableName_; }
    /// The source table name, quoted.
    std::u16string_view pGetQualifier() const { return qualifier_; }

    // Composite keys.
    const CObjectArray<CSqlItem>& components() const { return components_; }
    void AddComponentItem(CSqlItem& component) { components_.nAdd(&component); }
    bool bHasComponent(const CSqlItem& item) const;

    // The value in the current record.
    /// A column without a value gives NULL of the item's host type. A composite key gives a buffer in which each
    /// component has its stored bytes, nShareOfKeyValue of them.
    bool bGetValue(CTypedValue& value, int32_t element, CErrorState* error);
    bool bGetValueDefault(CTypedValue& value, CErrorState* error) { return bGetValue(value, 0, error); }
    /// The same from the saved record.
    bool bGetOriginalValue(CTypedValue& value, int32_t element);
    /// A composite key cannot be set. A memo set this way does not count as modified: see bStoreValue.
    bool bSetValue(const CTypedValue& value, int32_t element, CErrorState* error);
    /// Stores through the value object; a memo notes whether it must be written.
    bool bStoreValue(const CTypedValue& value, CErrorState* error);
    void* pGetValueAddress() const;

    /// The null flag alone.
    bool bIsPresent() const;
    void SetPresent(bool present, int32_t element);
    /// The null flag, except that values such as an empty date count as none.
    bool bHasValue(CErrorState* error);
    bool bIsEmptyValue(CErrorState* error);
    /// Whether the column would hold `value` as NULL.
    bool bIsEmptyTypedValue(const CTypedValue& value) const;
    /// Makes the null flag and the value object agree with bHasValue, ahead of a write.
    bool bSettlePresence(CErrorState* error);

    /// Whether the value differs from the saved record's.
    bool bIsModified(int32_t element);
    /// NULL equals only an item without value.
    bool bValueEquals(const CTypedValue& value, LengthMatch length, CErrorState* error);
    /// The value for a diagnostic text; answers whether it could be read.
    bool DumpItemValue(CWideString& text, bool withName, CErrorState* error);

    // The value object.
    /// Null for a composite key.
    CValueConverter* pGetValueObject() const { return valueObject_.get(); }
    /// Whether the value object has never been given a form.
    bool bIsUnread() const;
    /// Gives a plain item's value object the NULL flag that goes with `hasValue`; without one it empties the bytes.
    void RefreshValueObject(bool hasValue);
    /// Readies the value object for the data source, with the content of a file that is attached. `hasValue` is what
    /// bHasValue has just answered, if the caller asked it; loading a file makes the item ask again.
    bool bEnsureValueLoaded(CErrorState* error, std::optional<bool> hasValue = std::nullopt);
    /// Copies `value` into the value object; null makes it NULL. A memo no longer counts as modified.
    bool bSetValueObject(CValueConverter* value, CErrorState* error);
    /// Readies another converter for values of this item, or of `hostType` when that is not HT_NONE.
    bool bInitValueObject(CValueConverter& converter, eHostType hostType) const;

    // Memos.
    /// The index among the layout's memo items; -1 for any other item.
    int32_t nGetMemoIndex() const;
    bool bSetMemoValue(const CTypedValue& value, CErrorState* error);
    /// The file's content is the new value, in UTF-16 for a UTF-16 memo; an empty path means NULL. It is read when it
    /// is needed. False for an item that is not a memo.
    bool bAttachMemoFile(std::u16string_view path);
    /// Whether a file is attached whose content is not in the value object yet.
    bool bHasUnloadedFile() const;
    /// Empty when there is none.
    std::u16string_view pGetAttachedFile() const { return pendingMemo_.attachedFile; }
    /// The memo no longer counts as modified either.
    void ClearAttachedFile();
    /// Writes the value to a new file, which is empty for NULL.
    bool bExtractMemo(std::u16string_view path, CErrorState* error);
    bool bStoreMemoInRecord(CRecordLayout& layout, CErrorState* error);
    const PendingMemo& pendingMemo() const { return pendingMemo_; }
    void SetPendingMemo(const PendingMemo& pending) { pendingMemo_ = pending; }

private:
    bool bReadFrom(const CRecord& record, CTypedValue& value, int32_t element, CErrorState* error);
    bool bAssembleKeyValue(const CRecord& record, CTypedValue& value, CErrorState* error);
    bool bLoadAttachedFile(CErrorState* error) { return pendingMemo_.attachedFile.empty() || bLoadUnloadedFile(error); }
    bool bLoadUnloadedFile(CErrorState* error);
    /// How a value that is present can still count as none: as an empty text (an empty date, say), as empty bytes, or
    /// never. A text or date comes first when the item is both text and bytes.
    enum class EmptyForm { Never, AsText, AsBytes };
    EmptyForm nGetEmptyForm() const;
    bool bMemoChanges(const CTypedValue& value, bool isEmpty) const;
    bool bQuote(std::u16string_view name, CWideString& quoted, CErrorState* error) const;
    void DumpValue(const CTypedValue& value, CWideString& text, bool verbose) const;
    CRecordBuffer& currentBuffer() const;

    Ref<IColumnDesc> column_;
    ColumnPlace place_;
    bool isComposite_;
    Ref<CColumnDesc> linked_;
    CRecordLayout* owner_ = nullptr;
    CObjectArray<CSqlItem> components_;
    Ref<CValueConverter> valueObject_;
    PendingMemo pendingMemo_;
    CWideString quotedName_;
    CWideString quotedSqlName_;
    CWideString qualifiedName_;
    CWideString sourceTableName_;
    CWideString qualifier_;
};

/// An item that can also take its value from a row of the data source.
class CRecordItem : public CSqlItem {
public:
    using CSqlItem::CSqlItem;

    /// Reads the column at the item's position from the statement's current row into the current record.
    bool bLoadFromSource(CSqlStatement& statement, int32_t element, CErrorState* error);
};

}  // namespace korvan
