// Loading a value from a file and saving one to a file.
#pragma once

#include <string_view>

#include "korvan/typed_value.h"

namespace korvan {

class CErrorState;

/// Makes `value` the file's bytes, as HT_BUFFER or as HT_ANSI_STRING. A failure leaves it as it was.
bool bLoadValueFromFile(CTypedValue& value, std::u16string_view path, bool asBuffer, CErrorState* error);

/// Replaces the file by the value's bytes; a text is written without its terminator.
bool bSaveValueToFile(const CTypedValue& value, std::u16string_view path, CErrorState* error);

}  // namespace korvan
