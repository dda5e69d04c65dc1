// The life of the library as a whole, and the lock that every host request runs under.
#pragma once

#include <cstdint>

namespace korvan {

/// The interface version that the host announced; 0 after each start-up.
inline uint32_t gHostInterfaceVersion = 0;

/// Holds the library-wide lock for a scope. A thread that holds it may take it again.
class CLibraryLock {
public:
    CLibraryLock() noexcept;
    ~CLibraryLock();
    CLibraryLock(const CLibraryLock&) = delete;
    CLibraryLock& operator=(const CLibraryLock&) = delete;
};

/// Counts a user of the library. The first one starts it, which creates the lock.
void AddLibraryUser();
/// Takes back one AddLibraryUser. The last one shuts the library down, and no request may follow.
void RemoveLibraryUser();

/// Initialises COM on the calling thread, for good. An apartment that was set up differently is accepted.
/// `result`, when given, receives the HRESULT.
bool bCoInitialize(int32_t* result = nullptr);

}  // namespace korvan
