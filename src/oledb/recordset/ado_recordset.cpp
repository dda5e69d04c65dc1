// The recordset's state, moves, row changes and fields. ado_recordset_opening.cpp opens and closes it.
#include "oledb/recordset/ado_recordset.h"

#include <algorithm>

#include "oledb/errors/ado_call.h"
#include "oledb/query/sql_query_oledb.h"
#include "oledb/values/field_transfer.h"

namespace korvan {

using namespace ado;

namespace {

constexpr int32_t kDefaultCacheSize = 100;
constexpr int32_t kOracleParentKeyNotFound = 2291;

}  // namespace

// A negative cache size becomes 100, 0 becomes 1, and a size above INT32_MAX is cut to INT32_MAX,
// so that the narrowing cast cannot overflow.
CAdoRecordset::CAdoRecordset(std::u16string_view name, CAdoConnection& connection, int64_t cacheSize)
    : name_(name),
      connection_(&connection),
      cacheSize_(cacheSize < 0 ? kDefaultCacheSize
                               : static_cast<int32_t>(std::clamp<int64_t>(cacheSize, 1, INT32_MAX))) {}

// Lets go of the ADO objects from the inside out: fields, their collection, then the recordset.
// AfterAdoCall comes last because each of these releases may call into the provider.
CAdoRecordset::~CAdoRecordset() {
    ReleaseFields();
    fieldCollection_.Reset();
    recordset_.Reset();
    AfterAdoCall(connection_.get());
}

AdoFailure CAdoRecordset::Describe(ErrorId id, uint32_t site, MessageId info, const MessageArgs& infoArgs) const {
    return {.id = id,
            .position = {ErrorSource::AdoRecordset, site},
            .args = {name_},
            .table = name_,
            .info = info,
            .infoArgs = infoArgs,
            .recordset = this};
}

void CAdoRecordset::AppendRecordsetDiagnostic(CXError& error) const {
    error.AddInfo(u"\r\n");
    error.AddInfoFormat(u"\r\n[Current Recordset parameters]\r\nWanted = %s\r\nGot = %s", FormatCursorSettings(wanted_),
                        FormatCursorSettings(granted_));
}

bool CAdoRecordset::bIsBof() {
    // Unlike EOF, BOF is not remembered, so each call costs a question to ADO.
    VARIANT_BOOL bof = VARIANT_FALSE;
    Call([&] { return recordset_->get_BOF(&bof); }, [&] { return Describe(ErrorId::RecordsetMove, 11); });
    return bof != VARIANT_FALSE;
}

bool CAdoRecordset::bIsEof() {
    if (!eof_) {
        VARIANT_BOOL eof = VARIANT_FALSE;
        Call([&] { return recordset_->get_EOF(&eof); }, [&] { return Describe(ErrorId::RecordsetMove, 12); });
        // Set after the call has succeeded. A failed read leaves eof_ without a value, and the
        // next call asks again.
        eof_ = eof != VARIANT_FALSE;
    }
    return *eof_;
}

int32_t CAdoRecordset::nGetRowStatus() {
    LONG status = adRecOK;
    Call([&] { return recordset_->get_Status(&status); }, [&] { return Describe(ErrorId::RecordsetStatus, 39); });
    return status;
}

int64_t CAdoRecordset::nGetRecordCount() {
    int64_t count = 0;
    Call([&] { return recordset_->get_RecordCount(&count); }, [&] { return Describe(ErrorId::RecordsetCount, 9); });
    // A provider with 32-bit counts gives its -1 without the sign.
    if (count < 0 || count == UINT32_MAX) {
        // A count of -1 or 4294967295 raises here, so a caller never takes "unknown" for a number
        // of rows.
        ThrowError({ErrorId::RecordCountUnknown, {ErrorSource::AdoRecordset, 10}, {name_}, name_});
    }
    return count;
}

void CAdoRecordset::ForgetPosition() noexcept {
    asOpened_ = false;
    eof_.reset();
}

void CAdoRecordset::MoveOneWay(HRESULT (_Recordset::*move)(), uint32_t site, std::u16string_view direction) {
    // Precedes the move, since a move that fails may still have left the old row. Were it done
    // afterwards, the error would skip it and bIsEof could answer for the former position.
    ForgetPosition();
    Call([&] { return (*recordset_.*move)(); },
         [&] { return Describe(ErrorId::RecordsetMove, site, MessageId::MoveDirection, {direction}); });
}

void CAdoRecordset::MoveFirst() { MoveOneWay(&_Recordset::MoveFirst, 13, u"FIRST"); }
void CAdoRecordset::MoveLast() { MoveOneWay(&_Recordset::MoveLast, 14, u"LAST"); }
void CAdoRecordset::MoveNext() { MoveOneWay(&_Recordset::MoveNext, 15, u"NEXT"); }
void CAdoRecordset::MovePrevious() { MoveOneWay(&_Recordset::MovePrevious, 16, u"PREVIOUS"); }

void CAdoRecordset::MoveBy(int32_t count) {
    ForgetPosition();
    // Without a start bookmark ADO counts from the current row: 3 goes three rows forward, -3
    // three rows back.
    Call([&] { return recordset_->Move(count, CVariant::Missing()); },
         [&] { return Describe(ErrorId::RecordsetMove, 17, MessageId::MoveCount, {count}); });
}

CVariant CAdoRecordset::GetBookmark() {
    CVariant bookmark;
    // A failed HRESULT becomes false here and then an empty variant, which SetBookmark rejects and
    // RestoreBookmark ignores.
    const auto read = [&] { return SUCCEEDED(recordset_->get_Bookmark(&bookmark)); };
    if (!GuardAdo(connection_.get(), read, [&] { return Describe(ErrorId::BookmarkRead, 23); })) return {};
    return bookmark;
}

void CAdoRecordset::SetBookmark(const VARIANT& bookmark) {
    // Checked before ForgetPosition: nothing has moved, so what is known of the position still
    // holds.
    if (bookmark.vt == VT_EMPTY) ThrowError({ErrorId::BookmarkRead, {ErrorSource::AdoRecordset, 23}, {name_}, name_});
    ForgetPosition();
    Call([&] { return recordset_->put_Bookmark(bookmark); }, [&] { return Describe(ErrorId::BookmarkWrite, 24); });
}

void CAdoRecordset::RestoreBookmark(const VARIANT& bookmark) {
    if (bookmark.vt == VT_EMPTY) return;
    ForgetPosition();
    // The HRESULT is dropped on purpose, so a provider's plain refusal passes in silence.
    const auto write = [&] { recordset_->put_Bookmark(bookmark); };
    GuardAdo(connection_.get(), write, [&] { return Describe(ErrorId::BookmarkWrite, 24); });
}

void CAdoRecordset::AddNewRow() {
    ForgetPosition();
    // The new row's values are set through the fields afterwards, and bUpdateRow then stores them.
    // A constraint violation gets its own error code so that callers can tell it from other
    // failures.
    Call([&] { return recordset_->AddNew(CVariant::Missing(), CVariant::Missing()); },
         [&](HRESULT result) {
             return result == kDbIntegrityViolation ? Describe(ErrorId::IntegrityOnAdd, 35)
                                                    : Describe(ErrorId::RecordsetAdd, 25);
         });
}

// Failure is told by an exception; the result is true whenever the method returns.
bool CAdoRecordset::bUpdateRow() {
    ForgetPosition();
    try {
        Call([&] { return recordset_->Update(CVariant::Missing(), CVariant::Missing()); },
             [&](HRESULT result) {
                 return result == kDbIntegrityViolation
                            ? Describe(ErrorId::IntegrityOnUpdate, 34, MessageId::IntegrityResult, {result})
                            : Describe(ErrorId::RecordsetUpdate, 27, MessageId::UpdateResult, {result});
             });
    } catch (_CXErrorModule17& error) {
        // Oracle reports a missing parent key as a general update failure with native code 2291.
        // It is turned into the integrity error that other providers yield through
        // kDbIntegrityViolation. The error is caught by reference, so the bare throw passes on the
        // changed object.
        if (error.nGetCode() == ErrorId::RecordsetUpdate && connection_->bIsOracle() &&
            error.nGetItemNumber(EIT_BASECODE) == kOracleParentKeyNotFound) {
            error.AddError(ErrorId::IntegrityOnUpdate, {name_});
            error.SetItem(EIT_NATIVECODE, ErrorId::IntegrityOnUpdate);
        }
        throw;
    }
    // A stored row proves that the recordset is not empty, which matters after adding the first
    // row to an empty result. A failed update leaves the flag as it was.
    noCurrentRow_ = false;
    return true;
}

void CAdoRecordset::CancelRowUpdate() noexcept {
    ForgetPosition();
    try {
        recordset_->CancelUpdate();
    } catch (...) {
        // The failure that made the caller cancel is the one to report.
    }
    AfterAdoCall(connection_.get());
}

void CAdoRecordset::bDeleteCurrentRow() {
    ForgetPosition();
    try {
        Call([&] { return recordset_->Delete(adAffectCurrent); },
             [&](HRESULT result) {
                 return result == kDbIntegrityViolation ? Describe(ErrorId::IntegrityOnDelete, 36)
                                                        : Describe(ErrorId::RecordsetDelete, 26);
             });
    } catch (const _CXErrorModule17&) {
        // ADO would otherwise try the delete again at the next move.
        CancelRowUpdate();
        throw;
    }
    // Empty means EOF and BOF together. EOF alone only says that the cursor stands behind the last
    // row. ForgetPosition has cleared eof_, so both answers are fresh.
    noCurrentRow_ = bIsEof() && bIsBof();
}

// The collection is fetched once and kept until CloseRecordset drops it. `site` is the caller's,
// so that a failure points to the operation that needed the fields.
const ComPtr<Fields>& CAdoRecordset::GetFields(uint32_t site) {
    if (!fieldCollection_) {
        Call([&] { return recordset_->get_Fields(fieldCollection_.pReceive()); },
             [&] { return Describe(ErrorId::PropertyRead, site); });
    }
    return fieldCollection_;
}

int32_t CAdoRecordset::nGetFieldCount() {
    const ComPtr<Fields>& fields = GetFields(30);
    LONG count = 0;
    CallAdo(
        connection_.get(), fields, [&] { return fields->get_Count(&count); },
        [&] { return Describe(ErrorId::PropertyRead, 30); });
    return count;
}

Ref<CAdoField> CAdoRecordset::pNewField(int32_t index) {
    const ComPtr<Fields>& fields = GetFields(31);
    ComPtr<Field20> field;
    CallAdo(
        connection_.get(), fields, [&] { return fields->get_Item(CVariant::FromInt32(index), field.pReceive()); },
        [&] { return Describe(ErrorId::PropertyRead, 31); });
    // The field keeps a reference to this recordset but does not hold a count on it.
    return MakeRef<CAdoField>(*this, std::move(field));
}

// Fields are added in ADO's order, so position i in fields_ is field i. If one cannot be fetched,
// the error leaves those before it bound.
void CAdoRecordset::BindAllFields() {
    ReleaseFields();
    const int32_t count = nGetFieldCount();
    // reserve takes an unsigned size, so a negative count must not reach it.
    fields_.reserve(std::max(count, 0));
    for (int32_t index = 0; index < count; ++index) fields_.push_back(pNewField(index));
}

CAdoField& CAdoRecordset::pGetField(int32_t index) const {
    // The cast turns a negative index into a huge number, so one comparison rejects both ends:
    // with 5 fields, -1 and 5 raise, 0 to 4 pass.
    if (static_cast<size_t>(index) >= fields_.size()) {
        ThrowError({ErrorId::ColumnIndexOutOfRange, {ErrorSource::AdoRecordset, 31}, {index, fields_.size()}, name_});
    }
    return *fields_[index];
}

void CAdoRecordset::ExtractFieldToFile(int32_t index, std::u16string_view path, uint32_t codePage) {
    ExportFieldToFile(pGetField(index), path, codePage);
}

void CAdoRecordset::LoadFieldFromFile(int32_t index, std::u16string_view path) {
    ImportFieldFromFile(pGetField(index), path);
}

}  // namespace korvan
