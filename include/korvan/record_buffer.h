// One record of a table, as the host reads and fills it.
//
// Only the driver makes record buffers. The host gets a table's current record from its entry object, and may hand
// back that buffer or a clone of it.
//
// A buffer is one block. For a description with n columns it has ceil(n / 8) bytes of null flags, then the values area
// of ITableDesc::nGetValuesSize bytes.
//
// The column with null-flag index p owns bit 7 - p % 8 of byte p / 8: 1 when it has a value, 0 when it is NULL. All the
// elements of an array share that bit. Element k starts at IColumnDesc::nGetElementOffset(k) of the values area, with
// no alignment. A composite key has a flag but no bytes. An element holds, in the machine's byte order:
//
//   type                               element size   content; whatever the value leaves free is zero
//   integers, identifiers, IT_SCALAR8  1, 2, 4, 8     the number
//   IT_REAL4, IT_REAL8                 4, 8           the number
//   IT_BOOLEAN                         1              0 or 1
//   IT_CURRENCY                        10             a signed 80-bit count of millionths
//   IT_NUMERIC                         by its digits  the number times 10^decimals, two's complement, low byte first
//   IT_CHAR                            1              the character
//   IT_TEXT                            length + 1     8-bit characters and a terminator
//   IT_FIXED_TEXT                      length         8-bit characters
//   IT_WTEXT                           2 * length + 2 UTF-16 characters and a terminator
//   IT_DATE                            9              the 8-bit digits YYYYMMDD and a terminator
//   IT_TIME                            up to 10       the 8-bit digits HHMMSSCCC and a terminator
//   IT_DATETIME                        8              day, month (a byte each), year (2), milliseconds of the day (4)
//   IT_BINARY                          length         the bytes
//   IT_VARBINARY                       length + 2     a 2-byte length, then the bytes
//   IT_GUID, IT_BLOCK32                16, 32         the bytes
//   IT_CONVERTED_INT, _BYTES           4, any         what the column's converter writes
//   memos                              8              0 with a value, 0xFF bytes when NULL (six for IT_WTEXT_MEMO)
//
// A memo's value is not in the buffer: the entry object reads and attaches it.
#pragma once

#include <cstdint>

#include "korvan/descriptions.h"
#include "korvan/interface.h"

namespace korvan {

/// `column` is a column of the table that the buffer came from, and `element` an index from 0 or kAllElements.
class IRecordBuffer {
public:
    /// Gives back the caller's reference. The last one destroys the buffer.
    virtual void Release() = 0;
    /// A copy with one reference for the caller, or null when memory is short.
    virtual IRecordBuffer* pClone() = 0;
    /// Fills the values area from `bytes`, with zeros behind them, and marks every column as having a value.
    virtual void SetAllValues(const void* bytes, uint32_t length) = 0;
    /// Null for a composite key, and for an element that the column does not have.
    virtual void* pGetValueAddress(IColumnDesc* column, int32_t element) = 0;
    virtual const void* pGetConstValueAddress(IColumnDesc* column, int32_t element) = 0;
    /// Converts `value` to the column's type and stores it; a NULL or untyped value makes the column NULL. A text that
    /// is too long is cut. Answers 0, and changes nothing, for any other value that does not convert or fit.
    virtual Bool32 bWriteColumnValue(IColumnDesc* column, const CTypedValue* value, int32_t element) = 0;
    /// Stores bytes of the column's type, given without terminator or length prefix, and marks it as having a value.
    virtual void WriteColumnBytes(IColumnDesc* column, const void* bytes, uint32_t length, int32_t element) = 0;
    /// Copies the element, or the whole column, as it is stored.
    virtual Bool32 bCopyValueOut(void* destination, IColumnDesc* column, int32_t element) = 0;
    /// Makes `value` the element's content, whatever the null flag says: ask bIsColumnPresent first. An element that
    /// cannot be read leaves `value` without a type.
    virtual void ReadColumnValue(CTypedValue* value, IColumnDesc* column, int32_t element) = 0;
    /// Sets the null flag. Making a column NULL also empties the element.
    virtual void SetColumnPresent(IColumnDesc* column, Bool32 present, int32_t element) = 0;
    virtual Bool32 bIsColumnPresent(IColumnDesc* column) = 0;

protected:
    ~IRecordBuffer() = default;
};

}  // namespace korvan
