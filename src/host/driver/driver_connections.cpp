// The driver's table of connections.
#include <new>

#include "foundation/errors/error_state.h"
#include "host/driver/driver_tables.h"
#include "host/library.h"

namespace korvan {
namespace {

const char16_t* pTextOrNull(const char16_t* text) { return text ? text : u"NULL"; }

CWideString UpperCased(CWideString text) {
    text.ToUpper();
    return text;
}

}  // namespace

// Equal texts are settled by the first comparison, without making upper-case copies. "Orders" and
// "ORDERS" do not differ here.
bool CaseBlindKeys::bKeysDiffer(Probe a, Probe b) { return a != b && UpperCased(a) != UpperCased(b); }

// The database is not part of the connection key, so two descriptions that differ only there get
// the same key. These fields tell them apart.
ConnectionIdentity::ConnectionIdentity(IConnectionDescription& description)
    : password(TextView(description.pszGetPassword())),
      extendedInfo(TextView(description.pszGetExtendedInfo())),
      database(TextView(description.pszGetDatabase())) {}

void ConnectionRefTraits::AddRef(CConnection* connection) noexcept { AddRefObject(connection); }

// Goes through the driver so that the last user's release can close the connection. Once no driver
// object is left, only the count goes down.
void ConnectionRefTraits::Release(CConnection* connection) noexcept {
    if (gDriver) {
        gDriver->ReleaseDriverObject(*connection);
    } else {
        ReleaseObject(connection);
    }
}

CWideString CDriver::bMakeConnectionKey(IConnectionDescription& description) {
    const ConnectionRecord* record = description.pGetConnectionRecord();
    // An empty name counts as no name: both give "Connection=NULL". The other fields keep the
    // difference, so an empty provider gives "Provider=" and a null one "Provider=NULL".
    const char16_t* name = record && !TextView(record->name).empty() ? record->name : nullptr;
    return ConstructFormattedString(
        u"Connection=%s;Provider=%s;ExtendedInformation=%s;Data source=%s;user id=%s;password=%s;access=%s",
        pTextOrNull(name), pTextOrNull(description.pszGetProvider()), pTextOrNull(description.pszGetExtendedInfo()),
        pTextOrNull(description.pszGetDataSource()), pTextOrNull(description.pszGetUser()),
        pTextOrNull(description.pszGetPassword()), description.nGetAccessMode() == kAccessReadOnly ? u"R" : u"RW");
}

ConnectionRef CDriver::pFindNamedObject(std::u16string_view key, IConnectionDescription& description) {
    const ConnectionIdentity identity(description);
    const auto* filed = tables_->connections.pFindValueSlot(
        key, [&](const Tables::FiledConnection& candidate) { return candidate.identity == identity; });
    return filed ? filed->connection.get() : nullptr;
}

ConnectionRef CDriver::pLookupByName(IConnectionDescription& description) {
    return pFindNamedObject(bMakeConnectionKey(description), description);
}

ConnectionRef CDriver::pFindByName(IConnectionDescription& description) {
    const CWideString key = bMakeConnectionKey(description);
    ConnectionRef connection = pFindNamedObject(key, description);
    return connection ? connection : pRegisterNamedObject(key, description);
}

ConnectionRef CDriver::pRegisterNamedObject(std::u16string_view name, IConnectionDescription& description) {
    // The filed entry and the returned reference each count once, which is the pair that
    // ReleaseDriverObject later looks for.
    const Ref<CConnection> connection = pCreateConnection(name, description);
    if (!tables_->connections.bInsert(name, {connection, ConnectionIdentity(description)})) throw std::bad_alloc();
    return connection;
}

ConnectionRef CDriver::pFindObjectById(uint32_t number) {
    const CLibraryLock lock;
    for (const auto& [key, filed] : tables_->connections) {
        if (filed.connection->nGetSerialNumber() == number) return filed.connection;
    }
    return nullptr;
}

bool CDriver::bReleaseOrRemove(CConnection& connection, CErrorState& error) {
    // A connection that fails to open leaves the table with its last ConnectionRef, like any other.
    if (!connection.bOpen(&error)) {
        SetErrorStateTwo(&error);
        return false;
    }
    // The hold has a reference of its own, so the connection stays open after the caller's
    // ConnectionRef goes. With table, hold and caller the count is 3, and the caller's release
    // only takes it to 2.
    connection.AddHostHold();
    AddRefObject(&connection);
    return true;
}

void CDriver::CloseHeldConnection(CConnection& connection) {
    if (connection.bDropHostHold()) ReleaseDriverObject(connection);
}

void CDriver::ReleaseById(uint32_t number) {
    // The local reference keeps the connection alive through the call. If nobody else uses it, the
    // count is 3 with table and hold; giving back the hold makes it 2, and the end of this
    // statement then closes and unfiles it.
    if (const ConnectionRef connection = pFindObjectById(number)) CloseHeldConnection(*connection);
}

void CDriver::ReleaseDriverObject(CConnection& connection) noexcept {
    constexpr uint32_t kTableAndCaller = 2;
    // A count of 2 means the table's reference and the one being dropped here. The caller's
    // reference is given back last, so the connection still exists while RemoveConnection closes
    // it.
    if (connection.nGetRefCount() == kTableAndCaller && connection.bCanReleaseConnection()) {
        RemoveConnection(connection);
    }
    ReleaseObject(&connection);
}

void CDriver::RemoveConnection(CConnection& connection) {
    // Compares the object itself, since another connection may be filed under the same name. A
    // count of 2 can also belong to two users of an unfiled connection, which must not be closed
    // under them; hence wasFiled.
    const bool wasFiled = tables_->connections.bRemove(
        connection.pGetName(), [&](const Tables::FiledConnection& filed) { return filed.connection == &connection; });
    if (wasFiled && connection.bIsOpen()) connection.bClose(nullptr);
}

}  // namespace korvan
