// The null flags and fixed-size values of one record; "korvan/record_buffer.h" gives the format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/ref_counted.h"
#include "korvan/record_buffer.h"

namespace korvan {

class CErrorState;

/// Where a column lies in a record. A column converts to one; whoever goes back to a column for every record keeps it.
struct ColumnPlace {
    ColumnPlace(IColumnDesc& column);

    IColumnDesc* column;
    eItemType type;
    uint32_t flagIndex;
    uint32_t offset;
    uint32_t elementSize;
    uint32_t elementCount;  ///< 0 for a composite key, which has no bytes
};

class CRecordBuffer final : public IRecordBuffer, public CRefCounted {
public:
    /// Sizes the block for the description and gives every column its default.
    bool bInitFromLayout(ITableDesc& description);

    /// pClone for the driver's own use.
    Ref<CRecordBuffer> pCopy() const;
    /// Takes another block's bytes. False, with nothing changed, when its size is not ours.
    bool CopyFrom(const CRecordBuffer& other) { return CopyRecordValuesIn(other.block()); }
    bool CopyRecordValuesIn(std::span<const std::byte> block);
    bool bSameContents(const CRecordBuffer& other) const;

    /// The flags and the values. The block never moves once it is sized.
    std::span<const std::byte> block() const { return block_; }
    std::span<const std::byte> nullFlags() const { return block().first(flagBytes_); }

    /// One element, or the whole column for kAllElements. Empty for what lies outside the column or the block.
    std::span<std::byte> GetValueSlot(const ColumnPlace& place, int32_t element);
    std::span<const std::byte> GetValueSlot(const ColumnPlace& place, int32_t element) const;

    bool bIsColumnPresent(const ColumnPlace& place) const {
        return place.flagIndex / 8 < flagBytes_ && (block_[place.flagIndex / 8] & FlagMask(place)) != std::byte{0};
    }
    void SetColumnPresent(const ColumnPlace& place, bool present, int32_t element);
    void MarkPresent(const ColumnPlace& place);
    void MarkNull(const ColumnPlace& place, int32_t element);
    void ApplyColumnDefaults(const ColumnPlace& place);

    /// Stores bytes in the element's format, cut or zero-filled to its size. The null flag stays.
    void WriteElementBytes(const ColumnPlace& place, std::span<const std::byte> bytes, int32_t element);
    /// The same, and the column has a value.
    void WriteColumnBytes(const ColumnPlace& place, std::span<const std::byte> bytes, int32_t element);

    /// Converts and stores a value, or makes the column NULL. After a failure the record is as it was. A memo
    /// column takes only NULL, and a composite key nothing.
    bool bWriteColumnValue(const ColumnPlace& place, const CTypedValue& value, int32_t element, CErrorState* error);
    /// Reads an element whatever its null flag. Throws the module's error when it cannot.
    void ReadColumnValue(CTypedValue& value, const ColumnPlace& place, int32_t element) const;

    // The host's slots.
    void Release() override { ReleaseObject(this); }
    IRecordBuffer* pClone() override;
    void SetAllValues(const void* bytes, uint32_t length) override;
    void* pGetValueAddress(IColumnDesc* column, int32_t element) override;
    const void* pGetConstValueAddress(IColumnDesc* column, int32_t element) override;
    Bool32 bWriteColumnValue(IColumnDesc* column, const CTypedValue* value, int32_t element) override;
    void WriteColumnBytes(IColumnDesc* column, const void* bytes, uint32_t length, int32_t element) override;
    Bool32 bCopyValueOut(void* destination, IColumnDesc* column, int32_t element) override;
    void ReadColumnValue(CTypedValue* value, IColumnDesc* column, int32_t element) override;
    void SetColumnPresent(IColumnDesc* column, Bool32 present, int32_t element) override;
    Bool32 bIsColumnPresent(IColumnDesc* column) override;

private:
    static std::byte FlagMask(const ColumnPlace& place) { return std::byte{0x80} >> (place.flagIndex % 8); }
    void SetFlag(const ColumnPlace& place, bool present);
    bool bConvertAndWrite(const ColumnPlace& place, const CTypedValue& value, int32_t element);
    /// Stores a value that has the column's host type.
    bool bWriteConvertedValue(const ColumnPlace& place, const CTypedValue& value, int32_t element);

    std::vector<std::byte> block_;
    uint32_t flagBytes_ = 0;
};

}  // namespace korvan
