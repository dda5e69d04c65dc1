/*
 * Runs the jobs through a host table and, for fetch, an SQL session, both on one connection. A
 * table job opens the table, moves to or adds a record, reads that record into `values_` and adds
 * its weight to the sum. The open-table steps assume that the caller has opened the table; the
 * jobs see to that through WithOpenTable.
 */
#include "bench/driver_jobs.h"

#include <stdexcept>

#include "standins/runtime/table_declaration.h"
#include "standins/runtime/values.h"

namespace korvan::bench {

using namespace runtime;

namespace {

constexpr const char16_t* kKey = u"id";

/// One text has 8-bit characters and the other is wide.
Ref<ITableDesc> DeclareItems() {
    // Has to agree with the table that CBareJobs creates. The order matters too, since SumOfRecord
    // reads the items by index.
    return DeclareTable(u"items",
                        {Column(kKey, IT_INT4).Primary(), Column(u"name", IT_WTEXT, 30), Column(u"city", IT_TEXT, 30),
                         Column(u"stock", IT_INT4), Column(u"price", IT_REAL8)});
}

ConnectionDefinition DefinitionOf(const DatabaseTraits& database) {
    const test::Login login = test::LoginTo(database);
    return {.name = u"Bench",
            .provider = u"MSDASQL",
            .dataSource = FromUtf8(database.dataSource),
            .user = FromUtf8(login.user),
            .password = FromUtf8(login.password)};
}

}  // namespace

template <class Work>
double CDriverJobs::WithOpenTable(Work work) {
    table_.Open();
    const double sum = work();
    table_.Close();
    return sum;
}

// The table and the session are built on a connection that is not yet open; the body connects it
// before a job can use them.
CDriverJobs::CDriverJobs(const DatabaseTraits& database)
    : connection_(host_, DefinitionOf(database)), table_(connection_, DeclareItems()), session_(connection_) {
    connection_.Connect();
}

double CDriverJobs::Browse() {
    return WithOpenTable([&] { return BrowseOpenTable(); });
}

// Session columns count from 1, unlike the table's items in SumOfRecord. Numbers are read as texts
// too, to match SumOfRowTexts.
double CDriverJobs::Fetch() {
    CSqlResult rows = session_.Execute(FromUtf8(kSelect));
    double sum = 0;
    while (rows.Fetch()) {
        for (uint32_t column = 1; column <= kColumns; ++column) sum += WeightOf(rows.Text(column).wideText());
    }
    return sum;
}

double CDriverJobs::Seek() {
    return WithOpenTable([&] { return SeekInOpenTable(kOperations); });
}

double CDriverJobs::Add() {
    return WithOpenTable([&] {
        double sum = 0;
        connection_.Begin();
        for (int32_t i = 0; i < kOperations; ++i) {
            const Item item(nAddedId(i));
            // The city goes in as a pointer and a length into `item`, which therefore lives until
            // the record has been added and read back.
            table_.Set({{kKey, item.id},
                        {u"name", {FromUtf8(item.name)}},
                        {u"city", {HT_ANSI_PTR, item.city.data(), item.city.size()}},
                        {u"stock", item.stock},
                        {u"price", item.price}});
            table_.Add();
            sum += SumOfRecord();
        }
        connection_.Commit();
        return sum;
    });
}

// Round i looks for the same id as search i, so the answer is that of SumOfSought(rounds).
double CDriverJobs::Reopen(int32_t rounds) {
    double sum = 0;
    for (int32_t i = 0; i < rounds; ++i) sum += WithOpenTable([&] { return SumOfSoughtRecord(i); });
    return sum;
}

double CDriverJobs::BrowseOpenTable() {
    double sum = 0;
    for (bool inside = table_.First(kKey); inside; inside = table_.Next(kKey)) sum += SumOfRecord();
    return sum;
}

double CDriverJobs::SeekInOpenTable(int32_t searches) {
    double sum = 0;
    for (int32_t i = 0; i < searches; ++i) sum += SumOfSoughtRecord(i);
    return sum;
}

// A miss throws at once, so that no other record is read in place of the one sought.
double CDriverJobs::SumOfSoughtRecord(int32_t search) {
    if (!table_.Search(kKey, nSoughtId(search))) throw std::runtime_error("A search missed its record");
    return SumOfRecord();
}

double CDriverJobs::SumOfRecord() {
    for (uint32_t i = 0; i < kColumns; ++i) table_.Get(i, values_[i]);
    // The names follow the declared order. The binding compiles only while kColumns is 5.
    const auto& [id, name, city, stock, price] = values_;
    return id.As<int32_t>() + WeightOf(name.wideText()) + WeightOf(city.ansiText()) + stock.As<int32_t>() +
           price.As<double>();
}

}  // namespace korvan::bench
