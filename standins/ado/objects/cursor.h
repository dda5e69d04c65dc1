// One opening of a recordset: its rows, the current position and the edit in progress. The recordset and its fields
// share it. It is a static cursor: it shows its own writes, but not those of others.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standins/ado/objects/connection.h"
#include "standins/ado/objects/held_rows.h"

namespace korvan::adostandin {

/// All but Close and bIsOpen need an open cursor. A move first saves the edit in progress.
class CCursor {
public:
    /// Stands on the first row. It is read-only also when no column is writable.
    CCursor(CConnectionObject& connection, std::unique_ptr<CResult> result, int64_t maxRows, bool readOnly);
    CCursor(const CCursor&) = delete;
    CCursor& operator=(const CCursor&) = delete;
    ~CCursor() { Close(); }

    /// Drops the edit in progress.
    void Close();
    bool bIsOpen() const { return result_ != nullptr; }

    const std::vector<ColumnInfo>& columns() const { return result_->columns(); }
    bool bIsReadOnly() const { return readOnly_; }

    bool bIsBof() const { return !adding_ && (place_ == Place::BeforeFirst || rows_->bIsKnownEmpty()); }
    bool bIsEof() const { return !adding_ && (place_ == Place::AfterLast || rows_->bIsKnownEmpty()); }
    int64_t nCountRows() { return rows_->nCount(); }
    /// From 1, or a PositionEnum.
    int64_t nGetPosition() const;
    ado::RecordStatusEnum Status() const;

    void MoveFirst();
    void MoveLast();
    void Move(int64_t rows);

    /// A bookmark is a number from 1. That of a deleted row still leads to its place.
    int64_t nGetBookmark() const;
    void GoToBookmark(int64_t bookmark);

    /// The view lasts until the next put, move or write.
    ValueView Read(size_t column);
    void Put(size_t column, Value&& value);
    /// The first chunk replaces the value; those that follow it directly extend it.
    void AppendChunk(size_t column, std::string_view bytes);
    /// How much of the column GetChunk has delivered. It starts anew on another row or column, and after a put.
    size_t& chunkOffset(size_t column);

    bool bIsEditing() const { return adding_ || !changes_.empty() || appended_; }
    void AddNew();
    /// After a failure the edit is still in progress.
    void Update();
    void CancelUpdate();
    void Delete();

private:
    enum class Place { BeforeFirst, OnRow, AfterLast };

    struct Chunks {
        size_t column;
        std::string bytes;
    };

    void RequirePosition() const;
    void RequireRow() const;
    void RequireWritable() const;
    void RequireWritable(size_t column) const;
    void SaveEdit();
    void GoToOrdinal(int64_t ordinal);
    void GoToSlot(size_t slot);
    void Record(size_t column, Value&& value);
    void RecordChunks();

    ComPtr<CConnectionObject> connection_;
    std::unique_ptr<CResult> result_;
    std::optional<CHeldRows> rows_;
    bool readOnly_;

    Place place_ = Place::BeforeFirst;
    size_t slot_ = 0;

    bool adding_ = false;
    /// In column order.
    std::vector<FieldChange> changes_;
    /// Kept as bytes until they are complete, since a chunk may end within a character.
    std::optional<Chunks> appended_;

    size_t chunkColumn_ = 0;
    size_t chunkOffset_ = 0;
};

}  // namespace korvan::adostandin
