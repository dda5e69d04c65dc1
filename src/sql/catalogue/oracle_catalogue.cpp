#include "sql/catalogue/oracle_catalogue.h"

#include "datamodel/items/sql_item.h"
#include "datamodel/queries/query_runner.h"
#include "foundation/errors/raise.h"
#include "foundation/text/code_pages.h"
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
        return u" WHERE OWNER = " + QuotedName(name, {u"'", u"'"});
    }
    if (!options.has(CatalogueOption::SystemTables)) return CWideString(u" WHERE OWNER NOT IN ") + kSystemOwners;
    if (!options.has(CatalogueOption::Tables)) return CWideString(u" WHERE OWNER IN ") + kSystemOwners;
    return {};
}

/// NULL reads as the empty text.
bool bReadText(CWideString& text, CQueryRunner& runner, uint32_t column, const CConnection& connection,
               CErrorState* error) {
    CSqlItem* item = runner.pGetResultColumn(column);
    if (!item) return bFail(error, {ErrorId::ColumnIndexOutOfRange, {ErrorSource::SqlConnection, 0}, {column, column}});
    CTypedValue value;
    if (!item->bGetValueDefault(value, error)) return false;
    if (value.bIsNull()) return true;
    text = value.wideText();
    if (text.empty()) text = CodePageToWide(connection.nGetCodePage(), value.ansiText());
    return true;
}

bool bAppendObject(CWideString& lines, CQueryRunner& runner, CConnection& connection, CatalogueOptions options,
                   CErrorState* error) {
    CWideString owner, name, type;
    if (!bReadText(owner, runner, 0, connection, error) || !bReadText(name, runner, 1, connection, error) ||
        !bReadText(type, runner, 2, connection, error)) {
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
    if (!runner) return false;
    bool outOfData = false;
    for (auto direction = ReadDirection::First; runner->bReadRow(direction, outOfData, error);
         direction = ReadDirection::Next) {
        if (outOfData) return true;
        if (!bAppendObject(lines, *runner, connection, options, error)) return false;
    }
    return false;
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
