// Host threads at once on one connection, each on a table of its own, with questions about the catalogue between; then
// on one session of the SQL functions. Under Wine the ADO stand-in's classes serve only the apartment that registers
// them, so this runs on Linux, where the thread sanitizer is at hand.
#include <algorithm>
#include <barrier>
#include <thread>

#include "scenarios/scenario.h"

namespace korvan::test {
namespace {

constexpr int kThreads = 8;
constexpr int kRows = 12;

std::u16string TableName(int thread) { return u"t" + FromUtf8(std::to_string(thread)); }

std::string LineOfRow(int thread, int id, int qty) {
    return std::to_string(id) + "|" + std::to_string(thread) + "|" + std::to_string(qty);
}

/// Larger than every quantity that was added, and different in each thread.
int ChangedQty(int thread, int id) { return 1000 + id * 10 + thread; }

class Threads : public Scenario {
protected:
    /// Every table of the database, sorted, as the driver lists them.
    std::u16string ListedTables() {
        CTypedValue list;
        Checked([&](IErrorState** error) {
            return host.driver().bListObjectsForHost(
                &list, connection.description(),
                CatalogueOptions{CatalogueOption::Tables, CatalogueOption::Sorted}.bits(), error);
        });
        return TextOf(list);
    }

    /// Creates the thread's table and waits for the others; then adds, checks the catalogue, browses and modifies. Once
    /// every thread has written, it reads its table back through the shared session.
    void Work(int thread, std::barrier<>& phases, const std::u16string& allTables, CSqlSession& session) {
        const std::u16string name = TableName(thread);
        CHostTable table(connection, DeclareTable(name, {Column(u"id", IT_INT4).Primary(), Column(u"owner", IT_INT4),
                                                         Column(u"qty", IT_INT4).Key()}));
        table.Create();
        phases.arrive_and_wait();

        Lines expected;
        for (int id = 1; id <= kRows; ++id) {
            table.AddRecord({{u"id", id}, {u"owner", thread}, {u"qty", id * 10}});
            expected.push_back(LineOfRow(thread, id, id * 10));
            EXPECT_EQ(ListedTables(), allTables);
            EXPECT_TRUE(connection.bTableExists(name.c_str()));
            EXPECT_EQ(connection.DescribeTable(name.c_str())->nGetColumnCount(), 3u);
            EXPECT_EQ(Browse(table, u"id"), expected);
        }
        for (int id = 2; id <= kRows; id += 2) {
            EXPECT_TRUE(table.Search(u"id", id));
            table.Set({{u"qty", ChangedQty(thread, id)}});
            table.Modify();
            expected[id - 1] = LineOfRow(thread, id, ChangedQty(thread, id));
        }
        const Lines byId = expected;
        std::ranges::sort(expected, {},
                          [](const std::string& line) { return std::stoi(line.substr(line.rfind('|') + 1)); });
        EXPECT_EQ(Browse(table, u"qty"), expected);
        // The session is another connection, which on a file database must not read while the others write.
        phases.arrive_and_wait();

        CSqlResult rows = session.Execute(u"SELECT id, owner, qty FROM " + name + u" ORDER BY id");
        Lines read;
        while (rows.Fetch()) {
            read.push_back(ToUtf8(rows.RowText()));
            EXPECT_EQ(ListedTables(), allTables);
        }
        EXPECT_EQ(read, byId);
    }
};
KV_ON_EVERY_DATABASE(Threads);

TEST_P(Threads, OnOneConnectionEachGetItsOwnResults) {
    std::u16string allTables;
    for (int thread = 0; thread < kThreads; ++thread) allTables += (thread ? u"\r\n" : u"") + TableName(thread);
    connection.Connect();
    CSqlSession session(connection);
    std::barrier phases(kThreads);
    {
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([&, thread] {
                try {
                    Work(thread, phases, allTables, session);
                } catch (const std::exception& error) {
                    ADD_FAILURE() << "thread " << thread << ": " << error.what();
                    phases.arrive_and_drop();  // The others need not wait for it.
                }
            });
        }
    }

    for (int thread = 0; thread < kThreads; ++thread) {
        const std::string name = ToUtf8(TableName(thread));
        Lines expected;
        for (int id = 1; id <= kRows; ++id)
            expected.push_back(LineOfRow(thread, id, id % 2 ? id * 10 : ChangedQty(thread, id)));
        EXPECT_EQ(RowsOf("SELECT id, owner, qty FROM " + name + " ORDER BY id"), expected) << name;
    }
}

}  // namespace
}  // namespace korvan::test
