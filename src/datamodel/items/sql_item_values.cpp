// Reading, writing, testing and comparing an item's value.
#include <algorithm>
#include <vector>

#include "datamodel/descriptions/column_desc.h"
#include "datamodel/items/record_layout.h"
#include "datamodel/items/sql_item.h"
#include "datamodel/records/element_bytes.h"
#include "foundation/errors/raise.h"
#include "host/values/value_converter.h"
#include "host/values/value_operations.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

// Moves values between callers, value objects and records, and decides when a value that is
// present still counts as none. Reading goes through bReadFrom, which serves the current and the
// saved record alike. Writing changes either the record's bytes or the value object and then
// brings the null flag of the other into line. nGetEmptyForm sets the rule for empty values, on
// which bIsEmptyValue, bHasValue, bSettlePresence and bIsModified build. A composite key passes
// such questions on to its components.
bool bIsDateType(eItemType type) { return type == IT_DATE_ALT || type == IT_DATE; }
bool bIsBytesType(eItemType type) { return type == IT_VARBINARY || type == IT_BINARY_MEMO; }

bool bIsCharacterType(eItemType type) {
    return type == IT_TEXT || type == IT_TEXT_MEMO || bIsUnicodeTextType(type) || type == IT_CHAR;
}

bool bHasEmptyText(const CTypedValue& value) {
    if (!bIsTextKind(value.nGetType())) {
        CTypedValue text = value;
        // A value that cannot be turned into text does not count as empty.
        return !bValueFailed(ConvertValueType(text, HT_WSTRING_PTR)) && text.wideText().empty();
    }
    const Bytes text = value.bytes();
    const size_t characterSize = bIsWideTextKind(value.nGetType()) ? sizeof(char16_t) : sizeof(char);
    // Only the first character matters, since a zero there ends the text whatever bytes follow.
    // Wide text needs both bytes looked at, because one of them is zero in many ordinary
    // characters.
    return bAllBytesAre(text.first(std::min(text.size(), characterSize)), std::byte{0});
}

bool bComparesByBytes(eHostType a, eHostType b) {
    // A time is the same with and without the zeros of its fraction.
    if (bIsTimeTextKind(a) && bIsTimeTextKind(b)) return false;
    if (a == b) return a != HT_NUMERIC && a != HT_BOOLEAN && a != HT_CONVERTED_INT && a != HT_CONVERTED_BYTES;
    // Different text types can share one encoding, and then their bytes compare directly. ANSI
    // against wide text cannot: A takes one byte in the first and two in the second.
    return (bIsAnsiTextKind(a) && bIsAnsiTextKind(b)) || (bIsWideTextKind(a) && bIsWideTextKind(b));
}

void MakeNull(CTypedValue& value, eHostType type) {
    ChangeValueType(value, type);
    value.MarkNull();
}

}  // namespace

bool CSqlItem::bGetValue(CTypedValue& value, int32_t element, CErrorState* error) {
    return bLoadAttachedFile(error) && bReadFrom(owner_->currentRecord(), value, element, error);
}

bool CSqlItem::bGetOriginalValue(CTypedValue& value, int32_t element) {
    // An attached file is not loaded here, because it belongs to the current value and not to the
    // saved one.
    return bReadFrom(owner_->savedRecord(), value, element, nullptr);
}

bool CSqlItem::bReadFrom(const CRecord& record, CTypedValue& value, int32_t element, CErrorState* error) {
    if (isComposite_) return bAssembleKeyValue(record, value, error);
    if (bIsMemo()) {
        ChangeValueType(value, nGetHostType());
        return record.bReadMemoValue(value, nGetMemoIndex());
    }
    const CRecordBuffer& buffer = *record.pGetBuffer();
    if (!buffer.bIsColumnPresent(place_)) {
        MakeNull(value, nGetHostType());
        return true;
    }
    return CatchErrors(error, pGetItemConnection(), [&] { buffer.ReadColumnValue(value, place_, element); });
}

bool CSqlItem::bAssembleKeyValue(const CRecord& record, CTypedValue& value, CErrorState* error) {
    const CRecordBuffer& buffer = *record.pGetBuffer();
    std::vector<std::byte> key;
    for (const auto& component : components_) {
        // `stored` may look into this value, so it has to live until the bytes are copied below.
        CTypedValue memo;
        Bytes stored;
        if (component->bIsMemo()) {
            if (!component->bReadFrom(record, memo, 0, error)) return false;
            if (!memo.bIsNull()) stored = memo.bytes();
        } else if (buffer.bIsColumnPresent(component->place_)) {
            stored = buffer.GetValueSlot(component->place_, kAllElements);
        }
        const size_t share = nShareOfKeyValue(*component->column_);
        // Each component takes up its full share, so that the next one starts at a fixed offset.
        // With shares of 4 and 10 and a second component of 3 stored bytes, the key has bytes 0 to
        // 3, then 4 to 6, and resize fills 7 to 13 with zeros. Longer bytes are cut to the share,
        // and a component without value is all zeros.
        const size_t end = key.size() + share;
        key.insert(key.end(), stored.begin(), stored.begin() + std::min(stored.size(), share));
        key.resize(end);
    }
    return !bValueFailed(value.nAssign(HT_BUFFER, key.data(), key.size())) || bFailOutOfMemory(error);
}

bool CSqlItem::bSetValue(const CTypedValue& value, int32_t element, CErrorState* error) {
    if (bIsMemo()) {
        if (!valueObject_->bSetFromTypedValue(value, error)) return false;
        // Done only once the value has been taken, so a failed conversion leaves the attached file
        // noted.
        ClearAttachedFile();
        SetPresent(!valueObject_->bIsNull(), element);
        return true;
    }
    if (!currentBuffer().bWriteColumnValue(place_, value, element, error)) return false;
    // The value object is bound to the bytes just written, so only its NULL flag has to follow.
    RefreshValueObject(bIsPresent());
    return true;
}

bool CSqlItem::bStoreValue(const CTypedValue& value, CErrorState* error) {
    if (bIsMemo()) return bSetMemoValue(value, error);
    if (isComposite_) return bSetValue(value, 0, error);
    // The other way round from bSetValue: the converter writes into the record's bytes, and the
    // null flag is then set from the converter.
    if (!valueObject_->bSetFromTypedValue(value, error)) return false;
    SetPresent(!valueObject_->bIsNull(), 0);
    return true;
}

bool CSqlItem::bSetValueObject(CValueConverter* value, CErrorState* error) {
    // Assigning the converter itself would take a plain item's value object off the record.
    CTypedValue copy;
    if (value) value->bGetAsTypedValue(copy);
    return bSetValue(copy, 0, error);
}

void* CSqlItem::pGetValueAddress() const { return currentBuffer().GetValueSlot(place_, 0).data(); }
bool CSqlItem::bIsPresent() const { return currentBuffer().bIsColumnPresent(place_); }
void CSqlItem::SetPresent(bool present, int32_t element) { currentBuffer().SetColumnPresent(place_, present, element); }
bool CSqlItem::bIsUnread() const { return valueObject_ && valueObject_->bIsEmpty(); }

void CSqlItem::RefreshValueObject(bool hasValue) {
    if (isComposite_ || bIsMemo()) return;
    hasValue ? valueObject_->bGetTypedValue().ClearFlags() : valueObject_->SetNull();
}

bool CSqlItem::bEnsureValueLoaded(CErrorState* error, std::optional<bool> hasValue) {
    if (isComposite_) return true;
    // Has to be asked before the load, which gives the value object its content and so changes the
    // answer.
    if (bHasUnloadedFile()) hasValue.reset();
    if (!bLoadAttachedFile(error)) return false;
    RefreshValueObject(hasValue ? *hasValue : bHasValue(error));
    return valueObject_->bEnsureValue(error);
}

CSqlItem::EmptyForm CSqlItem::nGetEmptyForm() const {
    const eItemType own = place_.type;
    const eItemType source = linked_ ? linked_->nGetType() : IT_NONE;
    // Dates have an empty form on every database. An IT_TIME item linked to an IT_DATETIME column
    // does not qualify here, though one linked to a date column does.
    if (bIsDateType(own) || own == IT_DATETIME || bIsDateType(source) || (source == IT_DATETIME && own != IT_TIME)) {
        return EmptyForm::AsText;
    }
    // Oracle keeps an empty text, and empty bytes, as NULL.
    const bool isCharacters = bIsCharacterType(own) || bIsCharacterType(source);
    const bool isBytes = bIsBytesType(own) || bIsBytesType(source);
    if ((!isCharacters && !isBytes) || pGetItemConnection()->nGetDialect() != SQLD_ORACLE) return EmptyForm::Never;
    return isCharacters ? EmptyForm::AsText : EmptyForm::AsBytes;
}

bool CSqlItem::bIsEmptyTypedValue(const CTypedValue& value) const {
    if (value.bIsNull()) return true;
    const EmptyForm form = nGetEmptyForm();
    if (form != EmptyForm::AsText) return form == EmptyForm::AsBytes && value.bytes().empty();
    // A date-time in binary form has no text to test; zero stands for the empty one.
    if (value.nGetType() == HT_DATETIME) return value.As<uint64_t>() == 0;
    if (!bHasEmptyText(value)) return false;
    const auto keepsEmptyText = [](eItemType type) { return bIsCharacterType(type) || type == IT_TIME; };
    // Where NULL is not possible, an empty text is kept as a real value if either column is of a
    // character type or a time. An unlinked date column has no use for it, so there it counts as
    // none even when the column cannot be NULL.
    return bIsNullable() || !(keepsEmptyText(place_.type) || (linked_ && keepsEmptyText(linked_->nGetType())));
}

bool CSqlItem::bIsEmptyValue(CErrorState* error) {
    if (isComposite_) return !bHasValue(error);
    if (!bIsPresent()) return true;
    // The file is not read just to answer this, so even a file without content counts as a value.
    if (!pGetAttachedFile().empty()) return false;
    // Saves reading a value whose presence already settles the matter. A memo goes on, because its
    // value object can still be NULL.
    if (!bIsMemo() && nGetEmptyForm() == EmptyForm::Never) return false;
    CTypedValue value;
    // A value that cannot be read counts as not empty, so bHasValue answers true for it.
    return bGetValue(value, 0, error) && bIsEmptyTypedValue(value);
}

bool CSqlItem::bHasValue(CErrorState* error) {
    if (isComposite_) return std::ranges::any_of(components_, [&](const auto& item) { return item->bHasValue(error); });
    // For a memo only NULL counts as none. An empty text that bIsEmptyValue calls empty on Oracle
    // still has a value here.
    if (bIsMemo()) return !pGetAttachedFile().empty() || !valueObject_->bIsNull();
    return !bIsEmptyValue(error);
}

bool CSqlItem::bSettlePresence(CErrorState* error) {
    if (isComposite_) return true;
    if (bIsMemo()) {
        // The null flag wins over what the value object holds. Going through bSetMemoValue marks
        // the memo for writing if the saved record had a value.
        if (!bIsPresent()) return bSetMemoValue(CTypedValue::Null(nGetHostType()), error);
        SetPresent(true, 0);
        return true;
    }
    const bool hasValue = bHasValue(error);
    // The flag never has to be set here, since bHasValue answers true for a plain item only when
    // it is set already. A date column that is present with an empty text loses its flag at this
    // point.
    if (!hasValue) SetPresent(false, 0);
    RefreshValueObject(hasValue);
    return true;
}

bool CSqlItem::bIsModified(int32_t element) {
    if (isComposite_) {
        return std::ranges::any_of(components_, [&](const auto& item) { return item->bIsModified(element); });
    }
    if (bIsMemo()) return pendingMemo_.mustWrite;
    const CRecordBuffer& saved = *owner_->savedRecord().pGetBuffer();
    const bool present = bIsPresent();
    // The second test catches a value that is present but counts as none, such as an empty date:
    // it is reported as modified even if the saved record has the same bytes.
    if (present != saved.bIsColumnPresent(place_) || present != bHasValue(nullptr)) return true;
    // Two absent values are equal whatever bytes their slots still hold.
    return present &&
           !bSameBytes(saved.GetValueSlot(place_, kAllElements), currentBuffer().GetValueSlot(place_, kAllElements));
}

bool CSqlItem::bValueEquals(const CTypedValue& value, LengthMatch length, CErrorState* error) {
    if (value.bIsNullOrUntyped()) return !bHasValue(error);
    CTypedValue own;
    // A composite key skips the test for a value, because its assembled buffer can be compared
    // even when all its components are NULL and give zeros.
    if ((!isComposite_ && !bHasValue(error)) || !bGetValue(own, 0, error)) return false;

    if (!bComparesByBytes(own.nGetType(), value.nGetType())) {
        bool equal = false;
        return !bValueFailed(nValuesEqual(own, value, equal)) && equal;
    }
    const Bytes ours = own.bytes();
    const Bytes given = value.bytes();
    // A given value longer than the item's is never equal, even if the excess is zeros.
    if (given.size() > ours.size() || !bSameBytes(ours.first(given.size()), given)) return false;
    const Bytes rest = ours.subspan(given.size());
    // If the item holds ab and two zero bytes and the given value is ab, the rest is those two
    // zeros: equal for ZeroPadded, different for Exact.
    return length == LengthMatch::Exact ? rest.empty() : bAllBytesAre(rest, std::byte{0});
}

bool CSqlItem::DumpItemValue(CWideString& text, bool withName, CErrorState* error) {
    text.Empty();
    if (withName) text.Format(u"<%s> = <", pGetColumnName());
    bool read = true;
    // An unread value object is reported as such without trying to read it, and the answer is then
    // true.
    if (bIsUnread()) {
        text += u"UNREAD YET";
    } else if (CTypedValue value; (read = bGetValue(value, 0, error))) {
        DumpValue(value, text, withName);
    } else if (withName) {
        text += u"ERROR RETRIEVING VALUE>";
    }
    if (withName) text += u'>';
    return read;
}

// Without `verbose`, NULL and values that have no text form add nothing, so the caller cannot tell
// them from an empty text.
void CSqlItem::DumpValue(const CTypedValue& value, CWideString& text, bool verbose) const {
    if (value.bIsNull()) {
        if (verbose) text += u"NULL";
    } else if (verbose && value.nGetType() == HT_BUFFER) {
        CWideString dump;
        nValueToText(dump, &value, /*withDetails=*/true);
        text += dump;
    } else if (CTypedValue converted = value; !bValueFailed(ConvertValueType(converted, HT_WSTRING_PTR))) {
        text += converted.wideText();
    } else if (verbose) {
        uint64_t size = 0;
        value.holder().nGetDataSize(size);
        text +=
            ConstructFormattedString(u"IMPOSSIBLE TEXT CONVERSION (KL Type=%d, Data Size=%d)", value.nGetType(), size);
    }
}

}  // namespace korvan
