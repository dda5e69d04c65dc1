// The format of a record's block. Typed values go in and out in value_transfer.cpp.
#include "datamodel/records/record_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "datamodel/descriptions/description_access.h"
#include "datamodel/records/element_bytes.h"
#include "foundation/text/code_pages.h"
#include "korvan/typed_value.h"

namespace korvan {
namespace {

/// Copies what fits before the last `reserved` bytes, and zeroes the rest. `source` may lie in `target`.
void Fill(std::span<std::byte> target, Bytes source, size_t reserved = 0) {
    // A 10-byte target with 1 byte reserved takes 9 bytes of a 12-byte source. The inner min keeps
    // the subtraction from wrapping when the target is smaller than the reserve.
    const size_t count = std::min(source.size(), target.size() - std::min(reserved, target.size()));
    // Empty spans may hold null pointers, which memmove must not get even for a length of 0.
    if (count != 0) std::memmove(target.data(), source.data(), count);
    std::fill(target.begin() + count, target.end(), std::byte{0});
}

/// Fill for a UTF-16 text and its terminator. A text that does not fit loses a whole character, never half of a pair.
void FillWideText(std::span<std::byte> target, Bytes text) {
    constexpr size_t kUnit = sizeof(char16_t);
    size_t count = std::min(text.size(), target.size() - std::min(kUnit, target.size()));
    // Only a cut text can end in half a pair. With an 8-byte target and 4 units of text, 6 bytes
    // fit; if the third unit is a high surrogate, 4 bytes are kept.
    if (count < text.size() && count >= kUnit) {
        char16_t last;
        std::memcpy(&last, text.data() + count - kUnit, kUnit);
        if (bIsHighSurrogate(last)) count -= kUnit;
    }
    Fill(target, text.first(count), kUnit);
}

void FillWithLength(std::span<std::byte> target, Bytes source) {
    // Without room for the prefix the slot is only zeroed, and this also covers an empty slot.
    if (target.size() < kLengthPrefixSize) return Fill(target, {});
    const std::span<std::byte> data = target.subspan(kLengthPrefixSize);
    const auto length = static_cast<uint16_t>(std::min({source.size(), data.size(), size_t{UINT16_MAX}}));
    // The data moves before the prefix is written, because a source that lies in the slot could
    // lose its first bytes to the length.
    Fill(data, source.first(length));
    std::memcpy(target.data(), &length, sizeof length);
}

/// Stores bytes in the format of an element of the type.
void FillElement(eItemType type, std::span<std::byte> slot, Bytes bytes) {
    switch (type) {
        case IT_TEXT:
        // Dates and times are stored as text: they end at the first terminator and keep one byte
        // for their own.
        case IT_DATE_ALT:
        case IT_TIME:
        case IT_DATE: return Fill(slot, UpToTerminator<char>(bytes), sizeof(char));
        case IT_WTEXT:
        case IT_WTEXT_MEMO: return FillWideText(slot, UpToTerminator<char16_t>(bytes));
        case IT_VARBINARY: return FillWithLength(slot, bytes);
        default: return Fill(slot, bytes);
    }
}

Bytes BytesAt(const void* address, size_t length) {
    // A null address gives an empty span whatever the length says.
    return {static_cast<const std::byte*>(address), address ? length : 0};
}

}  // namespace

// With an element count of 0, GetValueSlot finds no slot for a composite key, so writes to it
// store nothing. A negative flag index becomes 0.
ColumnPlace::ColumnPlace(IColumnDesc& description)
    : column(&description),
      type(description.nGetType()),
      flagIndex(static_cast<uint32_t>(std::max(description.nGetNullFlagIndex(), 0))),
      offset(static_cast<uint32_t>(description.nGetElementOffset(0))),
      elementSize(description.nGetElementSize()),
      elementCount(description.bIsCompositeKey() ? 0 : description.nGetElementCount()) {}

bool CRecordBuffer::bInitFromLayout(ITableDesc& description) {
    // Rounds up to whole bytes: 9 flags take 2 bytes. The values begin right after them.
    flagBytes_ = (description.nGetNullFlagCount() + 7) / 8;
    block_.assign(size_t{flagBytes_} + description.nGetValuesSize(), std::byte{0});
    for (uint32_t i = 0; i < description.nGetColumnCount(); ++i) ApplyColumnDefaults(*pColumnAt(description, i));
    return true;
}

void CRecordBuffer::ApplyColumnDefaults(const ColumnPlace& place) {
    for (int32_t element = 0; std::cmp_less(element, place.elementCount); ++element) {
        const CTypedValue* value = bIsMemoType(place.type) ? nullptr : place.column->pGetEmptyValue(element);
        // A memo column, a column without a default and a default that cannot be stored all end up
        // NULL. The null error pointer means that such a failure goes unreported.
        if (!value || !bWriteColumnValue(place, *value, element, nullptr)) MarkNull(place, element);
    }
}

Ref<CRecordBuffer> CRecordBuffer::pCopy() const {
    Ref<CRecordBuffer> copy = MakeRef<CRecordBuffer>();
    copy->block_ = block_;
    copy->flagBytes_ = flagBytes_;
    return copy;
}

bool CRecordBuffer::CopyRecordValuesIn(Bytes block) {
    // With equal sizes Fill neither cuts nor pads, so the flags and the values are taken over
    // whole.
    if (block.size() != block_.size()) return false;
    Fill(block_, block);
    return true;
}

bool CRecordBuffer::bSameContents(const CRecordBuffer& other) const {
    // The flag sizes are compared too, since equal bytes mean different things when the values
    // start elsewhere.
    return flagBytes_ == other.flagBytes_ && bSameBytes(block_, other.block_);
}

std::span<std::byte> CRecordBuffer::GetValueSlot(const ColumnPlace& place, int32_t element) {
    // The comparison goes by value: a negative element, which asks for the whole column, must not
    // turn into a huge unsigned number.
    if (std::cmp_greater_equal(element, place.elementCount)) return {};
    const uint64_t size = uint64_t{place.elementSize} * (element < 0 ? place.elementCount : 1);
    // With 2 flag bytes, offset 8 and 4-byte elements, element 3 starts at 2 + 8 + 12 = 22 and
    // needs a block of at least 26 bytes. The 64-bit sums keep large offsets from wrapping past
    // the check.
    const uint64_t start = uint64_t{flagBytes_} + place.offset + (element < 0 ? 0 : size * element);
    if (size == 0 || start + size > block_.size()) return {};
    return {block_.data() + start, size};
}

Bytes CRecordBuffer::GetValueSlot(const ColumnPlace& place, int32_t element) const {
    // The cast only shares the address arithmetic; the other overload writes nothing.
    return const_cast<CRecordBuffer*>(this)->GetValueSlot(place, element);
}

void CRecordBuffer::SetFlag(const ColumnPlace& place, bool present) {
    if (place.flagIndex / 8 >= flagBytes_) return;
    // Flags run from the highest bit down: index 10 is in byte 1 under the mask 0x20.
    std::byte& flags = block_[place.flagIndex / 8];
    flags = present ? flags | FlagMask(place) : flags & ~FlagMask(place);
}

void CRecordBuffer::SetColumnPresent(const ColumnPlace& place, bool present, int32_t element) {
    present ? MarkPresent(place) : MarkNull(place, element);
}

void CRecordBuffer::MarkPresent(const ColumnPlace& place) {
    SetFlag(place, true);
    // The handle that MarkNull left in a memo column is zeroed, so that it no longer reads as the
    // null one.
    if (bIsMemoType(place.type)) WriteElementBytes(place, {}, 0);
}

void CRecordBuffer::MarkNull(const ColumnPlace& place, int32_t element) {
    static constexpr int64_t kNullHandle = -1;
    // The flag belongs to the whole column: a NULL for one element makes the column NULL, though
    // the other elements keep their bytes.
    SetFlag(place, false);
    WriteElementBytes(place, bIsMemoType(place.type) ? BytesAt(&kNullHandle, sizeof kNullHandle) : Bytes(), element);
}

void CRecordBuffer::WriteElementBytes(const ColumnPlace& place, Bytes bytes, int32_t element) {
    FillElement(place.type, GetValueSlot(place, element), bytes);
}

void CRecordBuffer::WriteColumnBytes(const ColumnPlace& place, Bytes bytes, int32_t element) {
    const std::span<std::byte> slot = GetValueSlot(place, element);
    // Leaving here keeps the flag as it was when the element does not exist.
    if (slot.empty()) return;
    FillElement(place.type, slot, bytes);
    MarkPresent(place);
}

IRecordBuffer* CRecordBuffer::pClone() {
    // The caller owns the reference that pDetach gives up. Lack of memory becomes a null result
    // instead of an exception that reaches the host.
    try {
        return pCopy().pDetach();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CRecordBuffer::SetAllValues(const void* bytes, uint32_t length) {
    // The host's bytes hold values only, so they go in after the flags. A short input leaves the
    // remaining values zero, yet every column counts as present.
    Fill(std::span(block_).subspan(flagBytes_), BytesAt(bytes, length));
    std::fill_n(block_.begin(), flagBytes_, std::byte{0xFF});
}

void* CRecordBuffer::pGetValueAddress(IColumnDesc* column, int32_t element) {
    // An element without a slot gives a null address.
    return GetValueSlot(*column, element).data();
}

const void* CRecordBuffer::pGetConstValueAddress(IColumnDesc* column, int32_t element) {
    return pGetValueAddress(column, element);
}

void CRecordBuffer::WriteColumnBytes(IColumnDesc* column, const void* bytes, uint32_t length, int32_t element) {
    WriteColumnBytes(*column, BytesAt(bytes, length), element);
}

Bool32 CRecordBuffer::bCopyValueOut(void* destination, IColumnDesc* column, int32_t element) {
    const Bytes slot = GetValueSlot(*column, element);
    // The destination needs room for one element, or for all of them when `element` is negative.
    // An empty slot copies nothing and gives false.
    std::ranges::copy(slot, static_cast<std::byte*>(destination));
    return !slot.empty();
}

void CRecordBuffer::SetColumnPresent(IColumnDesc* column, Bool32 present, int32_t element) {
    SetColumnPresent(*column, present != 0, element);
}

Bool32 CRecordBuffer::bIsColumnPresent(IColumnDesc* column) { return bIsColumnPresent(*column); }

}  // namespace korvan
