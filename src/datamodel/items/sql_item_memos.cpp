// What only memo items do: keeping track of whether they must be written, and going to and from files.
#include "datamodel/items/record_layout.h"
#include "datamodel/items/sql_item.h"
#include "foundation/errors/raise.h"
#include "host/values/value_converter.h"
#include "host/values/value_file.h"
#include "host/values/value_operations.h"

namespace korvan {

// Keeps track of whether a memo must be written and moves its value to and from files. The state
// is shared between pendingMemo_, with its write mark and file path, and the value object.
// bAttachMemoFile only notes the path and makes the value object NULL, and it is this pair that
// bHasUnloadedFile recognises; the content is read by bLoadUnloadedFile once a value is asked for.
int32_t CSqlItem::nGetMemoIndex() const {
    const CRecordLayout::Items& memos = owner_->memoItems();
    for (size_t i = 0; i < memos.size(); ++i) {
        if (memos[i].get() == this) return static_cast<int32_t>(i);
    }
    return -1;
}

bool CSqlItem::bStoreMemoInRecord(CRecordLayout& layout, CErrorState* error) {
    return layout.SetItemMemoValue(*this, valueObject_.get(), error);
}

bool CSqlItem::bMemoChanges(const CTypedValue& value, bool isEmpty) const {
    // The value object holds the latest value, not the saved one, so a mark once set cannot be
    // taken back by comparing: after A, B and A again the memo still counts as changed.
    if (pendingMemo_.mustWrite || bIsUnread()) return true;
    if (valueObject_->bIsNull()) return !isEmpty;
    // A comparison that fails counts as a difference, so that the new value is stored.
    bool differ = true;
    return bValueFailed(nValuesDiffer(valueObject_->bGetTypedValue(), value, differ)) || differ;
}

bool CSqlItem::bSetMemoValue(const CTypedValue& value, CErrorState* error) {
    const bool hasLength = bIsTextKind(value.nGetType()) || value.nGetType() == HT_BUFFER;
    // An empty text or buffer is NULL only where the column can be NULL; elsewhere it stays a
    // value of length zero.
    const bool isEmpty = value.bIsNullOrUntyped() || (hasLength && value.bytes().empty() && bIsNullable());

    bool mustWrite = false;
    // The saved record has no value either, so nothing needs writing, even if a value set in
    // between had left a mark.
    if (isEmpty && !owner_->savedRecord().pGetBuffer()->bIsColumnPresent(place_)) {
        valueObject_->SetNull();
    } else if (bMemoChanges(value, isEmpty)) {
        if (!valueObject_->bSetFromTypedValue(value, error)) return false;
        mustWrite = true;
    }
    // This also drops the path of an attached file, which the new value replaces.
    pendingMemo_ = {mustWrite};
    SetPresent(!valueObject_->bIsNull(), 0);
    return true;
}

bool CSqlItem::bAttachMemoFile(std::u16string_view path) {
    if (!bIsMemo()) return false;
    pendingMemo_ = {true, path};
    valueObject_->SetNull();
    SetPresent(!pGetAttachedFile().empty(), 0);
    return true;
}

void CSqlItem::ClearAttachedFile() {
    pendingMemo_.mustWrite = false;
    pendingMemo_.attachedFile.Empty();
}

bool CSqlItem::bHasUnloadedFile() const { return !pGetAttachedFile().empty() && valueObject_->bIsNull(); }

bool CSqlItem::bLoadUnloadedFile(CErrorState* error) {
    if (!bHasUnloadedFile()) return true;
    CTypedValue content;
    if (!bLoadValueFromFile(content, pGetAttachedFile(), /*asBuffer=*/true, error)) return false;
    // UTF-16 takes two bytes a unit: a file of 6 bytes gives three units, one of 7 leaves a
    // remainder of 1 and is refused. The value object is still NULL then, so the file goes on
    // counting as unloaded.
    if (nGetHostType() == HT_STRING && content.bytes().size() % sizeof(char16_t) != 0) {
        return bFail(error, {ErrorId::TypeConversion,
                             {ErrorSource::ValueTransfer, 4},
                             {HT_BUFFER, place_.type, pGetAttachedFile()},
                             pGetTableName(),
                             pGetColumnName()});
    }
    return valueObject_->bSetFromText(content.bytes()) || bFailOutOfMemory(error);
}

bool CSqlItem::bExtractMemo(std::u16string_view path, CErrorState* error) {
    CTypedValue value;
    // An attached file is loaded by this call, so its content is what gets extracted.
    if (!bGetValue(value, 0, error)) return false;
    return bSaveValueToFile(value.bIsNull() ? CTypedValue(HT_BUFFER) : value, path, error);
}

}  // namespace korvan
