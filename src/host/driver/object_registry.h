// The tables of one host context, by the host's file identifier.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/containers/object_table.h"

namespace korvan {

class CConnection;
class CTable;

class CObjectRegistry : public CRefCounted {
public:
    explicit CObjectRegistry(int64_t context);
    ~CObjectRegistry() override;

    int64_t nGetContext() const { return context_; }
    bool empty() const { return tables_.empty(); }
    /// How errors of SQL operations name the context's tables; empty for their own names.
    std::u16string_view pGetSqlName() const { return sqlName_; }
    void SetSqlName(std::u16string_view name) { sqlName_ = name; }

    CTable* pFind(int64_t fileId) const { return tables_.pFind(fileId); }
    void AddObject(int64_t fileId, CTable& table);
    void RemoveObject(int64_t fileId);
    /// Closes and removes every table.
    void ReleaseAll();

    /// Sets the option of every table with that logical name.
    bool bForEach(std::u16string_view name, uint32_t option);
    /// Finishes the key cursors of the tables that use `connection`.
    void ReleaseCursorsOf(const CConnection& connection);

private:
    int64_t context_;
    CWideString sqlName_;
    CObjectTable<int64_t, CTable> tables_;
};

}  // namespace korvan
