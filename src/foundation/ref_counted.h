// The two reference-counted roots, and the pointer that holds one reference.
//
// A new object starts with a count of 0; its first owner adds the first reference, which MakeRef does.
#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace korvan {

/// Root of the objects that may be shared without the library-wide lock: errors, streams, ADO wrappers.
class CKVUnknown {
public:
    virtual ~CKVUnknown() = default;

    void AddRef() noexcept { count_.fetch_add(1, std::memory_order_relaxed); }

    /// Answers the references that remain, and deletes the object when that is 0.
    uint32_t Release() noexcept;

    uint32_t nGetRefCount() const noexcept { return count_.load(); }

protected:
    CKVUnknown() = default;
    // A copy is a new object, without owners.
    CKVUnknown(const CKVUnknown&) noexcept {}
    CKVUnknown& operator=(const CKVUnknown&) noexcept { return *this; }

private:
    std::atomic<uint32_t> count_ = 0;
};

/// Root of the framework objects. The count is plain: it changes only under the library-wide lock.
class CRefCounted {
public:
    CRefCounted(const CRefCounted&) = delete;
    CRefCounted& operator=(const CRefCounted&) = delete;
    virtual ~CRefCounted() = default;

    uint32_t nGetRefCount() const noexcept { return count_; }

    /// A static object survives its last release; its owner destroys it.
    void SetStatic(bool isStatic) noexcept { static_ = isStatic; }

protected:
    CRefCounted() = default;

    /// Whether the object outlives a count of 0. A class that the host holds by a second count answers for that too.
    virtual bool bIsHeldElsewhere() const noexcept { return static_; }

private:
    friend void AddRefObject(CRefCounted* object) noexcept;
    friend void ReleaseObject(CRefCounted* object) noexcept;
    friend void ReleaseLastReference(CRefCounted* object) noexcept;

    uint32_t count_ = 0;
    bool static_ = false;
};

/// Adds a reference. Null is ignored.
inline void AddRefObject(CRefCounted* object) noexcept {
    if (object) ++object->count_;
}

/// ReleaseObject once at most one reference is left.
void ReleaseLastReference(CRefCounted* object) noexcept;

/// Drops a reference, and deletes the object with the last one. Null and a count of 0 are ignored.
inline void ReleaseObject(CRefCounted* object) noexcept {
    if (object && object->count_ > 1) {
        --object->count_;
    } else {
        ReleaseLastReference(object);
    }
}

/// How a Ref counts. Specialise it for a class that has a count of another kind.
template <class T>
struct RefTraits {
    static void AddRef(T* object) noexcept {
        if constexpr (std::derived_from<T, CRefCounted>) {
            AddRefObject(object);
        } else if constexpr (requires { object->AddInterfaceRef(); }) {
            object->AddInterfaceRef();
        } else {
            object->AddRef();
        }
    }

    static void Release(T* object) noexcept {
        if constexpr (std::derived_from<T, CRefCounted>) {
            ReleaseObject(object);
        } else if constexpr (requires { object->ReleaseInterfaceRef(); }) {
            object->ReleaseInterfaceRef();
        } else {
            object->Release();
        }
    }
};

/// Holds one reference on an object, or nothing. `T` may be incomplete wherever the Ref is not made or destroyed.
template <class T, class Traits = RefTraits<T>>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* object) noexcept : object_(object) {
        if (object_) Traits::AddRef(object_);
    }
    Ref(const Ref& other) noexcept : Ref(other.object_) {}
    Ref(Ref&& other) noexcept : object_(other.pDetach()) {}
    template <class U, class OtherTraits, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U, OtherTraits>& other) noexcept : Ref(other.get()) {}
    ~Ref() {
        if (object_) Traits::Release(object_);
    }

    Ref& operator=(Ref other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    /// Takes over a reference that was already added for the caller.
    static Ref Adopt(T* object) noexcept {
        Ref ref;
        ref.object_ = object;
        return ref;
    }

    /// Gives the reference to the caller.
    [[nodiscard]] T* pDetach() noexcept { return std::exchange(object_, nullptr); }

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.object_ == b.object_; }
    friend bool operator==(const Ref& ref, const T* object) noexcept { return ref.object_ == object; }
    friend bool operator==(const Ref& ref, std::nullptr_t) noexcept { return !ref.object_; }

private:
    T* object_ = nullptr;
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

}  // namespace korvan
