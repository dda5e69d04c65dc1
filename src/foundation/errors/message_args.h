// The values that fill the inserts of a message.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace korvan {

/// A text, which is only borrowed, or a number. The default is the empty text.
class MessageArg {
public:
    constexpr MessageArg() = default;
    constexpr MessageArg(const char16_t* text) : text_(text ? text : u"") {}
    template <class Text>
    requires(std::is_class_v<Text>&& std::convertible_to<const Text&, std::u16string_view>) constexpr MessageArg(
        const Text& text)
        : text_(text) {}
    template <class Number>
    requires(std::is_integral_v<Number> || std::is_enum_v<Number>) constexpr MessageArg(Number number)
        : number_(static_cast<int64_t>(number)), isNumber_(true) {}

    constexpr bool bIsNumber() const { return isNumber_; }
    constexpr int64_t number() const { return number_; }
    constexpr std::u16string_view text() const { return text_; }

private:
    std::u16string_view text_;
    int64_t number_ = 0;
    bool isNumber_ = false;
};

/// The values of %1, %2 and so on, written `{table, count}`. An insert without a value is empty.
class MessageArgs {
public:
    static constexpr size_t kMaxCount = 4;

    template <class... Args>
    requires(sizeof...(Args) <= kMaxCount &&
             (std::convertible_to<const Args&, MessageArg> && ...)) constexpr MessageArgs(const Args&... args)
        : args_{MessageArg(args)...} {}

    /// The value of the insert `number`, counted from 1.
    constexpr MessageArg insert(size_t number) const {
        return number >= 1 && number <= kMaxCount ? args_[number - 1] : MessageArg();
    }

private:
    std::array<MessageArg, kMaxCount> args_;
};

}  // namespace korvan
