/*
 * Sets up the same data on two sides: declarations for the host, and real tables filled through
 * the second connection. The declared columns must agree with the SQL below, because the fixture's
 * queries are analysed against the declarations.
 */
#include "scenarios/sales.h"

namespace korvan::test {

Sales::Sales()
    : customer(DeclareTable(u"customer", {Column(u"id", IT_INT4).Primary(), Column(u"name", IT_TEXT, 8).NotNull().Key(),
                                          Column(u"city", IT_WTEXT, 10).NotNull().Key(), Column(u"born", IT_DATE),
                                          Column(u"note", IT_TEXT, 20)})),
      sale(DeclareTable(u"sale", {Column(u"id", IT_AUTO_ID4).Primary(), Column(u"buyer", IT_INT4).NotNull().Key(),
                                  Column(u"qty", IT_INT2).NotNull(), Column(u"price", IT_REAL8).NotNull()})),
      client(DeclareTable(
          u"Clients",
          {Column(u"Label", IT_TEXT, 8).SqlName(u"name").Key(), Column(u"Number", IT_INT4).SqlName(u"id").Primary(),
           Column(u"Town", IT_WTEXT, 10).SqlName(u"city")},
          u"customer")) {
    RunSql(
        "CREATE TABLE customer (id INTEGER PRIMARY KEY, name VARCHAR(8) NOT NULL, city VARCHAR(10) NOT NULL, "
        "born DATE, note VARCHAR(20))");
    // In SQL 'o''k' is stored as o'k and 'a''''b' as a''b. As a pattern, 50% would match both
    // '50%' and '500'.
    RunSql(
        "INSERT INTO customer VALUES (1, 'dora', 'lyon', '1980-05-01', '50%'), (2, 'abel', 'nice', NULL, 'o''k'), "
        "(3, 'cleo', 'lyon', '1991-12-31', NULL), (4, 'bert', 'nice', '1980-01-01', '500'), "
        "(5, 'abelarde', 'caen', '2001-02-03', 'a''''b')");
    RunSql(std::string("CREATE TABLE sale (id ") + traits().autoIdType +
           ", buyer INTEGER NOT NULL, qty SMALLINT NOT NULL, price DOUBLE PRECISION NOT NULL)");
    // The ids are left to the database. The first and fifth rows are equal apart from their id.
    RunSql(
        "INSERT INTO sale (buyer, qty, price) VALUES (1, 3, 2.5), (2, 1, 9.5), (1, 2, 0.5), (3, 3, 4.5), (1, 3, 2.5), "
        "(2, 7, 1.5)");
}

const char16_t* DefaultKeyOf(CHostTable& table) {
    // The column reference ends with this statement, so the returned name relies on the table to
    // keep its column.
    return Ref<IColumnDesc>::Adopt(table.description().pGetDefaultKey())->pszGetName();
}

Lines BrowseInQueryOrder(CHostTable& table) { return Browse(table, DefaultKeyOf(table), ReadOption::QueryOrder); }

}  // namespace korvan::test
