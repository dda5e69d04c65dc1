// The foreign keys that a table has or that refer to it, from the ADOX catalog.
#include "foundation/text/text_buffer.h"
#include "korvan/descriptions.h"
#include "oledb/adox/adox_members.h"
#include "oledb/adox/adox_table.h"
#include "oledb/connection/connection_oledb.h"
#include "oledb/driver_oledb.h"
#include "sql/catalogue/catalogue_text.h"

namespace korvan {
namespace {

constexpr std::u16string_view kEveryTable = u"*";

IntegrityRule RuleOf(ado::RuleEnum rule) {
    if (rule == ado::adRICascade) return IntegrityRule::Cascade;
    return rule == ado::adRISetNull || rule == ado::adRISetDefault ? IntegrityRule::SetNull : IntegrityRule::Restrict;
}

void ReadKeyColumns(ForeignKey& key, const ComPtr<ado::Columns>& columns) {
    CTextJoiner own, referenced;
    for (uint32_t i = 0, count = nCountItems(columns); i < count; ++i) {
        const auto column = pGetItem<ado::_Column>(columns, i);
        referenced.AddJoinedItem(ReadProperty(column, &ado::_Column::get_RelatedColumn));
        own.AddJoinedItem(ReadProperty(column, &ado::_Column::get_Name));
    }
    key.columns = own.text();
    key.referencedColumns = referenced.text();
}

void AppendKeysOfTable(CWideString& lines, CAdoxTable& table, std::u16string_view wanted, CatalogueOptions options) {
    const ComPtr<ado::Keys> keys = ReadProperty(table.GetInterface(), &ado::_Table::get_Keys);
    for (uint32_t i = 0, count = nCountItems(keys); i < count; ++i) {
        const auto source = pGetItem<ado::_Key>(keys, i);
        if (ReadProperty(source, &ado::_Key::get_Type) != ado::adKeyForeign) continue;

        ForeignKey key;
        key.table = ReadProperty(table.GetInterface(), &ado::_Table::get_Name);
        key.referencedTable = ReadProperty(source, &ado::_Key::get_RelatedTable);
        if (wanted != kEveryTable && !bEqualsAsciiNoCase(wanted, key.table) &&
            !bEqualsAsciiNoCase(wanted, key.referencedTable)) {
            continue;
        }
        ReadKeyColumns(key, ReadProperty(source, &ado::_Key::get_Columns));
        key.name = ReadProperty(source, &ado::_Key::get_Name);
        if (options.has(CatalogueOption::Detailed)) {
            key.onUpdate = RuleOf(ReadProperty(source, &ado::_Key::get_UpdateRule));
            key.onDelete = RuleOf(ReadProperty(source, &ado::_Key::get_DeleteRule));
        }
        AppendForeignKeyLine(lines, key, options);
    }
}

CWideString ListForeignKeys(CAdoConnection& connection, std::u16string_view wanted, CatalogueOptions options) {
    const auto catalog = MakeRef<CAdoxCatalog>();
    catalog->OpenOnConnection(connection, /*createIfMissing=*/false);
    CWideString lines;
    for (uint32_t i = 0, count = catalog->nGetTableCount(); i < count; ++i) {
        GuardAdo(
            &connection, [&] { AppendKeysOfTable(lines, *catalog->pGetTableAt(i), wanted, options); },
            [] {
                return AdoFailure{ErrorId::TableStructureRead, {ErrorSource::DriverOledb, 1}};
            });
    }
    return lines;
}

}  // namespace

bool CDriverOledb::bGetTableStructureText(CConnection& connection, std::u16string_view tableName, ITableDesc* table,
                                          CTypedValue& text, CatalogueOptions options, CErrorState* error) {
    CAdoConnection* ado = AsOledb(connection).GetAdoConnection();
    if (!ado) return bFailOutOfMemory(error);
    const std::u16string_view wanted = table ? TextView(table->pszGetPhysicalName()) : tableName;
    return CatchErrors(error, &connection,
                       [&] { return bAnswerLines(text, ListForeignKeys(*ado, wanted, options), error); });
}

}  // namespace korvan
