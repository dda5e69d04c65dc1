// The heap texts that an error owns, for the files that implement it.
//
// A field is null when it has no text. Nothing here throws, and a field that cannot grow keeps its text. A new text may
// be part of the field's own.
#pragma once

#include <initializer_list>
#include <new>
#include <string_view>

namespace korvan {

inline constexpr std::u16string_view kErrorLineEnd = u"\r\n";

/// Replaces the field with `parts` one after the other. False when memory ran out.
bool bSetErrorText(char16_t*& field, std::initializer_list<std::u16string_view> parts) noexcept;

void FreeErrorText(char16_t*& field) noexcept;

/// These put a line end between the old text and the new one, and ignore an empty new one.
void AppendLine(char16_t*& field, std::u16string_view line) noexcept;
void PrependLine(char16_t*& field, std::u16string_view line) noexcept;

/// Runs a step of building an error. When memory runs out, the error goes without what the step would have added.
template <class Step>
void WhileMemoryLasts(Step&& step) noexcept {
    try {
        step();
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace korvan
