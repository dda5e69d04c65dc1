// The host's operations on an open table: each finds the handle's table and passes the request on.
#include "datamodel/tables/table.h"
#include "host/entry/access_entry_points.h"
#include "host/host_call.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

void CopyKeyName(char16_t* buffer, std::u16string_view name) {
    if (buffer) nCopyWideText({buffer, kKeyNameCapacity}, name);
}

}  // namespace

template <class Work>
Bool32 CAccessEntryPoints::RunOnTable(IHostHandle* handle, IErrorState** out, Work work) {
    return RunHostCall(out, [&](CErrorState& error) {
        const Ref<CTable> table = pFindTable(handle);
        return table ? work(*table, error) : bRaiseNoTable(error);
    });
}

template <class Work>
Bool32 CAccessEntryPoints::RunFilter(IHostHandle* handle, IQueryStructure* condition, IErrorState** out, Work work) {
    // The host's query module must accept this one before the handle's table is even looked for.
    const bool accepted =
        RunHostCall(out, [&](CErrorState& error) { return CheckQueryObjectCompatibility(condition, error); });
    return accepted && RunOnTable(handle, out, work);
}

// Reading.

Bool32 CAccessEntryPoints::bIsOpen(IHostHandle* handle) {
    const CLibraryLock lock;
    const Ref<CTable> table = pFindTable(handle);
    return table && table->bIsOpen();
}

Bool32 CAccessEntryPoints::bReadOnKey(IHostHandle* handle, const char16_t* keyName, ReadDirection direction,
                                      Bool32 keepCopy, LockKind lockKind, void* hookOutput, uint32_t options,
                                      IErrorState** out) {
    return bReadOnKeyDirect(handle, keyName, direction, /*count=*/1, keepCopy, lockKind, hookOutput, options, out);
}

Bool32 CAccessEntryPoints::bReadOnKeyDirect(IHostHandle* handle, const char16_t* keyName, ReadDirection direction,
                                            int64_t count, Bool32, LockKind lockKind, void*, uint32_t options,
                                            IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        return table.bReadOnKey(TextView(keyName), {direction, count, lockKind, ReadOptions(options)}, &error);
    });
}

Bool32 CAccessEntryPoints::bSearchOnKeyAlias(IHostHandle* handle, const char16_t* keyName, const CTypedValue* value,
                                             SearchOption searchOption, Bool32, LockKind lockKind, void*,
                                             ReadDirection direction, uint32_t options, IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        return table.bSearchOnKey(TextView(keyName), *value, searchOption,
                                  {direction, /*count=*/1, lockKind, ReadOptions(options)}, &error);
    });
}

Bool32 CAccessEntryPoints::bEndKeySearch(IHostHandle* handle, const char16_t* keyName, IErrorState** out) {
    RunOnTable(handle, out, [&](CTable& table, CErrorState&) {
        table.bEndKeySearch(keyName ? std::optional(TextView(keyName)) : std::nullopt);
        return true;
    });
    return true;
}

Bool32 CAccessEntryPoints::bChangeKey(IHostHandle* handle, const char16_t* keyName, uint32_t options,
                                      IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        return table.bChangeKey(TextView(keyName), ReadOptions(options), &error);
    });
}

Bool32 CAccessEntryPoints::bRereadRecord(IHostHandle* handle, int64_t recordNumber, LockKind lockKind, void*,
                                         IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        return table.bRereadRecord(recordNumber, lockKind, &error);
    });
}

Bool32 CAccessEntryPoints::bGetOutFlag(IHostHandle* handle, const char16_t* keyName, Bool32* outOfData,
                                       IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        bool isOut = true;
        const bool known = table.bGetOutFlag(TextView(keyName), isOut, &error);
        *outOfData = isOut;
        return known;
    });
}

Bool32 CAccessEntryPoints::bGetFoundFlags(IHostHandle* handle, const char16_t* keyName, Bool32* found, Bool32* inside,
                                          IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        bool isFound = false;
        bool isInside = false;
        const bool known = table.bGetFoundFlags(TextView(keyName), isFound, isInside, &error);
        *found = isFound;
        *inside = isInside;
        return known;
    });
}

// The current record.

Bool32 CAccessEntryPoints::bReadItemValue(IHostHandle* handle, uint32_t item, CTypedValue* value, IErrorState** out) {
    return RunOnTable(handle, out,
                      [&](CTable& table, CErrorState& error) { return table.bReadItemValue(item, *value, &error); });
}

Bool32 CAccessEntryPoints::bReadItemValueByDesc(IHostHandle* handle, uint32_t item, CTypedValue* value,
                                                IErrorState** out) {
    return bReadItemValue(handle, item, value, out);
}

Bool32 CAccessEntryPoints::bGetCurrentRecord(IHostHandle* handle, IRecordBuffer** record, IErrorState** out) {
    return RunOnTable(handle, out,
                      [&](CTable& table, CErrorState& error) { return table.bGetCurrentRecord(*record, &error); });
}

Bool32 CAccessEntryPoints::bSetCurrentRecord(IHostHandle* handle, IRecordBuffer* record, IErrorState** out) {
    return RunOnTable(handle, out,
                      [&](CTable& table, CErrorState& error) { return table.bSetCurrentRecord(record, &error); });
}

Bool32 CAccessEntryPoints::bGetRecordState(IHostHandle* handle, int64_t recordNumber, uint32_t* state,
                                           IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        return table.bGetRecordState(recordNumber, *state, &error);
    });
}

Bool32 CAccessEntryPoints::bAttachMemoToItem(IHostHandle* handle, uint32_t item, const char16_t* path,
                                             IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        return table.bAttachMemoToItem(item, TextView(path), &error);
    });
}

Bool32 CAccessEntryPoints::bExtractMemoOfItem(IHostHandle* handle, uint32_t item, const char16_t* path,
                                              IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        return table.bExtractMemoOfItem(item, TextView(path), &error);
    });
}

// Writing.

Bool32 CAccessEntryPoints::bAddRecord(IHostHandle* handle, uint32_t options, LockKind lockKind, IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        return table.bAddRecord(WriteOptions(options), lockKind, &error);
    });
}

Bool32 CAccessEntryPoints::bModifyRecord(IHostHandle* handle, int64_t recordNumber, uint32_t options, LockKind,
                                         IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        return table.bModifyRecord(recordNumber, WriteOptions(options), &error);
    });
}

Bool32 CAccessEntryPoints::bWriteRecord(IHostHandle* handle, int64_t recordNumber, uint32_t options, LockKind lockKind,
                                        IErrorState** out) {
    return bModifyRecord(handle, recordNumber, options, lockKind, out);
}

Bool32 CAccessEntryPoints::bDeleteRecord(IHostHandle* handle, int64_t recordNumber, LockKind, IErrorState** out) {
    return RunOnTable(handle, out,
                      [&](CTable& table, CErrorState& error) { return table.bDeleteRecord(recordNumber, &error); });
}

Bool32 CAccessEntryPoints::bEmptyAndClose(IHostHandle* handle, IErrorState** out) {
    return RunOnTable(handle, out, [](CTable& table, CErrorState& error) { return table.bEmptyAndClose(&error); });
}

// Filters.

Bool32 CAccessEntryPoints::bSetFilter(IHostHandle* handle, const char16_t* keyName, const CTypedValue* lower,
                                      int32_t lowerInclusive, const CTypedValue* upper, int32_t upperInclusive,
                                      IQueryStructure* condition, IErrorState** out) {
    return RunFilter(handle, condition, out, [&](CTable& table, CErrorState& error) {
        const FilterRequest request{lower, lowerInclusive > 0, upper, upperInclusive > 0, condition};
        return table.bSetFilter(TextView(keyName), request, &error);
    });
}

Bool32 CAccessEntryPoints::bSetQueryFilter(IHostHandle* handle, IQueryStructure* condition, char16_t* keyName,
                                           IErrorState** out) {
    return RunFilter(handle, condition, out, [&](CTable& table, CErrorState& error) {
        CWideString chosen;
        if (!table.bSetQueryFilter(condition, chosen, &error)) return false;
        CopyKeyName(keyName, chosen);
        return true;
    });
}

Bool32 CAccessEntryPoints::bReactivateFilter(IHostHandle* handle, const char16_t*, uint64_t, IErrorState** out) {
    return RunOnTable(handle, out, [](CTable& table, CErrorState&) {
        table.bReactivateFilter();
        return true;
    });
}

Bool32 CAccessEntryPoints::bDisableFilter(IHostHandle* handle, const char16_t* keyName) {
    const CLibraryLock lock;
    if (const Ref<CTable> table = pFindTable(handle)) table->bDisableFilter(TextView(keyName));
    return true;
}

// Positions and counts.

Bool32 CAccessEntryPoints::bSavePositionOnKey(IHostHandle* handle, const char16_t* keyName, int32_t* position, uint32_t,
                                              IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        return table.bSavePositionOnKey(*position, TextView(keyName), &error);
    });
}

Bool32 CAccessEntryPoints::bRestorePosition(IHostHandle* handle, int32_t position, char16_t* keyName, uint32_t options,
                                            Bool32 keep, IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        CWideString name;
        const bool restored = table.bRestorePosition(position, name, RestoreOptions(options), keep, &error);
        CopyKeyName(keyName, name);
        return restored;
    });
}

Bool32 CAccessEntryPoints::bSavePosition(IHostHandle* handle, int32_t* position, IErrorState** out) {
    return RunOnTable(handle, out,
                      [&](CTable& table, CErrorState& error) { return table.bSavePosition(*position, &error); });
}

Bool32 CAccessEntryPoints::bRestorePositionAndFree(IHostHandle* handle, int32_t position, Bool32 keep,
                                                   IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        return table.bRestorePositionAndFree(position, keep, &error);
    });
}

Bool32 CAccessEntryPoints::FreePosition(IHostHandle* handle, int32_t position) {
    const CLibraryLock lock;
    if (const Ref<CTable> table = pFindTable(handle)) table->FreePosition(position);
    return true;
}

Bool32 CAccessEntryPoints::bComparePositionsByNumber(IHostHandle* handle, int32_t first, int32_t second, Bool32* equal,
                                                     IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        bool same = false;
        const bool compared = table.bComparePositionsByNumber(first, second, same, &error);
        *equal = same;
        return compared;
    });
}

Bool32 CAccessEntryPoints::bCountRecords(IHostHandle* handle, int64_t* count, uint32_t countOptions,
                                         uint32_t readOptions, IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        return table.bCountRecords(*count, CountOptions(countOptions), ReadOptions(readOptions), &error);
    });
}

Bool32 CAccessEntryPoints::bGetPositionPerMille(IHostHandle* handle, const char16_t* keyName, int32_t* perMille,
                                                uint64_t, uint64_t, IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        return table.bGetPositionPerMille(TextView(keyName), *perMille, &error);
    });
}

Bool32 CAccessEntryPoints::bSetPositionPerMille(IHostHandle* handle, const char16_t* keyName, uint32_t perMille,
                                                uint64_t, uint32_t options, IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) {
        return table.bSetPositionPerMille(TextView(keyName), perMille, ReadOptions(options), &error);
    });
}

// Rows in memory.

Bool32 CAccessEntryPoints::bSetCacheMode(IHostHandle* handle, CacheMode mode, IErrorState** out) {
    return RunOnTable(handle, out,
                      [&](CTable& table, CErrorState& error) { return table.bSetCacheMode(mode, &error); });
}

Bool32 CAccessEntryPoints::bReleaseViewResults(IHostHandle* handle, IErrorState** out) {
    return RunOnTable(handle, out, [](CTable& table, CErrorState&) {
        table.bReleaseViewResults();
        return true;
    });
}

// Fixed answers.

Bool32 CAccessEntryPoints::bAnswerYes(IHostHandle* handle, Bool32* answer, uint64_t, IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable&, CErrorState&) {
        *answer = true;
        return true;
    });
}

Bool32 CAccessEntryPoints::bAnswerNo(IHostHandle* handle, Bool32* answer, IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable&, CErrorState&) {
        *answer = false;
        return true;
    });
}

Bool32 CAccessEntryPoints::bNoAction(IHostHandle* handle, IErrorState** out) {
    return RunOnTable(handle, out, [](CTable&, CErrorState&) { return true; });
}

uint64_t CAccessEntryPoints::nGetTableInfo(IHostHandle*) { return 0; }

// Host functions that this driver does not offer.

Bool32 CAccessEntryPoints::RunUnsupported(IHostHandle* handle, uint32_t site, IErrorState** out) {
    return RunOnTable(handle, out, [&](CTable& table, CErrorState& error) { return table.bUnsupported(site, &error); });
}

Bool32 CAccessEntryPoints::bUnsupportedA(IHostHandle* handle, uint64_t, uint32_t, IErrorState** out) {
    return RunUnsupported(handle, /*site=*/10, out);
}

Bool32 CAccessEntryPoints::bUnsupportedB(IHostHandle* handle, IErrorState** out) {
    return RunUnsupported(handle, /*site=*/11, out);
}

Bool32 CAccessEntryPoints::bUnsupportedC(IHostHandle* handle, uint32_t, uint64_t, IErrorState** out) {
    return RunOnTable(handle, out, [](CTable& table, CErrorState& error) {
        table.bUnsupported(/*site=*/5, &error);
        SetErrorStateTwo(&error);
        return false;
    });
}

Bool32 CAccessEntryPoints::bUnsupportedD(IHostHandle* handle, uint64_t, uint32_t, uint64_t, IErrorState** out) {
    return RunUnsupported(handle, /*site=*/7, out);
}

Bool32 CAccessEntryPoints::bUnsupportedE(IHostHandle* handle, uint64_t, IErrorState** out) {
    return RunUnsupported(handle, /*site=*/29, out);
}

Bool32 CAccessEntryPoints::bUnsupportedF(IHostHandle* handle, uint64_t, uint64_t, uint32_t, uint64_t,
                                         IErrorState** out) {
    return RunUnsupported(handle, /*site=*/13, out);
}

Bool32 CAccessEntryPoints::RunNotOffered(uint32_t site, IErrorState** out) {
    return RunHostCall(out, [&](CErrorState& error) {
        return bFail(&error, {ErrorId::NotSupported, {ErrorSource::EntryPoints, site}, {}, pGetHostInterfaceText()},
                     connection_.get(), ErrorKind::NotSupported);
    });
}

Bool32 CAccessEntryPoints::bNotOfferedA(IHostHandle*, IErrorState** out) { return RunNotOffered(/*site=*/3, out); }

Bool32 CAccessEntryPoints::bNotOfferedB(IHostHandle*, IErrorState** out) { return RunNotOffered(/*site=*/4, out); }

Bool32 CAccessEntryPoints::bNotOfferedC(IHostHandle*, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t,
                                        IErrorState** out) {
    return RunNotOffered(/*site=*/5, out);
}

}  // namespace korvan
