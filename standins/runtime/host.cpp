/*
 * Forwards a program's connection calls to the driver object, turning failures into exceptions
 * through Checked, except in Disconnect, which ignores the answer. The host owns the library and
 * one reference to the driver object.
 */
#include "standins/runtime/host.h"

#include "korvan/descriptions.h"

namespace korvan::runtime {

// library_ is declared first, so it is loaded before it is asked for a driver.
CHost::CHost(BindingSteps steps) : library_(steps), driver_(library_.pCreateDriver()) {
    if (!driver_) throw std::runtime_error("The library gave no driver object");
}

// Runs before library_ is destroyed, while the driver's code is still loaded.
CHost::~CHost() { ReleaseDriver(); }

void CHost::ReleaseDriver() {
    // The pointer is cleared first, so a second call does nothing. After this driver() must not be
    // used.
    if (driver_) std::exchange(driver_, nullptr)->nRelease();
}

CHostConnection::CHostConnection(CHost& host, ConnectionDefinition definition)
    : host_(host), description_(pDescribeConnection(std::move(definition))) {}

void CHostConnection::Connect() {
    Checked([&](IErrorState** error) { return driver().bConnect(description(), error); });
}

void CHostConnection::Disconnect() { driver().bDisconnect(description()); }

void CHostConnection::Begin(const char16_t* name) {
    Checked([&](IErrorState** error) { return driver().bBeginTransaction(description(), name, error); });
}

void CHostConnection::Commit(const char16_t* name) {
    Checked([&](IErrorState** error) { return driver().bCommitTransaction(description(), name, error); });
}

void CHostConnection::Rollback(const char16_t* name) {
    Checked([&](IErrorState** error) { return driver().bRollbackTransaction(description(), name, error); });
}

bool CHostConnection::bTableExists(const char16_t* name) {
    Bool32 exists = false;
    Checked([&](IErrorState** error) { return driver().bTableExistsForHost(&exists, name, description(), error); });
    // Checked answers whether the question could be asked; the answer itself comes back in exists.
    return exists;
}

Ref<ITableDesc> CHostConnection::DescribeTable(const char16_t* name) {
    return Ref<ITableDesc>::Adopt(
        Checked([&](IErrorState** error) { return driver().pDescribeTableForHost(name, description(), error); }));
}

}  // namespace korvan::runtime
