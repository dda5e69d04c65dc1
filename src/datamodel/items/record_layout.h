// The record side of a table: an item for each declared column, the current record that the host reads and writes,
// and the saved record, which is the record as it was last read or written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "datamodel/items/sql_item.h"
#include "datamodel/records/record.h"
#include "host/driver/connection_ref.h"

namespace korvan {

class CTable;
class CTableDesc;

class CRecordLayout : public CRefCounted {
public:
    using Items = CObjectArray<CRecordItem>;

    /// What a snapshot keeps.
    enum class SnapshotScope {
        BothRecords,
        /// The current record's values and memo values: enough for work that loads a row into the current record,
        /// which leaves its identity and the saved record alone.
        CurrentValues,
    };

    /// The records of its scope, and what the memo items were about to write. `saved` is null when not kept.
    struct Snapshot {
        Ref<CRecord> current;
        Ref<CRecord> saved;
        std::vector<PendingMemo> memos;
    };

    /// `table` may be null, and is not counted.
    explicit CRecordLayout(CTable* table);
    ~CRecordLayout() override;

    /// Makes the records and the items, once. Items are linked to their namesakes in `source`, if it is given.
    bool bBuild(ITableDesc& description, CTableDesc* source, CConnection& connection, CErrorState* error);
    /// Makes the records again after the definitions of the description's columns changed.
    bool bRebuildRecords(ITableDesc& description);

    CConnection* pGetConnection() const { return connection_.get(); }
    /// The logical name of the table, or empty without one.
    std::u16string_view pGetTableName() const;
    CTableStructure* pGetTableStructure() const;
    bool bIsQueryMode() const;
    bool bIsQueryReadOnly() const;

    /// Item i belongs to column i, so the composite keys come last.
    const Items& items() const { return items_; }
    size_t nGetItemCount() const { return items_.size(); }
    CRecordItem* pGetItem(size_t index) const { return items_[index].get(); }
    const Items& memoItems() const { return memoItems_; }
    /// The plain items that together tell records apart as well as the table allows.
    const CItemPtrArray<CSqlItem>& keyItems() const { return keyItems_; }
    CSqlItem* pGetKeyItem(size_t index) const { return index < keyItems_.size() ? keyItems_[index] : nullptr; }
    const Items& uniqueCompositeItems() const { return uniqueCompositeItems_; }
    /// The first item that is declared as an automatic identifier, or null.
    CRecordItem* pGetAutoIdItem() const { return autoIdItem_; }

    // The searches answer null when they find nothing.
    CRecordItem* pFindItemByName(std::u16string_view name) const;
    /// In query mode `column` may also belong to a table that the query reads.
    CRecordItem* pFindLayoutItem(IColumnDesc& column) const;
    /// The first item that the data source has as an automatic identifier.
    CRecordItem* pFindAutoIdItem() const;
    /// A unique key that has a value, in every component, in the current record.
    CSqlItem* pFindIdentifyingItem(CErrorState* error) const;
    /// Whether the last of `items` completes a unique composite key among them in which nothing is NULL. The items of
    /// `excluded` count as NULL; without that list, those that have no value do.
    bool bHasCompositeKeyOver(std::span<CSqlItem* const> items, std::optional<std::span<CSqlItem* const>> excluded,
                              CErrorState* error) const;

    CRecord& currentRecord() const { return *current_; }
    CRecord& savedRecord() const { return *saved_; }
    CRecordBuffer* pGetCurrentBuffer() const { return current_->pGetBuffer(); }
    /// Whether the current record was ever saved.
    bool bHasSavedRecord() const { return hasSavedRecord_; }
    /// For those who load the saved record directly.
    void SetHasSavedRecord() { hasSavedRecord_ = true; }

    /// Takes the host's buffer, which may be the current one. A buffer of another size is refused.
    bool bLoadCurrentBuffer(const CRecordBuffer& buffer, CErrorState* error);
    /// Afterwards no item counts as modified, except a memo whose attached file was never read.
    bool bSaveCurrentRecord(CErrorState* error);
    /// Drops what the memo items were about to write, like any other change to the current record.
    bool bRestoreCurrentRecord(CErrorState* error);
    /// For a read that must leave the records as the host has them: reading drops attached files and modified marks.
    bool bTakeSnapshot(Snapshot& snapshot, CErrorState* error, SnapshotScope scope = SnapshotScope::BothRecords) const;
    /// Puts back what the snapshot kept.
    bool bRestoreSnapshot(const Snapshot& snapshot, CErrorState* error);

    CRecord& MarkCurrentDeleted();
    /// Compares the buffers only.
    bool bCurrentRecordEquals(const CRecord& record) const { return current_->bSameValues(record, false); }
    /// Shares `value` with the current record as the item's memo value. Any other item is ignored.
    bool SetItemMemoValue(const CSqlItem& item, CValueConverter* value, CErrorState* error);

    /// How many records with the same values came just before the current one.
    uint32_t nGetEqualKeyRun() const { return equalKeyRun_; }
    void SetEqualKeyRun(uint32_t run) { equalKeyRun_ = run; }

    void DumpRecord(CWideString& text, CErrorState* error) const;

private:
    bool bMakeRecords(ITableDesc& description, CErrorState* error);
    bool bAddItem(IColumnDesc& column, CTableDesc* source, CErrorState* error);
    void FindComponentItems();
    CRecordItem* pSearchQueryItem(IColumnDesc& column) const;
    void ListKeyItems();
    void ListSortItems();
    bool bListUniqueItems(bool composite);
    void AddKeyItem(CSqlItem& item);

    CTable* table_;
    ConnectionRef connection_;
    Ref<CRecord> saved_;
    Ref<CRecord> current_;
    bool hasSavedRecord_ = false;
    uint32_t equalKeyRun_ = 0;
    Items items_;
    Items memoItems_;
    Items uniqueCompositeItems_;
    CItemPtrArray<CSqlItem> keyItems_;
    CRecordItem* autoIdItem_ = nullptr;
    CRecordItem* firstUniqueItem_ = nullptr;

    /// What pSearchQueryItem found, since the host asks for the same columns with every record. The reference keeps
    /// the address from being used again.
    struct FoundItem {
        Ref<IColumnDesc> column;
        CRecordItem* item;
    };
    mutable std::unordered_map<IColumnDesc*, FoundItem> foundItems_;
};

}  // namespace korvan
