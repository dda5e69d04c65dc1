// The entry object: it takes the host's calls on a table, finds the table object of the handle, and hands failures
// back.
#pragma once

#include <string_view>

#include "foundation/text/wide_string.h"
#include "host/driver/connection_ref.h"
#include "host/driver/driver.h"
#include "host/entry/entry_points_ref.h"
#include "korvan/descriptions.h"
#include "korvan/entry_points.h"

namespace korvan {

class CErrorState;
class CTable;

/// It lives while the driver has a reference or the host a use. The tables belong to their contexts, not to it.
class CAccessEntryPoints final : public IAccessEntryPoints {
public:
    /// `description` is null for a query, which gets one when it has run.
    CAccessEntryPoints(std::u16string_view key, ITableDesc* description, CConnection& connection);
    ~CAccessEntryPoints();

    /// The key under which the driver files the object. It holds the password: never show it.
    std::u16string_view pszGetName() const { return key_; }
    CConnection& GetConnection() const { return *connection_; }
    ITableDesc* pGetDescription() const { return description_.get(); }

    bool bExecuteQuery(bool& hasColumns, IHostHandle& handle, std::u16string_view sql, IQueryStructure* structure,
                       QueryOptions options, const KeyRequest* key, CErrorState& error);
    bool bDropWithState(IHostHandle& handle, CErrorState& error);

    // The host's operations, which korvan/entry_points.h describes.
    int32_t nGetInterfaceVersion() override { return 12; }
    int32_t nGetInterfaceKind() override { return 8; }
    void AddRef() override;
    uint32_t nRelease() override;
    Bool32 bIsOpen(IHostHandle* handle) override;
    ITableDesc* pGetHostInterface() override;
    Bool32 bAnswerYes(IHostHandle* handle, Bool32* answer, uint64_t, IErrorState** out) override;
    Bool32 bRegisterTable(IHostHandle* handle, uint32_t, uint64_t, IErrorState** out) override;
    Bool32 bOpenOrCreate(IHostHandle* handle, uint32_t, uint64_t, IErrorState** out) override;
    Bool32 bCreateAndOpen(IHostHandle* handle, uint64_t, IErrorState** out) override;
    Bool32 bOpenExisting(IHostHandle* handle, uint32_t, uint64_t, IErrorState** out) override;
    Bool32 bSetTableOptionByName(IHostHandle* handle, uint32_t option, IErrorState** out) override;
    Bool32 bClose(IHostHandle* handle, IErrorState** out) override;
    Bool32 bAddRecord(IHostHandle* handle, uint32_t options, LockKind lockKind, IErrorState** out) override;
    Bool32 bWriteRecord(IHostHandle* handle, int64_t recordNumber, uint32_t options, LockKind lockKind,
                        IErrorState** out) override;
    Bool32 bUnsupportedA(IHostHandle* handle, uint64_t, uint32_t, IErrorState** out) override;
    Bool32 bDeleteRecord(IHostHandle* handle, int64_t recordNumber, LockKind lockKind, IErrorState** out) override;
    Bool32 bModifyRecord(IHostHandle* handle, int64_t recordNumber, uint32_t options, LockKind lockKind,
                         IErrorState** out) override;
    Bool32 bSearchOnKeyAlias(IHostHandle* handle, const char16_t* keyName, const CTypedValue* value,
                             SearchOption searchOption, Bool32 keepCopy, LockKind lockKind, void* hookOutput,
                             ReadDirection direction, uint32_t options, IErrorState** out) override;
    Bool32 bUnsupportedB(IHostHandle* handle, IErrorState** out) override;
    Bool32 bRereadRecord(IHostHandle* handle, int64_t recordNumber, LockKind lockKind, void* hookOutput,
                         IErrorState** out) override;
    Bool32 bReadOnKey(IHostHandle* handle, const char16_t* keyName, ReadDirection direction, Bool32 keepCopy,
                      LockKind lockKind, void* hookOutput, uint32_t options, IErrorState** out) override;
    Bool32 bReadOnKeyDirect(IHostHandle* handle, const char16_t* keyName, ReadDirection direction, int64_t count,
                            Bool32 keepCopy, LockKind lockKind, void* hookOutput, uint32_t options,
                            IErrorState** out) override;
    Bool32 bUnsupportedC(IHostHandle* handle, uint32_t, uint64_t, IErrorState** out) override;
    Bool32 bNoAction(IHostHandle* handle, IErrorState** out) override;
    Bool32 bUnsupportedD(IHostHandle* handle, uint64_t, uint32_t, uint64_t, IErrorState** out) override;
    Bool32 bUnsupportedE(IHostHandle* handle, uint64_t, IErrorState** out) override;
    Bool32 bGetOutFlag(IHostHandle* handle, const char16_t* keyName, Bool32* outOfData, IErrorState** out) override;
    Bool32 bGetFoundFlags(IHostHandle* handle, const char16_t* keyName, Bool32* found, Bool32* inside,
                          IErrorState** out) override;
    Bool32 bSetCacheMode(IHostHandle* handle, CacheMode mode, IErrorState** out) override;
    uint64_t nGetTableInfo(IHostHandle* handle) override;
    Bool32 bGetRecordState(IHostHandle* handle, int64_t recordNumber, uint32_t* state, IErrorState** out) override;
    Bool32 bSetFilter(IHostHandle* handle, const char16_t* keyName, const CTypedValue* lower, int32_t lowerInclusive,
                      const CTypedValue* upper, int32_t upperInclusive, IQueryStructure* condition,
                      IErrorState** out) override;
    Bool32 bSetQueryFilter(IHostHandle* handle, IQueryStructure* condition, char16_t* keyName,
                           IErrorState** out) override;
    Bool32 bReactivateFilter(IHostHandle* handle, const char16_t* keyName, uint64_t, IErrorState** out) override;
    Bool32 bDisableFilter(IHostHandle* handle, const char16_t* keyName) override;
    Bool32 bRestorePosition(IHostHandle* handle, int32_t position, char16_t* keyName, uint32_t options, Bool32 keep,
                            IErrorState** out) override;
    Bool32 FreePosition(IHostHandle* handle, int32_t position) override;
    Bool32 bSavePositionOnKey(IHostHandle* handle, const char16_t* keyName, int32_t* position, uint32_t,
                              IErrorState** out) override;
    Bool32 bAnswerNo(IHostHandle* handle, Bool32* answer, IErrorState** out) override;
    Bool32 bCountRecords(IHostHandle* handle, int64_t* count, uint32_t countOptions, uint32_t readOptions,
                         IErrorState** out) override;
    Bool32 bGetPositionPerMille(IHostHandle* handle, const char16_t* keyName, int32_t* perMille, uint64_t, uint64_t,
                                IErrorState** out) override;
    Bool32 bSetPositionPerMille(IHostHandle* handle, const char16_t* keyName, uint32_t perMille, uint64_t,
                                uint32_t options, IErrorState** out) override;
    Bool32 bReadItemValue(IHostHandle* handle, uint32_t item, CTypedValue* value, IErrorState** out) override;
    Bool32 bReadItemValueByDesc(IHostHandle* handle, uint32_t item, CTypedValue* value, IErrorState** out) override;
    Bool32 bGetCurrentRecord(IHostHandle* handle, IRecordBuffer** record, IErrorState** out) override;
    Bool32 bSetCurrentRecord(IHostHandle* handle, IRecordBuffer* record, IErrorState** out) override;
    Bool32 bAttachMemoToItem(IHostHandle* handle, uint32_t item, const char16_t* path, IErrorState** out) override;
    Bool32 bExtractMemoOfItem(IHostHandle* handle, uint32_t item, const char16_t* path, IErrorState** out) override;
    Bool32 bEndKeySearch(IHostHandle* handle, const char16_t* keyName, IErrorState** out) override;
    Bool32 bChangeKey(IHostHandle* handle, const char16_t* keyName, uint32_t options, IErrorState** out) override;
    Bool32 bUnsupportedF(IHostHandle* handle, uint64_t, uint64_t, uint32_t, uint64_t, IErrorState** out) override;
    Bool32 bNotOfferedA(IHostHandle* handle, IErrorState** out) override;
    Bool32 bNotOfferedB(IHostHandle* handle, IErrorState** out) override;
    Bool32 bNotOfferedC(IHostHandle* handle, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t,
                        IErrorState** out) override;
    Bool32 bReleaseViewResults(IHostHandle* handle, IErrorState** out) override;
    Bool32 bComparePositionsByNumber(IHostHandle* handle, int32_t first, int32_t second, Bool32* equal,
                                     IErrorState** out) override;
    Bool32 bEmptyAndClose(IHostHandle* handle, IErrorState** out) override;
    Bool32 bSavePosition(IHostHandle* handle, int32_t* position, IErrorState** out) override;
    Bool32 bRestorePositionAndFree(IHostHandle* handle, int32_t position, Bool32 keep, IErrorState** out) override;
    Bool32 bDrop(IHostHandle* handle, IErrorState** out) override;
    Bool32 bCloseWithState(IHostHandle* handle, IErrorState* errorState) override;
    void Destroy() override;

private:
    friend struct EntryPointsRefTraits;

    /// The frame of an operation on the handle's table: `work(CTable&, CErrorState&)`, or error 19 without a table.
    template <class Work>
    Bool32 RunOnTable(IHostHandle* handle, IErrorState** out, Work work);
    /// RunOnTable, once the host's query module has accepted this one.
    template <class Work>
    Bool32 RunFilter(IHostHandle* handle, IQueryStructure* condition, IErrorState** out, Work work);
    /// Opens the connection, registers the handle's table and runs `open` on it. A new table that does not open goes.
    template <class Open>
    Bool32 RunOpen(IHostHandle* handle, bool createDatabase, IErrorState** out, Open open);
    Bool32 RunUnsupported(IHostHandle* handle, uint32_t site, IErrorState** out);
    Bool32 RunNotOffered(uint32_t site, IErrorState** out);

    /// The handle's table, which the caller counts if it must outlive a request for another.
    static CTable* pFindTable(IHostHandle* handle) {
        return gDriver && handle ? gDriver->pFindTableByHandle(*handle) : nullptr;
    }
    /// Null once the driver is gone.
    Ref<CTable> pRegisterTable(IHostHandle& handle, ITableDesc* description, bool& created, CErrorState& error);
    bool bRaiseNoTable(CErrorState& error) const;
    bool CheckQueryObjectCompatibility(IQueryStructure* structure, CErrorState& error) const;
    std::u16string_view pGetHostInterfaceText() const;

    uint32_t driverReferences_ = 0;
    uint32_t uses_ = 0;
    ConnectionRef connection_;
    Ref<ITableDesc> description_;
    CWideString key_;
};

}  // namespace korvan
