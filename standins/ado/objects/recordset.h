// ADO's Recordset. Whatever is asked for, the cursor is static, and the lock optimistic or read-only.
#pragma once

#include <memory>

#include "standins/ado/objects/connection.h"

namespace korvan::adostandin {

class CRecordsetObject final : public CComObject<ado::_Recordset> {
public:
    CRecordsetObject() : CComObject("Recordset") {}
    ~CRecordsetObject() override;

    /// Opens on a result of the connection's session, or stays closed if that has no columns.
    void Show(CConnectionObject& connection, std::unique_ptr<CResult> result,
              ado::LockTypeEnum lock = ado::adLockReadOnly);

    HRESULT Open(VARIANT source, VARIANT connection, ado::CursorTypeEnum cursor, ado::LockTypeEnum lock,
                 LONG options) override;
    HRESULT Close() override;
    HRESULT get_State(LONG* state) override;
    HRESULT get_Fields(ado::Fields** fields) override;

    HRESULT put_CacheSize(LONG rows) override;
    HRESULT put_MaxRecords(int64_t rows) override;
    HRESULT get_CursorLocation(ado::CursorLocationEnum* location) override;
    HRESULT put_CursorLocation(ado::CursorLocationEnum location) override;
    HRESULT get_CursorType(ado::CursorTypeEnum* type) override;
    HRESULT get_LockType(ado::LockTypeEnum* type) override;
    HRESULT Supports(ado::CursorOptionEnum options, VARIANT_BOOL* supported) override;

    HRESULT get_BOF(VARIANT_BOOL* bof) override;
    HRESULT get_EOF(VARIANT_BOOL* eof) override;
    HRESULT get_RecordCount(int64_t* rows) override;
    HRESULT get_AbsolutePosition(int64_t* position) override;
    HRESULT get_Status(LONG* status) override;
    HRESULT get_Bookmark(VARIANT* bookmark) override;
    HRESULT put_Bookmark(VARIANT bookmark) override;
    HRESULT Move(int64_t rows, VARIANT start) override;
    HRESULT MoveNext() override;
    HRESULT MovePrevious() override;
    HRESULT MoveFirst() override;
    HRESULT MoveLast() override;

    HRESULT AddNew(VARIANT fields, VARIANT values) override;
    HRESULT Update(VARIANT fields, VARIANT values) override;
    HRESULT CancelUpdate() override;
    HRESULT Delete(ado::AffectEnum affect) override;

private:
    bool bIsOpen() const;
    /// Throws when the recordset is closed.
    CCursor& cursor() const;
    void RequireClosed() const;

    int64_t maxRecords_ = 0;
    ado::CursorLocationEnum location_ = ado::adUseServer;
    std::shared_ptr<CCursor> cursor_;
    /// Made on the first request after each opening.
    ComPtr<ado::Fields> fields_;
};

}  // namespace korvan::adostandin
