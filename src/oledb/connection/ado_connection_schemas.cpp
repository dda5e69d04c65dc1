// What a CAdoConnection asks its provider about itself: its literals, by which names are quoted, and its data types.
#include "korvan/typed_value.h"
#include "oledb/connection/ado_connection.h"
#include "oledb/connection/ado_types.h"
#include "oledb/errors/ado_call.h"
#include "sql/dialects/identifiers.h"

namespace korvan {

namespace {

/// One column of a schema's rows. NULL reads as empty, 0 or false.
class CSchemaColumn {
public:
    // Finds the column once, so that the getters can be called for row after row: an ADO field
    // object shows the value of the row its recordset stands on. A column that the schema lacks
    // raises a _com_error here, before any row is read.
    CSchemaColumn(const ComPtr<ado::_Recordset>& rows, std::u16string_view name) {
        ComPtr<ado::Fields> fields;
        CheckAdo(rows, rows->get_Fields(fields.pReceive()));
        CheckAdo(fields, fields->get_Item(CVariant::FromText(name), field_.pReceive()));
    }

    CWideString GetText() const { return BstrView(Read(VT_BSTR).bstrVal); }
    int32_t nGetNumber() const { return Read(VT_I4).lVal; }
    bool bGetFlag() const { return Read(VT_BOOL).boolVal != VARIANT_FALSE; }

private:
    CVariant Read(VARTYPE type) const {
        CVariant value;
        CheckAdo(field_, field_->get_Value(value.pReceive()));
        if (value.vt == VT_NULL || value.vt == VT_EMPTY) return {};
        // Converting in place lets a 16-bit DATA_TYPE be read through lVal. NULL has to leave
        // before this, because VariantChangeType refuses to convert it to a text or a number.
        CheckCom(VariantChangeType(&value, &value, 0, type));
        return value;
    }

    ComPtr<ado::Field20> field_;
};

ComPtr<ado::_Recordset> pOpenSchema(const ComPtr<ado::_Connection>& connection, ado::SchemaEnum schema,
                                    const VARIANT& restrictions) {
    ComPtr<ado::_Recordset> rows;
    CheckAdo(connection, connection->OpenSchema(schema, restrictions, CVariant::Missing(), rows.pReceive()));
    return rows;
}

/// Closes the rows after the last one.
template <class Visit>
void ForEachRow(const ComPtr<ado::_Recordset>& rows, Visit visit) {
    // The end is tested before each visit, so an empty recordset never calls `visit`. An exception
    // from the visit or from ADO skips Close and goes to the caller.
    for (VARIANT_BOOL atEnd = VARIANT_FALSE;;) {
        CheckAdo(rows, rows->get_EOF(&atEnd));
        if (atEnd) break;
        visit();
        CheckAdo(rows, rows->MoveNext());
    }
    CheckAdo(rows, rows->Close());
}

// Null for a code that ProviderLiterals has no place for; the caller skips that row.
CWideString* pFindLiteral(ProviderLiterals& literals, int32_t code) {
    switch (code) {
        case ado::DBLITERAL_QUOTE: return &literals.quotePrefix;
        case ado::DBLITERAL_QUOTE_SUFFIX: return &literals.quoteSuffix;
        case ado::DBLITERAL_LIKE_PERCENT: return &literals.likePercent;
        case ado::DBLITERAL_LIKE_UNDERSCORE: return &literals.likeUnderscore;
        case ado::DBLITERAL_ESCAPE_PERCENT: return &literals.escapePercentPrefix;
        case ado::DBLITERAL_ESCAPE_PERCENT_SUFFIX: return &literals.escapePercentSuffix;
        case ado::DBLITERAL_ESCAPE_UNDERSCORE: return &literals.escapeUnderscorePrefix;
        case ado::DBLITERAL_ESCAPE_UNDERSCORE_SUFFIX: return &literals.escapeUnderscoreSuffix;
        default: return nullptr;
    }
}

/// Empty where the standard's double quotes are used, and only for names that cannot stand bare.
IdentifierQuotes OwnQuotesOf(const CAdoConnection& connection) {
    const ProviderLiterals& literals = connection.GetProviderLiterals();
    // Oracle gets the empty answer even when its provider reports a quote, so its names are quoted
    // only when they need it.
    if (literals.quotePrefix.empty() || connection.bIsOracle()) return {};
    return {literals.quotePrefix, literals.quoteSuffix};
}

}  // namespace

// Each literal is stored as its row is read, so a failure halfway keeps the earlier ones and
// leaves the others as they were. Only an exception that is neither a COM error nor a module error
// is raised to the caller.
void CAdoConnection::LoadProviderLiterals() {
    try {
        const auto rows = pOpenSchema(connection_, ado::adSchemaDBInfoLiterals, CVariant::Missing());
        const CSchemaColumn value(rows, u"LiteralValue"), code(rows, u"Literal");
        ForEachRow(rows, [&] {
            if (CWideString* literal = pFindLiteral(literals_, code.nGetNumber())) *literal = value.GetText();
        });
    } catch (const _com_error&) {
        // A provider need not have this schema, and the literals that were read are good.
    } catch (const _CXErrorModule17&) {
        // Nor anything that stopped the reading.
    } catch (...) {
        ThrowUnexpectedFailure({ErrorId::ConnectionOpen, {ErrorSource::AdoConnection, 21}}, this);
    }
    // A provider that gives only a prefix, such as a backtick, closes with the same character.
    // With neither, both stay empty, which OwnQuotesOf takes for the standard's double quotes.
    if (literals_.quoteSuffix.empty()) literals_.quoteSuffix = literals_.quotePrefix;
}

void CAdoConnection::GetProviderTypeList(CTypedValue& list, const VARIANT& restrictions) {
    CWideString text;
    try {
        const auto rows = pOpenSchema(connection_, ado::adSchemaProviderTypes, restrictions);
        const CSchemaColumn name(rows, u"TYPE_NAME"), type(rows, u"DATA_TYPE"), isLong(rows, u"IS_LONG");
        ForEachRow(rows, [&] {
            // Rows are parted by a line break and none follows the last. Two rows of DATA_TYPE 129
            // (adChar), "varchar" and a long "text", give "varchar", tab, 20 and then "text", tab,
            // 7.
            if (!text.empty()) text += u"\r\n";
            text += name.GetText();
            text += ConstructFormattedString(u"\t%d", nCatalogTypeCode(*this, type.nGetNumber(), isLong.bGetFlag()));
        });
    } catch (const _com_error& failure) {
        throw MakeComError({ErrorId::TypeListRead, {ErrorSource::AdoConnection, 18}}, failure, this);
    } catch (const _CXErrorModule17&) {
        // A type without a catalogue code arrives here from nCatalogTypeCode. Without this handler
        // the next one would turn it into an unexpected failure and mark the connection failed.
        // `list` is still untouched.
        throw;
    } catch (...) {
        ThrowUnexpectedFailure({ErrorId::TypeListRead, {ErrorSource::AdoConnection, 19}}, this);
    }
    if (bValueFailed(list.nAssignText(text))) ThrowError({ErrorId::OutOfMemory, {ErrorSource::AdoConnection, 19}});
}

bool CAdoConnection::bNeedsQuoting(std::u16string_view name) const {
    const IdentifierQuotes quotes = OwnQuotesOf(*this);
    // With quotes of the provider's own, every name is quoted unless it already is: with brackets,
    // Order needs them and [Order] does not. Without them, only a name that cannot stand bare is
    // quoted.
    return quotes.empty() ? bNameNeedsQuoting(name) : !bIsAlreadyQuoted(name, quotes);
}

CWideString CAdoConnection::QuoteName(std::u16string_view name) const {
    return bNeedsQuoting(name) ? QuotedName(name, OwnQuotesOf(*this)) : CWideString(UpToZero(name));
}

}  // namespace korvan
