// The life of an entry object, and the operations that open, close and drop its tables.
#include "host/entry/access_entry_points.h"

#include "datamodel/descriptions/description_access.h"
#include "datamodel/tables/table.h"
#include "foundation/module_info.h"
#include "host/driver/driver.h"
#include "host/driver/object_registry.h"
#include "host/host_call.h"
#include "korvan/exports.h"
#include "korvan/query_structure.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

constexpr char16_t kQueryModuleFileName[] = u"kv270sql64.dll";

}  // namespace

void EntryPointsRefTraits::AddRef(CAccessEntryPoints* entry) noexcept { ++entry->driverReferences_; }

void EntryPointsRefTraits::Release(CAccessEntryPoints* entry) noexcept {
    if (--entry->driverReferences_ == 0 && entry->uses_ == 0) delete entry;
}

void EntryPointsUseTraits::AddRef(CAccessEntryPoints* entry) noexcept { entry->AddRef(); }

void EntryPointsUseTraits::Release(CAccessEntryPoints* entry) noexcept { entry->nRelease(); }

CAccessEntryPoints::CAccessEntryPoints(std::u16string_view key, ITableDesc* description, CConnection& connection)
    : connection_(&connection), description_(description), key_(key) {}

CAccessEntryPoints::~CAccessEntryPoints() = default;

void CAccessEntryPoints::AddRef() {
    const CLibraryLock lock;
    ++uses_;
}

uint32_t CAccessEntryPoints::nRelease() {
    const CLibraryLock lock;
    const EntryPointsRef lastOwner(this);
    if (uses_ > 0 && --uses_ == 0 && gDriver) gDriver->RemoveEntryPoints(*this);
    return uses_;
}

void CAccessEntryPoints::Destroy() {
    const CLibraryLock lock;
    uses_ = 1;
    nRelease();
}

ITableDesc* CAccessEntryPoints::pGetHostInterface() {
    const CLibraryLock lock;
    return Ref<ITableDesc>(description_).pDetach();
}

std::u16string_view CAccessEntryPoints::pGetHostInterfaceText() const {
    return TextView(description_ ? description_->pszGetName() : nullptr);
}

bool CAccessEntryPoints::bRaiseNoTable(CErrorState& error) const {
    const std::u16string_view name = pGetHostInterfaceText();
    return bFail(&error, {ErrorId::TableNotOpen, {ErrorSource::EntryPoints, 7}, {name}, name});
}

Ref<CTable> CAccessEntryPoints::pRegisterTable(IHostHandle& handle, ITableDesc* description, bool& created,
                                               CErrorState& error) {
    if (gDriver) return gDriver->pFindOrRegisterObject(handle, *connection_, description, created);
    bRaiseNoTable(error);
    return nullptr;
}

bool CAccessEntryPoints::CheckQueryObjectCompatibility(IQueryStructure* structure, CErrorState& error) const {
    if (!structure || !gDriver || gDriver->bIsHandshakeDone()) return true;

    const auto refuse = [&](uint32_t site, const char16_t* tooOld, const char16_t* other) {
        return bFail(&error, {ErrorId::IncompatibleModules, {ErrorSource::EntryPoints, site}, {tooOld, other}},
                     connection_.get());
    };
    if (!structure->bIsCompatible(kModuleNumber, kModuleInterfaceVersion, &gHostInterfaceVersion)) {
        return refuse(/*site=*/1, kModuleFileName, kQueryModuleFileName);
    }
    if (gHostInterfaceVersion < kModuleInterfaceVersion) {
        return refuse(/*site=*/2, kQueryModuleFileName, kModuleFileName);
    }
    gDriver->SetHandshakeDone();
    return true;
}

template <class Open>
Bool32 CAccessEntryPoints::RunOpen(IHostHandle* handle, bool createDatabase, IErrorState** out, Open open) {
    return RunHostCall(out, [&](CErrorState& error) {
        if (!gDriver) return bRaiseNoTable(error);
        if (!(createDatabase ? connection_->bEnsureOpen(&error) : connection_->bOpen(&error))) return false;

        bool created = false;
        const Ref<CTable> table = pRegisterTable(*handle, description_.get(), created, error);
        const bool opened = open(*table, error);
        if (!opened && created) gDriver->RemoveTableFromContext(*handle);
        return opened;
    });
}

Bool32 CAccessEntryPoints::bOpenOrCreate(IHostHandle* handle, uint32_t, uint64_t, IErrorState** out) {
    return RunOpen(handle, /*createDatabase=*/true, out,
                   [](CTable& table, CErrorState& error) { return table.bOpenOrCreate(&error); });
}

Bool32 CAccessEntryPoints::bCreateAndOpen(IHostHandle* handle, uint64_t, IErrorState** out) {
    return RunOpen(handle, /*createDatabase=*/true, out,
                   [](CTable& table, CErrorState& error) { return table.bCreateAndOpen(/*dropFirst=*/true, &error); });
}

Bool32 CAccessEntryPoints::bOpenExisting(IHostHandle* handle, uint32_t, uint64_t, IErrorState** out) {
    return RunOpen(handle, /*createDatabase=*/false, out,
                   [](CTable& table, CErrorState& error) { return table.bOpenExisting(&error); });
}

Bool32 CAccessEntryPoints::bRegisterTable(IHostHandle* handle, uint32_t, uint64_t, IErrorState** out) {
    return RunHostCall(out, [&](CErrorState& error) {
        bool created = false;
        return pRegisterTable(*handle, description_.get(), created, error) != nullptr;
    });
}

Bool32 CAccessEntryPoints::bSetTableOptionByName(IHostHandle* handle, uint32_t option, IErrorState** out) {
    return RunHostCall(out, [&](CErrorState&) {
        const Ref<CObjectRegistry> registry = gDriver ? gDriver->pFindContextRegistry(*handle) : nullptr;
        return !registry || registry->bForEach(pGetHostInterfaceText(), option);
    });
}

Bool32 CAccessEntryPoints::bClose(IHostHandle* handle, IErrorState** out) {
    return RunHostCall(out, [&](CErrorState& error) { return bCloseWithState(handle, &error); });
}

Bool32 CAccessEntryPoints::bCloseWithState(IHostHandle* handle, IErrorState*) {
    const CLibraryLock lock;
    if (const Ref<CTable> table = pFindTable(handle)) {
        table->CloseTable();
        gDriver->RemoveTableFromContext(*handle);
    }
    return true;
}

Bool32 CAccessEntryPoints::bDrop(IHostHandle* handle, IErrorState** out) {
    return RunHostCall(out, [&](CErrorState& error) { return bDropWithState(*handle, error); });
}

bool CAccessEntryPoints::bDropWithState(IHostHandle& handle, CErrorState& error) {
    if (!gDriver) return bRaiseNoTable(error);
    if (!connection_->bEnsureOpen(&error)) return false;

    bool created = false;
    const bool dropped = pRegisterTable(handle, description_.get(), created, error)->bDropTable(&error);
    gDriver->RemoveTableFromContext(handle);
    return dropped;
}

bool CAccessEntryPoints::bExecuteQuery(bool& hasColumns, IHostHandle& handle, std::u16string_view sql,
                                       IQueryStructure* structure, QueryOptions options, const KeyRequest* key,
                                       CErrorState& error) {
    if (!CheckQueryObjectCompatibility(structure, error)) return false;

    bool created = false;
    const Ref<CTable> table = pRegisterTable(handle, /*description=*/nullptr, created, error);
    if (!table) return false;
    if (!table->bExecuteQuery(hasColumns, sql, structure, options, key, &error)) {
        if (!table->bQueryReusesResult()) gDriver->RemoveTableFromContext(handle);
        return false;
    }
    if (!hasColumns) return true;
    description_ = table->pGetQueryDesc(&error);
    return description_ != nullptr;
}

}  // namespace korvan
