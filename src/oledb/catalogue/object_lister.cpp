// The tables, system tables and views of a data source: from Oracle's own catalogue, and from ADOX everywhere else.
#include "foundation/errors/raise.h"
#include "oledb/adox/adox_catalog_session.h"
#include "oledb/adox/adox_table.h"
#include "oledb/adox/adox_view.h"
#include "oledb/connection/connection_oledb.h"
#include "oledb/functions/sql_connection_oledb.h"
#include "sql/catalogue/catalogue_text.h"
#include "sql/catalogue/oracle_catalogue.h"

namespace korvan {
namespace {

/// Makes one listing.
class CTableListerOledb {
public:
    CTableListerOledb(CConnectionOledb& connection, CatalogueOptions options, CErrorState* error)
        : connection_(connection), options_(options), error_(error) {}

    bool bList(CTypedValue& list) {
        if (!connection_.bOpen(error_)) return false;
        if (!connection_.bConnectionIsOracle()) return bListThroughCatalog(list);
        return bListOracleObjects(connection_, list, options_.without(CatalogueOption::Procedures),
                                  connection_.pGetUserName(), error_);
    }

private:
    /// After a failure, `list` has the lines written up to it.
    bool bListThroughCatalog(CTypedValue& list) {
        const bool listed =
            catalog_->bAttach(connection_, /*createIfMissing=*/false, error_) &&
            bListIfAsked(CatalogueOption::Tables, MessageId::ListTablesFailed, [&] { bListCatalogTables(u"TABLE"); }) &&
            bListIfAsked(CatalogueOption::SystemTables, MessageId::ListSystemTablesFailed,
                         [&] { bListCatalogTables(u"SYSTEM TABLE"); }) &&
            bListIfAsked(CatalogueOption::Views, MessageId::ListViewsFailed, [&] { bListCatalogViews(); });
        return bAnswerObjectLines(list, lines_, options_, error_) && listed;
    }

    template <class Walk>
    bool bListIfAsked(CatalogueOption kind, MessageId failure, Walk walk) {
        if (!options_.has(kind) || CatchErrors(error_, &connection_, walk)) return true;
        PrependErrorMessage(error_, failure);
        return false;
    }

    void bListCatalogTables(std::u16string_view wantedType) {
        for (uint32_t i = 0, count = catalog_->nGetTableCount(); i < count; ++i) {
            const Ref<CAdoxTable> table = catalog_->pGetTableAt(i);
            const CWideString type = table->GetTypeText();
            if (bEqualsAsciiNoCase(type, wantedType)) QualifyOwnerName(lines_, {}, table->GetName(), type, options_);
        }
    }

    void bListCatalogViews() {
        for (uint32_t i = 0, count = catalog_->nGetViewCount(); i < count; ++i) {
            const Ref<CAdoxView> view = catalog_->pGetViewAt(i);
            QualifyOwnerName(lines_, {}, view->GetName(), view->GetTypeText(), options_);
        }
    }

    CConnectionOledb& connection_;
    CatalogueOptions options_;
    CErrorState* error_;
    Ref<CAdoxCatalogSession> catalog_ = MakeRef<CAdoxCatalogSession>();
    CWideString lines_;
};

}  // namespace

bool CSqlConnectionOledb::bListObjects(CTypedValue& list, CConnection& connection, const char16_t* /*condition*/,
                                       CatalogueOptions options, CErrorState* error) {
    return CTableListerOledb(AsOledb(connection), options, error).bList(list);
}

}  // namespace korvan
