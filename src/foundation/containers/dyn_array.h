// Growable arrays: of values, of borrowed pointers, and of counted objects.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "foundation/ref_counted.h"

namespace korvan {

/// Contiguous elements; the caller passes valid positions. Running out of memory throws std::bad_alloc and keeps the
/// content.
template <class T>
class CDynArray {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    CDynArray() = default;
    CDynArray(std::initializer_list<T> elements) : elements_(elements) {}

    bool empty() const noexcept { return elements_.empty(); }
    size_t size() const noexcept { return elements_.size(); }
    decltype(auto) operator[](size_t position) { return elements_[position]; }
    decltype(auto) operator[](size_t position) const { return elements_[position]; }
    decltype(auto) front() { return elements_.front(); }
    decltype(auto) front() const { return elements_.front(); }
    decltype(auto) back() { return elements_.back(); }
    decltype(auto) back() const { return elements_.back(); }
    T* data() noexcept { return elements_.data(); }
    const T* data() const noexcept { return elements_.data(); }
    iterator begin() noexcept { return elements_.begin(); }
    iterator end() noexcept { return elements_.end(); }
    const_iterator begin() const noexcept { return elements_.begin(); }
    const_iterator end() const noexcept { return elements_.end(); }

    /// Position of the first element that equals `wanted`, or -1.
    template <class Wanted>
    int nIndexOf(const Wanted& wanted) const {
        for (size_t i = 0; i < size(); ++i) {
            if (elements_[i] == wanted) return static_cast<int>(i);
        }
        return -1;
    }

    /// Adding, inserting and removing answer the new size.
    size_t nAdd(T element) {
        elements_.push_back(std::move(element));
        return size();
    }
    size_t nInsertAt(T element, size_t position) {
        elements_.insert(begin() + position, std::move(element));
        return size();
    }
    size_t nRemoveAt(size_t position) {
        // Destroyed only once the array is whole again, since its destructor may come back to it.
        [[maybe_unused]] T removed = std::move(elements_[position]);
        elements_.erase(begin() + position);
        return size();
    }
    void SetAt(T element, size_t position) { elements_[position] = std::move(element); }

    /// Removes the last `count` elements, from the last to the first.
    void DropLast(size_t count) {
        for (; count > 0 && !empty(); --count) nRemoveAt(size() - 1);
    }
    /// Removes every element, from the last to the first, and keeps the storage.
    void Clear() { DropLast(size()); }
    void FreeStorage() {
        Clear();
        nFreeExtra();
    }

    /// Replaces the content by `count` copies of `element`.
    void Fill(const T& element, size_t count) { elements_ = std::vector<T>(count, element); }
    void Reserve(size_t capacity) { elements_.reserve(capacity); }
    /// Gives back the unused storage, and answers the size.
    size_t nFreeExtra() {
        elements_.shrink_to_fit();
        return size();
    }

private:
    std::vector<T> elements_;
};

/// Pointers to objects that somebody else owns.
template <class T>
using CItemPtrArray = CDynArray<T*>;

/// Holds one reference on each element, and releases them from the last to the first.
template <class T>
class CObjectArray : public CDynArray<Ref<T>> {
public:
    using CDynArray<Ref<T>>::CDynArray;
    CObjectArray() = default;
    CObjectArray(const CObjectArray&) = default;
    CObjectArray(CObjectArray&&) noexcept = default;
    CObjectArray& operator=(const CObjectArray&) = default;
    CObjectArray& operator=(CObjectArray&&) noexcept = default;
    ~CObjectArray() { this->Clear(); }

    /// The element, or null beyond the end.
    T* pGetAt(size_t position) const { return position < this->size() ? (*this)[position].get() : nullptr; }
};

/// An object array that has several owners itself.
template <class T>
class CSharedObjectArray : public CObjectArray<T>, public CKVUnknown {};

}  // namespace korvan
