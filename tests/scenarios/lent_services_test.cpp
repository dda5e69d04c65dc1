// A runtime that lends the driver less than it should: each host call either works or fails with an error that says
// what is missing, and none of them crashes.
#include <optional>

#include "scenarios/scenario.h"

namespace korvan::test {
namespace {

constexpr uint32_t kServiceMissing = 170242, kFunctionMissing = 170243;

/// No driver is loaded yet: each case loads its own, after the runtime has been told what to leave out.
class LentServices : public DatabaseTest, public CHostSetting {};
KV_ON_EVERY_DATABASE(LentServices);

struct LeftOut {
    const char* what;
    std::vector<RuntimeService> services = {};
    bool proxy = true;
    BindingSteps steps = {};
    /// The error of every call; none when the calls work.
    std::optional<uint32_t> code = {};
    std::u16string_view named = {};
    /// Only the numbers that need what is missing fail.
    bool numbersFail = false;
    /// After the attach, the runtime hands over a text service that is none.
    bool textServiceHandedOver = false;
};

/// Connects, browses a table, runs SQL through the SQL functions and lets go of everything, as a host does.
class CUsualCalls {
public:
    CUsualCalls(CHost& host, const CFreshDatabase& database) : connection_(host, DefinitionOf(database)) {}

    Lines Browse() {
        connection_.Connect();
        CHostTable table(connection_, items_);
        table.Open();
        Lines lines = test::Browse(table, u"id");
        table.Close();
        return lines;
    }

    std::u16string Sql() {
        CSqlSession session(connection_);
        CSqlResult rows = session.Execute(u"SELECT name FROM item ORDER BY id");
        std::u16string text;
        while (rows.Fetch()) text += rows.RowText() + u";";
        return text;
    }

    std::u16string TypeCatalogue() {
        CTypedValue list;
        Checked([&](IErrorState** error) {
            return connection_.driver().bGetTypeCatalogue(connection_.description(), &list, error);
        });
        return std::u16string(list.wideText());
    }

    void Disconnect() { connection_.Disconnect(); }

private:
    CHostConnection connection_;
    const Ref<ITableDesc> items_ = DeclareTable(
        u"Item", {Column(u"id", IT_INT4).Primary(), Column(u"name", IT_TEXT, 10), Column(u"price", IT_NUMERIC, 6, 2)},
        u"item");
};

TEST_P(LentServices, LeaveTheDriverFailingWithAnErrorOrWorking) {
    sql().Run("CREATE TABLE item (id INTEGER PRIMARY KEY, name VARCHAR(10), price DECIMAL(6, 2))");
    sql().Run("INSERT INTO item VALUES (1, 'one', 1.25), (2, 'two', 2.50)");
    const LeftOut cases[] = {
        {.what = "the runtime's module",
         .steps = {.calculation = false, .conversion = false, .runtimeModule = false},
         .code = kServiceMissing,
         .named = u"service 12"},
        {.what = "the text service",
         .services = {RuntimeService::Text},
         .code = kServiceMissing,
         .named = u"service 12"},
        {.what = "the memory service",
         .services = {RuntimeService::Memory},
         .code = kServiceMissing,
         .named = u"service 13"},
        {.what = "the calculation functions",
         .steps = {.calculation = false},
         .code = kFunctionMissing,
         .named = u"function nNegationEx"},
        {.what = "the conversion functions",
         .steps = {.conversion = false},
         .code = kFunctionMissing,
         .named = u"function nConversionDepassementExt"},
        {.what = "the error service", .services = {RuntimeService::Error}},
        {.what = "the message language", .services = {RuntimeService::Language, RuntimeService::LanguageAddress}},
        {.what = "the proxy", .proxy = false, .numbersFail = true},
        {.what = "the text service handed over later", .textServiceHandedOver = true},
    };
    for (const LeftOut& c : cases) {
        SCOPED_TRACE(c.what);
        for (const RuntimeService service : c.services) GetRuntime().LeaveOut(service);
        if (!c.proxy) GetRuntime().LeaveOutProxy();
        {
            CHost host(c.steps);
            if (c.textServiceHandedOver) DriverExports().Execution(ExecutionCode::SetTextService, nullptr);
            CUsualCalls calls(host, database);
            if (c.code) {
                for (const DriverError& error : {FailureOf([&] { calls.Browse(); }), FailureOf([&] { calls.Sql(); }),
                                                 FailureOf([&] { calls.TypeCatalogue(); })}) {
                    EXPECT_EQ(error.code, *c.code) << error.what();
                    EXPECT_NE(error.message.find(c.named), std::u16string::npos) << error.what();
                }
            } else if (c.numbersFail) {
                const DriverError error = FailureOf([&] { calls.Browse(); });
                EXPECT_NE(error.code, 0u);
                EXPECT_EQ(error.table, u"Item") << error.what();
                EXPECT_EQ(error.item, u"price") << error.what();
                EXPECT_EQ(calls.Sql(), u"one;two;");
            } else {
                EXPECT_EQ(calls.Browse(), (Lines{"1|one|1.25", "2|two|2.50"}));
                EXPECT_EQ(calls.Sql(), u"one;two;");
                calls.TypeCatalogue();
            }
            calls.Disconnect();
        }
        GetRuntime().ResetSettings();
    }
}

}  // namespace
}  // namespace korvan::test
