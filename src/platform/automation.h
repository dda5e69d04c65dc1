// Automation on every platform: the calls that linux/automation_api.h lists, and scoped forms of BSTR, VARIANT and
// SAFEARRAY access. A BSTR is no char16_t pointer: BstrView reads one, AllocBstr and CBstr make one.
//
// Whatever cannot allocate or copy here throws a _com_error, unless it says otherwise.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "automation_api.h"

namespace korvan {

/// The characters of a BSTR, embedded zeros included. A null BSTR is the empty text. A terminator follows them.
inline std::u16string_view BstrView(BSTR text) noexcept {
    if (!text) return u"";
    return {reinterpret_cast<const char16_t*>(text), SysStringLen(text)};
}

/// A new BSTR, which the caller frees. Null when memory is short.
inline BSTR AllocBstr(std::u16string_view text) noexcept {
    return text.size() <= INT32_MAX ? SysAllocStringLen(text.data(), static_cast<UINT>(text.size())) : nullptr;
}

/// Owns a BSTR, or null.
class CBstr {
public:
    CBstr() noexcept = default;
    explicit CBstr(std::u16string_view text) : text_(AllocBstr(text)) {
        if (!text_) ThrowComError(E_OUTOFMEMORY);
    }
    CBstr(CBstr&& other) noexcept : text_(other.pDetach()) {}
    ~CBstr() { SysFreeString(text_); }

    CBstr& operator=(CBstr&& other) noexcept {
        std::swap(text_, other.text_);
        return *this;
    }

    BSTR get() const noexcept { return text_; }
    std::u16string_view view() const noexcept { return BstrView(text_); }

    /// Frees the text and answers the place where a call stores a new one.
    BSTR* pReceive() noexcept {
        SysFreeString(pDetach());
        return &text_;
    }

    /// Gives the text to the caller.
    [[nodiscard]] BSTR pDetach() noexcept { return std::exchange(text_, nullptr); }

private:
    BSTR text_ = nullptr;
};

/// Whether a VARIANT of `type` keeps its whole value in itself, so that clearing it has nothing to free.
constexpr bool bHoldsValueInline(VARTYPE type) noexcept {
    switch (type) {
        case VT_EMPTY:
        case VT_NULL:
        case VT_BOOL:
        case VT_I1:
        case VT_I2:
        case VT_I4:
        case VT_I8:
        case VT_UI1:
        case VT_UI2:
        case VT_UI4:
        case VT_UI8:
        case VT_R4:
        case VT_R8:
        case VT_CY:
        case VT_DATE:
        case VT_DECIMAL: return true;
        default: return false;
    }
}

/// VariantClear, which a VARIANT that keeps its value in itself is spared. Throws a _com_error when clearing fails.
inline void ClearVariant(VARIANT& value) {
    if (bHoldsValueInline(value.vt)) {
        value.vt = VT_EMPTY;
    } else {
        CheckCom(VariantClear(&value));
    }
}

/// A VARIANT that owns its value. It may be passed wherever a VARIANT is read.
class CVariant : public VARIANT {
public:
    CVariant() noexcept : VARIANT{} {}
    explicit CVariant(const VARIANT& other) : CVariant() { CheckCom(VariantCopy(this, &other)); }
    CVariant(const CVariant& other) : CVariant(static_cast<const VARIANT&>(other)) {}
    CVariant(CVariant&& other) noexcept : VARIANT(other.Detach()) {}
    // An empty variant, which every moved or detached one is, holds nothing to free: it is left without a call.
    ~CVariant() {
        if (vt != VT_EMPTY) VariantClear(this);
    }

    CVariant& operator=(CVariant other) noexcept {
        std::swap<VARIANT>(*this, other);
        return *this;
    }

    static CVariant Null() noexcept {
        return Of(VT_NULL, [](VARIANT&) {});
    }
    /// Stands for an optional argument that is left out.
    static CVariant Missing() noexcept {
        return Of(VT_ERROR, [&](VARIANT& v) { v.scode = DISP_E_PARAMNOTFOUND; });
    }
    static CVariant FromBool(bool value) noexcept {
        return Of(VT_BOOL, [&](VARIANT& v) { v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; });
    }
    static CVariant FromInt16(int16_t value) noexcept {
        return Of(VT_I2, [&](VARIANT& v) { v.iVal = value; });
    }
    static CVariant FromInt32(int32_t value) noexcept {
        return Of(VT_I4, [&](VARIANT& v) { v.lVal = value; });
    }
    static CVariant FromInt64(int64_t value) noexcept {
        return Of(VT_I8, [&](VARIANT& v) { v.llVal = value; });
    }
    static CVariant FromDouble(double value) noexcept {
        return Of(VT_R8, [&](VARIANT& v) { v.dblVal = value; });
    }
    static CVariant FromDate(DATE value) noexcept {
        return Of(VT_DATE, [&](VARIANT& v) { v.date = value; });
    }
    static CVariant FromCurrency(int64_t tenThousandths) noexcept {
        return Of(VT_CY, [&](VARIANT& v) { v.llVal = tenThousandths; });
    }
    static CVariant FromDecimal(const DECIMAL& value) noexcept {
        return Of(VT_DECIMAL, [&](VARIANT& v) { v.decVal = value; });
    }
    static CVariant FromText(std::u16string_view text) {
        return Of(VT_BSTR, [&](VARIANT& v) { v.bstrVal = CBstr(text).pDetach(); });
    }
    /// Adds a reference to `object`, which may be null.
    static CVariant FromDispatch(IDispatch* object) noexcept {
        return Of(VT_DISPATCH, [&](VARIANT& v) { v.pdispVal = ComPtr<IDispatch>(object).pDetach(); });
    }
    /// A VT_ARRAY | VT_UI1 that counts from 0.
    static CVariant FromBytes(std::span<const uint8_t> bytes);

    void Clear() { ClearVariant(*this); }

    /// Clears the value and answers the place where a call stores a new one.
    VARIANT* pReceive() {
        Clear();
        return this;
    }

    /// Gives the value to the caller and becomes VT_EMPTY.
    [[nodiscard]] VARIANT Detach() noexcept { return std::exchange<VARIANT>(*this, {}); }

private:
    /// The type is set last, since a DECIMAL overlays it.
    template <class Store>
    static CVariant Of(VARTYPE type, Store store) {
        CVariant variant;
        store(variant);
        variant.vt = type;
        return variant;
    }
};

/// Keeps the elements of a one-dimensional SAFEARRAY accessible. A null array has no elements.
class CSafeArrayData {
public:
    explicit CSafeArrayData(SAFEARRAY* array) : array_(array) {
        if (array_) CheckCom(SafeArrayAccessData(array_, &data_));
    }
    CSafeArrayData(const CSafeArrayData&) = delete;
    CSafeArrayData& operator=(const CSafeArrayData&) = delete;
    ~CSafeArrayData() {
        if (array_) SafeArrayUnaccessData(array_);
    }

    template <class Element = uint8_t>
    std::span<Element> elements() const noexcept {
        const size_t bytes = array_ ? size_t{array_->rgsabound[0].cElements} * array_->cbElements : 0;
        return {static_cast<Element*>(data_), bytes / sizeof(Element)};
    }

private:
    SAFEARRAY* array_;
    void* data_ = nullptr;
};

}  // namespace korvan
