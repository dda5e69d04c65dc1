// The toolchain's Win32 and COM headers, with char16_t forms of the calls that take texts. Include "platform/win32.h"
// instead of this file, and any further Windows header before it: some of their macros are taken away here.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <ole2.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>

#undef ABSOLUTE
#undef CompareString
#undef CopyFile
#undef CreateFile
#undef DELETE
#undef DeleteFile
#undef ERROR
#undef FormatMessage
#undef GetClassName
#undef GetCurrentTime
#undef GetDateFormat
#undef GetMessage
#undef GetObject
#undef GetTimeFormat
#undef GetUserName
#undef IGNORE
#undef LoadString
#undef RELATIVE
#undef ReportEvent
#undef Yield
#undef hyper
#undef interface
#undef small
#undef far
#undef near
#undef FAR
#undef NEAR
#define FAR
#define NEAR

/// Opens the declaration of a function that a library exports under its plain name.
#define KV_EXPORT extern "C" __declspec(dllexport)

namespace korvan {

inline constexpr char16_t kLibraryExtension[] = u".dll";
inline constexpr char16_t kPathSeparator = u'\\';

/// For the platform layer alone.
inline const wchar_t* pNativeText(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
inline wchar_t* pNativeText(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }

}  // namespace korvan

// These are templates so that a null text, which both forms would take, picks the system's.

template <class = void>
DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD languageId, char16_t* buffer, DWORD size,
                     const DWORD_PTR* arguments) {
    return FormatMessageW(flags, source, messageId, languageId, korvan::pNativeText(buffer), size,
                          reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(arguments)));
}

template <class = void>
HMODULE LoadLibraryW(const char16_t* name) {
    return LoadLibraryW(korvan::pNativeText(name));
}

template <class = void>
HMODULE GetModuleHandleW(const char16_t* name) {
    return GetModuleHandleW(korvan::pNativeText(name));
}

template <class = void>
DWORD GetModuleFileNameW(HMODULE module, char16_t* path, DWORD size) {
    return GetModuleFileNameW(module, korvan::pNativeText(path), size);
}

template <class = void>
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* bytes, int length, char16_t* out, int capacity) {
    return MultiByteToWideChar(codePage, flags, bytes, length, korvan::pNativeText(out), capacity);
}

template <class = void>
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* text, int length, char* out, int capacity,
                        const char* defaultChar, BOOL* usedDefault) {
    return WideCharToMultiByte(codePage, flags, korvan::pNativeText(text), length, out, capacity, defaultChar,
                               usedDefault);
}

template <class = void>
HANDLE CreateFileW(const char16_t* path, DWORD access, DWORD share, std::nullptr_t, DWORD disposition, DWORD flags,
                   std::nullptr_t) {
    return CreateFileW(korvan::pNativeText(path), access, share, nullptr, disposition, flags, nullptr);
}

template <class = void>
BOOL DeleteFileW(const char16_t* path) {
    return DeleteFileW(korvan::pNativeText(path));
}

template <class = void>
DWORD GetFullPathNameW(const char16_t* path, DWORD capacity, char16_t* out, std::nullptr_t) {
    return GetFullPathNameW(korvan::pNativeText(path), capacity, korvan::pNativeText(out), nullptr);
}

template <class = void>
UINT GetDriveTypeW(const char16_t* root) {
    return GetDriveTypeW(korvan::pNativeText(root));
}

template <class = void>
LSTATUS RegOpenKeyExW(HKEY root, const char16_t* path, DWORD options, DWORD access, HKEY* key) {
    return RegOpenKeyExW(root, korvan::pNativeText(path), options, access, key);
}

template <class = void>
LSTATUS RegQueryValueExW(HKEY key, const char16_t* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size) {
    return RegQueryValueExW(key, korvan::pNativeText(name), reserved, type, data, size);
}
