// A B+-tree of row numbers under byte keys of one size, which compare as memcmp has them.
//
// Every branch knows how many rows it holds, so an entry is reached by its rank as quickly as by its key. The rows of
// equal keys are gathered under one key, in the order of their numbers' bytes: up to 64 in an array, more in a tree
// of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "datamodel/indexes/node_pool.h"

namespace korvan {

/// Where an entry stands, or would stand.
struct IndexPlace {
    uint32_t rank;
    bool found;
};

/// Running out of memory throws std::bad_alloc and keeps the entries.
class CKeyTree {
public:
    /// The row numbers that come before and after every other.
    static constexpr uint32_t kFirstRow = 0;
    static constexpr uint32_t kLastRow = UINT32_MAX;

    explicit CKeyTree(size_t keySize);
    ~CKeyTree();
    CKeyTree(const CKeyTree&) = delete;
    CKeyTree& operator=(const CKeyTree&) = delete;

    uint32_t nGetRowCount() const { return root_.rows; }

    /// False when the entry is there already.
    bool bInsert(const void* key, uint32_t row);
    /// False when there is no such entry.
    bool bRemove(const void* key, uint32_t row);

    IndexPlace Locate(const void* key, uint32_t row) const;
    /// `rank` is less than the row count.
    uint32_t nRowAt(uint32_t rank) const;

private:
    struct Node;

    /// What a node keeps beside a key: a child, or in a leaf the key's rows.
    struct Slot {
        enum class Holds : uint8_t { Child, Row, Set, NestedTree };

        uint32_t rows = 0;
        Holds holds = Holds::Child;
        uint8_t setClass = 0;
        union {
            Node* child = nullptr;
            uint32_t row;
            uint32_t* set;
            CKeyTree* nested;
        };
    };

    // The tree of keys.
    Node* pNewNode(bool isLeaf);
    std::byte* pKeyAt(const Node& node, uint32_t index) const;
    /// The key's index in a leaf, or else that of the first greater one; in an inner node, the child it belongs in.
    uint32_t nSearch(const Node& node, const void* key, bool& found) const;
    void OpenGap(Node& node, uint32_t index, uint32_t count) const;
    void CloseGap(Node& node, uint32_t index, uint32_t count) const;
    void InsertEntry(Node& node, uint32_t index, const void* key, const Slot& slot) const;
    /// Shares the entries of child `index` and of the next one so that the first has `leftCount` of them.
    void Redistribute(Node& parent, uint32_t index, uint32_t leftCount) const;
    void MakeRoom(Node& parent, uint32_t index);
    void Refill(Node& parent, uint32_t index);
    bool bInsertBelow(Slot& branch, const void* key, uint32_t row);
    bool bRemoveBelow(Slot& branch, const void* key, uint32_t row);
    void DeleteNestedTrees(const Slot& slot);

    // The rows of one key.
    static std::span<const uint32_t> ListedRows(const Slot& slot);
    static IndexPlace LocateRow(const Slot& slot, uint32_t row);
    bool bAddRow(Slot& slot, uint32_t row);
    bool bDropRow(Slot& slot, uint32_t row);
    void StoreRows(Slot& slot, std::span<const uint32_t> rows);

    size_t keySize_;
    CNodePool nodes_;
    std::vector<CNodePool> sets_;  // by class, once there is a set
    Slot root_;
};

}  // namespace korvan
