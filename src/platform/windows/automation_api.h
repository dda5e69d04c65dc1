// The char16_t and const forms of the Automation calls. Include "platform/automation.h" instead of this file.
#pragma once

#include "platform/com.h"

// These are templates so that the system's form is picked wherever it fits.

template <class = void>
BSTR SysAllocString(const char16_t* text) {
    // The converted pointer is a wchar_t one, which this template cannot take, so the call goes to
    // the system's function instead of back here.
    return SysAllocString(korvan::pNativeText(text));
}

template <class = void>
BSTR SysAllocStringLen(const char16_t* text, UINT length) {
    return SysAllocStringLen(korvan::pNativeText(text), length);
}

template <class = void>
HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
    // The cast serves headers that declare the source without const: there, a const pointer would
    // fit only this template, and the call would recurse.
    return VariantCopy(target, const_cast<VARIANT*>(source));
}

template <class = void>
HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, USHORT flags, VARTYPE type) {
    return VariantChangeType(target, const_cast<VARIANT*>(source), flags, type);
}

template <class = void>
HRESULT VarDecRound(const DECIMAL* value, int places, DECIMAL* result) {
    return VarDecRound(const_cast<DECIMAL*>(value), places, result);
}

template <class = void>
HRESULT VarDecCmp(const DECIMAL* left, const DECIMAL* right) {
    // The HRESULT carries the order itself, as VARCMP_LT, VARCMP_EQ or VARCMP_GT, so a test for
    // success alone does not tell whether the values are equal.
    return VarDecCmp(const_cast<DECIMAL*>(left), const_cast<DECIMAL*>(right));
}

template <class = void>
HRESULT VarCyFromDec(const DECIMAL* value, CY* result) {
    return VarCyFromDec(const_cast<DECIMAL*>(value), result);
}

template <class = void>
HRESULT VarR8FromDec(const DECIMAL* value, double* result) {
    return VarR8FromDec(const_cast<DECIMAL*>(value), result);
}

template <class = void>
HRESULT VarBstrFromDec(const DECIMAL* value, LCID locale, ULONG flags, BSTR* result) {
    return VarBstrFromDec(const_cast<DECIMAL*>(value), locale, flags, result);
}

template <class = void>
HRESULT VarDecFromStr(const char16_t* text, LCID locale, ULONG flags, DECIMAL* result) {
    // Dropping const picks the overload of pNativeText that returns wchar_t*, which fits a
    // parameter declared with or without const.
    return VarDecFromStr(korvan::pNativeText(const_cast<char16_t*>(text)), locale, flags, result);
}
