// What a record cache knows a record by: its own bytes, or the value of a key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/ref_counted.h"

namespace korvan {

class CErrorState;
class CHostString;
class CMemoValueList;
class CRecord;
class CValueConverter;

enum eRecordIdentityKind : uint32_t { RIK_NONE = 0, RIK_VALUES = 1, RIK_KEY_VALUE = 3 };

/// How a table of serialized identities compares and hashes them.
struct RecordKeyCallbacks {
    int (*compare)(const std::byte* a, const std::byte* b) = nullptr;
    uint32_t (*hash)(const std::byte* key) = nullptr;
};

class CRecordIdentity : public CKVUnknown {
public:
    virtual eRecordIdentityKind nGetKind() const = 0;
    /// The identity of the same kind for `record`, a copy of this one's record.
    virtual Ref<CRecordIdentity> pClone(const CRecord& record, CErrorState* error) const = 0;
    virtual bool bEquals(const CRecordIdentity& other) const = 0;
    /// Becomes the identity of `record`, a copy of the record that `other` stands for.
    virtual bool bAssign(const CRecord& record, const CRecordIdentity& other, CErrorState* error) = 0;

    virtual size_t nSerializedSize() const = 0;
    /// `destination` has nSerializedSize bytes.
    virtual void Serialize(std::span<std::byte> destination) const = 0;
    virtual void Deserialize(const std::byte* source) = 0;
    /// The sum of the identity's 4-byte words and remaining bytes.
    virtual uint32_t nHash() const = 0;
    virtual void SetKeyCallbacks(RecordKeyCallbacks& callbacks) const = 0;

    /// Describes the identity for a record dump.
    virtual void AppendText(CHostString& text, std::u16string_view prefix) const = 0;
};

/// Refers to a record's block, and so follows it as it changes. The block must outlive the identity's use.
class CRecordValues final : public CRecordIdentity {
public:
    explicit CRecordValues(const CRecord& record);
    CRecordValues(std::span<const std::byte> block, const CMemoValueList* memos) : block_(block), memos_(memos) {}

    eRecordIdentityKind nGetKind() const override { return RIK_VALUES; }
    Ref<CRecordIdentity> pClone(const CRecord& record, CErrorState* error) const override;
    bool bEquals(const CRecordIdentity& other) const override;
    bool bAssign(const CRecord& record, const CRecordIdentity& other, CErrorState* error) override;
    size_t nSerializedSize() const override;
    void Serialize(std::span<std::byte> destination) const override;
    void Deserialize(const std::byte* source) override;
    uint32_t nHash() const override;
    void SetKeyCallbacks(RecordKeyCallbacks& callbacks) const override;
    void AppendText(CHostString& text, std::u16string_view prefix) const override;

private:
    std::span<const std::byte> block_;
    const CMemoValueList* memos_ = nullptr;
};

class CRecordKeyValue final : public CRecordIdentity {
public:
    explicit CRecordKeyValue(CValueConverter& value);
    ~CRecordKeyValue() override;

    eRecordIdentityKind nGetKind() const override { return RIK_KEY_VALUE; }
    Ref<CRecordIdentity> pClone(const CRecord& record, CErrorState* error) const override;
    bool bEquals(const CRecordIdentity& other) const override;
    bool bAssign(const CRecord& record, const CRecordIdentity& other, CErrorState* error) override;
    size_t nSerializedSize() const override;
    void Serialize(std::span<std::byte> destination) const override;
    void Deserialize(const std::byte* source) override;
    uint32_t nHash() const override;
    void SetKeyCallbacks(RecordKeyCallbacks& callbacks) const override;
    void AppendText(CHostString& text, std::u16string_view prefix) const override;

private:
    std::span<const std::byte> bytes() const;

    Ref<CValueConverter> value_;
};

}  // namespace korvan
