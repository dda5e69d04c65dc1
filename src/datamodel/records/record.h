// One row as the driver holds it: a buffer, the memo values, an identity and a state. A new record has no parts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "datamodel/records/memo_value_list.h"
#include "datamodel/records/record_buffer.h"
#include "datamodel/records/record_identity.h"
#include "korvan/flags.h"

namespace korvan {

/// The state word, which the host can ask for.
enum class RecordState : uint32_t { Live = 0, Deleted = 0x80 };

enum class RecordPart : uint32_t { Buffer = 1, MemoValues = 2, Identity = 4 };
inline constexpr Flags<RecordPart> kAllRecordParts{RecordPart::Buffer, RecordPart::MemoValues, RecordPart::Identity};

class CRecord : public CRefCounted {
public:
    CRecordBuffer* pGetBuffer() const { return buffer_.get(); }
    CMemoValueList* pGetMemoValues() const { return memoValues_.get(); }
    CRecordIdentity* pGetIdentity() const { return identity_.get(); }

    RecordState nGetState() const { return state_; }
    void SetState(RecordState state) { state_ = state; }
    bool bIsDeleted() const { return state_ == RecordState::Deleted; }

    /// The identity goes too, since it may refer to the buffer.
    void ReleaseBuffer();
    void ReleaseIdentity() { identity_ = nullptr; }
    void ReleaseMemoValues() { memoValues_ = nullptr; }
    void SetIdentity(CRecordIdentity* identity) { identity_ = identity; }

    /// Copies into the buffer that the record has, which keeps its address. A buffer of another size is refused.
    bool bCopyBuffer(const CRecordBuffer& buffer, CErrorState* error);
    bool bCopyIdentity(const CRecordIdentity& identity, CErrorState* error);
    /// Null stands for an empty list.
    bool bCopyMemoValues(const CMemoValueList* values, CErrorState* error);
    /// The state is always copied.
    bool bCopyParts(const CRecord& other, Flags<RecordPart> parts, CErrorState* error);

    /// Makes `value` itself the memo value: the record shares it with the caller.
    bool bSetMemoValue(size_t index, CValueConverter* value, CErrorState* error);

    bool bSameValues(const CRecord& other, bool withMemoValues) const;

    /// Reads element 0. For a NULL column these two only mark `value` NULL, and leave its type.
    bool bReadColumn(CTypedValue& value, const ColumnPlace& place) const;
    bool bReadMemoValue(CTypedValue& value, size_t index) const;

private:
    /// An empty list, when the record has none yet.
    void bCreateMemoValueList();

    Ref<CRecordBuffer> buffer_;
    Ref<CMemoValueList> memoValues_;
    Ref<CRecordIdentity> identity_;
    RecordState state_ = RecordState::Live;
};

/// Null when a part cannot be copied.
Ref<CRecord> pCloneRecord(const CRecord& record, Flags<RecordPart> parts, CErrorState* error);

}  // namespace korvan
