#include "sql/catalogue/oracle_catalogue.h"

#include "datamodel/queries/query_runner.h"
#include "korvan/typed_value.h"
#include "sql/catalogue/catalogue_text.h"
#include "sql/connection/connection.h"

namespace korvan {
namespace {

constexpr std::u16string_view kSystemOwners =
    u"('AURORA$ORB$UNAUTHENTICATED','AURORA$JIS$UTILITY$','OSE$HTTP$ADMIN','CTXSYS','DBSNMP','DIP','DMSYS','EXFSYS',"
    u"'LBACSYS','MDDATA','MDSYS','MGMT_VIEW','MTSSYS','ODM','ODM_MTR','OLAPSYS','OWBSYS','ORDPLUGINS','ORDSYS','OUTLN',"
    u"'SI_INFORMTN_SCHEMA','SYS','SYSMAN','SYSTEM','TSMSYS','WK_TEST','WKSYS','WKPROXY','WMSYS','XDB')";

CWideString TableCondition(CatalogueOptions options, std::optional<std::u16string_view> owner) {
    if (owner) {
        // The catalogue holds a name that was not quoted in upper case.
        CWideString name = *owner;
        name.ToUpper();
        return u" WHERE OWNER = " + QuotedName(name, kSingleQuotes);
    }
    if (!options.has(CatalogueOption::SystemTables)) return CWideString(u" WHERE OWNER NOT IN ") + kSystemOwners;
    if (!options.has(CatalogueOption::Tables)) return CWideString(u" WHERE OWNER IN ") + kSystemOwners;
    return {};
}

bool bAppendObject(CWideString& lines, CQueryRunner& runner, CConnection& connection, CatalogueOptions options,
                   CErrorState* error) {
    CWideString owner, name, type;
    if (!runner.bReadText(0, owner, error) || !runner.bReadText(1, name, error) || !runner.bReadText(2, type, error)) {
        return false;
    }
    if (name.empty()) return true;
    if (!owner.empty() && !connection.bQuoteIdentifier(owner, owner, error)) return false;
    if (!connection.bQuoteIdentifier(name, name, error)) return false;
    QualifyOwnerName(lines, owner, name, type, options);
    return true;
}

bool bReadObjects(CWideString& lines, std::u16string_view sql, CConnection& connection, CatalogueOptions options,
                  CErrorState* error) {
    const Ref<CQueryRunner> runner = pOpenQueryRunner(sql, connection, error);
    return runner &&
           runner->bForEachRow(error, [&] { return bAppendObject(lines, *runner, connection, options, error); });
}

}  // namespace

CWideString BuildOracleCatalogQuery(CatalogueOptions options, std::optional<std::u16string_view> owner) {
    if (options.empty()) options = CatalogueOption::Tables;
    CWideString sql;
    const auto unite = [&](std::u16string_view select) { (sql += sql.empty() ? u"" : u" UNION ") += select; };
    const auto leaveOutSystemOwners = [&](std::u16string_view condition) {
        if (!options.has(CatalogueOption::SystemTables)) (sql += condition) += kSystemOwners;
    };

    if (options.has({CatalogueOption::Tables, CatalogueOption::SystemTables}))
        unite(u"SELECT OWNER,TABLE_NAME,'TABLE' AS TYPE FROM SYS.ALL_TABLES" + TableCondition(options, owner));
    if (options.has(CatalogueOption::Views)) {
        unite(u"SELECT OWNER,VIEW_NAME AS TABLE_NAME,'VIEW' AS TYPE FROM SYS.ALL_VIEWS");
        leaveOutSystemOwners(u" WHERE OWNER NOT IN ");
        unite(u"SELECT OWNER, SYNONYM_NAME AS TABLE_NAME,'SYNONYM' AS TYPE FROM SYS.ALL_SYNONYMS");
        leaveOutSystemOwners(u" WHERE TABLE_OWNER IS NULL OR TABLE_OWNER NOT IN ");
    }
    if (options.has(CatalogueOption::Procedures)) {
        unite(
            u"SELECT OWNER,NAME AS TABLE_NAME, TYPE FROM SYS.ALL_SOURCE WHERE TYPE IN ('PROCEDURE','FUNCTION') "
            u"GROUP BY OWNER,NAME,TYPE");
    }
    if (!sql.empty() && options.has(CatalogueOption::Sorted)) sql += u" ORDER BY OWNER,TABLE_NAME,TYPE";
    return sql;
}

bool bListOracleObjects(CConnection& connection, CTypedValue& list, CatalogueOptions options,
                        std::optional<std::u16string_view> owner, CErrorState* error) {
    if (!connection.bOpen(error)) return false;
    const CWideString sql = BuildOracleCatalogQuery(options, owner);
    CWideString lines;
    if (sql.empty() || bReadObjects(lines, sql, connection, options, error)) return bAnswerLines(list, lines, error);
    list.MarkNull();
    return false;
}

}  // namespace korvan
