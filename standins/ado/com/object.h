// The base of every COM object here: the count, QueryInterface, and an IDispatch that offers no late binding.
#pragma once

#include <atomic>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "standins/ado/com/gate.h"

namespace korvan::adostandin {

/// Implements `Interface`, and answers QueryInterface for it and for those of its `Bases` that are named.
template <class Interface, class... Bases>
class CUnknownObject : public Interface, public ISupportErrorInfo, public CGate {
public:
    CUnknownObject(const CUnknownObject&) = delete;
    CUnknownObject& operator=(const CUnknownObject&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid == IidOf<Interface>() || iid == IID_IUnknown || ((iid == IidOf<Bases>()) || ...)) {
            *object = static_cast<Interface*>(this);
        } else if (iid == IID_ISupportErrorInfo) {
            *object = static_cast<ISupportErrorInfo*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }

    ULONG AddRef() override { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }

    // Not inlined, or the compiler takes the second of two releases for a use after free.
    [[gnu::noinline]] ULONG Release() override {
        const ULONG remaining = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (remaining == 0) delete this;
        return remaining;
    }

    HRESULT InterfaceSupportsErrorInfo(REFIID) override { return S_OK; }

protected:
    using CGate::CGate;
    virtual ~CUnknownObject() = default;

private:
    std::atomic<ULONG> count_ = 0;
};

/// The same for an interface that derives from IDispatch.
template <class Interface, class... Bases>
class CComObject : public CUnknownObject<Interface, IDispatch, Bases...> {
public:
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

protected:
    using CUnknownObject<Interface, IDispatch, Bases...>::CUnknownObject;
};

template <class Object, class... Arguments>
ComPtr<Object> MakeObject(Arguments&&... arguments) {
    return ComPtr<Object>(new Object(std::forward<Arguments>(arguments)...));
}

/// Our own object behind an interface, or null if it is of another class. No reference is added.
template <class Object>
Object* pObjectOf(IUnknown* object) {
    if constexpr (std::is_final_v<Object>) {
        // No class derives from a final one, so its exact type decides, without a search through the bases.
        if (!object || typeid(*object) != typeid(Object)) return nullptr;
        return static_cast<Object*>(dynamic_cast<void*>(object));
    } else {
        return dynamic_cast<Object*>(object);
    }
}

template <class Object>
Object* pObjectOf(const VARIANT& value) {
    return value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN ? pObjectOf<Object>(value.punkVal) : nullptr;
}

/// Whether an optional argument was left out.
inline bool bIsMissing(const VARIANT& value) {
    return value.vt == VT_EMPTY || (value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND);
}

}  // namespace korvan::adostandin
