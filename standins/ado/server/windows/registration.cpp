// Where Windows has no ADO of its own, as under Wine, regsvr32 files the stand-in's classes under this library, for
// every thread of a process. Nothing stops it where Windows has ADO, but there the stand-in would take ADO's place for
// every program: it must not be registered there.
#include <string>

#include "standins/ado/ado_classes.h"

using namespace korvan::adostandin;

namespace {

HMODULE ThisLibrary() {
    HMODULE library = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisLibrary), &library);
    return library;
}

std::wstring ThisLibraryPath() {
    wchar_t path[MAX_PATH] = {};
    return GetModuleFileNameW(ThisLibrary(), path, MAX_PATH) ? path : L"";
}

/// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" and its end.
constexpr size_t kClassIdTextSize = 39;

std::wstring ClassKeyOf(REFCLSID clsid) {
    wchar_t text[kClassIdTextSize] = {};
    StringFromGUID2(clsid, text, static_cast<int>(std::size(text)));
    return std::wstring(L"CLSID\\") + text;
}

LSTATUS SetText(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& value) {
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return status;
    status = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status;
}

}  // namespace

KV_EXPORT HRESULT DllRegisterServer();
KV_EXPORT HRESULT DllUnregisterServer();

HRESULT DllRegisterServer() {
    const std::wstring path = ThisLibraryPath();
    if (path.empty()) return HRESULT_FROM_WIN32(GetLastError());
    for (const AdoClass& adoClass : AdoClassList()) {
        const std::wstring server = ClassKeyOf(adoClass.clsid) + L"\\InprocServer32";
        LSTATUS status = SetText(HKEY_CLASSES_ROOT, server, nullptr, path);
        if (status == ERROR_SUCCESS) status = SetText(HKEY_CLASSES_ROOT, server, L"ThreadingModel", L"Both");
        if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
    }
    return S_OK;
}

/// Only the classes that are filed under this library; another server of them keeps its own.
HRESULT DllUnregisterServer() {
    const std::wstring path = ThisLibraryPath();
    for (const AdoClass& adoClass : AdoClassList()) {
        const std::wstring key = ClassKeyOf(adoClass.clsid);
        wchar_t server[MAX_PATH] = {};
        DWORD size = sizeof server;
        const std::wstring serverKey = key + L"\\InprocServer32";
        if (RegGetValueW(HKEY_CLASSES_ROOT, serverKey.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, server, &size) ==
                ERROR_SUCCESS &&
            CompareStringOrdinal(server, -1, path.c_str(), -1, TRUE) == CSTR_EQUAL) {
            RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
        }
    }
    return S_OK;
}
