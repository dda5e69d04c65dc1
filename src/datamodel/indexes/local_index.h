// Row numbers in the order of their keys. An entry is a key and a row, and is addressed by its rank, from 0.
#pragma once

#include <cstdint>
#include <vector>

#include "datamodel/indexes/index_keys.h"
#include "datamodel/indexes/key_tree.h"

namespace korvan {

class CLocalIndex {
public:
    virtual ~CLocalIndex() = default;

    /// For an index that is being built: the row has its place only once FinishBuild is called.
    virtual void LoadIndexRow(const IndexKey& key, uint32_t row) { bAddIndexRow(key, row); }
    virtual void FinishBuild() {}

    /// Both answer whether they changed anything.
    virtual bool bAddIndexRow(const IndexKey& key, uint32_t row) = 0;
    virtual bool bRemoveIndexRow(const IndexKey& key, uint32_t row) = 0;

    virtual uint32_t nIndexKeyCount() const = 0;
    virtual uint32_t nRowAt(uint32_t rank) const = 0;
    virtual IndexPlace bFindIndexValue(const IndexKey& key, uint32_t row) const = 0;
    /// The entries that come before all those that start with `prefix`; if `including`, with those.
    virtual uint32_t nCountUpTo(const IndexKey& prefix, bool including) const = 0;
};

/// For keys of one size.
class CKeyTreeIndex final : public CLocalIndex {
public:
    explicit CKeyTreeIndex(size_t keySize) : keySize_(keySize), tree_(keySize) {}

    bool bAddIndexRow(const IndexKey& key, uint32_t row) override { return tree_.bInsert(key.data(), row); }
    bool bRemoveIndexRow(const IndexKey& key, uint32_t row) override { return tree_.bRemove(key.data(), row); }
    uint32_t nIndexKeyCount() const override { return tree_.nGetRowCount(); }
    uint32_t nRowAt(uint32_t rank) const override { return tree_.nRowAt(rank); }
    IndexPlace bFindIndexValue(const IndexKey& key, uint32_t row) const override {
        return tree_.Locate(key.data(), row);
    }
    uint32_t nCountUpTo(const IndexKey& prefix, bool including) const override;

private:
    size_t keySize_;
    CKeyTree tree_;
};

/// For memos, whose keys have any length: a sorted array. Equal keys come in the order of their rows.
class CValueListIndex final : public CLocalIndex {
public:
    void LoadIndexRow(const IndexKey& key, uint32_t row) override { entries_.emplace_back(key, row); }
    void FinishBuild() override;
    bool bAddIndexRow(const IndexKey& key, uint32_t row) override;
    bool bRemoveIndexRow(const IndexKey& key, uint32_t row) override;
    uint32_t nIndexKeyCount() const override { return static_cast<uint32_t>(entries_.size()); }
    uint32_t nRowAt(uint32_t rank) const override { return entries_[rank].second; }
    IndexPlace bFindIndexValue(const IndexKey& key, uint32_t row) const override;
    uint32_t nCountUpTo(const IndexKey& prefix, bool including) const override;

private:
    using Entry = std::pair<IndexKey, uint32_t>;

    std::vector<Entry> entries_;
};

}  // namespace korvan
