// The stand-in as a host sees it: ADO's classes, put in place by an object of the host's or by the library kv_ado.
#pragma once

#include <memory>
#include <span>

#include "standins/ado/com/class_registration.h"

namespace korvan::adostandin {

/// While it lives, CoCreateInstance makes our objects, and the provider MSDASQL is served over ODBC. It initialises COM
/// on the calling thread, which must also destroy it; Windows shows the classes to that thread only.
class CAdoClasses {
public:
    CAdoClasses();
    ~CAdoClasses();

private:
    struct Registrations;
    std::unique_ptr<Registrations> registrations_;
};

/// A class of ADO's that the stand-in makes.
struct AdoClass {
    const CLSID& clsid;
    const char* name;
    CClassRegistration::Create create;
};

std::span<const AdoClass> AdoClassList();

/// Serves MSDASQL over ODBC while it lives; CAdoClasses holds one, and so does the library kv_ado.
class CAdoProviders {
public:
    CAdoProviders();
    ~CAdoProviders();

private:
    struct Backends;
    std::unique_ptr<Backends> backends_;
};

}  // namespace korvan::adostandin
