/*
 * Describes a table by opening its structure as a recordset and turning each field into a column
 * description. One function serves callers that want the columns and those that only ask whether
 * the table exists. For two providers a failed opening is followed by a look in the ADOX catalog,
 * whose columns take the same path into the description as the fields do. Keys are read after the
 * columns, because they refer to them.
 */
#include "oledb/tables/table_desc_oledb.h"

#include "foundation/errors/raise.h"
#include "oledb/adox/adox_column.h"
#include "oledb/connection/connection_oledb.h"
#include "oledb/recordset/ado_recordset.h"
#include "oledb/recordset/ado_type_mapping.h"

namespace korvan {
namespace {

/// Two providers answer so for tables that their catalog may know all the same.
bool bNeedsSecondOpinion(eDatabaseKind kind, HRESULT result) {
    return (kind == DBK_MYSQL && result == ado::kDbNoTable) || (kind == DBK_ORACLE_MSDAORA && result == E_FAIL);
}

}  // namespace

bool CTableDescOledb::bDescribeFromSource(DescribeScope scope, CErrorState* error) {
    const CWideString name = pszGetName();
    bool exists = false;
    // A missing table is a failure here, although bDescribeTable itself returns true for it.
    if (!bDescribeTable(exists, this, name, *pGetConnection(), error) || !exists) return false;
    // Columns that came from the catalog have brought their keys along.
    if (scope == DescribeScope::ColumnsAndKeys && nGetKeyCount() == 0) bDescribeKeys(/*withColumns=*/false, error);
    return true;
}

bool CTableDescOledb::bDescribeTable(bool& exists, CTableDescOledb* description, std::u16string_view name,
                                     CConnection& connection, CErrorState* error) {
    exists = false;
    if (!connection.bOpen(error)) return false;
    CConnectionOledb& owner = AsOledb(connection);
    HRESULT result = S_OK;
    try {
        const auto recordset = MakeRef<CAdoRecordset>(name, *owner.GetAdoConnection(), kCacheSizeNotSet);
        recordset->OpenTableStructure(name);
        // Set between opening and describing, so that an error in reading the columns is not
        // mistaken for a missing table: the check after the handler then returns false at once.
        exists = true;
        if (description) description->bDescribeFromRecordset(*recordset, name);
        return true;
    } catch (const _CXErrorModule17& failure) {
        bRecordError(error, failure, &connection);
        result = failure.nGetItemNumber(EIT_ADOCODE);
    }
    if (exists) return false;
    if (bNeedsSecondOpinion(owner.nGetDatabaseKind(), result))
        return bDescribeThroughCatalog(exists, description, name, owner, error);
    // Only the provider's plain answer that there is no such table makes this a success with
    // exists false. Any other code, such as E_FAIL from a provider without a second opinion, is a
    // failure.
    return result == ado::kDbNoTable;
}

bool CTableDescOledb::bDescribeThroughCatalog(bool& exists, CTableDescOledb* description, std::u16string_view name,
                                              CConnectionOledb& connection, CErrorState* error) {
    CErrorState unseen;
    // The return value below depends on the ADO code in the state, so one is needed even when the
    // caller wants no errors.
    if (!error) error = &unseen;
    if (description) {
        // The names come first because the catalog is searched by the name of the description.
        description->SetBothNames(name);
        exists = description->bDescribeKeys(/*withColumns=*/true, error);
    } else {
        exists = CatchErrors(error, &connection, [&] {
            const auto catalog = MakeRef<CAdoxCatalog>();
            catalog->OpenOnConnection(*connection.GetAdoConnection(), /*createIfMissing=*/false);
            // A missing table is raised rather than answered with false, so that its code reaches
            // the state and is recognized below.
            return catalog->bTableExists(name, /*raiseIfMissing=*/true);
        });
    }
    return exists || nGetAdoCode(error) == ado::kDbNoTable || ado::bIsError(nGetAdoCode(error), ado::adErrItemNotFound);
}

void CTableDescOledb::SetBothNames(std::u16string_view name) {
    SetName(name);
    SetPhysicalName(name);
}

void CTableDescOledb::bDescribeFromRecordset(CAdoRecordset& recordset, std::u16string_view name) {
    SetBothNames(name);
    DescribeColumnsFromFields(recordset);
    // The offsets depend on all the columns, so they are computed once the last one has been
    // added.
    ComputeColumnOffsets();
}

void CTableDescOledb::DescribeColumnsFromFields(CAdoRecordset& recordset) {
    for (int32_t i = 0, count = recordset.nGetFieldCount(); i < count; ++i) AddColumnFromAdo(*recordset.pNewField(i));
}

void CTableDescOledb::DescribeColumnsFromAdox(CAdoxTable& table) {
    for (uint32_t i = 0, count = table.nGetColumnCount(); i < count; ++i) AddColumnFromAdo(*table.pGetColumnAt(i));
}

void CTableDescOledb::AddColumnFromAdo(CAdoColumnInfo& source) {
    const std::u16string_view name = source.pszGetNameText();
    const SizedItemType mapped = MapAdoType(source);
    const ColumnDigits digits = source.GetDigits();
    const auto column = MakeRef<CColumnDesc>();
    column->bInit({.name = name,
                   .sqlTableName = pszGetPhysicalName(),
                   .sqlColumnName = name,
                   .elementSize = mapped.size,
                   .type = mapped.type,
                   .integerDigits = digits.integerDigits,
                   .decimalDigits = digits.scale});
    // The provider's own type is kept beside the mapped one.
    column->SetSourceTypeCode(source.nGetAdoTypeCached());
    column->SetExtraText3(source.pszGetAdoTypeName());
    // A column whose provider will not say stays nullable.
    CatchErrors(nullptr, nullptr, [&] { column->SetNullable(source.bIsNullable()); });
    bAddColumn(*column);
}

}  // namespace korvan
