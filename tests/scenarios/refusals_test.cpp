// The operations that only answer or refuse, and the lives of contexts and driver objects.
#include <functional>
#include <tuple>

#include "scenarios/scenario.h"
#include "standins/ado/scripted/scripted_provider.h"

namespace korvan::test {
namespace {

using Entry = IAccessEntryPoints;

constexpr uint32_t kNotSupported = 8, kConnectionNotOpen = 14, kIncompatibleModules = 16, kTableNotOpen = 19;

/// A filter condition of a query module that answers the handshake as it is told, and counts how often it is asked.
class CHandshakingCondition final : public IQueryStructure {
public:
    // Both answers are fixed at construction, so a module can refuse outright, or agree and still
    // report a host version that is too low.
    CHandshakingCondition(bool accepts, uint32_t version) : accepts_(accepts), version_(version) {}

    int32_t nGetInterfaceVersion() override { return 1; }
    int32_t nGetInterfaceKind() override { return 1; }
    // Counting does nothing because the objects are locals of a test and end with their scope,
    // whatever references are taken.
    void AddRef() override {}
    void Release() override {}
    const char16_t* pszGetSqlText() override { return u"id > 1"; }
    QueryMode nGetMode() override { return QueryMode::Other; }
    QueryList<QueryTable> GetTables() override { return {}; }
    QueryList<QueryColumn> GetColumns() override { return {}; }
    QueryList<QuerySortEntry> GetSortEntries() override { return {}; }
    QueryList<QueryReference> GetReferences() override { return {}; }
    Bool32 bReusesResult() override { return false; }
    Bool32 bIsCompatible(uint32_t, uint32_t, uint32_t* hostVersion) override {
        ++asked;
        *hostVersion = version_;
        return accepts_;
    }
    ITableDesc* pFindTable(const char16_t*) override { return nullptr; }
    const char16_t* pszLookUpName(const char16_t*) override { return nullptr; }
    const QueryClauses* pGetClauses() override { return nullptr; }

    int asked = 0;

private:
    bool accepts_;
    uint32_t version_;
};

// Holds one scripted server with a single table of one row, id 7, and a connection and a
// declaration that lead to it. The aliases below only give the suites their names. The host is in
// a base class, so it is there before the connection that needs it.
class Slots : public HostTest {
protected:
    Slots() {
        server.catalog.tables.push_back({"orders", {{"id", ado::adInteger}}, {{adostandin::Value::Integer(7)}}});
    }
    // Runs while server, connection and orders still exist. Without it the driver would be left to
    // the host in the base class, which goes after the scripted server. A test may have released
    // the driver already, so this can be the second release.
    ~Slots() override { host.ReleaseDriver(); }

    /// What an operation of the driver object fails with.
    template <class Operation, class... Arguments>
    DriverError Refusal(Operation operation, Arguments... arguments) {
        // The error slot goes last, after the operation's own arguments. A failure comes out of
        // Checked as a thrown DriverError, which FailureOf catches and returns.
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
    // The host's name "Order" and the database's name "orders" differ, so a test can tell which of
    // them an error reports.
    const Ref<ITableDesc> orders = DeclareTable(u"Order", {Column(u"id", IT_INT4).Primary()}, u"orders");
};
using Answers = Slots;
using Refusals = Slots;
using Contexts = Slots;
using DriverObjects = Slots;

testing::AssertionResult RaisedAt(const DriverError& error, uint32_t code, const std::string& position) {
    // The line end belongs to the search: without it position 5.1 would also be found in
    // "IEKVOLDB=5.12".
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

    // Begins as a null HT_INT4, so type word 110 and the empty text must come from the call.
    CTypedValue text = CTypedValue::Null(HT_INT4);
    EXPECT_TRUE(driver.bAnswerEmptyText(&text));
    EXPECT_EQ(text.nGetTypeWord(), 110);
    EXPECT_EQ(text.wideText(), u"");
    EXPECT_TRUE(driver.bNoOperation() && driver.bKeepHostValue(1) && session.functions().SetDriverValues(1, 2));
    EXPECT_TRUE(driver.bSetTableOptionEverywhere(table.handle(), 1, nullptr));

    // Each starts as the opposite of the expected answer, so a call that writes nothing is
    // noticed.
    Bool32 yes = false, no = true;
    table.Call(&Entry::bAnswerYes, &yes, 0);
    table.Call(&Entry::bAnswerNo, &no);
    table.Call(&Entry::bNoAction);
    EXPECT_TRUE(yes && !no);
}

TEST_F(Refusals, OfWhatIsNotSupportedNameTheTable) {
    CHostTable table(connection, orders);
    // The table has to be open: on a closed one bUnsupportedB reports kTableNotOpen instead.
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
    // Asking, even through bOpenConnection, must not open a connection on the server.
    EXPECT_EQ(server.calls.nCount("Connection.Open("), 0u);
}

TEST_F(Refusals, WithoutAReasonReplaceTheStateThatTheHostHeld) {
    IDriver& driver = host.driver();
    IErrorState* state = nullptr;
    // Puts a state with kConnectionNotOpen into the slot, for the next calls to leave or to
    // replace.
    EXPECT_FALSE(driver.bLockTables(connection.description(), u"orders", &state));
    connection.Connect();
    connection.Begin();
    // Drops what connecting and beginning sent, so that the list checked at the end holds only the
    // SQL of the table operations.
    server.ForgetWhatWasSent();
    // A success leaves the slot alone, so the old code is still there after it.
    EXPECT_TRUE(driver.bLockTables(connection.description(), u"orders IN SHARE MODE", &state));
    EXPECT_EQ(state->nGetErrorCode(), kConnectionNotOpen);

    // This refusal has no reason to give, yet it must put a state with code 0 in place of the old
    // one, or the host would report the earlier failure.
    EXPECT_FALSE(driver.bUnlockTables(connection.description(), u"orders", &state));
    EXPECT_EQ(DriverError(state).code, 0u);
    CHostHandle handle(1, 1);
    EXPECT_EQ(Refusal(&IDriver::bDropTable, &handle, connection.description(), u"orders", nullptr).code, 0u);
    EXPECT_EQ(Refusal(&IDriver::bNotSupported, 0, 0, 0, 0, 0).code, 0u);
    // Only the lock reached the server, as "LOCK TABLE " and the text as given; the refused unlock
    // and drop sent nothing.
    EXPECT_EQ(server.SqlTexts(), Lines{"LOCK TABLE orders IN SHARE MODE"});
    EXPECT_NE(server.catalog.pFindTable("orders"), nullptr);
}

TEST_F(Refusals, ForAHandleWithoutATableComeFromWhatCanReport) {
    CHostTable table(connection, orders);
    const DriverError error = FailureOf([&] { table.First(u"id"); });
    EXPECT_TRUE(RaisedAt(error, kTableNotOpen, "6.7"));
    EXPECT_EQ(error.table, u"Order");
    // Two refusals on the same closed table: bUnsupportedB needs the table first and fails with
    // 19, while bNotOfferedA answers 8 without it.
    EXPECT_EQ(Refusal(table, &Entry::bUnsupportedB).code, kTableNotOpen);
    EXPECT_TRUE(RaisedAt(Refusal(table, &Entry::bNotOfferedA), kNotSupported, "6.3"));

    Entry& entry = table.entry();
    EXPECT_FALSE(bIsOpen(table));
    EXPECT_TRUE(entry.bDisableFilter(table.handle(), u"id") && entry.FreePosition(table.handle(), 1));
    table.Close();
    IErrorState* state = nullptr;
    // The result is true although the state reports an error, so a caller has to read the state
    // too.
    EXPECT_TRUE(entry.bEndKeySearch(table.handle(), u"id", &state));
    EXPECT_EQ(DriverError(state).code, kTableNotOpen);
}

TEST_F(Refusals, OfTheHostsQueryModuleComeBeforeTheTableIsLookedFor) {
    using SetFilter = std::function<DriverError(CHostTable&, IQueryStructure&)>;
    const SetFilter operations[] = {
        [&](CHostTable& table, IQueryStructure& condition) {
            return Refusal(table, &Entry::bSetFilter, u"id", nullptr, 1, nullptr, 1, &condition);
        },
        [&](CHostTable& table, IQueryStructure& condition) {
            char16_t key[kKeyNameCapacity] = {};
            return Refusal(table, &Entry::bSetQueryFilter, &condition, key);
        },
    };
    for (const SetFilter& setFilter : operations) {
        // The handshake is done once for each driver object.
        CHost fresh;
        CHostConnection sales(fresh, {.name = u"Sales", .provider = u"SQLOLEDB", .dataSource = u"sales"});
        CHostTable neverOpened(sales, orders);
        // Version 40 passes and 39 is too old. The last one would fail on either answer if it were
        // asked.
        CHandshakingCondition refusing(false, 40), tooOld(true, 39), accepting(true, 40), unasked(false, 0);

        // The order matters: after a failed handshake the next condition is asked again, the first
        // success settles it, and afterwards unasked gets through without a question.
        const DriverError refused = setFilter(neverOpened, refusing);
        EXPECT_TRUE(RaisedAt(refused, kIncompatibleModules, "6.1"));
        // The order of the two module names in the message tells this refusal from the version
        // that is too old, where it is reversed.
        EXPECT_LT(refused.message.find(u"kv270oldb64.dll"), refused.message.find(u"kv270sql64.dll"));
        // No table is named because none has been looked for yet.
        EXPECT_EQ(refused.table, u"");
        const DriverError old = setFilter(neverOpened, tooOld);
        EXPECT_TRUE(RaisedAt(old, kIncompatibleModules, "6.2"));
        EXPECT_LT(old.message.find(u"kv270sql64.dll"), old.message.find(u"kv270oldb64.dll"));
        EXPECT_TRUE(RaisedAt(setFilter(neverOpened, accepting), kTableNotOpen, "6.7"));
        EXPECT_TRUE(RaisedAt(setFilter(neverOpened, unasked), kTableNotOpen, "6.7"));
        EXPECT_EQ(std::tuple(refusing.asked, tooOld.asked, accepting.asked, unasked.asked), std::tuple(1, 1, 1, 0));
    }
}

TEST_F(Contexts, CloseTheirOwnTablesAndQueriesOnly) {
    // The last argument is the context: first and query share 1, other has 2.
    CHostTable first(connection, orders, 1), other(connection, orders, 2);
    CHostTable query(connection, QueryRequest{u"SELECT id FROM orders"}, 1);
    first.Open();
    other.Open();

    EXPECT_TRUE(host.driver().bCloseContext(first.handle()));
    EXPECT_FALSE(bIsOpen(first) || bIsOpen(query));
    EXPECT_EQ(FailureOf([&] { first.First(u"id"); }).code, kTableNotOpen);
    EXPECT_EQ(Browse(other, u"id"), Lines{"7"});
    // Nothing is left open in context 1, so a second close answers false.
    EXPECT_FALSE(host.driver().bCloseContext(first.handle()));

    first.Open();
    EXPECT_EQ(Browse(first, u"id"), Lines{"7"});
}

TEST_F(Contexts, CloseAQueryByItsText) {
    CHostTable query(connection, QueryRequest{u"SELECT id FROM orders"});
    const auto close = [&](const char16_t* text) {
        return host.driver().bCloseContextTable(query.handle(), text, connection.description(), nullptr);
    };
    // A text that matches no query is still answered with true, and leaves the query open.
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
        // The server lives through both rounds, so its counts must start again at zero.
        server.ForgetWhatWasSent();
        going.Begin(u"outer");
        // Two levels are open at the release, and each begin that was sent must be matched by a
        // rollback.
        going.Begin(u"inner");
        const CHostTable stillHeld(going, orders);
        CSqlSession session(staying);
        // The transactions belong to the other driver object; this one has no connection in use,
        // though both have the same definition.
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
    // Even Open reports kTableNotOpen, since the driver that would open the table has been
    // released.
    EXPECT_EQ(FailureOf([&] { table.Open(); }).code, kTableNotOpen);
    EXPECT_FALSE(rows.Fetch());
    // Only that it fails is checked; the code is left open.
    FailureOf([&] { session.Execute(u"DELETE FROM orders"); });
}

}  // namespace
}  // namespace korvan::test
