// Makes a class of ours known to CoCreateInstance.
#pragma once

#include "standins/ado/com/object.h"

namespace korvan::adostandin {

/// While it lives, `create` makes the objects of the class. Throws a _com_error when COM refuses.
class CClassRegistration {
public:
    using Create = ComPtr<IUnknown> (*)();

    /// An observer sees each creation as the member "CreateInstance" of `objectName`.
    CClassRegistration(REFCLSID clsid, const char* objectName, Create create);
    CClassRegistration(const CClassRegistration&) = delete;
    CClassRegistration& operator=(const CClassRegistration&) = delete;
    ~CClassRegistration();

private:
    DWORD cookie_ = 0;
};

/// A factory whose objects `create` makes; an observer sees each creation as above.
ComPtr<IClassFactory> pMakeClassFactory(const char* objectName, CClassRegistration::Create create);

}  // namespace korvan::adostandin
