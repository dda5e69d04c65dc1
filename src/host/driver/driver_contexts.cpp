// The driver's entry objects, and the tables of the host's contexts.
#include <new>

#include "datamodel/descriptions/description_access.h"
#include "datamodel/tables/table.h"
#include "host/driver/driver_tables.h"
#include "korvan/handle.h"

namespace korvan {
namespace {

// The connection's name is the key it is filed under, password included, so keys built from it
// must not be shown either.
CWideString MakeTableKey(ITableDesc& table, const CConnection& connection) {
    return ConstructFormattedString(u"Table=%s;%s", TextView(table.pszGetPhysicalName()), connection.pGetName());
}

// The leading "CTX=" keeps queries apart from tables in the one shared table of entry objects:
// "CTX=7;Table=A;..." never meets "Table=A;...".
CWideString MakeContextTableKey(IHostHandle& handle, std::u16string_view name, const CConnection& connection) {
    return ConstructFormattedString(u"CTX=%u;Table=%s;%s", static_cast<uint32_t>(handle.nGetContext()), name,
                                    connection.pGetName());
}

}  // namespace

EntryPointsRef CDriver::pFindEntryPoints(std::u16string_view key, const CConnection& connection) {
    // The key alone is not enough, because two connections to different databases can have the
    // same name.
    const EntryPointsRef* entry = tables_->entryPoints.pFindValueSlot(
        key, [&](const EntryPointsRef& filed) { return &filed->GetConnection() == &connection; });
    return entry ? *entry : nullptr;
}

EntryPointsRef CDriver::pFindOrCreateEntryPoints(ITableDesc& table, CConnection& connection) {
    const CWideString key = MakeTableKey(table, connection);
    // Names that differ in case alone are two tables on some databases, and two declarations of one table have
    // different records: only the description that an entry object was made for may share it.
    const EntryPointsRef* filed = tables_->entryPoints.pFindValueSlot(key, [&](const EntryPointsRef& entry) {
        return &entry->GetConnection() == &connection && entry->pGetDescription() == &table;
    });
    if (filed) return *filed;

    // RemoveEntryPoints searches under pszGetName, so the object has to answer with the key that
    // it is filed under here.
    EntryPointsRef entry = new CAccessEntryPoints(key, &table, connection);
    if (!tables_->entryPoints.bInsert(key, entry)) throw std::bad_alloc();
    return entry;
}

EntryPointsRef CDriver::pFindEntryPointsForContext(IHostHandle& handle, std::u16string_view name,
                                                   CConnection& connection, bool create) {
    const CWideString key = MakeContextTableKey(handle, name, connection);
    EntryPointsRef entry = pFindEntryPoints(key, connection);
    // Until the caller files the new object with RegisterEntryPoints, a second call with the same
    // name makes another one. It has no table description, since it stands for a query.
    if (!entry && create) entry = new CAccessEntryPoints(key, nullptr, connection);
    return entry;
}

void CDriver::RegisterEntryPoints(CAccessEntryPoints& entry) {
    // The object filed first stays. A later one with the same key and connection remains unfiled
    // and lives only by its users' references.
    if (pFindEntryPoints(entry.pszGetName(), entry.GetConnection())) return;
    if (!tables_->entryPoints.bInsert(entry.pszGetName(), &entry)) throw std::bad_alloc();
}

bool CDriver::RemoveEntryPoints(CAccessEntryPoints& entry) {
    // Compares addresses, so an object that RegisterEntryPoints turned down cannot unfile the one
    // that holds its key.
    return tables_->entryPoints.bRemove(entry.pszGetName(),
                                        [&](const EntryPointsRef& filed) { return filed == &entry; });
}

void CDriver::CloseEntryPoints(IHostHandle& handle, CAccessEntryPoints& entry) {
    // Closing comes first, while the driver's table still counts the object. The result is not
    // read, so the object is unfiled even when closing fails.
    entry.bCloseWithState(&handle, nullptr);
    RemoveEntryPoints(entry);
}

Ref<CObjectRegistry> CDriver::pFindContextRegistry(IHostHandle& handle) {
    return tables_->contexts.pFind(handle.nGetContext());
}

Ref<CObjectRegistry> CDriver::pFindOrCreateContextRegistry(IHostHandle& handle) {
    if (Ref<CObjectRegistry> registry = pFindContextRegistry(handle)) return registry;
    auto registry = MakeRef<CObjectRegistry>(handle.nGetContext());
    if (!tables_->contexts.bInsert(registry->nGetContext(), registry)) throw std::bad_alloc();
    return registry;
}

void CDriver::RemoveContextRegistry(CObjectRegistry& registry) {
    // Cleared even if the registry stays, because a table has just been taken out of it. The
    // caller must hold a reference on the registry, as unfiling drops the driver's own.
    lastTable_ = {};
    if (registry.empty()) tables_->contexts.bRemove(registry.nGetContext());
}

CTable* CDriver::pFindFiledTable(int64_t context, int64_t fileId) const {
    const CObjectRegistry* registry = tables_->contexts.pFind(context);
    return registry ? registry->pFind(fileId) : nullptr;
}

Ref<CTable> CDriver::pFindOrRegisterObject(IHostHandle& handle, CConnection& connection, ITableDesc* description,
                                           bool& created) {
    Ref<CTable> table = pFindTableByHandle(handle);
    // A handle that was left open must not lead a request for another table to the old one.
    created = !table || &table->GetConnection() != &connection || (description && !table->bIsDescribedBy(*description));
    if (!created) return table;

    const Ref<CObjectRegistry> registry = pFindOrCreateContextRegistry(handle);
    // The lookup above may have cached the table that is about to be replaced, so the cache is
    // cleared before the registry lets it go. The next lookup then finds the new one.
    lastTable_ = {};
    registry->RemoveObject(handle.nGetFileId());
    table = pCreateTable(description, connection);
    registry->AddObject(handle.nGetFileId(), *table);
    return table;
}

void CDriver::RemoveTableFromContext(IHostHandle& handle) {
    // The counted reference keeps the registry alive while RemoveContextRegistry unfiles it.
    const Ref<CObjectRegistry> registry = pFindContextRegistry(handle);
    if (!registry) return;
    registry->RemoveObject(handle.nGetFileId());
    RemoveContextRegistry(*registry);
}

void CDriver::ReleaseConnectionCursors(const CConnection& connection) {
    // One connection can serve tables in several contexts, so every registry is asked.
    for (const auto& [context, registry] : tables_->contexts) registry->ReleaseCursorsOf(connection);
}

}  // namespace korvan
