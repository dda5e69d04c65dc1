// The stand-in as a host sees it: one object that puts ADO's classes in place.
#pragma once

#include <memory>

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

}  // namespace korvan::adostandin
