// BSTRs, and the clearing and copying of VARIANTs.
#include <cstdlib>
#include <cstring>

#include "platform/automation.h"

namespace {

// The length in bytes lies just before the characters, which keep an alignment of 8.
constexpr size_t kBstrHeaderSize = 8;
// Keeps the size in bytes within 32 bits: twice this is 0xFFFFFFE0.
constexpr UINT kMaxBstrLength = 0x7FFFFFF0;

bool bIsValid(VARTYPE type) {
    const VARTYPE element = type & ~(VT_ARRAY | VT_BYREF);
    // VT_DECIMAL is 14 and VT_I1 is 16, so 15 is refused.
    return element <= VT_DECIMAL || (element >= VT_I1 && element <= VT_UINT);
}

// With VT_BYREF the array belongs to someone else and is neither copied nor destroyed.
bool bOwnsArray(VARTYPE type) { return (type & (VT_ARRAY | VT_BYREF)) == VT_ARRAY; }

bool bOwnsObject(const VARIANT& value) { return (value.vt == VT_UNKNOWN || value.vt == VT_DISPATCH) && value.punkVal; }

/// Makes a bitwise copy the owner of what it points to.
HRESULT Duplicate(VARIANT& copy) {
    if (copy.vt == VT_BSTR && copy.bstrVal) {
        copy.bstrVal = korvan::AllocBstr(korvan::BstrView(copy.bstrVal));
        return copy.bstrVal ? S_OK : E_OUTOFMEMORY;
    }
    // The source array is passed by value, so the new pointer may overwrite it in the copy.
    if (bOwnsArray(copy.vt)) return SafeArrayCopy(copy.parray, &copy.parray);
    if (bOwnsObject(copy)) copy.punkVal->AddRef();
    return S_OK;
}

}  // namespace

BSTR SysAllocString(const char16_t* text) noexcept { return text ? korvan::AllocBstr(text) : nullptr; }

BSTR SysAllocStringLen(const char16_t* text, UINT length) noexcept {
    if (length > kMaxBstrLength) return nullptr;
    const uint32_t size = length * sizeof(char16_t);
    auto* block = static_cast<char*>(std::malloc(kBstrHeaderSize + size + sizeof(char16_t)));
    if (!block) return nullptr;
    char* characters = block + kBstrHeaderSize;
    // For 3 characters the block has 16 bytes: 8 of header, whose last 4 hold the size 6, then 6
    // of text and 2 of terminator, which the size leaves out.
    std::memcpy(characters - sizeof size, &size, sizeof size);
    // With null text the characters are left unset for the caller to fill.
    if (text) std::memcpy(characters, text, size);
    std::memset(characters + size, 0, sizeof(char16_t));
    return reinterpret_cast<BSTR>(characters);
}

void SysFreeString(BSTR text) noexcept {
    if (text) std::free(reinterpret_cast<char*>(text) - kBstrHeaderSize);
}

HRESULT VariantClear(VARIANT* value) noexcept {
    if (!value) return E_INVALIDARG;
    if (value->vt == VT_BSTR) {
        SysFreeString(value->bstrVal);
    } else if (!bIsValid(value->vt)) {
        return DISP_E_BADVARTYPE;
    } else if (bOwnsObject(*value)) {
        korvan::ComPtr<IUnknown>::Adopt(value->punkVal).Reset();
    } else if (bOwnsArray(value->vt)) {
        // A locked array stays in place, with the type unchanged.
        if (const HRESULT result = SafeArrayDestroy(value->parray); FAILED(result)) return result;
    }
    value->vt = VT_EMPTY;
    return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source) noexcept {
    if (!target || !source) return E_INVALIDARG;
    if (!bIsValid(source->vt)) return DISP_E_BADVARTYPE;
    if (target == source) return S_OK;
    VARIANT copy = *source;
    // Duplicating comes before clearing: source may lie inside something target owns, and a
    // failure here leaves target as it was.
    if (const HRESULT result = Duplicate(copy); FAILED(result)) return result;
    if (const HRESULT result = VariantClear(target); FAILED(result)) {
        // Target could not be cleared and keeps its value, so the duplicate is released again.
        VariantClear(&copy);
        return result;
    }
    *target = copy;
    return S_OK;
}
