// The query in the form that binds its parameters through ADO, except those of the families that must be literals.
#pragma once

#include <cstdint>

#include "oledb/connection/connection_oledb.h"
#include "oledb/query/ado_command.h"
#include "sql/query/sql_query.h"

namespace korvan {

class CSqlQueryOledb final : public CSqlQuery {
public:
    explicit CSqlQueryOledb(CConnection& connection) : CSqlQuery(connection) {}

    CConnectionOledb& GetConnectionOledb() const { return AsOledb(GetConnection()); }

    /// The options with which the statement runs the query.
    uint32_t nGetExecutionMark() const { return executionMark_; }
    void SetExecutionMark(uint32_t options) { executionMark_ = options; }

    /// The families of the parameters' values.
    LiteralFamilies nParameterTypeFlags() const;

    /// Builds the executable text anew, with the parameters of `literals` written into it and the others bound. An
    /// `earlier` command, which may be null, serves again if it has the same text and parameters of the same shapes:
    /// it then takes this query's values. Null on failure.
    Ref<CAdoCommand> pCreateAdoCommand(LiteralFamilies literals, CAdoCommand* earlier, CErrorState* error);

private:
    bool bWriteParameterLiteral(CSqlParameter& parameter, ColumnTypes types, LiteralFamilies literals,
                                CErrorState* error) override;
    bool bBindParameters(CAdoCommand& command, CErrorState* error);
    /// Sets `rebound` if `command` fits the text and parameters, and has taken their values.
    bool bRebindParameters(CAdoCommand& command, LiteralFamilies literals, bool& rebound, CErrorState* error);

    uint32_t executionMark_ = 0;
};

inline CSqlQueryOledb& AsOledb(CSqlQuery& query) { return static_cast<CSqlQueryOledb&>(query); }

}  // namespace korvan
