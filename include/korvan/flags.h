// A set of option bits, typed by the enumeration that names them.
#pragma once

#include <initializer_list>
#include <type_traits>

namespace korvan {

/// Bits that `Enum` does not name are carried unchanged. An interface passes the set as its plain number, `bits()`.
template <class Enum>
class Flags {
public:
    using Bits = std::underlying_type_t<Enum>;

    constexpr Flags() = default;
    constexpr Flags(Enum flag) : bits_(static_cast<Bits>(flag)) {}
    constexpr Flags(std::initializer_list<Enum> flags) {
        for (Enum flag : flags) bits_ |= static_cast<Bits>(flag);
    }
    constexpr explicit Flags(Bits bits) : bits_(bits) {}

    constexpr Bits bits() const { return bits_; }
    constexpr bool empty() const { return bits_ == 0; }
    /// Whether any of `flags` is set.
    constexpr bool has(Flags flags) const { return (bits_ & flags.bits_) != 0; }
    constexpr Flags with(Flags flags) const { return Flags(static_cast<Bits>(bits_ | flags.bits_)); }
    constexpr Flags without(Flags flags) const { return Flags(static_cast<Bits>(bits_ & ~flags.bits_)); }
    constexpr void set(Flags flags, bool on = true) { *this = on ? with(flags) : without(flags); }

    friend constexpr bool operator==(Flags, Flags) = default;

private:
    Bits bits_ = 0;
};

}  // namespace korvan
