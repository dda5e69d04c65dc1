#include "datamodel/indexes/key_tree.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace korvan {
namespace {

constexpr uint32_t kOrder = 32;
constexpr uint32_t kFewestKeys = kOrder / 2;

/// A set of rows moves to a smaller class only well below its capacity, so that it does not move at every write.
constexpr struct { uint32_t capacity, fewest; } kSetClasses[] = {{2, 2}, {4, 2}, {8, 3}, {16, 6}, {32, 9}, {64, 18}};
constexpr uint32_t kLargestSet = 64;
constexpr uint32_t kSmallestNestedTree = 56;

bool bComesBefore(uint32_t a, uint32_t b) { return std::memcmp(&a, &b, sizeof a) < 0; }

}  // namespace

/// The keys follow it. An inner node's key is no greater than any in that child, and greater than all in the child
/// before. The first one is never compared; it repeats the parent's, for the day its child moves to a sibling.
struct CKeyTree::Node {
    bool isLeaf;
    uint32_t count = 0;
    Slot slots[kOrder] = {};

    uint32_t nRowsBefore(uint32_t index) const {
        uint32_t rows = 0;
        for (uint32_t i = 0; i < index; ++i) rows += slots[i].rows;
        return rows;
    }
    uint32_t nKeysOfChild(uint32_t index) const { return slots[index].child->count; }
};

CKeyTree::CKeyTree(size_t keySize) : keySize_(keySize), nodes_(sizeof(Node) + kOrder * keySize) {
    root_.child = pNewNode(/*isLeaf=*/true);
}

CKeyTree::~CKeyTree() { DeleteNestedTrees(root_); }

void CKeyTree::DeleteNestedTrees(const Slot& slot) {
    if (slot.holds == Slot::Holds::NestedTree) delete slot.nested;
    if (slot.holds != Slot::Holds::Child) return;
    for (uint32_t i = 0; i < slot.child->count; ++i) DeleteNestedTrees(slot.child->slots[i]);
}

// Nodes.

CKeyTree::Node* CKeyTree::pNewNode(bool isLeaf) { return new (nodes_.pAllocate()) Node{isLeaf}; }

std::byte* CKeyTree::pKeyAt(const Node& node, uint32_t index) const {
    return reinterpret_cast<std::byte*>(const_cast<Node*>(&node) + 1) + index * keySize_;
}

uint32_t CKeyTree::nSearch(const Node& node, const void* key, bool& found) const {
    uint32_t low = node.isLeaf ? 0 : 1;
    for (uint32_t high = node.count; low < high;) {
        const uint32_t middle = (low + high) / 2;
        const int order = std::memcmp(pKeyAt(node, middle), key, keySize_);
        if ((found = order == 0)) return middle;
        order < 0 ? low = middle + 1 : high = middle;
    }
    found = false;
    return node.isLeaf ? low : low - 1;
}

void CKeyTree::OpenGap(Node& node, uint32_t index, uint32_t count) const {
    std::copy_backward(node.slots + index, node.slots + node.count, node.slots + node.count + count);
    std::memmove(pKeyAt(node, index + count), pKeyAt(node, index), (node.count - index) * keySize_);
    node.count += count;
}

void CKeyTree::CloseGap(Node& node, uint32_t index, uint32_t count) const {
    std::copy(node.slots + index + count, node.slots + node.count, node.slots + index);
    node.count -= count;
    std::memmove(pKeyAt(node, index), pKeyAt(node, index + count), (node.count - index) * keySize_);
}

void CKeyTree::InsertEntry(Node& node, uint32_t index, const void* key, const Slot& slot) const {
    OpenGap(node, index, 1);
    node.slots[index] = slot;
    std::memcpy(pKeyAt(node, index), key, keySize_);
}

void CKeyTree::Redistribute(Node& parent, uint32_t index, uint32_t leftCount) const {
    const auto move = [this](Node& from, uint32_t first, uint32_t count, Node& to, uint32_t at) {
        OpenGap(to, at, count);
        std::copy_n(from.slots + first, count, to.slots + at);
        std::memcpy(pKeyAt(to, at), pKeyAt(from, first), count * keySize_);
        CloseGap(from, first, count);
    };
    Node& left = *parent.slots[index].child;
    Node& right = *parent.slots[index + 1].child;
    if (leftCount < left.count) {
        move(left, leftCount, left.count - leftCount, right, 0);
    } else if (leftCount > left.count) {
        move(right, 0, leftCount - left.count, left, left.count);
    }
    parent.slots[index].rows = left.nRowsBefore(left.count);
    parent.slots[index + 1].rows = right.nRowsBefore(right.count);
    if (right.count != 0) std::memcpy(pKeyAt(parent, index + 1), pKeyAt(right, 0), keySize_);
}

// Inserting. Room is made on the way down, so that no allocation can fail halfway through a change.

bool CKeyTree::bInsert(const void* key, uint32_t row) {
    if (root_.child->count == kOrder) {
        Node* root = pNewNode(/*isLeaf=*/false);
        InsertEntry(*root, 0, pKeyAt(*root_.child, 0), root_);
        root_.child = root;
    }
    return bInsertBelow(root_, key, row);
}

bool CKeyTree::bInsertBelow(Slot& branch, const void* key, uint32_t row) {
    Node& node = *branch.child;
    bool found = false;
    uint32_t index = nSearch(node, key, found);
    if (!node.isLeaf) {
        if (node.nKeysOfChild(index) == kOrder) {
            MakeRoom(node, index);
            index = nSearch(node, key, found);
        }
        if (!bInsertBelow(node.slots[index], key, row)) return false;
    } else if (found) {
        if (!bAddRow(node.slots[index], row)) return false;
    } else {
        Slot slot;
        StoreRows(slot, {&row, 1});
        InsertEntry(node, index, key, slot);
    }
    ++branch.rows;
    return true;
}

// A full child shares with a sibling if that leaves room in both, and only otherwise splits.
void CKeyTree::MakeRoom(Node& parent, uint32_t index) {
    const auto hasRoom = [&](uint32_t sibling) { return parent.nKeysOfChild(sibling) + 2 <= kOrder; };
    if (index + 1 == parent.count || !hasRoom(index + 1)) {
        if (index > 0 && hasRoom(index - 1)) {
            --index;
        } else {
            Slot sibling;
            sibling.child = pNewNode(parent.slots[index].child->isLeaf);
            InsertEntry(parent, index + 1, pKeyAt(parent, index), sibling);
        }
    }
    Redistribute(parent, index, (parent.nKeysOfChild(index) + parent.nKeysOfChild(index + 1)) / 2);
}

// Removing.

bool CKeyTree::bRemove(const void* key, uint32_t row) {
    if (!bRemoveBelow(root_, key, row)) return false;
    if (Node* root = root_.child; !root->isLeaf && root->count == 1) {
        root_ = root->slots[0];
        nodes_.Free(root);
    }
    return true;
}

bool CKeyTree::bRemoveBelow(Slot& branch, const void* key, uint32_t row) {
    Node& node = *branch.child;
    bool found = false;
    const uint32_t index = nSearch(node, key, found);
    if (node.isLeaf) {
        if (!found || !bDropRow(node.slots[index], row)) return false;
        if (node.slots[index].rows == 0) CloseGap(node, index, 1);
    } else {
        if (!bRemoveBelow(node.slots[index], key, row)) return false;
        if (node.nKeysOfChild(index) < kFewestKeys && node.count > 1) Refill(node, index);
    }
    --branch.rows;
    return true;
}

// A child that has too few keys merges with its smaller neighbour, or shares with it when they do not fit in one node.
void CKeyTree::Refill(Node& parent, uint32_t index) {
    if (index + 1 == parent.count || (index > 0 && parent.nKeysOfChild(index - 1) < parent.nKeysOfChild(index + 1))) {
        --index;
    }
    const uint32_t keys = parent.nKeysOfChild(index) + parent.nKeysOfChild(index + 1);
    if (keys > kOrder) return Redistribute(parent, index, keys / 2);
    Redistribute(parent, index, keys);
    nodes_.Free(parent.slots[index + 1].child);
    CloseGap(parent, index + 1, 1);
}

// Ranks.

IndexPlace CKeyTree::Locate(const void* key, uint32_t row) const {
    uint32_t rank = 0;
    for (const Node* node = root_.child;;) {
        bool found = false;
        const uint32_t index = nSearch(*node, key, found);
        rank += node->nRowsBefore(index);
        if (node->isLeaf) {
            const IndexPlace among = found ? LocateRow(node->slots[index], row) : IndexPlace{0, false};
            return {rank + among.rank, among.found};
        }
        node = node->slots[index].child;
    }
}

uint32_t CKeyTree::nRowAt(uint32_t rank) const {
    const Slot* slot = &root_;
    while (slot->holds == Slot::Holds::Child) {
        for (slot = slot->child->slots; rank >= slot->rows; ++slot) rank -= slot->rows;
    }
    return slot->holds == Slot::Holds::NestedTree ? slot->nested->nRowAt(rank) : ListedRows(*slot)[rank];
}

// The rows of one key. In a nested tree each row is its own key.

std::span<const uint32_t> CKeyTree::ListedRows(const Slot& slot) {
    return {slot.holds == Slot::Holds::Row ? &slot.row : slot.set, slot.rows};
}

IndexPlace CKeyTree::LocateRow(const Slot& slot, uint32_t row) {
    if (slot.holds == Slot::Holds::NestedTree) return slot.nested->Locate(&row, row);
    const std::span<const uint32_t> rows = ListedRows(slot);
    const auto place = std::ranges::lower_bound(rows, row, bComesBefore);
    return {static_cast<uint32_t>(place - rows.begin()), place != rows.end() && *place == row};
}

bool CKeyTree::bAddRow(Slot& slot, uint32_t row) {
    if (slot.holds == Slot::Holds::NestedTree) {
        if (!slot.nested->bInsert(&row, row)) return false;
        ++slot.rows;
        return true;
    }
    if (LocateRow(slot, row).found) return false;
    std::array<uint32_t, kLargestSet + 1> rows;
    std::ranges::merge(ListedRows(slot), std::span(&row, 1), rows.begin(), bComesBefore);
    StoreRows(slot, std::span(rows).first(slot.rows + 1));
    return true;
}

bool CKeyTree::bDropRow(Slot& slot, uint32_t row) {
    const IndexPlace place = LocateRow(slot, row);
    if (!place.found) return false;
    const bool isNested = slot.holds == Slot::Holds::NestedTree;
    if (isNested && slot.rows > kSmallestNestedTree) {
        --slot.rows;
        return slot.nested->bRemove(&row, row);
    }
    std::array<uint32_t, kLargestSet> rows{};
    for (uint32_t rank = 0, kept = 0; rank < slot.rows; ++rank) {
        if (rank != place.rank) rows[kept++] = isNested ? slot.nested->nRowAt(rank) : ListedRows(slot)[rank];
    }
    StoreRows(slot, std::span(rows).first(slot.rows - 1));
    return true;
}

void CKeyTree::StoreRows(Slot& slot, std::span<const uint32_t> rows) {
    const Slot old = slot;
    const auto count = static_cast<uint32_t>(rows.size());
    if (old.holds == Slot::Holds::Set && count >= kSetClasses[old.setClass].fewest &&
        count <= kSetClasses[old.setClass].capacity) {
        std::ranges::copy(rows, slot.set);
        slot.rows = count;
        return;
    }

    if (count <= 1) {
        slot.row = rows.empty() ? kLastRow : rows[0];
        slot.holds = Slot::Holds::Row;
    } else if (count > kLargestSet) {
        auto nested = std::make_unique<CKeyTree>(sizeof(uint32_t));
        for (const uint32_t& row : rows) nested->bInsert(&row, row);
        slot.nested = nested.release();
        slot.holds = Slot::Holds::NestedTree;
    } else {
        uint8_t setClass = 0;
        while (kSetClasses[setClass].capacity < count) ++setClass;
        while (sets_.size() <= setClass) sets_.emplace_back(kSetClasses[sets_.size()].capacity * sizeof(uint32_t));
        slot.set = static_cast<uint32_t*>(sets_[setClass].pAllocate());
        std::uninitialized_copy(rows.begin(), rows.end(), slot.set);
        slot.holds = Slot::Holds::Set;
        slot.setClass = setClass;
    }
    slot.rows = count;
    if (old.holds == Slot::Holds::Set) sets_[old.setClass].Free(old.set);
    if (old.holds == Slot::Holds::NestedTree) delete old.nested;
}

}  // namespace korvan
