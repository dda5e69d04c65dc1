// Formatted output and line input.
#include <algorithm>
#include <cstdio>

#include "foundation/files/file_stream.h"
#include "platform/wide_printf.h"

namespace korvan {
namespace {

constexpr size_t kMaxPrintLength = 1024;
constexpr size_t kChunkLength = 80;

/// How much of a chunk belongs to the line, and how long the line end is that follows; 0 when the line goes on.
struct LinePart {
    size_t length, endLength;
};

template <class Char>
LinePart FindLinePart(std::basic_string_view<Char> chunk, LineEnd lineEnd) {
    constexpr Char kCrLf[] = {'\r', '\n', 0};
    // What follows the last character of a full chunk is not known yet, so a CR there waits for the next chunk.
    const size_t decided = chunk.size() == kChunkLength && chunk.back() == '\r' ? chunk.size() - 1 : chunk.size();
    size_t end = lineEnd == LineEnd::CrLfOnly ? chunk.find(kCrLf) : chunk.find('\r');
    if (end == chunk.npos && lineEnd == LineEnd::Any) end = chunk.find('\n');
    if (end >= decided) return {decided, 0};
    return {end, chunk.substr(end).starts_with(kCrLf) ? 2u : 1u};
}

template <class Char>
bool bReadLineOf(IXStream& stream, std::span<Char> line, bool& truncated, LineEnd lineEnd) {
    truncated = false;
    if (line.empty()) return false;
    line[0] = 0;
    for (size_t length = 0;;) {
        Char chunk[kChunkLength];
        const uint64_t start = stream.nGetOffset();
        uint32_t bytes = 0;
        if (!stream.bRead(chunk, sizeof chunk, &bytes)) return false;
        const size_t count = bytes / sizeof(Char);
        if (count == 0) return length > 0;

        LinePart part = FindLinePart<Char>({chunk, count}, lineEnd);
        const size_t room = line.size() - 1 - length;
        truncated = part.length > room;
        if (truncated) part = {room, 0};
        std::copy_n(chunk, part.length, line.begin() + length);
        length += part.length;
        line[length] = 0;

        const size_t used = part.length + part.endLength;
        if (used < count && !stream.bSeek(start + used * sizeof(Char), FILE_BEGIN)) return false;
        if (truncated || part.endLength > 0 || count < kChunkLength) return true;
    }
}

}  // namespace

bool IXStream::nPrintf(const char16_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const bool written = nVPrintf(format, arguments);
    va_end(arguments);
    return written;
}

bool IXStream::nVPrintf(const char16_t* format, va_list arguments) {
    char16_t text[kMaxPrintLength + 1];
    const size_t length = nFormatWideV(text, std::size(text), format, arguments);
    return bWrite(text, std::min(length, kMaxPrintLength) * sizeof(char16_t));
}

bool IXStream::nPrintfA(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const bool written = nVPrintfA(format, arguments);
    va_end(arguments);
    return written;
}

bool IXStream::nVPrintfA(const char* format, va_list arguments) {
    char text[kMaxPrintLength + 1];
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    return length >= 0 && bWrite(text, std::min<size_t>(length, kMaxPrintLength));
}

bool IXStream::bReadLine(std::span<char16_t> line, bool& truncated, LineEnd lineEnd) {
    return bReadLineOf(*this, line, truncated, lineEnd);
}

bool IXStream::bReadLineA(std::span<char> line, bool& truncated, LineEnd lineEnd) {
    return bReadLineOf(*this, line, truncated, lineEnd);
}

}  // namespace korvan
