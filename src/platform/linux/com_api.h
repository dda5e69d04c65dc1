// The COM types, constants and calls in use, for Linux. Include "platform/com.h" instead of this file.
#pragma once

#include "platform/win32.h"

#define STDMETHODCALLTYPE

using HRESULT = int32_t;
using SCODE = int32_t;

constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }
constexpr bool FAILED(HRESULT result) { return result < 0; }
constexpr HRESULT HRESULT_FROM_WIN32(DWORD error) { return error ? HRESULT((error & 0xFFFF) | 0x80070000) : 0; }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = 0x80004001;
inline constexpr HRESULT E_NOINTERFACE = 0x80004002;
inline constexpr HRESULT E_POINTER = 0x80004003;
inline constexpr HRESULT E_ABORT = 0x80004004;
inline constexpr HRESULT E_FAIL = 0x80004005;
inline constexpr HRESULT E_UNEXPECTED = 0x8000FFFF;
inline constexpr HRESULT E_ACCESSDENIED = 0x80070005;
inline constexpr HRESULT E_OUTOFMEMORY = 0x8007000E;
inline constexpr HRESULT E_INVALIDARG = 0x80070057;
inline constexpr HRESULT RPC_E_CHANGED_MODE = 0x80010106;
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = 0x80020004;
inline constexpr HRESULT DISP_E_TYPEMISMATCH = 0x80020005;
inline constexpr HRESULT DISP_E_BADVARTYPE = 0x80020008;
inline constexpr HRESULT DISP_E_OVERFLOW = 0x8002000A;
inline constexpr HRESULT DISP_E_BADINDEX = 0x8002000B;
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = 0x8002000D;
inline constexpr HRESULT CLASS_E_NOAGGREGATION = 0x80040110;
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = 0x80040111;
inline constexpr HRESULT REGDB_E_CLASSNOTREG = 0x80040154;
inline constexpr HRESULT CO_E_NOTINITIALIZED = 0x800401F0;

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];

    friend bool operator==(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline constexpr GUID GUID_NULL{};
inline constexpr IID IID_IUnknown{0x00000000, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IClassFactory{0x00000001, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch{0x00020400, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IErrorInfo{0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
inline constexpr IID IID_ISupportErrorInfo{0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0, 0x2B, 0x2B, 0xD1, 0x19}};

/// Not char16_t, as on Windows, so that a text which is no BSTR cannot be passed for one.
enum class OLECHAR : char16_t {};
using LPOLESTR = OLECHAR*;
using BSTR = OLECHAR*;
using DISPID = LONG;

struct VARIANT;
struct DISPPARAMS;
struct EXCEPINFO;
struct ITypeInfo;

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};

struct IDispatch : IUnknown {
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                           EXCEPINFO* exception, UINT* badArgument) = 0;
};

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;
};

struct IErrorInfo : IUnknown {
    virtual HRESULT GetGUID(GUID* guid) = 0;
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;
    virtual HRESULT GetHelpContext(DWORD* helpContext) = 0;
};

struct ISupportErrorInfo : IUnknown {
    virtual HRESULT InterfaceSupportsErrorInfo(REFIID iid) = 0;
};

inline constexpr DWORD CLSCTX_INPROC_SERVER = 1;
inline constexpr DWORD CLSCTX_ALL = 23;
inline constexpr DWORD REGCLS_MULTIPLEUSE = 1;

HRESULT CoInitialize(void* reserved) noexcept;
void CoUninitialize() noexcept;

/// Of several factories for one class, the one registered last is used, by every thread.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD context, DWORD flags, DWORD* cookie) noexcept;
HRESULT CoRevokeClassObject(DWORD cookie) noexcept;
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
HRESULT OleRun(IUnknown* object) noexcept;

void* CoTaskMemAlloc(size_t size) noexcept;
void CoTaskMemFree(void* memory) noexcept;

/// Takes the calling thread's error information away; S_FALSE when there is none.
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info) noexcept;
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info) noexcept;
