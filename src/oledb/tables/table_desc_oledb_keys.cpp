// CTableDescOledb: the keys, from the indexes of the data source.
#include "datamodel/queries/query_runner.h"
#include "foundation/errors/raise.h"
#include "oledb/adox/adox_column.h"
#include "oledb/adox/adox_index.h"
#include "oledb/connection/connection_oledb.h"
#include "oledb/tables/table_desc_oledb.h"

namespace korvan {
namespace {

// The result columns of the query on Oracle's indexes.
constexpr size_t kIndexNameColumn = 0;
constexpr size_t kColumnNameColumn = 1;
// Column 2 is the position within the index. Only the ordering needs it, so it is not read.
constexpr size_t kUniquenessColumn = 3;

// Oracle keeps names that were created without quotes in upper case, and its views compare them as
// they are kept.
CWideString UpperCaseLiteral(CWideString name) {
    name.ToUpper();
    return QuotedName(name, kSingleQuotes);
}

// The part before the last dot is the owner: "sales.orders" looks for 'ORDERS' of 'SALES', while
// "orders" alone is looked for under the user's name. The rows are sorted by index and position,
// which bReadOracleIndexes relies on.
CWideString OracleIndexQuery(const CWideString& table, std::u16string_view user) {
    const size_t dot = table.view().rfind(u'.');
    const bool hasOwner = dot != std::u16string_view::npos;
    return ConstructFormattedString(
        u"SELECT ALL_IND_COLUMNS.INDEX_NAME, ALL_IND_COLUMNS.COLUMN_NAME, ALL_IND_COLUMNS.COLUMN_POSITION, "
        u"ALL_INDEXES.UNIQUENESS FROM  SYS.ALL_IND_COLUMNS, SYS.ALL_INDEXES "
        u"WHERE ALL_IND_COLUMNS.INDEX_NAME=ALL_INDEXES.INDEX_NAME AND ALL_IND_COLUMNS.INDEX_OWNER=ALL_INDEXES.OWNER "
        u"AND ALL_IND_COLUMNS.TABLE_OWNER=%s AND ALL_IND_COLUMNS.TABLE_NAME=%s "
        u"ORDER BY INDEX_NAME, COLUMN_POSITION",
        UpperCaseLiteral(hasOwner ? table.Left(dot) : CWideString(user)),
        UpperCaseLiteral(hasOwner ? table.Mid(dot + 1) : table));
}

}  // namespace

// Oracle's indexes come from its own views, so the ADOX catalog is opened there only when the
// columns are wanted too. For other data sources the catalog gives everything.
bool CTableDescOledb::bDescribeKeys(bool withColumns, CErrorState* error) {
    const bool oracle = AsOledb(*pGetConnection()).bConnectionIsOracle();
    bool described = (oracle && !withColumns) || bDescribeFromCatalog(withColumns, error);
    if (described && oracle) described = bDescribeOracleIndexes(error);
    // Composite keys take room in a record, also those that were added before a failure.
    ComputeColumnOffsets();
    return described;
}

bool CTableDescOledb::bDescribeFromCatalog(bool withColumns, CErrorState* error) {
    CConnectionOledb& connection = AsOledb(*pGetConnection());
    return CatchErrors(error, &connection, [&] {
        const auto catalog = MakeRef<CAdoxCatalog>();
        catalog->OpenOnConnection(*connection.GetAdoConnection(), /*createIfMissing=*/false);
        // Ends the whole block with an error for a missing table. bDescribeThroughCatalog tells by
        // its code that the table is missing and that nothing else went wrong.
        catalog->bTableExists(pszGetName(), /*raiseIfMissing=*/true);
        const Ref<CAdoxTable> table = catalog->pGetTable(pszGetName());
        // The type text is optional: a provider that cannot give it does not stop the description.
        if (!CatchErrors(nullptr, nullptr, [&] { SetTypeText(table->GetTypeText()); })) SetTypeText(u"UNKNOWN");
        // The columns have to be there before the indexes, which look them up by name.
        if (withColumns) DescribeColumnsFromAdox(*table);
        if (connection.bConnectionIsOracle()) return;
        DescribeAdoxIndexes(*table);
        MarkAutoIncrementKeys(*table);
    });
}

// Each index ends up as a flag on its column if it has one column, or as a composite key of its
// own if it has more. An index that reports no columns is passed over.
void CTableDescOledb::DescribeAdoxIndexes(CAdoxTable& table) {
    for (uint32_t number = 0, count = table.nGetIndexCount(); number < count; ++number) {
        const Ref<CAdoxIndex> source = table.pGetIndexAt(number);
        SourceIndex index{number};
        for (uint32_t i = 0, columnCount = source->nGetColumnCount(); i < columnCount; ++i)
            index.columns.emplace_back(source->pGetColumnAt(i)->pszGetNameText());
        if (source->bIsUnique()) index.role = KeyFlag::Unique;
        if (index.columns.size() == 1) {
            // Primary replaces Unique only for a single column. A unique primary key over two
            // columns is entered as a composite key with the role Unique.
            if (source->bIsPrimaryKey()) index.role = KeyFlag::Primary;
            MarkSingleColumnIndex(index, 1);
        } else if (!index.columns.empty()) {
            index.name = source->pszGetName();
            AddCompositeIndex(index, 6);
        }
    }
}

// Runs after the indexes, since only columns that they have marked as unique keys are considered.
// The size picks the type: 4 bytes give IT_AUTO_ID4 and 8 bytes IT_AUTO_ID8, and a column of
// another size keeps the type it has.
void CTableDescOledb::MarkAutoIncrementKeys(CAdoxTable& table) {
    for (const Ref<CColumnDesc>& column : columns()) {
        if (!column->bIsUniqueKey() || column->bIsCompositeKey()) continue;
        if (!table.pGetColumn(column->pszGetSqlColumnName())->bIsAutoIncrement()) continue;
        if (column->nGetElementSize() == sizeof(int32_t)) column->SetType(IT_AUTO_ID4);
        if (column->nGetElementSize() == sizeof(int64_t)) column->SetType(IT_AUTO_ID8);
    }
}

bool CTableDescOledb::bDescribeOracleIndexes(CErrorState* error) {
    const CWideString sql = OracleIndexQuery(pszGetName(), pGetConnection()->pGetUserName());
    std::vector<SourceIndex> indexes;
    bool described = bReadOracleIndexes(indexes, sql, error);
    // The &= still calls AddOracleIndex after an earlier index has failed, which && would not do.
    // The result stays false, so the failure is reported although the other indexes are in.
    if (described) {
        // An index on an expression names no column of the table, which is no reason to do without the others.
        for (const SourceIndex& index : indexes) described &= AddOracleIndex(index, error);
    }
    if (!described) PrependErrorMessage(error, MessageId::KeyQueryFailed, {pszGetName(), sql});
    return described;
}

bool CTableDescOledb::bReadOracleIndexes(std::vector<SourceIndex>& indexes, std::u16string_view sql,
                                         CErrorState* error) {
    const Ref<CQueryRunner> runner = pOpenQueryRunner(sql, *pGetConnection(), error);
    return runner && runner->bForEachRow(error, [&] {
        CWideString name, column, uniqueness;
        if (!runner->bReadText(kIndexNameColumn, name, error) || !runner->bReadText(kColumnNameColumn, column, error) ||
            !runner->bReadText(kUniquenessColumn, uniqueness, error)) {
            return false;
        }
        // Each row holds one column of an index, and the sorting keeps the rows of an index
        // together. Rows IX1/A, IX1/B, IX2/C give IX1 with columns A and B, and IX2 with C.
        if (indexes.empty() || indexes.back().name != name) {
            // The numbers start at 1 here, while those of the ADOX indexes start at 0. They serve
            // to tell in an error which index was meant.
            indexes.push_back({static_cast<uint32_t>(indexes.size() + 1), name,
                               uniqueness == u"UNIQUE" ? KeyFlag::Unique : KeyFlag::Duplicates});
        }
        indexes.back().columns.push_back(column);
        return true;
    });
}

// Catches for each index separately, so that one with an unknown column does not end the caller's
// loop.
bool CTableDescOledb::AddOracleIndex(const SourceIndex& index, CErrorState* error) {
    return CatchErrors(error, pGetConnection(), [&] {
        index.columns.size() == 1 ? MarkSingleColumnIndex(index, 4) : AddCompositeIndex(index, 5);
    });
}

void CTableDescOledb::MarkSingleColumnIndex(const SourceIndex& index, uint32_t site) {
    CColumnDesc& column = IndexedColumn(index, index.columns.front(), site);
    // The first index on a column decides its role; a later one on the same column changes
    // nothing.
    if (column.bIsKey()) return;
    // The number is the count before this key is added, so the first key gets 0. AddKey therefore
    // has to come after it.
    column.SetKeyNumberAndFlags(static_cast<int32_t>(nGetKeyCount()), {index.role, KeyFlag::Ascending});
    AddKey(column);
}

void CTableDescOledb::AddCompositeIndex(const SourceIndex& index, uint32_t site) {
    const auto key = MakeRef<CColumnDesc>();
    key->bInit({.name = index.name,
                .sqlTableName = pszGetPhysicalName(),
                .sqlColumnName = index.name,
                .type = IT_VARBINARY,
                .keyFlags = {index.role, KeyFlag::Composite, KeyFlag::Ascending}});
    // An unknown column raises here, before the key is added, so the description is not left with
    // a key that lacks some of its columns.
    for (const CWideString& name : index.columns) key->bAddChildColumn(IndexedColumn(index, name, site));
    bAddColumn(*key);
}

CColumnDesc& CTableDescOledb::IndexedColumn(const SourceIndex& index, std::u16string_view name, uint32_t site) {
    // The source may tell apart names that compare equal here, such as "cote" and "côte".
    for (const Ref<CColumnDesc>& column : columns()) {
        // An exact match is looked for among all the columns before a looser one is accepted.
        // Composite keys stand in the same list under the name of their index, which may equal
        // that of a column, so they are left out.
        if (!column->bIsCompositeKey() && name == column->pszGetSqlColumnName()) return *column;
    }
    const Ref<CColumnDesc> alike = pFindItemByName(name);
    if (!alike || alike->bIsCompositeKey()) {
        ThrowError({ErrorId::IndexColumnUnknown,
                    {ErrorSource::TableDescOledb, site},
                    {index.number, pszGetName(), name},
                    pszGetName(),
                    name});
    }
    // The description holds the column too, so the reference outlives the local Ref.
    return *alike;
}

}  // namespace korvan
