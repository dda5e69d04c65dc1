// The driver's table of connections: the key a description is filed under, who shares a connection, and when it goes.
#include <string>

#include "foundation/errors/error_state.h"
#include "sql/connection/connection.h"
#include "standins/runtime/connection_description.h"
#include "support/fake_driver.h"
#include "support/runtime_test.h"

namespace korvan {
namespace {

using runtime::ConnectionDefinition;

/// Named by the key it is filed under, as the driver's own connections are.
class CKeyedConnection final : public CConnection {
public:
    CKeyedConnection(std::u16string_view key, IConnectionDescription& description) : CConnection(key, description) {}

    bool bOpen(CErrorState*) override { return open_ = canOpen; }
    bool bIsOpen() const override { return open_; }
    bool bClose(CErrorState*) override {
        open_ = false;
        return true;
    }

    bool canOpen = true;

private:
    bool open_ = false;
};

class CKeyingDriver final : public CFakeDriver {
public:
    Ref<CConnection> pCreateConnection(std::u16string_view key, IConnectionDescription& description) override {
        return MakeRef<CKeyedConnection>(key, description);
    }
};

class DriverConnections : public RuntimeTest {
protected:
    static Ref<IConnectionDescription> Describe(ConnectionDefinition definition) {
        return runtime::pDescribeConnection(std::move(definition));
    }

    ConnectionRef Find(const ConnectionDefinition& definition) { return driver_.pFindByName(*Describe(definition)); }
    ConnectionRef LookUp(const ConnectionDefinition& definition) {
        return driver_.pLookupByName(*Describe(definition));
    }

    const ConnectionDefinition sales_{.name = u"Sales",
                                      .provider = u"MSDASQL",
                                      .dataSource = u"sales",
                                      .database = u"east",
                                      .user = u"clerk",
                                      .password = u"Secret",
                                      .extendedInfo = u"KV Cache Size=10"};
    CKeyingDriver driver_;
};

TEST_F(DriverConnections, AreFiledUnderAKeyOfTheirDescription) {
    ConnectionDefinition bare{.dataSource = u"sales", .accessMode = kAccessReadOnly};
    const struct {
        ConnectionDefinition definition;
        std::u16string_view key;
    } cases[] = {
        {sales_,
         u"Connection=Sales;Provider=MSDASQL;ExtendedInformation=KV Cache Size=10;Data source=sales;user id=clerk;"
         u"password=Secret;access=RW"},
        {bare,
         u"Connection=NULL;Provider=NULL;ExtendedInformation=NULL;Data source=sales;user id=NULL;password=NULL;"
         u"access=R"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CDriver::bMakeConnectionKey(*Describe(c.definition)).view(), c.key);
        EXPECT_EQ(Find(c.definition)->pGetName(), c.key);
    }
}

TEST_F(DriverConnections, AreSharedOnlyByDescriptionsThatAgreeOnWhatTheKeyCannotTell) {
    const auto with = [&](auto change) {
        ConnectionDefinition definition = sales_;
        change(definition);
        return definition;
    };
    const struct {
        ConnectionDefinition definition;
        bool shared;
    } cases[] = {
        {sales_, true},
        {with([](auto& d) { d.provider = u"msdasql"; }), true},
        {with([](auto& d) { d.user = u"CLERK"; }), true},
        {with([](auto& d) { d.password = u"secret"; }), false},
        {with([](auto& d) { d.extendedInfo = u"KV CACHE SIZE=10"; }), false},
        {with([](auto& d) { d.database = u"west"; }), false},
        {with([](auto& d) { d.dataSource = u"s\u00E1les"; }), false},
    };
    const ConnectionRef first = Find(sales_);
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(LookUp(c.definition).get() == first.get(), c.shared);
        const ConnectionRef found = Find(c.definition);
        EXPECT_EQ(found.get() == first.get(), c.shared);
    }
    EXPECT_EQ(LookUp(with([](auto& d) { d.password = u"secret"; })).get(), nullptr);
}

TEST_F(DriverConnections, GoWithTheirLastHolderButNotWhileTheHostHoldsThem) {
    CErrorState error;
    ConnectionRef connection = Find(sales_);
    ConnectionRef other = Find(sales_);
    static_cast<CKeyedConnection&>(*connection).canOpen = false;
    EXPECT_FALSE(driver_.bReleaseOrRemove(*connection, error));
    connection = nullptr;
    EXPECT_EQ(LookUp(sales_).get(), other.get());
    other = nullptr;
    EXPECT_EQ(LookUp(sales_).get(), nullptr);

    connection = Find(sales_);
    ASSERT_TRUE(driver_.bReleaseOrRemove(*connection, error));
    CConnection* const held = connection.get();
    connection = nullptr;
    EXPECT_EQ(LookUp(sales_).get(), held);
    driver_.CloseHeldConnection(*held);
    EXPECT_EQ(LookUp(sales_).get(), nullptr);
}

}  // namespace
}  // namespace korvan
