// Crashes a server of scripts/with-databases, or brings it back, from inside the command that it runs.
#pragma once

#include <string>

namespace korvan::test {

/// Runs `"$KV_DATABASES_SCRIPT" option server`, and answers its exit status.
int nRunServerControl(const std::string& script, const std::string& option, const std::string& server);

}  // namespace korvan::test
