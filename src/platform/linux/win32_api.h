// The Win32 types, constants and calls in use, for Linux. Include "platform/win32.h" instead of this file.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstdint>

/// Opens the declaration of a function that a library exports under its plain name.
#define KV_EXPORT extern "C" __attribute__((visibility("default")))
#define WINAPI

namespace korvan {
inline constexpr char16_t kLibraryExtension[] = u".so";
inline constexpr char16_t kPathSeparator = u'/';
}  // namespace korvan

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using INT = int;
using UINT = unsigned int;
using LONG = int32_t;
using ULONG = uint32_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using LCID = DWORD;
using HANDLE = void*;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Errors

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_PATH_NOT_FOUND = 3;
inline constexpr LONG ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr LONG ERROR_OUTOFMEMORY = 14;
inline constexpr LONG ERROR_WRITE_PROTECT = 19;
inline constexpr LONG ERROR_GEN_FAILURE = 31;
inline constexpr LONG ERROR_SHARING_VIOLATION = 32;
inline constexpr LONG ERROR_LOCK_VIOLATION = 33;
inline constexpr LONG ERROR_NOT_SUPPORTED = 50;
inline constexpr LONG ERROR_FILE_EXISTS = 80;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_DISK_FULL = 112;
inline constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr LONG ERROR_INVALID_NAME = 123;
inline constexpr LONG ERROR_MOD_NOT_FOUND = 126;
inline constexpr LONG ERROR_PROC_NOT_FOUND = 127;
inline constexpr LONG ERROR_NEGATIVE_SEEK = 131;
inline constexpr LONG ERROR_NOT_LOCKED = 158;
inline constexpr LONG ERROR_SIGNAL_PENDING = 162;
inline constexpr LONG ERROR_ALREADY_EXISTS = 183;
inline constexpr LONG ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_MR_MID_NOT_FOUND = 317;
inline constexpr LONG ERROR_IO_PENDING = 997;
inline constexpr LONG ERROR_NO_UNICODE_TRANSLATION = 1113;

inline constexpr UINT SEM_FAILCRITICALERRORS = 0x1;
inline constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;

DWORD GetLastError() noexcept;
void SetLastError(DWORD error) noexcept;
UINT SetErrorMode(UINT mode) noexcept;

// Messages

inline constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x100;
inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_STRING = 0x400;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x1000;
inline constexpr DWORD FORMAT_MESSAGE_ARGUMENT_ARRAY = 0x2000;
inline constexpr WORD LANG_USER_DEFAULT = 0x400;

/// Inserts always come from an array (pass FORMAT_MESSAGE_ARGUMENT_ARRAY), which must reach to the highest insert of
/// the text. With FORMAT_MESSAGE_ALLOCATE_BUFFER, `buffer` is the address of a pointer, which LocalFree releases.
DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD languageId, char16_t* buffer, DWORD size,
                     const DWORD_PTR* arguments) noexcept;
void* LocalFree(void* memory) noexcept;

// Threads and time

using CRITICAL_SECTION = pthread_mutex_t;

void InitializeCriticalSection(CRITICAL_SECTION* section) noexcept;
inline void DeleteCriticalSection(CRITICAL_SECTION* section) noexcept { pthread_mutex_destroy(section); }
inline void EnterCriticalSection(CRITICAL_SECTION* section) noexcept { pthread_mutex_lock(section); }
inline void LeaveCriticalSection(CRITICAL_SECTION* section) noexcept { pthread_mutex_unlock(section); }

inline LONG InterlockedIncrement(volatile LONG* count) noexcept { return __sync_add_and_fetch(count, 1); }
inline LONG InterlockedDecrement(volatile LONG* count) noexcept { return __sync_sub_and_fetch(count, 1); }

struct SYSTEMTIME {
    WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};

void GetLocalTime(SYSTEMTIME* time) noexcept;
DWORD GetTickCount() noexcept;
void Sleep(DWORD milliseconds) noexcept;
DWORD GetCurrentProcessId() noexcept;
DWORD GetCurrentThreadId() noexcept;

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize, dwMajorVersion, dwMinorVersion, dwBuildNumber, dwPlatformId;
    char16_t szCSDVersion[128];
};
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

/// Answers the version of Windows whose behaviour this layer follows.
BOOL GetVersionExW(OSVERSIONINFOW* version) noexcept;

// Modules

using HMODULE = struct ModuleHandle*;
using FARPROC = intptr_t (*)();

/// A name that ends in ".dll" stands for the same name with ".so". A name without a folder is looked for beside the
/// program first.
HMODULE LoadLibraryW(const char16_t* name) noexcept;
/// A module that is already loaded, or the program for null. No reference is added.
HMODULE GetModuleHandleW(const char16_t* name) noexcept;
DWORD GetModuleFileNameW(HMODULE module, char16_t* path, DWORD size) noexcept;
FARPROC GetProcAddress(HMODULE module, const char* name) noexcept;
BOOL FreeLibrary(HMODULE module) noexcept;

// Code pages

/// The system's code page, which is 1252 here.
inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_SYMBOL = 42;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr DWORD MB_PRECOMPOSED = 0x1;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;
inline constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x400;

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* bytes, int length, char16_t* out,
                        int capacity) noexcept;
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* text, int length, char* out, int capacity,
                        const char* defaultChar, BOOL* usedDefault) noexcept;

// Files. Both kinds of slash separate folders.

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(-1))
inline constexpr int MAX_PATH = 260;
inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD FILE_SHARE_READ = 1;
inline constexpr DWORD FILE_SHARE_WRITE = 2;
inline constexpr DWORD FILE_SHARE_DELETE = 4;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD FILE_FLAG_RANDOM_ACCESS = 0x10000000;
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
inline constexpr DWORD LOCKFILE_FAIL_IMMEDIATELY = 1;
inline constexpr DWORD LOCKFILE_EXCLUSIVE_LOCK = 2;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_FIXED = 3;

/// Only names where a lock starts; reads and writes are never overlapped.
struct OVERLAPPED {
    DWORD Offset, OffsetHigh;
};

/// Share modes hold among the handles of this process.
HANDLE CreateFileW(const char16_t* path, DWORD access, DWORD share, std::nullptr_t security, DWORD disposition,
                   DWORD flags, std::nullptr_t templateFile) noexcept;
BOOL CloseHandle(HANDLE file) noexcept;
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, std::nullptr_t overlapped) noexcept;
BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, std::nullptr_t overlapped) noexcept;
DWORD SetFilePointer(HANDLE file, LONG distanceLow, LONG* distanceHigh, DWORD origin) noexcept;
BOOL SetEndOfFile(HANDLE file) noexcept;
BOOL SetFileValidData(HANDLE file, LONGLONG length) noexcept;
BOOL FlushFileBuffers(HANDLE file) noexcept;
/// Range locks belong to the handle. They keep out other locks, but not reads and writes.
BOOL LockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh) noexcept;
BOOL UnlockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh) noexcept;
BOOL LockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD lengthLow, DWORD lengthHigh,
                OVERLAPPED* start) noexcept;
BOOL UnlockFileEx(HANDLE file, DWORD reserved, DWORD lengthLow, DWORD lengthHigh, OVERLAPPED* start) noexcept;
BOOL DeleteFileW(const char16_t* path) noexcept;
DWORD GetFullPathNameW(const char16_t* path, DWORD capacity, char16_t* out, std::nullptr_t filePart) noexcept;
UINT GetDriveTypeW(const char16_t* root) noexcept;

// The registry. It holds the ODBC data sources of odbc.ini and the version of the data-access components.

using HKEY = struct RegistryKey*;
using LSTATUS = LONG;
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(1))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(2))
inline constexpr DWORD KEY_READ = 0x20019;
inline constexpr DWORD REG_SZ = 1;

LSTATUS RegOpenKeyExW(HKEY root, const char16_t* path, DWORD options, DWORD access, HKEY* key) noexcept;
LSTATUS RegQueryValueExW(HKEY key, const char16_t* name, DWORD* reserved, DWORD* type, BYTE* data,
                         DWORD* size) noexcept;
LSTATUS RegCloseKey(HKEY key) noexcept;
