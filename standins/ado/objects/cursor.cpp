#include "standins/ado/objects/cursor.h"

#include <algorithm>

#include "standins/ado/backend/text.h"
#include "standins/ado/objects/variants.h"

namespace korvan::adostandin {
namespace {

/// More rows than any result has, and few enough to add to an ordinal.
constexpr int64_t kFarthestMove = INT64_MAX / 2;

}  // namespace

CCursor::CCursor(CConnectionObject& connection, std::unique_ptr<CResult> result, int64_t maxRows, bool readOnly)
    : connection_(&connection), result_(std::move(result)), rows_(std::in_place, *result_, maxRows) {
    readOnly_ = readOnly || connection.bIsReadOnly() ||
                std::none_of(columns().begin(), columns().end(), [](const ColumnInfo& c) { return c.writable; });
    GoToOrdinal(0);
    connection.Attach(*this);
}

void CCursor::Close() {
    if (!bIsOpen()) return;
    CancelUpdate();
    rows_.reset();
    result_.reset();
    connection_->Detach(*this);
    connection_.Reset();
}

int64_t CCursor::nGetPosition() const {
    if (adding_ || rows_->bIsKnownEmpty()) return ado::adPosUnknown;
    if (place_ != Place::OnRow) return place_ == Place::BeforeFirst ? ado::adPosBOF : ado::adPosEOF;
    return (*rows_)[slot_] ? rows_->nOrdinalOf(slot_) + 1 : int64_t{ado::adPosUnknown};
}

ado::RecordStatusEnum CCursor::Status() const {
    if (adding_) return ado::adRecNew;
    RequirePosition();
    if (!(*rows_)[slot_]) return ado::adRecDeleted;
    return bIsEditing() ? ado::adRecModified : ado::adRecUnmodified;
}

void CCursor::MoveFirst() {
    SaveEdit();
    if (!rows_->SlotOf(0)) throw CProviderError(ado::adErrNoCurrentRecord);
    GoToOrdinal(0);
}

void CCursor::MoveLast() {
    SaveEdit();
    if (rows_->nCount() == 0) throw CProviderError(ado::adErrNoCurrentRecord);
    GoToOrdinal(rows_->nCount() - 1);
}

void CCursor::Move(int64_t rows) {
    SaveEdit();
    if ((rows >= 0 && bIsEof()) || (rows <= 0 && bIsBof())) throw CProviderError(ado::adErrNoCurrentRecord);
    if (rows == 0) return;
    int64_t from = -1;
    if (place_ == Place::AfterLast) from = rows_->nCount();
    if (place_ == Place::OnRow) from = rows_->nOrdinalOf(slot_) - (rows > 0 && !(*rows_)[slot_] ? 1 : 0);
    GoToOrdinal(from + std::clamp(rows, -kFarthestMove, kFarthestMove));
}

int64_t CCursor::nGetBookmark() const {
    if (adding_) throw CProviderError(ado::adErrNoCurrentRecord);
    RequirePosition();
    return slot_ + 1;
}

void CCursor::GoToBookmark(int64_t bookmark) {
    SaveEdit();
    if (bookmark < 1 || !rows_->bReach(bookmark - 1)) {
        throw CProviderError(ado::kDbBadBookmark, "The bookmark is not valid.", "HY111");
    }
    GoToSlot(bookmark - 1);
}

ValueView CCursor::Read(size_t column) {
    if (bIsEditing()) {
        RecordChunks();
        for (const FieldChange& change : changes_) {
            if (change.column == column) return change.value;
        }
        if (adding_) return {};
    }
    RequireRow();
    return (*rows_)[slot_][column];
}

void CCursor::Put(size_t column, Value&& value) {
    RequireWritable(column);
    if (appended_ && appended_->column == column) appended_.reset();
    Record(column, std::move(value));
}

void CCursor::AppendChunk(size_t column, std::string_view bytes) {
    RequireWritable(column);
    if (!appended_ || appended_->column != column) {
        RecordChunks();
        appended_ = Chunks{column};
    }
    appended_->bytes += bytes;
}

size_t& CCursor::chunkOffset(size_t column) {
    if (std::exchange(chunkColumn_, column) != column) chunkOffset_ = 0;
    return chunkOffset_;
}

void CCursor::AddNew() {
    RequireWritable();
    SaveEdit();
    // The new row goes behind all the others.
    rows_->nCount();
    adding_ = true;
}

void CCursor::Update() {
    if (!bIsEditing()) return RequirePosition();
    RecordChunks();
    if (adding_) {
        GoToSlot(rows_->nAppend(result_->Insert(changes_)));
    } else {
        rows_->Replace(slot_, result_->Update((*rows_)[slot_], changes_));
    }
    CancelUpdate();
}

void CCursor::CancelUpdate() {
    adding_ = false;
    changes_.clear();
    appended_.reset();
    chunkOffset_ = 0;
}

void CCursor::Delete() {
    RequireWritable();
    if (adding_) throw CProviderError(ado::adErrIllegalOperation);
    RequireRow();
    // Looks ahead, so that BOF and EOF are both true when this was the only row.
    rows_->SlotOf(1);
    result_->Delete((*rows_)[slot_]);
    rows_->Remove(slot_);
    CancelUpdate();
}

void CCursor::RequirePosition() const {
    if (place_ != Place::OnRow || rows_->bIsKnownEmpty()) throw CProviderError(ado::adErrNoCurrentRecord);
}

void CCursor::RequireRow() const {
    if (place_ == Place::OnRow && (*rows_)[slot_]) return;
    RequirePosition();
    throw CProviderError(ado::kDbDeletedRow, "The row has been deleted.", "HY109");
}

void CCursor::RequireWritable() const {
    if (readOnly_) throw CProviderError(ado::adErrFeatureNotAvailable);
}

void CCursor::RequireWritable(size_t column) const {
    RequireWritable();
    if (!adding_) RequireRow();
    if (!columns()[column].writable) throw CProviderError(ado::kDbErrorsOccurred, "The field cannot be written.");
}

void CCursor::SaveEdit() {
    if (bIsEditing()) Update();
}

void CCursor::GoToOrdinal(int64_t ordinal) {
    if (ordinal < 0) {
        place_ = Place::BeforeFirst;
    } else if (const std::optional<size_t> slot = rows_->SlotOf(ordinal)) {
        GoToSlot(*slot);
    } else {
        place_ = Place::AfterLast;
    }
}

void CCursor::GoToSlot(size_t slot) {
    place_ = Place::OnRow;
    slot_ = slot;
    chunkOffset_ = 0;
}

void CCursor::Record(size_t column, Value&& value) {
    const int64_t limit = columns()[column].putLimit;
    if (limit > 0 && std::cmp_greater(value.data.size(), limit) &&
        (value.kind == ValueKind::Bytes || std::cmp_greater(nCountCharacters(value.data), limit))) {
        throw CProviderError(ado::kDbErrorsOccurred, "The value is too long for the field.", "22001");
    }
    const auto at = std::find_if(changes_.begin(), changes_.end(), [&](auto& c) { return c.column >= column; });
    if (at != changes_.end() && at->column == column) {
        at->value = std::move(value);
    } else {
        changes_.emplace(at, column, std::move(value));
    }
    chunkOffset_ = 0;
}

void CCursor::RecordChunks() {
    if (!appended_) return;
    Record(appended_->column, BytesToValue(appended_->bytes, columns()[appended_->column].type));
    appended_.reset();
}

}  // namespace korvan::adostandin
