# shellcheck shell=bash
# The Debian packages that the project needs, and their installation.

BUILD_PACKAGES=(g++ cmake ninja-build unixodbc-dev libsqliteodbc)
SERVER_PACKAGES=(odbc-mariadb odbc-postgresql mariadb-server postgresql)
TEST_PACKAGES=(googletest clang-format "${SERVER_PACKAGES[@]}")
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64)

# Installs those of the named packages that are missing, through sudo when not root. Without sudo it names them and
# fails.
install_packages() {
    local package missing=() as_root=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "Missing packages: ${missing[*]}. Install them as root, then run this again:" >&2
            echo "    apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
            return 1
        fi
        as_root=(sudo)
    fi
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
