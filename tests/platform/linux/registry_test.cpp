// Linux only: Wine's registry has neither of these keys.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win32.h"
#include "support/scratch_folder.h"

namespace korvan {
namespace {

// The result tells three outcomes apart: no key, a key without the value, and the driver. The
// buffer starts out with the second answer, which stays there when the query finds nothing.
std::u16string DriverOf(HKEY root, const char16_t* dataSource) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, u"Software\\ODBC\\ODBC.INI\\ODBC Data Sources", 0, KEY_READ, &key)) return u"<no key>";
    char16_t driver[128] = u"<no value>";
    DWORD size = sizeof driver;
    RegQueryValueExW(key, dataSource, nullptr, nullptr, reinterpret_cast<BYTE*>(driver), &size);
    RegCloseKey(key);
    return driver;
}

TEST(Registry, HoldsTheDataAccessVersion) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Absent", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\DataAccess", 0, KEY_READ, &key), ERROR_SUCCESS);
    char16_t version[50] = {};
    // Two bytes hold one character, so the first query fails and stores the size it needs. The
    // lambda captures size by reference, so the second query has room enough. The order of the two
    // matters.
    DWORD size = 2;
    const auto query = [&](const char16_t* name) {
        return RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(version), &size);
    };
    EXPECT_EQ(query(u"FullInstallVer"), ERROR_MORE_DATA);
    EXPECT_EQ(query(u"FullInstallVer"), ERROR_SUCCESS);
    EXPECT_GE(std::u16string_view(version), u"2.6");
    EXPECT_EQ(query(u"Absent"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST(Registry, ListsTheDataSourcesOfOdbcIni) {
    const CScratchFolder folder;
    // ODBCINI names the user's file itself, ODBCSYSINI the folder that holds odbc.ini. Neither
    // file exists yet, so there is no key.
    setenv("ODBCINI", std::filesystem::path(folder.PathOf(u"user.ini")).c_str(), 1);
    setenv("ODBCSYSINI", std::filesystem::path(folder.PathOf(u"")).c_str(), 1);
    EXPECT_EQ(DriverOf(HKEY_CURRENT_USER, u"Sales"), u"<no key>");

    folder.Write(u"user.ini", "[Sales]\r\n;Driver=Old\r\n driver = MariaDB Unicode \r\n[Bare]\nServer=x\n");
    folder.Write(u"odbc.ini", "[Stock]\nDriver=SQLite3");
    // Names match in any case, the line after ; is skipped, and blanks around the value are
    // trimmed.
    EXPECT_EQ(DriverOf(HKEY_CURRENT_USER, u"SALES"), u"MariaDB Unicode");
    EXPECT_EQ(DriverOf(HKEY_CURRENT_USER, u"Bare"), u"<no value>");
    EXPECT_EQ(DriverOf(HKEY_CURRENT_USER, u"Stock"), u"<no value>");
    EXPECT_EQ(DriverOf(HKEY_LOCAL_MACHINE, u"Stock"), u"SQLite3");
    // The variables belong to the whole process and would otherwise reach later tests.
    unsetenv("ODBCINI");
    unsetenv("ODBCSYSINI");
}

}  // namespace
}  // namespace korvan
