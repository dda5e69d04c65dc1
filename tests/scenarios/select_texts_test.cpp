// What browsing, searching and filtering send to the families that have no server here.
#include "scenarios/scenario.h"
#include "standins/ado/scripted/scripted_provider.h"

namespace korvan::test {
namespace {

using adostandin::CScriptedProvider;
using adostandin::SentStatement;
using adostandin::ValueKind;

struct Family {
    const char* name;
    const char* provider;
    const char* openingQuote;
    const char* closingQuote;
    /// Up to the WHERE of every SELECT.
    std::string select;
    std::string byNumber, byPrefix, afterPrefix, byEmptyText, byMonth, byTime, range, count, reread;
};

void PrintTo(const Family& family, std::ostream* out) { *out << family.name; }

/// The text on one line, then the parameters; a date without its midnight.
std::string LineOf(const SentStatement& statement) {
    std::string line = statement.sql;
    if (const size_t end = line.find("\r\n"); end != line.npos) line.replace(end, 2, " | ");
    for (const auto& value : statement.parameters) {
        const std::string text = value.kind == ValueKind::Integer ? std::to_string(value.integer) : value.data;
        line += " <" + text.substr(0, text.find(" 00:00:00.000")) + ">";
    }
    return line;
}

class SelectTexts : public HostTest, public testing::WithParamInterface<Family> {};

TEST_P(SelectTexts, FitTheFamily) {
    const Family& family = GetParam();
    CScriptedProvider server(family.provider);
    server.SetQuotes(family.openingQuote, family.closingQuote);
    if (family.name == std::string_view("Access")) {
        server.literals.insert(server.literals.end(),
                               {{ado::DBLITERAL_ESCAPE_PERCENT, "["}, {ado::DBLITERAL_ESCAPE_PERCENT_SUFFIX, "]"}});
    }
    server.catalog.tables.push_back({"Visit Log",
                                     {{.name = "Id", .type = ado::adInteger, .nullable = false},
                                      {"Name", ado::adVarWChar, 8},
                                      {"Day", ado::adDBDate},
                                      {"Hour", ado::adDBTime}}});
    server.Answer("COUNT(*)", {{"", ado::adInteger}}, {{adostandin::Value::Integer(0)}});

    CHostConnection connection(host, {.provider = FromUtf8(family.provider), .dataSource = u"visits"});
    CHostTable table(connection, DeclareTable(u"Visit",
                                              {Column(u"Id", IT_INT4).Primary(), Column(u"Name", IT_WTEXT, 8).Key(),
                                               Column(u"Day", IT_DATE).Key(), Column(u"Hour", IT_TIME).Key(),
                                               CompositeKey(u"NameId", {u"Name", Descending(u"Id")})},
                                              u"Visit Log"));
    table.Open();
    table.First(u"Id");

    // What `work` sends, without the start that all SELECTs share.
    const auto sentBy = [&](auto work) {
        server.ForgetWhatWasSent();
        work();
        Lines lines;
        for (const SentStatement& statement : server.statements()) {
            const std::string line = LineOf(statement);
            lines.push_back(line.starts_with(family.select) ? line.substr(family.select.size()) : line);
        }
        return lines;
    };
    const auto sentBySearch = [&](const char16_t* key, const CTypedValue& value, SearchOption option) {
        return sentBy([&] { table.Search(key, value, option, ReadDirection::First, ReadOption::NoSecondPass); });
    };

    EXPECT_EQ(sentBy([&] { table.Last(u"NameId"); }), Lines{" | ORDER BY  2  DESC, 1 "});
    EXPECT_EQ(sentBySearch(u"Id", 7, SearchOption::Exact), Lines{family.byNumber});
    EXPECT_EQ(sentBy([&] { table.Search(u"Name", u"o'%[\\", SearchOption::Generic); }),
              (Lines{family.byPrefix, family.afterPrefix}));
    EXPECT_EQ(sentBySearch(u"Name", u"", SearchOption::Exact), Lines{family.byEmptyText});
    EXPECT_EQ(sentBySearch(u"Day", u"202402", SearchOption::Generic), Lines{family.byMonth});
    EXPECT_EQ(sentBySearch(u"Hour", u"0930", SearchOption::Exact), Lines{family.byTime});

    table.SetFilter(u"NameId", {table.CompositeValue(u"NameId", {u"a", 5}), false}, {});
    EXPECT_EQ(sentBy([&] { table.First(u"NameId"); }), Lines{family.range});
    EXPECT_EQ(sentBy([&] { table.Count(); }), Lines{family.count});
    table.DisableFilter(u"NameId");

    // A record is read again by its unique key.
    server.catalog.tables[0].rows = {{adostandin::Value::Integer(7), adostandin::Value::Text("Ann"), {}, {}}};
    ASSERT_TRUE(table.First(u"Id"));
    EXPECT_EQ(sentBy([&] { table.Reread(); }), Lines{family.reread});
    // Emptying names the table as the SELECTs do.
    EXPECT_EQ(sentBy([&] { table.EmptyAndClose(); }),
              Lines{std::string("DELETE FROM ") + family.select.substr(family.select.find(" FROM ") + 6)});
}

// A cursor writes the parts of its SELECTs that stay the same once, and again for other options, another table, or
// after a reopen.
TEST_F(HostTest, SelectTextsFollowTheirCursor) {
    CScriptedProvider server("SQLOLEDB");
    server.SetQuotes("[", "]");
    server.catalog.tables.push_back(
        {"Visit Log", {{.name = "Id", .type = ado::adInteger, .nullable = false}, {"Name", ado::adVarWChar, 8}}});
    server.catalog.tables.push_back(
        {"Guest", {{.name = "Code", .type = ado::adInteger, .nullable = false}, {"Town", ado::adVarWChar, 8}}});
    CHostConnection connection(host, {.provider = u"SQLOLEDB", .dataSource = u"visits"});
    CHostTable visits(
        connection,
        DeclareTable(u"Visit", {Column(u"Id", IT_INT4).Primary(), Column(u"Name", IT_WTEXT, 8).Key()}, u"Visit Log"));
    CHostTable guests(connection,
                      DeclareTable(u"Guest", {Column(u"Town", IT_WTEXT, 8).Key(), Column(u"Code", IT_INT4).Primary()}));
    visits.Open();
    guests.Open();

    const auto sentBySearch = [&](CHostTable& table, const char16_t* key, const CTypedValue& value,
                                  ReadOptions options) {
        server.ForgetWhatWasSent();
        table.Search(key, value, SearchOption::Exact, ReadDirection::First, options.with(ReadOption::NoSecondPass));
        Lines lines;
        for (const SentStatement& statement : server.statements()) lines.push_back(LineOf(statement));
        return lines;
    };
    const Lines byName{"SELECT [Id],[Name] FROM [Visit Log] WHERE [Name]=?  | ORDER BY  2 , 1  <a>"};
    EXPECT_EQ(sentBySearch(visits, u"Name", u"a", {}), byName);
    EXPECT_EQ(sentBySearch(visits, u"Name", u"b", ReadOption::NoCache),
              Lines{"SELECT [Id],[Name] FROM [Visit Log] WHERE [Name]=?  | ORDER BY  2  <b>"});
    EXPECT_EQ(sentBySearch(visits, u"Name", u"a", {}), byName);
    EXPECT_EQ(sentBySearch(guests, u"Town", u"a", {}),
              Lines{"SELECT [Town],[Code] FROM [Guest] WHERE [Town]=?  | ORDER BY  1 , 2  <a>"});
    visits.Close();
    visits.Open();
    EXPECT_EQ(sentBySearch(visits, u"Name", u"a", {}), byName);
}

const Family kFamilies[] = {
    {"Access", "Microsoft.ACE.OLEDB.12.0", "`", "`", "SELECT `Id`,`Name`,`Day`,`Hour` FROM `Visit Log`",
     " WHERE `Id`=?  | ORDER BY  1  <7>", R"( WHERE `Name` LIKE 'o''[%][[]\%'  | ORDER BY  2 , 1 )",
     R"( WHERE  NOT (`Name` LIKE 'o''[%][[]\%' ) AND `Name`>?  | ORDER BY  2 , 1  <o'%[\>)",
     " WHERE `Name`=?  | ORDER BY  2 , 1  <>",
     " WHERE `Day`>=?  AND `Day`<?  | ORDER BY  3 , 1  <2024-02-01> <2024-03-01>",
     " WHERE FORMAT(`Hour`,'HHmmss')=?  | ORDER BY  4 , 1  <093000>",
     " WHERE `Name`>?  OR `Name`=?  AND `Id`<?  | ORDER BY  2 , 1  DESC <a> <a> <5>",
     "SELECT COUNT(*) AS KVACCESNATIF_NBENR FROM `Visit Log` WHERE `Name`>?  OR `Name`=?  AND `Id`<?  <a> <a> <5>",
     " WHERE `Id`=?  <7>"},
    {"SqlServer", "SQLOLEDB", "[", "]", "SELECT [Id],[Name],[Day],[Hour] FROM [Visit Log]",
     " WHERE [Id]=?  | ORDER BY  1  <7>", R"( WHERE [Name] LIKE N'o''\%[[]\\%' ESCAPE '\'  | ORDER BY  2 , 1 )",
     R"( WHERE  NOT ([Name] LIKE N'o''\%[[]\\%' ESCAPE '\' ) AND [Name]>?  | ORDER BY  2 , 1  <o'%[\>)",
     " WHERE [Name]=''  | ORDER BY  2 , 1 ",
     " WHERE [Day]>=?  AND [Day]<?  | ORDER BY  3 , 1  <2024-02-01> <2024-03-01>",
     " WHERE REPLACE(CONVERT(varchar(8),[Hour],108),':','')=?  | ORDER BY  4 , 1  <093000>",
     " WHERE [Name]>?  OR [Name]=?  AND [Id]<?  | ORDER BY  2 , 1  DESC <a> <a> <5>",
     "SELECT COUNT(*) AS KVACCESNATIF_NBENR FROM [Visit Log] WHERE [Name]>?  OR [Name]=?  AND [Id]<?  <a> <a> <5>",
     " WHERE [Id]=?  <7>"},
    {"Oracle", "OraOLEDB.Oracle", "\"", "\"", R"(SELECT Id,Name,Day,Hour FROM "Visit Log")",
     " WHERE Id=( ? )  | ORDER BY  1  <7>", R"( WHERE Name LIKE N'o''\%[\\%' ESCAPE '\'  | ORDER BY  2 , 1 )",
     R"( WHERE  NOT (Name LIKE N'o''\%[\\%' ESCAPE '\' ) AND (Name>( ? ) OR Name IS NULL) | ORDER BY  2 , 1  <o'%[\>)",
     " WHERE Name IS NULL | ORDER BY  2 , 1 ",
     " WHERE Day>=( ? ) AND Day<( ? )  | ORDER BY  3 , 1  <2024-02-01> <2024-03-01>",
     " WHERE TO_CHAR(Hour,'HH24MISS')=( ? )  | ORDER BY  4 , 1  <093000>",
     " WHERE Name>( ? ) OR Name=( ? ) AND Id<( ? )  | ORDER BY  2 , 1  DESC <a> <a> <5>",
     R"(SELECT COUNT(*) AS KVACCESNATIF_NBENR FROM "Visit Log" WHERE Name>( ? ) OR Name=( ? ) AND Id<( ? ) <a> <a> <5>)",
     " WHERE Id=( ? ) <7>"},
    {"Db2", "IBMDADB2", "\"", "\"", R"(SELECT "Id","Name","Day","Hour" FROM "Visit Log")",
     R"( WHERE "Id"=?  | ORDER BY  1  <7>)", R"( WHERE "Name" LIKE 'o''\%[\\%' ESCAPE '\'  | ORDER BY  2 , 1 )",
     R"( WHERE  NOT ("Name" LIKE 'o''\%[\\%' ESCAPE '\' ) AND "Name">?  | ORDER BY  2 , 1  <o'%[\>)",
     R"( WHERE "Name"=?  | ORDER BY  2 , 1  <>)",
     R"( WHERE "Day">=?  AND "Day"<?  | ORDER BY  3 , 1  <2024-02-01> <2024-03-01>)",
     R"( WHERE REPLACE(CHAR(TIME("Hour")), '.', '')=?  | ORDER BY  4 , 1  <093000>)",
     R"( WHERE "Name">?  OR "Name"=?  AND "Id"<?  | ORDER BY  2 , 1  DESC <a> <a> <5>)",
     R"(SELECT COUNT(*) AS KVACCESNATIF_NBENR FROM "Visit Log" WHERE "Name">?  OR "Name"=?  AND "Id"<?  <a> <a> <5>)",
     R"( WHERE "Id"=?  <7>)"},
    {"Dfsql", "ZELTRA.DFSQL", "\"", "\"", R"(SELECT "Id","Name","Day","Hour" FROM "Visit Log")",
     R"( WHERE "Id"=?  | ORDER BY  1  <7>)", R"( WHERE "Name" LIKE 'o''\\%[\\\\%' ESCAPE '\\'  | ORDER BY  2 , 1 )",
     R"( WHERE  NOT ("Name" LIKE 'o''\\%[\\\\%' ESCAPE '\\' ) AND "Name">?  | ORDER BY  2 , 1  <o'%[\>)",
     R"( WHERE "Name"=?  | ORDER BY  2 , 1  <>)",
     R"( WHERE "Day">=?  AND "Day"<?  | ORDER BY  3 , 1  <2024-02-01> <2024-03-01>)",
     R"( WHERE TO_CHAR("Hour",'HH24MISS')=?  | ORDER BY  4 , 1  <093000>)",
     R"( WHERE "Name">?  OR "Name"=?  AND "Id"<?  | ORDER BY  2 , 1  DESC <a> <a> <5>)",
     R"(SELECT COUNT(*) AS KVACCESNATIF_NBENR FROM "Visit Log" WHERE "Name">?  OR "Name"=?  AND "Id"<?  <a> <a> <5>)",
     R"( WHERE "Id"=?  <7>)"},
};
INSTANTIATE_TEST_SUITE_P(, SelectTexts, testing::ValuesIn(kFamilies), testing::PrintToStringParamName());

}  // namespace
}  // namespace korvan::test
