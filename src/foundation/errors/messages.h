// Finds and formats numbered messages. The host's callback is asked first, then the driver's own table.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/errors/message_args.h"
#include "foundation/errors/message_id.h"

namespace korvan {

class CWideString;

/// The text of a message with its inserts unfilled. Language 0 is the current one. False when there is no such message.
bool bLookupMessage(MessageId id, CWideString& text, uint32_t language = 0);

/// The message in the current language with its inserts filled. False when it is missing or comes out empty.
bool bFormatMessage(MessageId id, CWideString& text, const MessageArgs& args = {});

/// Fills the FormatMessageW inserts of `format`, and answers the characters produced; 0 and an empty text on failure.
/// The argument's own type decides how it is read, so no format can misread one.
uint32_t nFormatMessageText(std::u16string_view format, CWideString& text, const MessageArgs& args);

/// Writes a message and its terminator, cut to `capacity` characters, and answers the characters before the terminator.
uint32_t nGetMessageText(MessageId id, char16_t* buffer, uint32_t capacity);

/// The kind of a message of the driver's own table; -1 when there is none.
int32_t nGetMessageAttribute(MessageId id);

}  // namespace korvan
