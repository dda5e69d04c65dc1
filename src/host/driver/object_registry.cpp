#include "host/driver/object_registry.h"

#include <new>

#include "datamodel/tables/table.h"

namespace korvan {

CObjectRegistry::CObjectRegistry(int64_t context) : context_(context) {}

CObjectRegistry::~CObjectRegistry() { ReleaseAll(); }

void CObjectRegistry::AddObject(int64_t fileId, CTable& table) {
    if (!tables_.bInsert(fileId, &table)) throw std::bad_alloc();
    table.SetTableCookie(this);
}

void CObjectRegistry::RemoveObject(int64_t fileId) {
    if (const auto removed = tables_.Take(fileId)) removed->value->SetTableCookie(nullptr);
}

void CObjectRegistry::ReleaseAll() {
    for (const auto& [fileId, table] : tables_) {
        table->CloseTable();
        RemoveObject(fileId);
    }
}

bool CObjectRegistry::bForEach(std::u16string_view name, uint32_t option) {
    bool succeeded = true;
    for (const auto& [fileId, table] : tables_) {
        if (nCompareNoCase(table->pGetTableName(), name) == 0) succeeded &= table->bSetTableOption(option);
    }
    return succeeded;
}

void CObjectRegistry::ReleaseCursorsOf(const CConnection& connection) {
    for (const auto& [fileId, table] : tables_) {
        if (&table->GetConnection() == &connection) table->ReleaseAllKeyCursors();
    }
}

}  // namespace korvan
