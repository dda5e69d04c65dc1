#include "datamodel/records/record_identity.h"

#include <algorithm>
#include <cstring>

#include "datamodel/records/element_bytes.h"
#include "datamodel/records/record.h"
#include "foundation/text/host_string.h"
#include "host/values/value_converter.h"

namespace korvan {
namespace {

// The serialized forms. A key value's bytes follow its header.
#pragma pack(push, 1)
struct ValuesKey {
    uint32_t hash;
    uint64_t size;
    const std::byte* block;
    const CMemoValueList* memos;
};

struct KeyValueHeader {
    uint32_t hash;
    uint32_t length;
};
#pragma pack(pop)

template <class Header>
Header HeaderOf(const std::byte* key) {
    Header header;
    std::memcpy(&header, key, sizeof header);
    return header;
}

Bytes BytesOfValuesKey(const std::byte* key) {
    const auto header = HeaderOf<ValuesKey>(key);
    const std::byte* block = header.block;
    return {block, static_cast<size_t>(header.size)};
}

Bytes BytesOfKeyValue(const std::byte* key) {
    return {key + sizeof(KeyValueHeader), size_t{HeaderOf<KeyValueHeader>(key).length}};
}

std::string_view AsText(Bytes bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

/// The sum that a key carries is the same for rows whose columns rise and fall together, so a table mixes the bytes.
template <Bytes (*BytesOf)(const std::byte*)>
constexpr RecordKeyCallbacks kCallbacks{
    [](const std::byte* a, const std::byte* b) { return AsText(BytesOf(a)).compare(AsText(BytesOf(b))); },
    [](const std::byte* key) { return static_cast<uint32_t>(std::hash<std::string_view>()(AsText(BytesOf(key)))); },
};

uint32_t nSumOfWords(Bytes bytes) {
    uint32_t sum = 0;
    for (; bytes.size() >= sizeof sum; bytes = bytes.subspan(sizeof sum)) sum += HeaderOf<uint32_t>(bytes.data());
    for (std::byte byte : bytes) sum += std::to_integer<uint32_t>(byte);
    return sum;
}

}  // namespace

CRecordValues::CRecordValues(const CRecord& record) { bAssign(record, *this, nullptr); }

Ref<CRecordIdentity> CRecordValues::pClone(const CRecord& record, CErrorState*) const {
    return MakeRef<CRecordValues>(record);
}

bool CRecordValues::bEquals(const CRecordIdentity& other) const {
    return other.nGetKind() == nGetKind() && bSameBytes(block_, static_cast<const CRecordValues&>(other).block_);
}

bool CRecordValues::bAssign(const CRecord& record, const CRecordIdentity&, CErrorState*) {
    block_ = record.pGetBuffer() ? record.pGetBuffer()->block() : Bytes();
    memos_ = record.pGetMemoValues();
    return true;
}

size_t CRecordValues::nSerializedSize() const { return sizeof(ValuesKey); }

void CRecordValues::Serialize(std::span<std::byte> destination) const {
    const ValuesKey key{nHash(), block_.size(), block_.data(), memos_};
    std::memcpy(destination.data(), &key, sizeof key);
}

void CRecordValues::Deserialize(const std::byte* source) {
    block_ = BytesOfValuesKey(source);
    memos_ = HeaderOf<ValuesKey>(source).memos;
}

uint32_t CRecordValues::nHash() const { return nSumOfWords(block_); }

void CRecordValues::SetKeyCallbacks(RecordKeyCallbacks& callbacks) const { callbacks = kCallbacks<BytesOfValuesKey>; }

void CRecordValues::AppendText(CHostString& text, std::u16string_view prefix) const {
    text.nFormat(u"%srecord values (%d bytes)", prefix, block_.size());
}

CRecordKeyValue::CRecordKeyValue(CValueConverter& value) : value_(&value) {}
CRecordKeyValue::~CRecordKeyValue() = default;

Bytes CRecordKeyValue::bytes() const { return value_->GetValueBytes(); }

Ref<CRecordIdentity> CRecordKeyValue::pClone(const CRecord&, CErrorState* error) const {
    const Ref<CValueConverter> copy = value_->pCloneConverter(error);
    if (!copy) return nullptr;
    return MakeRef<CRecordKeyValue>(*copy);
}

bool CRecordKeyValue::bEquals(const CRecordIdentity& other) const {
    return other.nGetKind() == nGetKind() &&
           bNullAwareEqual(value_.get(), static_cast<const CRecordKeyValue&>(other).value_.get());
}

bool CRecordKeyValue::bAssign(const CRecord&, const CRecordIdentity& other, CErrorState* error) {
    return other.nGetKind() == nGetKind() &&
           value_->bAssignConverter(static_cast<const CRecordKeyValue&>(other).value_.get(), error);
}

size_t CRecordKeyValue::nSerializedSize() const { return sizeof(KeyValueHeader) + bytes().size(); }

void CRecordKeyValue::Serialize(std::span<std::byte> destination) const {
    const KeyValueHeader header{nHash(), static_cast<uint32_t>(bytes().size())};
    std::memcpy(destination.data(), &header, sizeof header);
    std::ranges::copy(bytes(), destination.begin() + sizeof header);
}

void CRecordKeyValue::Deserialize(const std::byte* source) { value_->bSetFromText(BytesOfKeyValue(source)); }

uint32_t CRecordKeyValue::nHash() const { return value_->nHashBuffer(); }

void CRecordKeyValue::SetKeyCallbacks(RecordKeyCallbacks& callbacks) const { callbacks = kCallbacks<BytesOfKeyValue>; }

void CRecordKeyValue::AppendText(CHostString& text, std::u16string_view prefix) const {
    GetValueTextOf(*value_, text, prefix, /*withDetails=*/false);
}

}  // namespace korvan
