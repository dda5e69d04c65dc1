#include "host/library.h"

#include "foundation/crypto/random_bytes.h"
#include "host/runtime_component.h"
#include "platform/com.h"
#include "platform/win32.h"

namespace korvan {
namespace {

int32_t gStartupCount = 0;
bool gLibraryStarted = false;
CRITICAL_SECTION gLibraryLock;

void LibraryStartup() {
    gLibraryStarted = true;
    gHostInterfaceVersion = 0;
    InitializeCriticalSection(&gLibraryLock);
}

void LibraryShutdown() {
    DeleteCriticalSection(&gLibraryLock);
    FreeRandomSources();
    FreeRuntimeComponent();
    gLibraryStarted = false;
}

}  // namespace

CLibraryLock::CLibraryLock() noexcept { EnterCriticalSection(&gLibraryLock); }

CLibraryLock::~CLibraryLock() { LeaveCriticalSection(&gLibraryLock); }

void AddLibraryUser() {
    if (gStartupCount++ <= 0 && !gLibraryStarted) LibraryStartup();
}

void RemoveLibraryUser() {
    if (--gStartupCount == 0) LibraryShutdown();
}

bool bCoInitialize(int32_t* result) {
    const HRESULT answer = CoInitialize(nullptr);
    if (result) *result = answer;
    return answer == S_OK || answer == S_FALSE || answer == RPC_E_CHANGED_MODE;
}

}  // namespace korvan
