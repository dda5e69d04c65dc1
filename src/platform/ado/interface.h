// What the declarations of ADO's and ADOX's interfaces are made of.
//
// We declare these interfaces ourselves, for both platforms: the members in use at their published slots, and reserved
// slots between them. A declaration ends with its last member in use, and each carries its interface id as `kIid`.
// To use a further member, give it its signature in place and add it to tests/platform/windows/ado_slots_test.cpp.
#pragma once

#include <cstdint>

#include "platform/automation.h"
#include "platform/com.h"

/// Holds one slot for each member named, at most 16.
#define KV_RESERVED_SLOTS(...) KV_RESCAN(KV_RESCAN(KV_RESCAN(KV_RESCAN(KV_RESERVE_EACH(__VA_ARGS__)))))
#define KV_RESERVE_EACH(member, ...)                          \
    virtual HRESULT Reserved_##member() { return E_NOTIMPL; } \
    __VA_OPT__(KV_RESERVE_REST KV_PARENTHESES(__VA_ARGS__))
#define KV_RESERVE_REST() KV_RESERVE_EACH
#define KV_PARENTHESES ()
#define KV_RESCAN(...) KV_SCAN(KV_SCAN(KV_SCAN(__VA_ARGS__)))
#define KV_SCAN(...) __VA_ARGS__

namespace korvan::ado {

/// The class and interface ids of ADO and ADOX differ in their first field only.
constexpr GUID AdoId(uint32_t number) {
    return {number, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x6D, 0x2E, 0xA4}};
}

struct _Collection : IDispatch {
    static constexpr IID kIid = AdoId(0x512);
    virtual HRESULT get_Count(LONG* count) = 0;
    KV_RESERVED_SLOTS(NewEnum, Refresh)
};

struct Property : IDispatch {
    static constexpr IID kIid = AdoId(0x503);
    virtual HRESULT get_Value(VARIANT* value) = 0;
    virtual HRESULT put_Value(VARIANT value) = 0;
};

/// Here and in every collection, `index` is a position from 0 or a name.
struct Properties : _Collection {
    static constexpr IID kIid = AdoId(0x504);
    virtual HRESULT get_Item(VARIANT index, Property** property) = 0;
};

}  // namespace korvan::ado
