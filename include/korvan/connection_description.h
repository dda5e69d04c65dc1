// What the host tells the driver about a connection.
#pragma once

#include <cstdint>

#include "korvan/interface.h"

namespace korvan {

/// The access mode of a connection that must not write. Any other mode reads and writes.
inline constexpr int32_t kAccessReadOnly = 1;
inline constexpr int32_t kAccessReadWrite = 3;

/// A timeout that the host leaves to the provider.
inline constexpr int32_t kTimeoutNotSet = -1;
/// A cache size that the host leaves to the driver.
inline constexpr int64_t kCacheSizeNotSet = -2;
/// The first version of IConnectionDescription that has nGetCacheSize.
inline constexpr int32_t kConnectionDescriptionWithCacheSize = 4;

/// What the host asks of the cursors of a connection: a location, a type and a way of locking. Where several bits of a
/// group are set, the first of these wins: Server, Client; ForwardOnly, Static, Keyset, Dynamic; Optimistic,
/// Pessimistic, ReadOnly. A group without a bit is left unspecified.
enum class CursorOption : uint32_t {
    Server = 0x1,
    Client = 0x2,
    Dynamic = 0x4,
    Keyset = 0x8,
    Static = 0x10,
    ReadOnly = 0x20,
    Pessimistic = 0x40,
    Optimistic = 0x80,
    ForwardOnly = 0x100,
};

/// The host's record of a named connection.
struct ConnectionRecord {
    const void* reserved;
    const char16_t* name;
};

/// Implemented by the host. A null text is an absent one. A connection made from a description holds a reference on it
/// for as long as the connection lives.
class IConnectionDescription : public IVersioned {
public:
    virtual void AddRef() = 0;                                   // 5
    virtual void Release() = 0;                                  // 6
    virtual const char16_t* pszGetUser() = 0;                    // 7
    virtual const char16_t* pszGetPassword() = 0;                // 8
    virtual const char16_t* pszGetDataSource() = 0;              // 9
    virtual const char16_t* pszGetLabel() = 0;                   // 10: how messages call the connection
    virtual int32_t nGetAccessMode() = 0;                        // 11
    virtual void Reserved12() {}                                 // 12
    virtual void Reserved13() {}                                 // 13
    virtual const char16_t* pszGetProvider() = 0;                // 14
    virtual int32_t nGetConnectionTimeout() = 0;                 // 15: seconds
    virtual int32_t nGetCommandTimeout() = 0;                    // 16: seconds
    virtual const char16_t* pszGetExtendedInfo() = 0;            // 17: key=value;key=value
    virtual const ConnectionRecord* pGetConnectionRecord() = 0;  // 18: may be null
    virtual uint32_t nGetCursorOptions() = 0;                    // 19: CursorOption bits
    virtual const char16_t* pszGetDatabase() = 0;                // 20
    virtual int64_t nGetCacheSize() = 0;                         // 21: records; from version 4

protected:
    ~IConnectionDescription() = default;
};

}  // namespace korvan
