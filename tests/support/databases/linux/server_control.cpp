#include "support/databases/server_control.h"

#include <cstdlib>

namespace korvan::test {

int nRunServerControl(const std::string& script, const std::string& option, const std::string& server) {
    return std::system(("\"" + script + "\" " + option + " " + server).c_str());
}

}  // namespace korvan::test
