/*
 * Turns a query into an ADO command, deciding for each parameter whether it is written into the
 * SQL text or bound to a "?". Building the text is what collects the bound parameters, through
 * bWriteParameterLiteral, so it has to happen before they are bound or compared. pCreateAdoCommand
 * first tries to give an earlier command new values and builds a new one when that does not fit.
 */
#include "oledb/query/sql_query_oledb.h"

#include "foundation/errors/raise.h"
#include "oledb/values/value_converter_oledb.h"

namespace korvan {
namespace {

/// The converter of a bound parameter, which has been given a value.
CValueConverterOledb& BoundValue(const CObjectArray<CColumnSelectItem>& bound, size_t index) {
    // The cast relies on a value being there: bWriteParameterLiteral sends a parameter without one
    // to the base class and does not add it to the bound ones.
    return static_cast<CValueConverterOledb&>(*bound.pGetAt(index)->pGetValue());
}

}  // namespace

LiteralFamilies CSqlQueryOledb::nParameterTypeFlags() const {
    LiteralFamilies families;
    for (size_t i = 0; i < nGetParameterMarkerCount(); ++i) {
        // Parameters without a value add no family, as they are not bound in any case.
        if (const CValueConverter* value = pGetParameterMarker(i)->pGetValue()) {
            families.set(nTypeFlagMask(value->nGetType()));
        }
    }
    return families;
}

bool CSqlQueryOledb::bWriteParameterLiteral(CSqlParameter& parameter, ColumnTypes types, LiteralFamilies literals,
                                            CErrorState* error) {
    const CValueConverter* value = parameter.pGetValue();
    // With no literal families, each parameter that has a value is bound. With Text among them, a
    // text value can go to the base class while an integer beside it still becomes a "?".
    if (!value || (!literals.empty() && bWriteParameterAsLiteral(*value, literals))) {
        return CSqlQuery::bWriteParameterLiteral(parameter, types, literals, error);
    }
    AppendOutputText(GetConnectionOledb().bConnectionIsOracle() ? u"( ? )" : u"? ");
    // Added in the same step as its marker, which keeps the bound parameters in the order of the
    // markers. A result of 0 means failure.
    return nAddParameter(parameter) != 0;
}

Ref<CAdoCommand> CSqlQueryOledb::pCreateAdoCommand(LiteralFamilies literals, CAdoCommand* earlier, CErrorState* error) {
    ClearOutputText();
    CAdoConnection* connection = GetConnectionOledb().GetAdoConnection();
    if (!connection) {
        bFailOutOfMemory(error);
        return nullptr;
    }
    return CatchErrors(error, &GetConnection(), [&]() -> Ref<CAdoCommand> {
        // A command belongs to the connection it was attached to, so one from another connection
        // is passed over.
        if (earlier && earlier->bIsAttachedTo(*connection)) {
            bool rebound = false;
            if (!bRebindParameters(*earlier, literals, rebound, error)) return nullptr;
            if (rebound) return earlier;
        }
        auto command = MakeRef<CAdoCommand>();
        // Creates the ADO object that bBindParameters appends to, so it cannot come later.
        command->Attach(*connection);
        const std::optional<std::u16string_view> sql = pGetExecutableSql(literals, error);
        if (!sql || !bBindParameters(*command, error)) return nullptr;
        command->SetText(*sql);
        return command;
    });
}

bool CSqlQueryOledb::bBindParameters(CAdoCommand& command, CErrorState* error) {
    const auto& bound = GetBoundParameters();
    for (size_t i = 0; i < bound.size(); ++i) {
        CValueConverterOledb& value = BoundValue(bound, i);
        if (!value.bEnsureValue(error)) return false;
        const VariantShape& shape = value.GetVariantShape();
        command.AppendParameter(*value.pGetVariant(), static_cast<int32_t>(shape.size), shape.precision);
    }
    return true;
}

bool CSqlQueryOledb::bRebindParameters(CAdoCommand& command, LiteralFamilies literals, bool& rebound,
                                       CErrorState* error) {
    const std::optional<std::u16string_view> sql = pGetExecutableSql(literals, error);
    if (!sql) return false;
    const auto& bound = GetBoundParameters();
    // True with `rebound` still false means that the command does not fit and a new one is needed;
    // false is kept for errors.
    if (!command.bHasTextAndCount(*sql, bound.size())) return true;
    for (size_t i = 0; i < bound.size(); ++i) {
        CValueConverterOledb& value = BoundValue(bound, i);
        if (!value.bEnsureValue(error)) return false;
        const VariantShape& shape = value.GetVariantShape();
        const ParameterShape wanted{value.pGetVariant()->vt, static_cast<int32_t>(shape.size), shape.precision};
        // All shapes are checked before any value is set. If the third of three parameters does
        // not fit, the earlier command still holds its old values throughout, not a mixture.
        if (!command.bParameterFits(i, wanted)) return true;
    }
    for (size_t i = 0; i < bound.size(); ++i) {
        command.SetParameterValue(i, *BoundValue(bound, i).pGetVariant());
    }
    rebound = true;
    return true;
}

}  // namespace korvan
