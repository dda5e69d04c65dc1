// printf and scanf on UTF-16 texts, by the rules of Windows' legacy wide functions and always in the "C" locale.
//
// %s and %c are UTF-16; %S, %C, %hs and %hc are Windows-1252. A null text prints "(null)". `l` means 32 bits; I64, ll,
// I and z mean 64. %p is 16 upper-case digits. %n takes its argument and stores nothing.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace korvan {

/// Writes at most `capacity` characters, the last of them a terminator, and answers the length of the whole text.
/// With a capacity of 0 it only measures. `arguments` is left as it was, so that it can be used again.
size_t nFormatWideV(char16_t* out, size_t capacity, const char16_t* format, va_list arguments) noexcept;
size_t nFormatWide(char16_t* out, size_t capacity, const char16_t* format, ...) noexcept;

std::u16string FormatWideV(const char16_t* format, va_list arguments);
std::u16string FormatWide(const char16_t* format, ...);

/// Answers how many values it stored, or -1 when the text ends before the first. It reads integers, reals, %s, %c and
/// their 8-bit forms, but no character sets.
int nScanWideV(const char16_t* text, const char16_t* format, va_list arguments) noexcept;
int nScanWide(const char16_t* text, const char16_t* format, ...) noexcept;

}  // namespace korvan
