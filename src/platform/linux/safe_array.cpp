// One-dimensional SAFEARRAYs of numbers, BSTRs or VARIANTs.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/automation.h"

namespace {

// At most one of the two flags is set. It tells ClearFrom and CopyElements how elements own
// memory; without either, elements are plain bytes.
constexpr USHORT kHoldsBstrs = 0x100;
constexpr USHORT kHoldsVariants = 0x800;

/// 0 for a type that an array cannot hold.
ULONG nElementSizeOf(VARTYPE type) {
    switch (type) {
        case VT_I1:
        case VT_UI1: return 1;
        case VT_I2:
        case VT_UI2:
        case VT_BOOL: return 2;
        case VT_I4:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
        case VT_R4:
        case VT_ERROR: return 4;
        case VT_I8:
        case VT_UI8:
        case VT_R8:
        case VT_CY:
        case VT_DATE: return 8;
        case VT_BSTR: return sizeof(BSTR);
        case VT_DECIMAL: return sizeof(DECIMAL);
        case VT_VARIANT: return sizeof(VARIANT);
        default: return 0;
    }
}

size_t nCountOf(const SAFEARRAY& array) { return array.rgsabound[0].cElements; }

template <class Element>
Element& ElementAt(const SAFEARRAY& array, size_t index) {
    return static_cast<Element*>(array.pvData)[index];
}

/// A new array with the features and bounds of `shape`.
SAFEARRAY* pAllocateLike(const SAFEARRAY& shape) {
    // At least one element is asked for, since calloc may answer null for a size of 0, which would
    // look like a shortage. The zeros matter too: they are null BSTRs and VT_EMPTY VARIANTs, which
    // can be cleared as they are.
    void* data = std::calloc(std::max<size_t>(nCountOf(shape), 1), shape.cbElements);
    auto* array = data ? new (std::nothrow)
                             SAFEARRAY{1, shape.fFeatures, shape.cbElements, 0, data, {shape.rgsabound[0]}}
                       : nullptr;
    if (!array) std::free(data);
    return array;
}

// Leaves freed BSTR pointers in place, so the caller must drop those elements afterwards. Does
// nothing when first is at or past the count.
void ClearFrom(SAFEARRAY& array, size_t first) {
    if (array.fFeatures & kHoldsBstrs) {
        for (size_t i = first; i < nCountOf(array); ++i) SysFreeString(ElementAt<BSTR>(array, i));
    } else if (array.fFeatures & kHoldsVariants) {
        for (size_t i = first; i < nCountOf(array); ++i) VariantClear(&ElementAt<VARIANT>(array, i));
    }
}

// The target must be fresh from pAllocateLike. After a failure the elements not yet reached are
// still zero, so the part copy can be destroyed as usual.
HRESULT CopyElements(const SAFEARRAY& from, SAFEARRAY& to) {
    HRESULT result = S_OK;
    if (from.fFeatures & kHoldsBstrs) {
        for (size_t i = 0; i < nCountOf(from); ++i) {
            const BSTR text = ElementAt<BSTR>(from, i);
            if (text && !(ElementAt<BSTR>(to, i) = korvan::AllocBstr(korvan::BstrView(text)))) return E_OUTOFMEMORY;
        }
    } else if (from.fFeatures & kHoldsVariants) {
        for (size_t i = 0; i < nCountOf(from) && SUCCEEDED(result); ++i) {
            result = VariantCopy(&ElementAt<VARIANT>(to, i), &ElementAt<VARIANT>(from, i));
        }
    } else {
        std::memcpy(to.pvData, from.pvData, nCountOf(from) * from.cbElements);
    }
    return result;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT dimensions, SAFEARRAYBOUND* bounds) noexcept {
    const ULONG elementSize = nElementSizeOf(type);
    if (dimensions != 1 || !bounds || elementSize == 0) return nullptr;
    const USHORT features = type == VT_BSTR ? kHoldsBstrs : type == VT_VARIANT ? kHoldsVariants : 0;
    return pAllocateLike({.fFeatures = features, .cbElements = elementSize, .rgsabound = {*bounds}});
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count) noexcept {
    SAFEARRAYBOUND bound{count, lowerBound};
    return SafeArrayCreate(type, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) noexcept {
    if (!array) return S_OK;
    if (array->cLocks) return DISP_E_ARRAYISLOCKED;
    ClearFrom(*array, 0);
    // The data came from calloc or realloc, the descriptor from new.
    std::free(array->pvData);
    delete array;
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy) noexcept {
    if (!copy) return E_INVALIDARG;
    *copy = array ? pAllocateLike(*array) : nullptr;
    // Copying a null array succeeds and gives null.
    if (!*copy) return array ? E_OUTOFMEMORY : S_OK;
    const HRESULT result = CopyElements(*array, **copy);
    if (FAILED(result)) SafeArrayDestroy(std::exchange(*copy, nullptr));
    return result;
}

HRESULT SafeArrayRedim(SAFEARRAY* array, SAFEARRAYBOUND* bound) noexcept {
    if (!array || !bound) return E_INVALIDARG;
    if (array->cLocks) return DISP_E_ARRAYISLOCKED;
    const size_t oldSize = nCountOf(*array) * array->cbElements;
    // Five VT_I4 elements cut to three go from 20 bytes to 12; the other way, bytes 12 to 19 are
    // zeroed below.
    const size_t newSize = size_t{bound->cElements} * array->cbElements;
    // The elements cut off must be released before realloc gives up their memory.
    ClearFrom(*array, bound->cElements);
    if (void* data = std::realloc(array->pvData, std::max<size_t>(newSize, 1))) {
        array->pvData = data;
    } else if (newSize > oldSize) {
        // realloc has left the old block alone, and growth cleared no elements, so the array is
        // unchanged. A failed shrink goes on with the larger block.
        return E_OUTOFMEMORY;
    }
    if (newSize > oldSize) std::memset(&ElementAt<char>(*array, oldSize), 0, newSize - oldSize);
    array->rgsabound[0] = *bound;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) noexcept {
    if (!array || !data) return E_INVALIDARG;
    // While the count is above 0, SafeArrayRedim and SafeArrayDestroy refuse, so the pointer stays
    // valid until the matching SafeArrayUnaccessData.
    __sync_add_and_fetch(&array->cLocks, 1);
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) noexcept {
    if (!array) return E_INVALIDARG;
    // An old count of 0 means that no lock was held; the count has wrapped and is put back.
    if (__sync_fetch_and_sub(&array->cLocks, 1) != 0) return S_OK;
    __sync_add_and_fetch(&array->cLocks, 1);
    return E_UNEXPECTED;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound) noexcept {
    if (!array || !bound) return E_INVALIDARG;
    if (dimension != 1) return DISP_E_BADINDEX;
    *bound = array->rgsabound[0].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound) noexcept {
    const HRESULT result = SafeArrayGetLBound(array, dimension, bound);
    // Lower bound 1 with 3 elements gives 3; an empty array gives one less than its lower bound.
    if (SUCCEEDED(result)) *bound += array->rgsabound[0].cElements - 1;
    return result;
}
