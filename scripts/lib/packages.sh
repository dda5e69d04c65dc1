# shellcheck shell=bash
# The Debian packages that the project needs, and their installation.

BUILD_PACKAGES=(g++ cmake ninja-build unixodbc-dev libsqliteodbc)
TEST_PACKAGES=(googletest clang-format odbc-mariadb odbc-postgresql mariadb-server postgresql)
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64)

# Installs those of the named packages that are missing.
install_packages() {
    local package missing=() as_root=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
