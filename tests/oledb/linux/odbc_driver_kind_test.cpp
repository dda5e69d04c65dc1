#include <cstdlib>

#include "oledb/oledb_test.h"
#include "support/scratch_folder.h"

namespace korvan {
namespace {

class CScopedEnvironment {
public:
    CScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* former = std::getenv(name)) former_ = former;
        setenv(name, value.c_str(), 1);
    }
    ~CScopedEnvironment() { former_ ? setenv(name_, former_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> former_;
};

using OdbcDriverKind = OledbTest;

TEST_F(OdbcDriverKind, ComesFromTheUsersDataSourcesOrElseTheMachines) {
    const CScratchFolder folder;
    const CScopedEnvironment user("ODBCINI", ToUtf8(folder.Write(u"user.ini", "[both]\nDriver=Oracle in OraClient\n")));
    const CScopedEnvironment machine("ODBCSYSINI", ToUtf8(folder.PathOf(u"")));
    folder.Write(u"odbc.ini",
                 "[both]\nDriver=SQL Server\n"
                 "[two]\nDriver=MySQL bridge for SQL Server\n"
                 "[my]\nDriver=MySQL ODBC 8.0\n"
                 "[maria]\nDriver=MariaDB Unicode\n"
                 "[access]\nDriver=Microsoft Access Driver (*.mdb)\n"
                 "[psql]\nDriver=Pervasive ODBC Client Interface\n"
                 "[db2]\nDriver=IBM DB2 ODBC DRIVER - COPY1\n"
                 "[df]\nDriver=DornbaseSQL\n");
    const struct {
        std::u16string_view source;
        eOdbcDriverKind kind;
        bool special = false, mariaDb = false;
    } cases[] = {
        {u"both", ODK_ORACLE},   {u"two", ODK_SQLSERVER},
        {u"my", ODK_MYSQL},      {u"maria", ODK_OTHER, false, true},
        {u"access", ODK_ACCESS}, {u"psql", ODK_PERVASIVE, true},
        {u"db2", ODK_DB2, true}, {u"df", ODK_DFSQL},
        {u"absent", ODK_OTHER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.source));
        const auto connection = pCreateAdoConnection({.dataSource = c.source});
        EXPECT_EQ(connection->nGetOdbcDriverKind(), c.kind);
        EXPECT_EQ(connection->bNeedsSpecialHandling(), c.special);
        EXPECT_EQ(connection->bIsMariaDb(), c.mariaDb);
    }
}

}  // namespace
}  // namespace korvan
