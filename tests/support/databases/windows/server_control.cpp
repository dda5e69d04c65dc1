// The script is a Unix program. Wine starts one from CreateProcess, but gives neither a handle to wait on nor an exit
// status; its ntdll has a call that does both.
#include "support/databases/server_control.h"

#include <stdexcept>

#include "platform/win32.h"

namespace korvan::test {

int nRunServerControl(const std::string& script, const std::string& option, const std::string& server) {
    using UnixSpawn = long(char* const* arguments, int wait);
    auto* spawn = pFindExport<UnixSpawn>(GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp");
    if (!spawn) throw std::runtime_error("Servers are controlled only under Wine.");
    std::string words[] = {script, option, server};
    char* arguments[] = {words[0].data(), words[1].data(), words[2].data(), nullptr};
    return static_cast<int>(spawn(arguments, /*wait=*/1));
}

}  // namespace korvan::test
