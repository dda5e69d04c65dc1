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
    /// The driver asks it of a host's IColumnDesc and IConnectionDescription, which answer their interface's version
    /// (IColumnDesc::kVersion, kConnectionDescriptionWithCacheSize); an older one does without the slots that came
    /// later.
    virtual int32_t nGetInterfaceVersion() = 0;
    /// What sort of object this is. The driver answers 17 for itself, 8 for an entry object, 2 for its SQL connection
    /// and 1 for descriptions and error states. It never asks a host's object; a host's objects answer 1.
    virtual int32_t nGetInterfaceKind() = 0;
    /// An ITableDesc answers its level here, which a host sets to ITableDesc::kLevelWithNotNull; every other object
    /// answers -1.
    virtual int32_t nReserved2() { return -1; }
    virtual int32_t nReserved3() { return -1; }
    virtual void Reserved4() {}

protected:
    ~IVersioned() = default;
};

}  // namespace korvan
