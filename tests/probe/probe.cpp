// The smallest library, for the tests of module loading.
#include "platform/win32.h"

KV_EXPORT int nTwice(int number) { return 2 * number; }
