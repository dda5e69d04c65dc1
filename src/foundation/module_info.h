// The names and versions by which this module signs its errors.
#pragma once

namespace korvan {

inline constexpr char16_t kModuleIdentifier[] = u"KVOLDB";
inline constexpr char16_t kModuleFileName[] = u"kv270oldb64.dll";
inline constexpr char16_t kModuleVersion[] = u"27.0.67.0";

/// The third character names the default language of messages: A English, C Chinese, E Spanish, any other French.
inline constexpr char16_t kBuildVersion[] = u"01A270067";

}  // namespace korvan
