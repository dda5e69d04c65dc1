// The operations that only answer or refuse, and the lives of contexts and driver objects.
#include "scenarios/scenario.h"
#include "standins/ado/scripted/scripted_provider.h"

namespace korvan::test {
namespace {

using Entry = IAccessEntryPoints;

constexpr uint32_t kNotSupported = 8, kConnectionNotOpen = 14, kTableNotOpen = 19;

class Slots : public HostTest {
protected:
    Slots() {
        server.catalog.tables.push_back({"orders", {{"id", ado::adInteger}}, {{adostandin::Value::Integer(7)}}});
    }
    ~Slots() override { host.ReleaseDriver(); }

    /// What an operation of the driver object fails with.
    template <class Operation, class... Arguments>
    DriverError Refusal(Operation operation, Arguments... arguments) {
        return FailureOf(
            [&] { Checked([&](IErrorState** error) { return (host.driver().*operation)(arguments..., error); }); });
    }

    template <class Operation, class... Arguments>
    DriverError Refusal(CHostTable& table, Operation operation, Arguments... arguments) {
        return FailureOf([&] { table.Call(operation, arguments...); });
    }

    static bool bIsOpen(CHostTable& table) { return table.entry().bIsOpen(table.handle()); }

    adostandin::CScriptedProvider server{"SQLOLEDB"};
    CHostConnection connection{host, {.name = u"Sales", .provider = u"SQLOLEDB", .dataSource = u"sales"}};
    const Ref<ITableDesc> orders = DeclareTable(u"Order", {Column(u"id", IT_INT4).Primary()}, u"orders");
};
using Answers = Slots;
using Refusals = Slots;
using Contexts = Slots;
using DriverObjects = Slots;

testing::AssertionResult RaisedAt(const DriverError& error, uint32_t code, const std::string& position) {
    if (error.code == code && std::string_view(error.what()).find("IEKVOLDB=" + position + "\r\n") != std::string::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "error " << error.code << ": " << error.what();
}

TEST_F(Answers, ThatNeverChange) {
    IDriver& driver = host.driver();
    CHostTable table(connection, orders);
    table.Open();
    CSqlSession session(connection);
    const auto identityOf = [](IVersioned& object) {
        return std::pair(object.nGetInterfaceVersion(), object.nGetInterfaceKind());
    };
    EXPECT_EQ(identityOf(driver), std::pair(19, 17));
    EXPECT_EQ(identityOf(table.entry()), std::pair(12, 8));
    EXPECT_EQ(identityOf(session.functions()), std::pair(4, 2));
    EXPECT_EQ(driver.pGetSqlConnectionRef(kSqlConnectionKind + 1), nullptr);

    CTypedValue text = CTypedValue::Null(HT_INT4);
    EXPECT_TRUE(driver.bAnswerEmptyText(&text));
    EXPECT_EQ(text.nGetTypeWord(), 110);
    EXPECT_EQ(text.wideText(), u"");
    EXPECT_TRUE(driver.bNoOperation() && driver.bKeepHostValue(1) && session.functions().SetDriverValues(1, 2));
    EXPECT_TRUE(driver.bSetTableOptionEverywhere(table.handle(), 1, nullptr));

    Bool32 yes = false, no = true;
    table.Call(&Entry::bAnswerYes, &yes, 0);
    table.Call(&Entry::bAnswerNo, &no);
    table.Call(&Entry::bNoAction);
    EXPECT_TRUE(yes && !no);
}

TEST_F(Refusals, OfWhatIsNotSupportedNameTheTable) {
    CHostTable table(connection, orders);
    table.Open();
    for (const DriverError& error : {
             Refusal(&IDriver::bTableOperationNotSupported, 0, 0, 0, 0, u"Order", 0, 0, 0),
             Refusal(table, &Entry::bUnsupportedA, 0, 0),
             Refusal(table, &Entry::bUnsupportedB),
             Refusal(table, &Entry::bUnsupportedC, 0, 0),
             Refusal(table, &Entry::bUnsupportedD, 0, 0, 0),
             Refusal(table, &Entry::bUnsupportedE, 0),
             Refusal(table, &Entry::bUnsupportedF, 0, 0, 0, 0),
             Refusal(table, &Entry::bNotOfferedA),
             Refusal(table, &Entry::bNotOfferedB),
             Refusal(table, &Entry::bNotOfferedC, 0, 0, 0, 0, 0, 0),
         }) {
        EXPECT_EQ(error.code, kNotSupported) << error.what();
        EXPECT_EQ(error.kind, ErrorKind::NotSupported) << error.what();
        EXPECT_EQ(error.table, u"Order") << error.what();
    }
}

TEST_F(Refusals, ForAConnectionThatIsNotInUseNameIt) {
    IConnectionDescription* sales = connection.description();
    CTypedValue result;
    const std::pair<DriverError, const char*> cases[] = {
        {Refusal(&IDriver::bLockTables, sales, u"orders"), "5.1"},
        {Refusal(&IDriver::bUnlockTables, sales, u"orders"), "5.2"},
        {Refusal(&IDriver::bOpenTableRows, &result, sales, u"orders", 0), "5.3"},
        {Refusal(&IDriver::bCommitTransaction, sales, u""), "5.4"},
        {Refusal(&IDriver::bRollbackTransaction, sales, u""), "5.5"},
        {Refusal(&IDriver::bOpenConnection, sales, u""), "5.12"},
        {Refusal(&IDriver::bIsConnectionOpen, sales, u""), "5.13"},
    };
    for (const auto& [error, position] : cases) {
        EXPECT_TRUE(RaisedAt(error, kConnectionNotOpen, position));
        EXPECT_NE(error.message.find(u"Sales"), std::u16string::npos);
    }
    EXPECT_EQ(server.calls.nCount("Connection.Open("), 0u);
}

TEST_F(Refusals, WithoutAReasonReplaceTheStateThatTheHostHeld) {
    IDriver& driver = host.driver();
    IErrorState* state = nullptr;
    EXPECT_FALSE(driver.bLockTables(connection.description(), u"orders", &state));
    connection.Connect();
    connection.Begin();
    server.ForgetWhatWasSent();
    EXPECT_TRUE(driver.bLockTables(connection.description(), u"orders IN SHARE MODE", &state));
    EXPECT_EQ(state->nGetErrorCode(), kConnectionNotOpen);

    EXPECT_FALSE(driver.bUnlockTables(connection.description(), u"orders", &state));
    EXPECT_EQ(DriverError(state).code, 0u);
    CHostHandle handle(1, 1);
    EXPECT_EQ(Refusal(&IDriver::bDropTable, &handle, connection.description(), u"orders", nullptr).code, 0u);
    EXPECT_EQ(Refusal(&IDriver::bNotSupported, 0, 0, 0, 0, 0).code, 0u);
    EXPECT_EQ(server.SqlTexts(), Lines{"LOCK TABLE orders IN SHARE MODE"});
    EXPECT_NE(server.catalog.pFindTable("orders"), nullptr);
}

TEST_F(Refusals, ForAHandleWithoutATableComeFromWhatCanReport) {
    CHostTable table(connection, orders);
    const DriverError error = FailureOf([&] { table.First(u"id"); });
    EXPECT_TRUE(RaisedAt(error, kTableNotOpen, "6.7"));
    EXPECT_EQ(error.table, u"Order");
    EXPECT_EQ(Refusal(table, &Entry::bUnsupportedB).code, kTableNotOpen);
    EXPECT_TRUE(RaisedAt(Refusal(table, &Entry::bNotOfferedA), kNotSupported, "6.3"));

    Entry& entry = table.entry();
    EXPECT_FALSE(bIsOpen(table));
    EXPECT_TRUE(entry.bDisableFilter(table.handle(), u"id") && entry.FreePosition(table.handle(), 1));
    table.Close();
    IErrorState* state = nullptr;
    EXPECT_TRUE(entry.bEndKeySearch(table.handle(), u"id", &state));
    EXPECT_EQ(DriverError(state).code, kTableNotOpen);
}

TEST_F(Contexts, CloseTheirOwnTablesAndQueriesOnly) {
    CHostTable first(connection, orders, 1), other(connection, orders, 2);
    CHostTable query(connection, QueryRequest{u"SELECT id FROM orders"}, 1);
    first.Open();
    other.Open();

    EXPECT_TRUE(host.driver().bCloseContext(first.handle()));
    EXPECT_FALSE(bIsOpen(first) || bIsOpen(query));
    EXPECT_EQ(FailureOf([&] { first.First(u"id"); }).code, kTableNotOpen);
    EXPECT_EQ(Browse(other, u"id"), Lines{"7"});
    EXPECT_FALSE(host.driver().bCloseContext(first.handle()));

    first.Open();
    EXPECT_EQ(Browse(first, u"id"), Lines{"7"});
}

TEST_F(Contexts, CloseAQueryByItsText) {
    CHostTable query(connection, QueryRequest{u"SELECT id FROM orders"});
    const auto close = [&](const char16_t* text) {
        return host.driver().bCloseContextTable(query.handle(), text, connection.description(), nullptr);
    };
    EXPECT_TRUE(close(u"SELECT 1") && bIsOpen(query));
    EXPECT_TRUE(close(u"SELECT id FROM orders") && !bIsOpen(query));
}

TEST_F(DriverObjects, HaveTheirOwnConnectionsAndGoInAnyOrder) {
    for (const bool olderGoesFirst : {true, false}) {
        CHost older, younger;
        const ConnectionDefinition sales{.provider = u"SQLOLEDB", .dataSource = u"sales"};
        CHostConnection ofOlder(older, sales), ofYounger(younger, sales);
        CHostConnection& going = olderGoesFirst ? ofOlder : ofYounger;
        CHostConnection& staying = olderGoesFirst ? ofYounger : ofOlder;
        server.ForgetWhatWasSent();
        going.Begin(u"outer");
        going.Begin(u"inner");
        const CHostTable stillHeld(going, orders);
        CSqlSession session(staying);
        EXPECT_EQ(FailureOf([&] { staying.Commit(); }).code, kConnectionNotOpen);

        going.host().ReleaseDriver();
        EXPECT_EQ(server.calls.nCount("Connection.RollbackTrans"), server.calls.nCount("Connection.BeginTrans"));
        EXPECT_EQ(server.calls.nCount("Connection.Close"), 1u);
        CSqlResult rows = session.Execute(u"SELECT id FROM orders");
        EXPECT_TRUE(rows.Fetch() && rows.RowText() == u"7");
        CHostTable table(staying, orders);
        table.Open();
        EXPECT_EQ(Browse(table, u"id"), Lines{"7"});
    }
}

TEST_F(DriverObjects, LeaveWhatTheHostStillHoldsHarmless) {
    CHostTable table(connection, orders);
    table.Open();
    EXPECT_TRUE(table.First(u"id"));
    CSqlSession session(connection);
    CSqlResult rows = session.Execute(u"SELECT id FROM orders");

    host.ReleaseDriver();
    EXPECT_EQ(FailureOf([&] { table.Next(u"id"); }).code, kTableNotOpen);
    EXPECT_EQ(FailureOf([&] { table.Open(); }).code, kTableNotOpen);
    EXPECT_FALSE(rows.Fetch());
    FailureOf([&] { session.Execute(u"DELETE FROM orders"); });
}

}  // namespace
}  // namespace korvan::test
