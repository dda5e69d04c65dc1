/*
 * Copies, compares and reads the parts of one row. bCopyParts drives the part copiers, which write
 * into an object that the record already holds and otherwise create one. pCloneRecord is the same
 * copy into a new record.
 */
#include "datamodel/records/record.h"

#include "foundation/errors/raise.h"
#include "host/values/value_converter.h"

namespace korvan {

void CRecord::ReleaseBuffer() {
    ReleaseIdentity();
    buffer_ = nullptr;
}

void CRecord::bCreateMemoValueList() {
    if (!memoValues_) memoValues_ = MakeRef<CMemoValueList>();
}

bool CRecord::bCopyBuffer(const CRecordBuffer& buffer, CErrorState* error) {
    if (!buffer_) {
        buffer_ = buffer.pCopy();
        return true;
    }
    return buffer_->CopyFrom(buffer) || bFail(error, {ErrorId::InvalidValue, {ErrorSource::RecordLayout, 3}});
}

bool CRecord::bCopyIdentity(const CRecordIdentity& identity, CErrorState* error) {
    if (identity_) return identity_->bAssign(*this, identity, error);
    identity_ = identity.pClone(*this, error);
    return identity_ != nullptr;
}

bool CRecord::bCopyMemoValues(const CMemoValueList* values, CErrorState* error) {
    // With no entries on either side the list is dropped. If only `values` is empty, the list
    // stays and its entries are set to null in place, so that whoever shares them sees the change.
    if (!bHasMemoEntries(values) && !bHasMemoEntries(memoValues_.get())) {
        ReleaseMemoValues();
        return true;
    }
    bCreateMemoValueList();
    return memoValues_->bAssign(values, error);
}

bool CRecord::bCopyParts(const CRecord& other, Flags<RecordPart> parts, CErrorState* error) {
    // The state changes even if a part fails later. A buffer or identity that `other` lacks leaves
    // ours alone, while a missing memo list clears ours. The identity comes last, when the buffer
    // that it may refer to is filled.
    state_ = other.state_;
    if (parts.has(RecordPart::Buffer) && other.buffer_ && !bCopyBuffer(*other.buffer_, error)) return false;
    if (parts.has(RecordPart::MemoValues) && !bCopyMemoValues(other.memoValues_.get(), error)) return false;
    return !parts.has(RecordPart::Identity) || !other.identity_ || bCopyIdentity(*other.identity_, error);
}

bool CRecord::bSetMemoValue(size_t index, CValueConverter* value, CErrorState*) {
    bCreateMemoValueList();
    memoValues_->ShareValue(index, value);
    return true;
}

bool CRecord::bSameValues(const CRecord& other, bool withMemoValues) const {
    // A record without a buffer equals nothing, not even itself.
    if (!buffer_ || !other.buffer_ || !buffer_->bSameContents(*other.buffer_)) return false;
    return !withMemoValues || bSameMemoValues(memoValues_.get(), other.memoValues_.get());
}

bool CRecord::bReadColumn(CTypedValue& value, const ColumnPlace& place) const {
    // The record must have a buffer here, unlike in bReadMemoValue, which accepts a missing list.
    if (buffer_->bIsColumnPresent(place)) {
        buffer_->ReadColumnValue(value, place, 0);
    } else {
        value.MarkNull();
    }
    return true;
}

bool CRecord::bReadMemoValue(CTypedValue& value, size_t index) const {
    const CValueConverter* memo = memoValues_ ? memoValues_->pGetValue(index) : nullptr;
    // A memo that cannot be converted reads as NULL too.
    if (!memo || !memo->bGetAsTypedValue(value)) value.MarkNull();
    return true;
}

Ref<CRecord> pCloneRecord(const CRecord& record, Flags<RecordPart> parts, CErrorState* error) {
    Ref<CRecord> clone = MakeRef<CRecord>();
    return clone->bCopyParts(record, parts, error) ? clone : nullptr;
}

}  // namespace korvan
