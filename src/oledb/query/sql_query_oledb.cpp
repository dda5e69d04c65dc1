#include "oledb/query/sql_query_oledb.h"

#include "foundation/errors/raise.h"
#include "oledb/values/value_converter_oledb.h"

namespace korvan {

LiteralFamilies CSqlQueryOledb::nParameterTypeFlags() const {
    LiteralFamilies families;
    for (size_t i = 0; i < nGetParameterMarkerCount(); ++i) {
        if (const CValueConverter* value = pGetParameterMarker(i)->pGetValue()) {
            families.set(nTypeFlagMask(value->nGetType()));
        }
    }
    return families;
}

bool CSqlQueryOledb::bWriteParameterLiteral(CSqlParameter& parameter, ColumnTypes types, LiteralFamilies literals,
                                            CErrorState* error) {
    const CValueConverter* value = parameter.pGetValue();
    if (!value || (!literals.empty() && bWriteParameterAsLiteral(*value, literals))) {
        return CSqlQuery::bWriteParameterLiteral(parameter, types, literals, error);
    }
    AppendOutputText(GetConnectionOledb().bConnectionIsOracle() ? u"( ? )" : u"? ");
    return nAddParameter(parameter) != 0;
}

Ref<CAdoCommand> CSqlQueryOledb::pCreateAdoCommand(LiteralFamilies literals, CErrorState* error) {
    ClearOutputText();
    CAdoConnection* connection = GetConnectionOledb().GetAdoConnection();
    if (!connection) {
        bFailOutOfMemory(error);
        return nullptr;
    }
    return CatchErrors(error, &GetConnection(), [&]() -> Ref<CAdoCommand> {
        auto command = MakeRef<CAdoCommand>();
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
        auto& value = static_cast<CValueConverterOledb&>(*bound.pGetAt(i)->pGetValue());
        if (!value.bEnsureValue(error)) return false;
        const VariantShape& shape = value.GetVariantShape();
        command.AppendParameter(*value.pGetVariant(), static_cast<int32_t>(shape.size), shape.precision);
    }
    return true;
}

}  // namespace korvan
