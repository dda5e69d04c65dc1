// COM on every platform: the calls that linux/com_api.h lists, the pointer that holds an interface, and the exception
// that a failed call becomes.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "com_api.h"

namespace korvan {

/// The id of an interface. Those that we declare name theirs in a member `static constexpr IID kIid`.
template <class Interface>
const IID& IidOf() {
    if constexpr (std::is_same_v<Interface, IUnknown>) {
        return IID_IUnknown;
    } else if constexpr (std::is_same_v<Interface, IDispatch>) {
        return IID_IDispatch;
    } else if constexpr (std::is_same_v<Interface, IClassFactory>) {
        return IID_IClassFactory;
    } else if constexpr (std::is_same_v<Interface, IErrorInfo>) {
        return IID_IErrorInfo;
    } else if constexpr (std::is_same_v<Interface, ISupportErrorInfo>) {
        return IID_ISupportErrorInfo;
    } else {
        return Interface::kIid;
    }
}

/// Holds one reference on a COM interface, or nothing.
template <class T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ComPtr(std::nullptr_t) noexcept {}
    ComPtr(T* object) noexcept : object_(object) {
        if (object_) object_->AddRef();
    }
    ComPtr(const ComPtr& other) noexcept : ComPtr(other.object_) {}
    ComPtr(ComPtr&& other) noexcept : object_(other.pDetach()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ComPtr(const ComPtr<U>& other) noexcept : ComPtr(other.get()) {}
    ~ComPtr() { Reset(); }

    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    /// Takes over a reference that was already added for the caller.
    static ComPtr Adopt(T* object) noexcept {
        ComPtr pointer;
        pointer.object_ = object;
        return pointer;
    }

    /// Gives the reference to the caller.
    [[nodiscard]] T* pDetach() noexcept { return std::exchange(object_, nullptr); }

    /// Drops the reference. What a provider throws while it is released is swallowed.
    void Reset() noexcept {
        try {
            if (T* object = pDetach()) object->Release();
        } catch (...) {
        }
    }

    /// Drops the reference and answers the place where a call stores a new one.
    T** pReceive() noexcept {
        Reset();
        return &object_;
    }
    void** pReceiveVoid() noexcept { return reinterpret_cast<void**>(pReceive()); }

    /// Asks the object for another interface; E_POINTER without an object.
    template <class U>
    HRESULT QueryInterface(ComPtr<U>& other) const {
        return object_ ? object_->QueryInterface(IidOf<U>(), other.pReceiveVoid()) : E_POINTER;
    }

    /// Creates an object of the class, runs it and holds its interface T. Holds nothing after a failure.
    HRESULT CreateInstance(REFCLSID clsid) {
        Reset();
        ComPtr<IUnknown> unknown;
        HRESULT result = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, unknown.pReceiveVoid());
        if (SUCCEEDED(result)) result = OleRun(unknown.get());
        return SUCCEEDED(result) ? unknown.QueryInterface(*this) : result;
    }

    T* get() const noexcept { return object_; }
    /// Throws the COM error E_POINTER without an object.
    T* operator->() const;
    T& operator*() const { return *operator->(); }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    friend bool operator==(const ComPtr& a, const ComPtr& b) noexcept { return a.object_ == b.object_; }

private:
    T* object_ = nullptr;
};

/// Throws `result` as a _com_error without error information.
[[noreturn]] void ThrowComError(HRESULT result);

/// Throws `result` as a _com_error, which takes the thread's error information if `object` gives any for `iid`.
[[noreturn]] void ThrowComError(HRESULT result, IUnknown* object, REFIID iid);

inline void CheckCom(HRESULT result) {
    if (FAILED(result)) ThrowComError(result);
}

inline void CheckCom(HRESULT result, IUnknown* object, REFIID iid) {
    if (FAILED(result)) ThrowComError(result, object, iid);
}

template <class T>
T* ComPtr<T>::operator->() const {
    if (!object_) ThrowComError(E_POINTER);
    return object_;
}

/// What a COM object says about its failure.
struct ComErrorDetails {
    std::u16string_view description;
    std::u16string_view source;
    GUID guid{};
    std::u16string_view helpFile;
    DWORD helpContext = 0;
};

/// A new error object, for SetErrorInfo or a _com_error. Null when memory is short.
ComPtr<IErrorInfo> pMakeErrorInfo(const ComErrorDetails& details) noexcept;

}  // namespace korvan

/// A failed COM call: its result, and the error information of the object that failed.
class _com_error {
public:
    explicit _com_error(HRESULT result = S_OK, korvan::ComPtr<IErrorInfo> info = nullptr) noexcept
        : result_(result), info_(std::move(info)) {}

    HRESULT Error() const noexcept { return result_; }
    /// May be null. No reference is added.
    IErrorInfo* ErrorInfo() const noexcept { return info_.get(); }

private:
    HRESULT result_;
    korvan::ComPtr<IErrorInfo> info_;
};
