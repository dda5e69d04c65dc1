// COM comes with the Win32 headers. Include "platform/com.h" instead of this file.
#pragma once

#include "platform/win32.h"
