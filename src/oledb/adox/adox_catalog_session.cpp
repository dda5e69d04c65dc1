#include "oledb/adox/adox_catalog_session.h"

#include "datamodel/descriptions/description_access.h"
#include "foundation/errors/raise.h"
#include "oledb/adox/adox_table.h"
#include "oledb/connection/connection_oledb.h"

namespace korvan {

bool CAdoxCatalogSession::bTakeConnection(CConnectionOledb& connection, CErrorState* error) {
    owner_ = &connection;
    SetConnection(connection.GetAdoConnection());
    return pGetAdoConnection() || bFailOutOfMemory(error);
}

bool CAdoxCatalogSession::bAttach(CConnectionOledb& connection, bool createIfMissing, CErrorState* error) {
    return bTakeConnection(connection, error) && CatchErrors(error, owner_, [&] { Open(createIfMissing); });
}

bool CAdoxCatalogSession::bCreateDatabase(CConnectionOledb& connection, CErrorState* error) {
    return bTakeConnection(connection, error) && CatchErrors(error, owner_, [&] { CreateDatabase(); });
}

bool CAdoxCatalogSession::bCreateTable(ITableDesc& description, CErrorState* error) {
    return CatchErrors(error, owner_, [&] {
        const auto table = MakeRef<CAdoxTable>(*this);
        table->InitNew(TextView(description.pszGetPhysicalName()));
        AddColumns(description, *table);
        // A table reaches the data source with its first column.
        if (!table->bIsAppended())
            ThrowError({ErrorId::DescriptionWithoutColumns, {ErrorSource::AdoxTable, 0}, {}, table->GetName()});
        AddIndexes(description, *table);
    });
}

void CAdoxCatalogSession::AddColumns(ITableDesc& description, CAdoxTable& table) {
    try {
        for (uint32_t i = 0; i < description.nGetColumnCount(); ++i) {
            const Ref<IColumnDesc> item = pColumnAt(description, i);
            if (!item->bIsCompositeKey()) table.AddColumn(*item);
        }
    } catch (...) {
        // Until the append has succeeded, a table of that name is somebody else's.
        if (table.bIsAppended()) nDropTable(table.GetName(), nullptr);
        throw;
    }
}

// Without a unique index the table would take duplicates, and where the creation can be undone the table comes whole;
// an index that speeds up reads only is otherwise done without.
void CAdoxCatalogSession::AddIndexes(ITableDesc& description, CAdoxTable& table) {
    const bool whole = owner_ && owner_->bUndoesDdl();
    for (uint32_t i = 0; i < description.nGetColumnCount(); ++i) {
        const Ref<IColumnDesc> item = pColumnAt(description, i);
        if (!item->bIsKey()) continue;
        try {
            table.AddIndex(*item);
        } catch (const _CXErrorModule17&) {
            if (!whole && !item->bIsUniqueKey()) continue;
            // Where no rollback takes the table back, it must not stay without its keys.
            nDropTable(table.GetName(), nullptr);
            throw;
        }
    }
}

DropResult CAdoxCatalogSession::nDropTable(std::u16string_view name, CErrorState* error) {
    try {
        return nDeleteTable(name);
    } catch (const _CXErrorModule17& failure) {
        bRecordError(error, failure, owner_);
        const bool unsupported = ado::bIsError(failure.nGetItemNumber(EIT_ADOCODE), ado::adErrFeatureNotAvailable);
        return unsupported ? DropResult::NotSupported : DropResult::Failed;
    }
}

bool CAdoxCatalogSession::bTableExists(bool& exists, std::u16string_view name, CErrorState* error) {
    exists = false;
    return CatchErrors(error, owner_, [&] { exists = CAdoxCatalog::bTableExists(name, /*raiseIfMissing=*/false); });
}

}  // namespace korvan
