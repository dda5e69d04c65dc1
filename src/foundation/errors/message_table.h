// The driver's own message texts.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvan {

/// The texts take FormatMessageW inserts.
struct MessageRow {
    uint16_t number;
    uint8_t kind;  ///< a class of messages that only the host tells apart
    const char16_t* english;
    const char16_t* spanish;
    const char16_t* french;

    /// English stands in for every language that the table lacks.
    std::u16string_view TextIn(uint32_t language) const noexcept;
};

/// Sorted by number.
std::span<const MessageRow> GetMessageTable() noexcept;

}  // namespace korvan
