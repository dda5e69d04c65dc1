// The entry object: every host database function on one table.
//
// The host gets it from IDriver::pGetEntryPointsForHost or IDriver::bExecuteQueryInContext, with one use that it gives
// back through nRelease. The order of calls is: open or create the table under a handle; read, search and write with
// that handle; bClose. One entry object serves any number of handles, each with its own position and current record.
//
// An operation answers 1, or 0 with a new error state in `*error`; one that was there before is released. The host
// releases the error state. A handle that names no open table gives error 19. Every operation may be called from any
// thread; all of them run under one lock. A `recordNumber` must be 0, the current record: any other gives error 18.
// Arguments without a name are not read, and no `hookOutput` is written. A read keeps the record it reaches as the one
// last read, whatever `keepCopy` says.
#pragma once

#include <cstdint>

#include "korvan/interface.h"
#include "korvan/table_options.h"

namespace korvan {

class CTypedValue;
class IErrorState;
class IHostHandle;
class IQueryStructure;
class IRecordBuffer;
class ITableDesc;

class IAccessEntryPoints : public IVersioned {
public:
    /// Slot 5.
    virtual void AddRef() = 0;
    virtual uint32_t nRelease() = 0;
    virtual Bool32 bIsOpen(IHostHandle* handle) = 0;
    /// The table's description (a query's, after it has run) with a reference for the caller, or null.
    virtual ITableDesc* pGetHostInterface() = 0;
    virtual Bool32 bAnswerYes(IHostHandle* handle, Bool32* answer, uint64_t, IErrorState** error) = 0;
    virtual void Reserved10() {}

    /// Slot 11. Makes the handle's table object without opening it.
    virtual Bool32 bRegisterTable(IHostHandle* handle, uint32_t, uint64_t, IErrorState** error) = 0;
    /// Opens the table, and creates it when it is missing; the database too, where the provider can.
    virtual Bool32 bOpenOrCreate(IHostHandle* handle, uint32_t, uint64_t, IErrorState** error) = 0;
    /// Drops a table of that name, with all its records, then creates and opens the declared one.
    virtual Bool32 bCreateAndOpen(IHostHandle* handle, uint64_t, IErrorState** error) = 0;
    /// Fails when the table is missing or lacks a declared column.
    virtual Bool32 bOpenExisting(IHostHandle* handle, uint32_t, uint64_t, IErrorState** error) = 0;
    /// Stores a number in every table of this name in the handle's context. The driver does not read it.
    virtual Bool32 bSetTableOptionByName(IHostHandle* handle, uint32_t option, IErrorState** error) = 0;
    /// Succeeds for a handle without a table too.
    virtual Bool32 bClose(IHostHandle* handle, IErrorState** error) = 0;

    /// Slot 17. Adds the current record, which then shows the generated values. `options` are WriteOption bits.
    virtual Bool32 bAddRecord(IHostHandle* handle, uint32_t options, LockKind lockKind, IErrorState** error) = 0;
    /// The same as bModifyRecord.
    virtual Bool32 bWriteRecord(IHostHandle* handle, int64_t recordNumber, uint32_t options, LockKind lockKind,
                                IErrorState** error) = 0;
    /// Like every bUnsupported and bNotOffered operation, fails with error 8.
    virtual Bool32 bUnsupportedA(IHostHandle* handle, uint64_t, uint32_t, IErrorState** error) = 0;
    /// Deletes the record last read or added. `lockKind` is not read, here and in bModifyRecord.
    virtual Bool32 bDeleteRecord(IHostHandle* handle, int64_t recordNumber, LockKind lockKind, IErrorState** error) = 0;
    /// Writes the changed items of the current record over the record last read or added.
    virtual Bool32 bModifyRecord(IHostHandle* handle, int64_t recordNumber, uint32_t options, LockKind lockKind,
                                 IErrorState** error) = 0;

    /// Slot 22. Goes to the first (ReadDirection::First) or last record whose key matches `value`; without one, to the
    /// nearest record in that direction. bGetFoundFlags tells which. A composite key's value is one buffer of its
    /// components, each at its full length. `options` are ReadOption bits.
    virtual Bool32 bSearchOnKeyAlias(IHostHandle* handle, const char16_t* keyName, const CTypedValue* value,
                                     SearchOption searchOption, Bool32 keepCopy, LockKind lockKind, void* hookOutput,
                                     ReadDirection direction, uint32_t options, IErrorState** error) = 0;
    virtual Bool32 bUnsupportedB(IHostHandle* handle, IErrorState** error) = 0;
    /// Reads the current record from the data source again. When it is gone, its state says deleted.
    virtual Bool32 bRereadRecord(IHostHandle* handle, int64_t recordNumber, LockKind lockKind, void* hookOutput,
                                 IErrorState** error) = 0;
    /// Reads one record in the order of a key. Running off an end succeeds: ask bGetOutFlag.
    virtual Bool32 bReadOnKey(IHostHandle* handle, const char16_t* keyName, ReadDirection direction, Bool32 keepCopy,
                              LockKind lockKind, void* hookOutput, uint32_t options, IErrorState** error) = 0;
    /// Moves by `count` records, or to the record of that rank from the first or the last.
    virtual Bool32 bReadOnKeyDirect(IHostHandle* handle, const char16_t* keyName, ReadDirection direction,
                                    int64_t count, Bool32 keepCopy, LockKind lockKind, void* hookOutput,
                                    uint32_t options, IErrorState** error) = 0;
    virtual Bool32 bUnsupportedC(IHostHandle* handle, uint32_t, uint64_t, IErrorState** error) = 0;
    virtual Bool32 bNoAction(IHostHandle* handle, IErrorState** error) = 0;
    virtual Bool32 bUnsupportedD(IHostHandle* handle, uint64_t, uint32_t, uint64_t, IErrorState** error) = 0;
    virtual Bool32 bUnsupportedE(IHostHandle* handle, uint64_t, IErrorState** error) = 0;

    /// Slot 31. Whether the key's last read ran off an end. A key that was never read gives error 5.
    virtual Bool32 bGetOutFlag(IHostHandle* handle, const char16_t* keyName, Bool32* outOfData,
                               IErrorState** error) = 0;
    /// Whether the key's last read met the searched value, and whether it stands on a record.
    virtual Bool32 bGetFoundFlags(IHostHandle* handle, const char16_t* keyName, Bool32* found, Bool32* inside,
                                  IErrorState** error) = 0;
    virtual Bool32 bSetCacheMode(IHostHandle* handle, CacheMode mode, IErrorState** error) = 0;
    /// Always 0.
    virtual uint64_t nGetTableInfo(IHostHandle* handle) = 0;
    /// The current record's state: 128 when it is deleted, else 0.
    virtual Bool32 bGetRecordState(IHostHandle* handle, int64_t recordNumber, uint32_t* state, IErrorState** error) = 0;

    /// Slot 36. Restricts reads on a key to a range of its values and to an analysed condition; each may be null.
    /// A positive flag includes its bound. The filter replaces any other on the table.
    virtual Bool32 bSetFilter(IHostHandle* handle, const char16_t* keyName, const CTypedValue* lower,
                              int32_t lowerInclusive, const CTypedValue* upper, int32_t upperInclusive,
                              IQueryStructure* condition, IErrorState** error) = 0;
    /// Filters by an analysed condition on the key that suits it best. That key's name is written to `keyName`, which
    /// has room for kKeyNameCapacity characters.
    virtual Bool32 bSetQueryFilter(IHostHandle* handle, IQueryStructure* condition, char16_t* keyName,
                                   IErrorState** error) = 0;
    virtual Bool32 bReactivateFilter(IHostHandle* handle, const char16_t* keyName, uint64_t, IErrorState** error) = 0;
    virtual Bool32 bDisableFilter(IHostHandle* handle, const char16_t* keyName) = 0;

    /// Slot 40. Goes back to a position of bSavePositionOnKey and frees it, unless `keep`. `keyName` is null or has
    /// room for kKeyNameCapacity characters. `options` are RestoreOption bits. An unknown number gives error 11.
    virtual Bool32 bRestorePosition(IHostHandle* handle, int32_t position, char16_t* keyName, uint32_t options,
                                    Bool32 keep, IErrorState** error) = 0;
    virtual Bool32 FreePosition(IHostHandle* handle, int32_t position) = 0;
    /// Saves where a key stands. The position lasts until it is freed or the table is closed.
    virtual Bool32 bSavePositionOnKey(IHostHandle* handle, const char16_t* keyName, int32_t* position, uint32_t,
                                      IErrorState** error) = 0;
    virtual Bool32 bAnswerNo(IHostHandle* handle, Bool32* answer, IErrorState** error) = 0;
    /// `countOptions` are CountOption bits; of the `readOptions`, ReadOption::KeepFilter counts through the filter.
    virtual Bool32 bCountRecords(IHostHandle* handle, int64_t* count, uint32_t countOptions, uint32_t readOptions,
                                 IErrorState** error) = 0;
    /// The current record's rank on the key, in thousandths of the records, rounded up.
    virtual Bool32 bGetPositionPerMille(IHostHandle* handle, const char16_t* keyName, int32_t* perMille, uint64_t,
                                        uint64_t, IErrorState** error) = 0;
    virtual Bool32 bSetPositionPerMille(IHostHandle* handle, const char16_t* keyName, uint32_t perMille, uint64_t,
                                        uint32_t options, IErrorState** error) = 0;

    /// Slot 47. The value of an item of the current record. Items are numbered from 0 in the description's order.
    virtual Bool32 bReadItemValue(IHostHandle* handle, uint32_t item, CTypedValue* value, IErrorState** error) = 0;
    /// The same as bReadItemValue.
    virtual Bool32 bReadItemValueByDesc(IHostHandle* handle, uint32_t item, CTypedValue* value,
                                        IErrorState** error) = 0;
    /// The current record's own buffer, with a reference for the caller. Reads change it.
    virtual Bool32 bGetCurrentRecord(IHostHandle* handle, IRecordBuffer** record, IErrorState** error) = 0;
    /// Makes the values of `record` those of the current record. A host must call it after changing a buffer and
    /// before a write: the items take the buffer's values only here, and a write without it may store those of before.
    /// `record` must be one that bGetCurrentRecord answered; only the driver makes record buffers.
    virtual Bool32 bSetCurrentRecord(IHostHandle* handle, IRecordBuffer* record, IErrorState** error) = 0;
    /// The next add or modify takes the memo item's value from the file.
    virtual Bool32 bAttachMemoToItem(IHostHandle* handle, uint32_t item, const char16_t* path, IErrorState** error) = 0;
    /// Writes the memo item of the current record to a new file.
    virtual Bool32 bExtractMemoOfItem(IHostHandle* handle, uint32_t item, const char16_t* path,
                                      IErrorState** error) = 0;

    /// Slot 53. Ends the search on a key (null: the current key). Answers 1 even when it hands over error 19.
    virtual Bool32 bEndKeySearch(IHostHandle* handle, const char16_t* keyName, IErrorState** error) = 0;
    /// Makes another key current: next and previous on it go on from the current record.
    virtual Bool32 bChangeKey(IHostHandle* handle, const char16_t* keyName, uint32_t options, IErrorState** error) = 0;
    virtual Bool32 bUnsupportedF(IHostHandle* handle, uint64_t, uint64_t, uint32_t, uint64_t, IErrorState** error) = 0;
    virtual Bool32 bNotOfferedA(IHostHandle* handle, IErrorState** error) = 0;
    virtual Bool32 bNotOfferedB(IHostHandle* handle, IErrorState** error) = 0;
    virtual Bool32 bNotOfferedC(IHostHandle* handle, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t,
                                IErrorState** error) = 0;

    /// Slot 59. Lets go of the rows that a query keeps in memory.
    virtual Bool32 bReleaseViewResults(IHostHandle* handle, IErrorState** error) = 0;
    /// Whether two saved positions stand on the same record.
    virtual Bool32 bComparePositionsByNumber(IHostHandle* handle, int32_t first, int32_t second, Bool32* equal,
                                             IErrorState** error) = 0;
    virtual uint32_t nReserved61() { return 0; }
    virtual uint32_t nReserved62() { return 0; }
    /// Deletes every record; the table must then be opened again.
    virtual Bool32 bEmptyAndClose(IHostHandle* handle, IErrorState** error) = 0;
    /// Saves the record as last read, without a key.
    virtual Bool32 bSavePosition(IHostHandle* handle, int32_t* position, IErrorState** error) = 0;
    /// Makes the position's record the current one, and frees the position unless `keep`.
    virtual Bool32 bRestorePositionAndFree(IHostHandle* handle, int32_t position, Bool32 keep, IErrorState** error) = 0;
    virtual void Reserved66() {}
    virtual void Reserved67() {}
    virtual void Reserved68() {}
    virtual void Reserved69() {}
    virtual void Reserved70() {}
    virtual void Reserved71() {}
    virtual void Reserved72() {}
    virtual void Reserved73() {}
    virtual void Reserved74() {}
    virtual void Reserved75() {}
    virtual void Reserved76() {}
    virtual void Reserved77() {}

    /// Slot 78. Drops the table, whether it is open or not. A table that does not exist is no failure.
    virtual Bool32 bDrop(IHostHandle* handle, IErrorState** error) = 0;
    /// bClose for a caller that holds one of the driver's error states, or none.
    virtual Bool32 bCloseWithState(IHostHandle* handle, IErrorState* errorState) = 0;
    /// Slot 80. Destroys the object whatever its counts; a host calls nRelease instead.
    virtual void Destroy() = 0;

protected:
    ~IAccessEntryPoints() = default;
};

}  // namespace korvan
