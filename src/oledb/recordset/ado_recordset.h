// An ADO Recordset: the rows of one SQL text.
//
// A provider may silently grant less of a cursor than was asked for. So the first open for a lock type tries cursors
// until one can find rows, keep bookmarks and move backwards, and the connection remembers which that was. Operations
// raise module errors. Used only under the library-wide lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/ref_counted.h"
#include "foundation/text/wide_string.h"
#include "oledb/errors/ado_call.h"
#include "oledb/query/ado_command.h"
#include "oledb/recordset/ado_field.h"
#include "platform/ado/ado.h"

namespace korvan {

class CSqlQueryOledb;

class CAdoRecordset : public CKVUnknown {
public:
    /// `name` is what errors call the recordset. A negative `cacheSize` stands for the default.
    CAdoRecordset(std::u16string_view name, CAdoConnection& connection, int64_t cacheSize);
    ~CAdoRecordset() override;

    std::u16string_view pszGetRecordsetName() const { return name_; }
    CAdoConnection& GetConnection() const { return *connection_; }

    // Opening. Each closes the previous result first, and answers whether the statement gave a result.

    /// With the cursor that the connection has learned for `lockType`. `maxRecords` 0 is no limit. A query whose
    /// execution mark has ReadOption::NoRowCount takes whatever cursor opens.
    bool bOpenQuery(CSqlQueryOledb& query, int64_t maxRecords, ado::LockTypeEnum lockType);
    /// With just this cursor, locking optimistically.
    bool bOpenQueryWithCursor(CSqlQueryOledb& query, ado::CursorLocationEnum location, ado::CursorTypeEnum cursorType);
    /// An empty result of the table, good only for BindAllFields. The recordset does not count as open.
    void OpenTableStructure(std::u16string_view tableName);
    virtual void CloseIfOpen();

    // State.

    bool bIsRecordsetOpen() const { return open_; }
    /// Whether the recordset is closed or has no row at all. Makes no ADO call.
    bool bHasNoCurrentRow() const { return noCurrentRow_; }
    /// The lock type that the provider granted at the open: ado::adLockUnspecified when the result had no row.
    ado::LockTypeEnum nGetGrantedLockType() const { return granted_.lockType; }
    bool bIsBof();
    bool bIsEof();
    bool bHasCurrentRow() { return !bIsEof() && !bIsBof(); }
    /// RecordStatusEnum bits.
    int32_t nGetRowStatus();
    bool bIsCurrentRowDeleted() { return (nGetRowStatus() & (ado::adRecDeleted | ado::adRecDBDeleted)) != 0; }
    /// Raises when the provider does not know.
    int64_t nGetRecordCount();
    int32_t nGetFieldCount();

    /// CursorOptionEnum bits.
    uint32_t nGetRecordsetCapabilities();
    /// The same, but none when they cannot be read, or are not known for a query with ReadOption::NoRowCount.
    uint32_t nGetCapabilitiesQuietly() noexcept;
    bool bSupportsBookmarks() noexcept { return (nGetCapabilitiesQuietly() & ado::adBookmark) != 0; }
    bool bSupportsMovePrevious() noexcept { return (nGetCapabilitiesQuietly() & ado::adMovePrevious) != 0; }

    // Moving.

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void MoveBy(int32_t count);

    /// VT_EMPTY when the provider refuses.
    CVariant GetBookmark();
    /// Raises for an empty bookmark, and for one that the provider refuses.
    void SetBookmark(const VARIANT& bookmark);
    /// For putting a former position back, where a refusal does no harm: the cursor then stays.
    void RestoreBookmark(const VARIANT& bookmark);

    // Changing rows.

    void AddNewRow();
    bool bUpdateRow();
    void CancelRowUpdate() noexcept;
    void bDeleteCurrentRow();

    // Fields, numbered from 0. They stay bound until the recordset closes.

    void BindAllFields();
    Ref<CAdoField> pNewField(int32_t index);
    void ReleaseFields() { fields_.clear(); }
    size_t nGetBoundFieldCount() const { return fields_.size(); }
    /// Raises error 50 for a field that is not bound.
    CAdoField& pGetField(int32_t index) const;

    void GetFieldVariant(int32_t index, CVariant& value) { pGetField(index).GetValue(value); }
    void SetFieldVariant(int32_t index, const VARIANT& value) { pGetField(index).SetValue(value); }
    void ReadLongFieldValue(int32_t index, CTypedValue& value) { pGetField(index).ReadLongValue(value); }
    void WriteFieldValue(int32_t index, const CTypedValue& value) { pGetField(index).WriteValue(value); }
    /// An 8-bit memo is written in `codePage`.
    void ExtractFieldToFile(int32_t index, std::u16string_view path, uint32_t codePage);
    void LoadFieldFromFile(int32_t index, std::u16string_view path);

    /// Says which cursor was wanted and which was granted.
    void AppendRecordsetDiagnostic(CXError& error) const;

protected:
    void CloseQuietly() noexcept;
    /// Whether the recordset has rows, and has neither moved nor changed since it opened on the first.
    bool bIsAsOpened() const { return asOpened_; }

    ComPtr<ado::_Recordset> recordset_;
    std::vector<Ref<CAdoField>> fields_;

private:
    template <class AdoCall, class Failure>
    void Call(AdoCall call, Failure describe) {
        CallAdo(connection_.get(), recordset_, call, describe);
    }
    AdoFailure Describe(ErrorId id, uint32_t site, MessageId info = MessageId::None,
                        const MessageArgs& infoArgs = {}) const;
    AdoFailure DescribeOpen(uint32_t site, std::u16string_view sql = {}) const;

    void PrepareToOpen(CSqlQueryOledb* query);
    void CreateAdoRecordsetObject();
    void SetCacheSize();
    void SetMaxRecords(int64_t count);
    void SetCursorLocation(ado::CursorLocationEnum location, uint32_t site);
    bool bNeedsNoRowCount() const;

    void OpenWithLearnedSettings(int64_t maxRecords, CCursorSettings& learned);
    void SearchCursor(int64_t maxRecords, ado::LockTypeEnum lockType);
    bool bTryOpen(int64_t maxRecords, const CCursorSettings& settings);
    void OpenWithSettings(int64_t maxRecords, const CCursorSettings& settings);
    HRESULT OpenText(std::u16string_view sql, ado::CursorTypeEnum cursorType, ado::LockTypeEnum lockType);
    void OpenSqlText();
    void OpenWithParameters();
    bool bOpenThroughCommand(LiteralFamilies literals, CXError& error);
    bool bIsStateOpen();
    void ReadStateAfterOpen();
    void CloseRecordset();

    uint32_t nReadCapabilities();
    uint32_t RefreshCapabilities() { return granted_.capabilities = nReadCapabilities(); }
    bool bHasRequiredCapabilities();

    /// Precedes every call that may make another row current.
    void ForgetPosition() noexcept;
    void MoveOneWay(HRESULT (ado::_Recordset::*move)(), uint32_t site, std::u16string_view direction);
    const ComPtr<ado::Fields>& GetFields(uint32_t site);

    CWideString name_;
    Ref<CAdoConnection> connection_;
    int32_t cacheSize_;
    Ref<CSqlQueryOledb> query_;
    /// The command of the last open, which the next one of the same text reuses with its own values.
    Ref<CAdoCommand> command_;
    CCursorSettings wanted_;
    CCursorSettings granted_;
    ComPtr<ado::Fields> fieldCollection_;
    bool open_ = false;
    bool noCurrentRow_ = true;
    bool asOpened_ = false;
    /// What ADO last said of EOF, until the position changes.
    std::optional<bool> eof_;
};

}  // namespace korvan
