// The cursor that is asked of ADO, and what a provider was seen to grant.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "foundation/text/wide_string.h"
#include "korvan/flags.h"
#include "platform/ado/constants.h"

namespace korvan {

/// In the place of the CursorOptionEnum bits of a cursor that has not been asked yet.
inline constexpr uint32_t kCapabilitiesUnknown = 0xFFFFFFFF;

/// The settings that the host chose.
enum class CursorGiven : uint32_t { LockType = 1, Location = 2, CursorType = 4 };

struct CCursorSettings {
    ado::LockTypeEnum lockType = ado::adLockUnspecified;
    ado::CursorLocationEnum location = ado::adUseNone;
    ado::CursorTypeEnum cursorType = ado::adOpenUnspecified;
    uint32_t capabilities = kCapabilitiesUnknown;
    Flags<CursorGiven> given = {};
};

/// The capabilities observed for each combination of lock type, location and cursor type.
class CCapabilityTable {
public:
    CCapabilityTable();

    void Record(const CCursorSettings& settings);
    /// Every combination, observed or not.
    const auto& entries() const { return entries_; }

private:
    std::array<CCursorSettings, 3 * 2 * 4> entries_;
};

// The names that ADO gives to these values, or "Unknown".
std::u16string_view LockTypeName(ado::LockTypeEnum type);
std::u16string_view CursorTypeName(ado::CursorTypeEnum type);
std::u16string_view CursorLocationName(ado::CursorLocationEnum location);

/// "LockType = <...>, Location = <...>, Type = <...>, Capacities = <...>".
CWideString FormatCursorSettings(const CCursorSettings& settings);

}  // namespace korvan
