// What the runtime has lent to the foundation. Set when the runtime attaches; kept through detach and shutdown.
#pragma once

#include <cstdint>

#include "korvan/services.h"

namespace korvan {

inline IMemoryService* gMemoryService = nullptr;
inline ITextService* gTextService = nullptr;
inline IErrorService* gErrorService = nullptr;

/// The host's source of message texts, which is asked before the driver's own; null when it gave none.
inline MessageCallback gMessageCallback = nullptr;

/// The language of messages: that of the build until the runtime names its own.
extern uint32_t gLanguage;
/// The language that lookups use: `gLanguage`, or a number that the runtime keeps up to date.
inline const uint32_t* gpLanguage = &gLanguage;

}  // namespace korvan
