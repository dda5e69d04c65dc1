// A host program from start to end: it loads the driver, connects, creates two tables (and with the first its database,
// when that does not exist yet), writes, browses and searches them, runs SQL, rolls a transaction back, handles an
// error and browses a join. Then it drops its tables.
//
//     kv_sample_host --data-source NAME [--database NAME] [--user NAME]      the password is in KV_PASSWORD
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>

#include "standins/ado/ado_classes.h"
#include "standins/runtime/host_table.h"
#include "standins/runtime/query_analyser.h"
#include "standins/runtime/sql_session.h"
#include "standins/runtime/table_declaration.h"
#include "standins/runtime/values.h"

using namespace korvan;
using namespace korvan::runtime;

namespace {

void Heading(const char* text) { std::printf("\n%s\n", text); }

void Print(std::u16string_view line) { std::printf("  %s\n", ToUtf8(line).c_str()); }

void PrintRecord(CHostTable& table, std::initializer_list<const char16_t*> items) {
    std::u16string line;
    for (const char16_t* item : items) {
        const CTypedValue value = table.Get(item);
        line += (line.empty() ? u"" : u" | ") + (value.bIsNull() ? u"(null)" : TextOf(value));
    }
    Print(line);
}

void PrintCustomer(CHostTable& customers) { PrintRecord(customers, {u"id", u"name", u"city"}); }

/// A table that this run creates under a name of its own, and drops again.
class CScratchTable : public CHostTable {
public:
    /// The program knows the table as `name`; the data source knows it by its physical name. A database that does not
    /// exist yet holds no table, so there every name is free, and creating the table creates the database.
    CScratchTable(CHostConnection& connection, const char16_t* name, std::vector<Column> columns,
                  bool databaseExists = true)
        : CHostTable(connection, DeclareTable(name, std::move(columns), UnusedName(connection, databaseExists))) {
        OpenOrCreate();  // Create would replace a table of that name; this never does.
    }

    ~CScratchTable() {
        try {
            Drop();
        } catch (const DriverError& error) {
            std::fprintf(stderr, "The table %s is left behind.\n%s\n", ToUtf8(physicalName()).c_str(), error.what());
        }
    }

    std::u16string physicalName() const { return description().pszGetPhysicalName(); }

private:
    static std::u16string UnusedName(CHostConnection& connection, bool databaseExists) {
        for (std::random_device random;;) {
            const std::u16string name = FromUtf8("kv_sample_" + std::to_string(random()));
            if (!databaseExists || !connection.bTableExists(name.c_str())) return name;
        }
    }
};

void WriteRecords(CHostTable& customers, CHostTable& invoices) {
    Heading("Adding customers, whom the database numbers:");
    const struct {
        const char16_t *name, *city;
        std::vector<const char16_t*> amounts;
    } newcomers[] = {
        {u"Martin", u"Lyon", {u"120.50", u"18"}},
        {u"O'Neil", u"Dublin", {u"75.25"}},
        {u"Dvořák", u"Brno", {}},
        {u"Marchand", u"Lyon", {u"300"}},
        {u"Weber", u"Bonn", {}},
    };
    for (const auto& [name, city, amounts] : newcomers) {
        customers.AddRecord({{u"name", name}, {u"city", city}});
        PrintCustomer(customers);  // The current record is now the added one, with its identifier.
        for (const char16_t* amount : amounts) {
            invoices.AddRecord({{u"customer", customers.Get(u"id")}, {u"amount", ValueAs(HT_CURRENCY, amount)}});
        }
    }

    // Modify and Delete act on the current record.
    if (customers.Search(u"name", u"O'Neil")) {
        customers.Set({{u"city", u"Cork"}});
        customers.Modify();
    }
    if (customers.Search(u"name", u"Weber")) customers.Delete();
}

void BrowseAndSearch(CHostTable& customers) {
    Heading("Browsing by name, after O'Neil has moved and Weber has left:");
    for (bool inside = customers.First(u"name"); inside; inside = customers.Next(u"name")) PrintCustomer(customers);

    Heading("Searching for the names that start with \"Mar\":");
    for (customers.Search(u"name", u"Mar", SearchOption::Generic); customers.bIsFound(u"name");
         customers.Next(u"name")) {
        PrintCustomer(customers);
    }
}

// Values travel apart from the text, so they need no quoting and cannot change the statement.
void RunSql(CHostConnection& connection, const CScratchTable& customers) {
    Heading("Running SQL with parameters:");
    CSqlSession sql(connection);
    CSqlResult rows =
        sql.Execute(u"SELECT name, city FROM " + customers.physicalName() + u" WHERE name = ? OR id > ? ORDER BY id",
                    {u"O'Neil", 3});
    while (rows.Fetch()) Print(TextOf(rows.Text(1)) + u" lives in " + TextOf(rows.Text(2)));
}

void RollBack(CHostConnection& connection, CHostTable& invoices) {
    Heading("Deleting every invoice in a transaction, and rolling back:");
    connection.Begin();
    try {
        while (invoices.First(u"id")) invoices.Delete();
        Print(TextOf(invoices.Count()) + u" invoices inside the transaction");
    } catch (...) {
        connection.Rollback();
        throw;
    }
    connection.Rollback();
    Print(TextOf(invoices.Count()) + u" invoices after it");
}

// The kind of an error is the same on every database; what() has the provider's own words too.
void HandleDuplicateKey(CHostTable& customers) {
    Heading("Adding a second Martin:");
    try {
        customers.AddRecord({{u"name", u"Martin"}, {u"city", u"Paris"}});
    } catch (const DriverError& error) {
        if (error.kind != ErrorKind::Duplicate) throw;
        Print(error.message.substr(0, error.message.find_first_of(u"\r\n")));
        Print(u"table " + error.table + u", item " + error.item);
    }
}

// A query uses the names that the program declared. Its result is browsed like a table, on any of its columns.
void BrowseJoin(CHostConnection& connection, CHostTable& customers, CHostTable& invoices) {
    Heading("Browsing a join, from the largest amount down to 20:");
    const CQueryAnalyser analyser({&customers.description(), &invoices.description()});
    CHostTable sales(connection, analyser.Query(u"SELECT Customer.name, Customer.city, Invoice.amount "
                                                u"FROM Customer INNER JOIN Invoice ON Invoice.customer = Customer.id "
                                                u"WHERE Invoice.amount >= {least}",
                                                {{u"least", 20}}));
    for (bool inside = sales.Last(u"amount"); inside; inside = sales.Previous(u"amount")) {
        PrintRecord(sales, {u"amount", u"name", u"city"});
    }
}

/// The error of a data source that cannot be opened, whether its database is missing or its server refuses.
constexpr uint32_t kDataSourceCannotBeOpened = 170124;

/// Opens the connection and holds it, or answers false when the data source cannot be opened.
bool bConnect(CHostConnection& connection) {
    try {
        connection.Connect();
        return true;
    } catch (const DriverError& error) {
        if (error.code != kDataSourceCannotBeOpened) throw;
        return false;
    }
}

void Tour(const ConnectionDefinition& definition) {
    // On Windows, leave this out to go through the system's own ADO.
    const adostandin::CAdoClasses adoOverOdbc;

    CHost host;
    CHostConnection connection(host, definition);
    // The driver creates a missing database with the first table that is created on it, never on a connect. When the
    // data source cannot be opened for another reason, creating the table fails and says why.
    const bool databaseExists = bConnect(connection);
    {
        CScratchTable customers(connection, u"Customer",
                                {Column(u"id", IT_AUTO_ID4).Primary(), Column(u"name", IT_WTEXT, 40).Unique().NotNull(),
                                 Column(u"city", IT_WTEXT, 40).Key()},
                                databaseExists);
        if (!databaseExists) {
            connection.Connect();
            std::puts("Created the database.");
        }
        std::puts("Connected.");
        CScratchTable invoices(
            connection, u"Invoice",
            {Column(u"id", IT_AUTO_ID4).Primary(), Column(u"customer", IT_INT4).Key(), Column(u"amount", IT_CURRENCY)});
        WriteRecords(customers, invoices);
        BrowseAndSearch(customers);
        RunSql(connection, customers);
        RollBack(connection, invoices);
        HandleDuplicateKey(customers);
        BrowseJoin(connection, customers, invoices);
    }
    connection.Disconnect();
}

std::optional<ConnectionDefinition> ReadArguments(int count, char** arguments) {
    ConnectionDefinition definition{.name = u"Sample", .provider = u"MSDASQL"};
    for (int i = 1; i < count; i += 2) {
        const std::string_view option = arguments[i];
        std::u16string* const setting = option == "--data-source" ? &definition.dataSource
                                        : option == "--database"  ? &definition.database
                                        : option == "--user"      ? &definition.user
                                                                  : nullptr;
        if (!setting || i + 1 == count) return std::nullopt;
        *setting = FromUtf8(arguments[i + 1]);
    }
    if (const char* password = std::getenv("KV_PASSWORD")) definition.password = FromUtf8(password);
    if (definition.dataSource.empty()) return std::nullopt;
    return definition;
}

}  // namespace

int main(int count, char** arguments) {
    const std::optional<ConnectionDefinition> definition = ReadArguments(count, arguments);
    if (!definition) {
        std::fputs(
            "Options: --data-source NAME [--database NAME] [--user NAME]\n"
            "A password is taken from the environment variable KV_PASSWORD.\n",
            stderr);
        return EXIT_FAILURE;
    }
    try {
        Tour(*definition);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return EXIT_FAILURE;
    }
}
