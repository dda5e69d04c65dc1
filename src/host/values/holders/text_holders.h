// The holders of texts, in 8 bits or UTF-16, and of the byte strings that are shared like them.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/calendar/calendar_date.h"
#include "foundation/text/code_pages.h"
#include "foundation/text/host_string.h"
#include "foundation/text/plain_text.h"
#include "foundation/text/runtime_text.h"
#include "host/values/holders/typed_holder.h"

namespace korvan {

/// The code page that a text holder uses for a text of the other width, when the caller names none.
enum class DefaultPage { Western, Runtime };

/// Adds text access to a holder whose data form is a text of `Char`, and converts a text of the other width.
template <class Char, class Base, DefaultPage kPage = DefaultPage::Western>
class CTextHolder : public Base {
public:
    uint32_t nGetAnsiTextAddress(const char*& text) const override { return nGetTextAddress(text); }
    uint32_t nGetWideTextAddress(const char16_t*& text) const override { return nGetTextAddress(text); }
    uint32_t nGetCharCount(uint64_t& count) const override {
        this->nGetTextSize(count);
        count /= sizeof(Char);
        return kValueDone;
    }

    uint32_t nSetFromAnsi(const char* text, uint64_t length) override {
        return nSetFromAnsiCodePage(kIsWide ? nDefaultPage() : kCodePageSystem, text, length);
    }
    uint32_t nSetFromWide(const char16_t* text, uint64_t length) override {
        return nSetFromWideCodePage(kIsWide ? kCodePageSystem : nDefaultPage(), text, length);
    }
    uint32_t nSetFromAnsiCodePage(uint32_t codePage, const char* text, uint64_t length) override {
        if (!kIsWide || !text || length == 0) return this->nSetFromBuffer(text, length);
        return nSetConverted(CodePageToWide(codePage, {text, length}));
    }
    uint32_t nSetFromWideCodePage(uint32_t codePage, const char16_t* text, uint64_t length) override {
        if (kIsWide) return this->nSetFromBuffer(text, length);
        if (!text || length < sizeof(char16_t)) return this->nSetFromBuffer(nullptr, 0);
        return nSetConverted(WideToCodePage(codePage, {text, length / sizeof(char16_t)}));
    }

private:
    static constexpr bool kIsWide = std::is_same_v<Char, char16_t>;

    static uint32_t nDefaultPage() { return kPage == DefaultPage::Runtime ? nGetRuntimeCodePage() : kCodePageWestern; }

    template <class Wanted>
    uint32_t nGetTextAddress(const Wanted*& text) const {
        const void* data = nullptr;
        if (std::is_same_v<Wanted, Char>) this->nGetDataAddress(data);
        text = static_cast<const Wanted*>(data);
        return data ? kValueDone : kValueNotSupported;
    }

    template <class Text>
    uint32_t nSetConverted(const Text& text) {
        return text.empty() ? kValueNotSupported : this->nSetFromBuffer(text.data(), text.size() * sizeof text[0]);
    }
};

/// One character, followed by a terminator that is no part of the value.
template <class Char>
class CCharacterHolder : public CTextHolder<Char, CTypedHolder<sizeof(Char)>> {
public:
    uint32_t nSetValue(const void* value) override { return nSetFromBuffer(value, sizeof(Char)); }
    uint32_t nSetFromBuffer(const void* data, uint64_t length) override {
        return this->nFillArea(2 * sizeof(Char), data, length < sizeof(Char) ? 0 : sizeof(Char));
    }
};

/// At most `kDigits` characters of a date or a time, and zeros up to and with a terminator. They are never checked.
template <class Char, size_t kDigits>
class CDigitsHolder : public CTextHolder<Char, CTypedHolder<kDigits * sizeof(Char)>> {
public:
    void Initialise() {
        if (kIsTime) std::fill_n(reinterpret_cast<Char*>(this->area_), kDigits, Char{'0'});
    }

    uint32_t nGetDataSize(uint64_t& size) const override { return this->nAnswer(size, kDataSize); }
    uint32_t nGetTextSize(uint64_t& size) const override {
        return this->nAnswer(size, (kIsTime ? nCountDigits(this->area_, kDigits) : kDigits) * sizeof(Char));
    }
    uint32_t nGetCharCount(uint64_t& count) const override { return CValueHolder::nGetCharCount(count); }
    uint32_t nReadText(void* destination) const override { return this->nReadData(destination); }

    uint32_t nSetValue(const void* value) override { return nSetFromBuffer(value, kDigits * sizeof(Char)); }
    uint32_t nSetFromBuffer(const void* data, uint64_t length) override {
        const size_t digits = nCountDigits(data, std::min<uint64_t>(length / sizeof(Char), kDigits));
        return this->nFillArea(kDataSize, data, digits * sizeof(Char));
    }

private:
    static constexpr bool kIsTime = kDigits == CCalendarDate::kTimeDigits;
    static constexpr size_t kDataSize = (kDigits + 1) * sizeof(Char);

    /// `text` may be unaligned.
    static size_t nCountDigits(const void* text, size_t limit) {
        size_t count = 0;
        for (Char digit; text && count < limit; ++count) {
            std::memcpy(&digit, static_cast<const std::byte*>(text) + count * sizeof digit, sizeof digit);
            if (digit == 0) break;
        }
        return count;
    }
};

/// A zero-terminated text on the heap of the side that built the holder. The empty text has no buffer.
template <class Char>
class COwnedTextHolder : public CTextHolder<Char, CPointerHolder> {
public:
    void Destroy() override { FreeText(); }
    void CopyTo(CTypedValue& target) const override { this->CopyAs(target, this->nGetType(), pGetText()); }

    uint32_t nRead(void* destination) const override {
        const Char* text = pGetText();
        return this->nCopyOut(destination, &text, sizeof text);
    }
    uint32_t nGetDataSize(uint64_t& size) const override { return this->nAnswer(size, nTextSize() + sizeof(Char)); }
    uint32_t nGetDataAddress(const void*& address) const override { return this->nAnswer(address, pGetText()); }
    uint32_t nGetTextSize(uint64_t& size) const override { return this->nAnswer(size, nTextSize()); }

    uint32_t nSetValue(const void* value) override { return nStoreText(static_cast<const Char*>(value)); }
    uint32_t nSetFromBuffer(const void* data, uint64_t length) override {
        return nStoreTextN(data, length / sizeof(Char));
    }
    uint32_t nSetBuffer(const void* text, uint64_t length, uint32_t flags) override {
        const size_t given = nTextLengthMax(static_cast<const Char*>(text), length);
        return (flags & this->kReserveWholeLength) ? nReplace(length, text, given) : nStoreTextN(text, given);
    }

    virtual uint32_t nStoreTextN(const void* text, uint64_t length) {
        if (text && length != 0) return nReplace(length, text, length);
        FreeText();
        return kValueDone;
    }
    virtual uint32_t nStoreText(const Char* text) { return nStoreTextN(text, TextView(text).size()); }
    virtual void FreeText() {
        std::free(this->template Load<Char*>());
        this->nStore(static_cast<Char*>(nullptr));
    }

private:
    const Char* pGetText() const {
        static constexpr Char kEmpty[1] = {};
        const Char* text = this->template Load<Char*>();
        return text ? text : kEmpty;
    }

    size_t nTextSize() const { return TextView(pGetText()).size() * sizeof(Char); }

    uint32_t nReplace(uint64_t capacity, const void* text, size_t length) {
        void* buffer = capacity <= CHostString::kMaxLength ? std::calloc(capacity + 1, sizeof(Char)) : nullptr;
        if (!buffer) return kValueOutOfRange;
        this->nCopyOut(buffer, text, length * sizeof(Char));
        FreeText();
        return this->nStore(buffer);
    }
};

/// One reference on a host string. Its content is read in units of `kUnit` bytes; a text has one more as terminator.
template <size_t kUnit, bool kIsText>
class CSharedStringHolder : public CPointerHolder {
public:
    void Destroy() override { CHostString::Adopt(Load<void*>()); }
    void CopyTo(CTypedValue& target) const override {
        CopyAs(target, kUnit == sizeof(char16_t) ? HT_STRING : nGetType(), area_);
    }

    uint32_t nRead(void* destination) const override { return nAssignHostString(destination, area_); }
    uint32_t nGetDataSize(uint64_t& size) const override { return nAnswer(size, Content().size() + kIsText * kUnit); }
    uint32_t nGetDataAddress(const void*& address) const override { return nAnswer(address, Content().data()); }
    uint32_t nGetTextSize(uint64_t& size) const override { return nAnswer(size, Content().size()); }

    uint32_t nSetValue(const void* value) override { return nAssignHostString(area_, value); }
    uint32_t nSetFromBuffer(const void* data, uint64_t length) override {
        CHostString string = CHostString::Adopt(Load<void*>());
        const int code = string.nAssignText({static_cast<const char*>(data), data ? length - length % kUnit : 0});
        nStore(string.pDetach());
        return code;
    }

private:
    std::string_view Content() const {
        CHostString string = CHostString::Adopt(Load<void*>());
        const std::string_view content = string.bytes();
        static_cast<void>(string.pDetach());
        return content;
    }

    /// Makes one handle share the string of another. Either may be unaligned.
    static uint32_t nAssignHostString(void* target, const void* source) {
        void* dropped = nullptr;
        void* shared = nullptr;
        std::memcpy(&dropped, target, sizeof dropped);
        if (source) std::memcpy(&shared, source, sizeof shared);
        shared = CHostString::Share(shared).pDetach();
        CHostString::Adopt(dropped);
        return nCopyOut(target, &shared, sizeof shared);
    }
};

using CBufferHolder = CSharedStringHolder<1, false>;

class CBlock32Holder : public CBufferHolder {
public:
    void Initialise() {
        CHostString zeros;
        nSetHostBytes32(zeros, 0);
        nStore(zeros.pDetach());
    }

    uint32_t nSetFromBuffer(const void* data, uint64_t length) override {
        return length == kBlock32Size ? CBufferHolder::nSetFromBuffer(data, length) : kValueNotSupported;
    }
};

template <class Char>
using CHostTextHolder = CTextHolder<Char, CSharedStringHolder<sizeof(Char), true>, DefaultPage::Runtime>;
template <class Char>
using CDateHolder = CDigitsHolder<Char, CCalendarDate::kDateDigits>;
template <class Char>
using CTimeHolder = CDigitsHolder<Char, CCalendarDate::kTimeDigits>;

}  // namespace korvan
