#include "standins/ado/objects/recordset.h"

#include <cmath>

#include "standins/ado/backend/text.h"
#include "standins/ado/objects/command.h"
#include "standins/ado/objects/cursor.h"
#include "standins/ado/objects/fields.h"

namespace korvan::adostandin {

using namespace ado;

namespace {

constexpr int32_t kReadCapabilities = adHoldRecords | adMovePrevious | adBookmark | adApproxPosition | adFind;
constexpr int32_t kWriteCapabilities = adAddNew | adDelete | adUpdate;

/// Bookmarks are doubles, which count exactly up to here.
constexpr double kLargestBookmark = 0x1p53;

/// 0, which no row has, for what is no bookmark.
int64_t nBookmarkOf(const VARIANT& bookmark) {
    if (bookmark.vt != VT_R8) throw CProviderError(adErrInvalidArgument);
    const double number = bookmark.dblVal;
    return number >= 1 && number <= kLargestBookmark && number == std::floor(number) ? static_cast<int64_t>(number) : 0;
}

void RequireNoFieldList(const VARIANT& fields, const VARIANT& values) {
    if (!bIsMissing(fields) || !bIsMissing(values)) throw CProviderError(adErrFeatureNotAvailable);
}

}  // namespace

CRecordsetObject::~CRecordsetObject() {
    if (cursor_) cursor_->Close();
}

void CRecordsetObject::Show(CConnectionObject& connection, std::unique_ptr<CResult> result, LockTypeEnum lock) {
    SetErrorLog(connection.errorLog());
    fields_.Reset();
    cursor_.reset();
    if (result->columns().empty()) return;
    const bool readOnly = lock == adLockReadOnly || lock == adLockUnspecified;
    cursor_ = std::make_shared<CCursor>(connection, std::move(result), maxRecords_, readOnly);
}

HRESULT CRecordsetObject::Open(VARIANT source, VARIANT connection, CursorTypeEnum cursor, LockTypeEnum lock,
                               LONG options) {
    const auto open = [&] {
        RequireClosed();
        RequireTextCommand(options);
        CCommandObject* command = pObjectOf<CCommandObject>(source);
        if (command ? !bIsMissing(connection) : source.vt != VT_BSTR) throw CProviderError(adErrInvalidArgument);
        CConnectionObject* active = command ? command->pGetConnection() : pObjectOf<CConnectionObject>(connection);
        if (!active) throw CProviderError(adErrInvalidConnection);
        SetErrorLog(active->errorLog());
        Show(*active,
             command ? command->Run(maxRecords_) : active->session().Execute(ToUtf8(source.bstrVal), {}, maxRecords_),
             lock);
    };
    return Call("Open", open, source, connection, cursor, lock, options);
}

HRESULT CRecordsetObject::Close() {
    return Call("Close", [&] {
        if (cursor().bIsEditing()) throw CProviderError(adErrIllegalOperation);
        cursor_->Close();
    });
}

HRESULT CRecordsetObject::get_State(LONG* state) {
    return Get("get_State", state, [&] { return bIsOpen() ? adStateOpen : adStateClosed; });
}

HRESULT CRecordsetObject::get_Fields(Fields** fields) {
    return Get("get_Fields", fields, [&] {
        if (!fields_) fields_ = pMakeFields(cursor_, errorLog());
        return fields_;
    });
}

HRESULT CRecordsetObject::put_CacheSize(LONG rows) {
    // Every row is kept once it is fetched, whatever the size.
    const auto put = [&] {
        if (rows < 1) throw CProviderError(adErrInvalidArgument);
    };
    return Call("put_CacheSize", put, rows);
}

HRESULT CRecordsetObject::put_MaxRecords(int64_t rows) {
    const auto put = [&] {
        RequireClosed();
        if (rows < 0) throw CProviderError(adErrInvalidArgument);
        maxRecords_ = rows;
    };
    return Call("put_MaxRecords", put, rows);
}

HRESULT CRecordsetObject::get_CursorLocation(CursorLocationEnum* location) {
    return Get("get_CursorLocation", location, [&] { return location_; });
}

HRESULT CRecordsetObject::put_CursorLocation(CursorLocationEnum location) {
    const auto put = [&] {
        RequireClosed();
        if (location < adUseNone || location > adUseClient) throw CProviderError(adErrInvalidArgument);
        location_ = location;
    };
    return Call("put_CursorLocation", put, location);
}

HRESULT CRecordsetObject::get_CursorType(CursorTypeEnum* type) {
    return Get("get_CursorType", type, [] { return adOpenStatic; });
}

HRESULT CRecordsetObject::get_LockType(LockTypeEnum* type) {
    return Get("get_LockType", type,
               [&] { return bIsOpen() && !cursor_->bIsReadOnly() ? adLockOptimistic : adLockReadOnly; });
}

HRESULT CRecordsetObject::Supports(CursorOptionEnum options, VARIANT_BOOL* supported) {
    const auto answer = [&] {
        const int32_t capabilities = kReadCapabilities | (cursor().bIsReadOnly() ? 0 : kWriteCapabilities);
        return ToVariantBool((options & capabilities) == options);
    };
    return Get("Supports", supported, answer, options);
}

HRESULT CRecordsetObject::get_BOF(VARIANT_BOOL* bof) {
    return Get("get_BOF", bof, [&] { return ToVariantBool(cursor().bIsBof()); });
}

HRESULT CRecordsetObject::get_EOF(VARIANT_BOOL* eof) {
    return Get("get_EOF", eof, [&] { return ToVariantBool(cursor().bIsEof()); });
}

HRESULT CRecordsetObject::get_RecordCount(int64_t* rows) {
    return Get("get_RecordCount", rows, [&] { return cursor().nCountRows(); });
}

HRESULT CRecordsetObject::get_AbsolutePosition(int64_t* position) {
    return Get("get_AbsolutePosition", position, [&] { return cursor().nGetPosition(); });
}

HRESULT CRecordsetObject::get_Status(LONG* status) {
    return Get("get_Status", status, [&] { return cursor().Status(); });
}

HRESULT CRecordsetObject::get_Bookmark(VARIANT* bookmark) {
    return Get("get_Bookmark", bookmark,
               [&] { return CVariant::FromDouble(static_cast<double>(cursor().nGetBookmark())); });
}

HRESULT CRecordsetObject::put_Bookmark(VARIANT bookmark) {
    const auto put = [&] { cursor().GoToBookmark(nBookmarkOf(bookmark)); };
    return Call("put_Bookmark", put, bookmark);
}

HRESULT CRecordsetObject::Move(int64_t rows, VARIANT start) {
    const auto move = [&] {
        if (!bIsMissing(start)) cursor().GoToBookmark(nBookmarkOf(start));
        cursor().Move(rows);
    };
    return Call("Move", move, rows, start);
}

HRESULT CRecordsetObject::MoveNext() {
    return Call("MoveNext", [&] { cursor().Move(1); });
}

HRESULT CRecordsetObject::MovePrevious() {
    return Call("MovePrevious", [&] { cursor().Move(-1); });
}

HRESULT CRecordsetObject::MoveFirst() {
    return Call("MoveFirst", [&] { cursor().MoveFirst(); });
}

HRESULT CRecordsetObject::MoveLast() {
    return Call("MoveLast", [&] { cursor().MoveLast(); });
}

HRESULT CRecordsetObject::AddNew(VARIANT fields, VARIANT values) {
    return Call("AddNew", [&] {
        RequireNoFieldList(fields, values);
        cursor().AddNew();
    });
}

HRESULT CRecordsetObject::Update(VARIANT fields, VARIANT values) {
    return Call("Update", [&] {
        RequireNoFieldList(fields, values);
        cursor().Update();
    });
}

HRESULT CRecordsetObject::CancelUpdate() {
    return Call("CancelUpdate", [&] { cursor().CancelUpdate(); });
}

HRESULT CRecordsetObject::Delete(AffectEnum affect) {
    const auto remove = [&] {
        if (affect != adAffectCurrent) throw CProviderError(adErrFeatureNotAvailable);
        cursor().Delete();
    };
    return Call("Delete", remove, affect);
}

bool CRecordsetObject::bIsOpen() const { return cursor_ && cursor_->bIsOpen(); }

CCursor& CRecordsetObject::cursor() const {
    if (!bIsOpen()) throw CProviderError(adErrObjectClosed);
    return *cursor_;
}

void CRecordsetObject::RequireClosed() const {
    if (bIsOpen()) throw CProviderError(adErrObjectOpen);
}

}  // namespace korvan::adostandin
