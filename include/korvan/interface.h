// What every interface between the host and the driver has in common.
//
// An interface is an abstract class whose virtual operations are its slots, numbered from 0 in the order of their
// declaration. None has a virtual destructor or an overload, since compilers lay those out differently. Texts are
// zero-terminated UTF-16; a text that an operation answers belongs to the object that answered it. Where a comment says
// that a call gives "error N", N is the id that IErrorState::nGetErrorCode answers.
#pragma once

#include <cstdint>

namespace korvan {

/// A boolean that crosses the interface: 0 is false, anything else true.
using Bool32 = uint32_t;

/// Slots 0 to 4 of the objects that the two sides hand to each other.
class IVersioned {
public:
    virtual int32_t nGetInterfaceVersion() = 0;
    virtual int32_t nGetInterfaceKind() = 0;
    virtual int32_t nReserved2() { return -1; }
    virtual int32_t nReserved3() { return -1; }
    virtual void Reserved4() {}

protected:
    ~IVersioned() = default;
};

}  // namespace korvan
