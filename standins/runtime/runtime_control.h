// The settings of the stand-in runtime, and what it can tell about its use.
#pragma once

#include <cstdint>

#include "korvan/services.h"

namespace korvan::runtime {

/// The code of the runtime's `Execution` export that answers its IRuntimeControl.
inline constexpr uint32_t kExecutionGetControl = 9000;

/// What the memory service answers when it has no memory.
inline constexpr int32_t kOutOfMemoryResult = 101;

/// The code of an error that the error service describes is this plus the conversion's result.
inline constexpr uint32_t kConversionErrorBase = 1000;

class IRuntimeControl {
public:
    /// The shared strings that were allocated and not yet freed.
    virtual int64_t nGetLiveStrings() = 0;
    /// The numeric objects that were made and not yet released.
    virtual int64_t nGetLiveNumerics() = 0;
    /// Lets `successes` further allocations and enlargements of strings succeed, and fails all that follow.
    virtual void FailAllocationsAfter(uint32_t successes) = 0;
    /// Ends that, and answers how many were refused.
    virtual uint32_t nAllowAllocations() = 0;

    virtual void SetLanguage(uint32_t language) = 0;
    /// The code page and the font character set of 8-bit texts.
    virtual void SetCodePage(uint32_t codePage, uint32_t charset) = 0;
    /// Gives the message callback a text of its own for a message.
    virtual void SetMessage(uint32_t number, const char16_t* text) = 0;
    virtual MessageCallback pGetMessageCallback() = 0;

    /// Answers 0 when a module asks for the service, as a runtime does that lacks it.
    virtual void LeaveOut(RuntimeService service) = 0;
    /// Makes pQueryProxy answer null.
    virtual void LeaveOutProxy() = 0;

    /// Back to English, Windows-1252, no messages of its own, no failing allocations, and every service lent.
    virtual void ResetSettings() = 0;

protected:
    ~IRuntimeControl() = default;
};

}  // namespace korvan::runtime
