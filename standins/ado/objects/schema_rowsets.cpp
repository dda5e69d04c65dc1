#include "standins/ado/objects/schema_rowsets.h"

namespace korvan::adostandin {
namespace {

using namespace ado;

constexpr int64_t kNameLength = 128;

std::string_view NameOf(DBLITERALENUM literal) {
    switch (literal) {
        case DBLITERAL_ESCAPE_PERCENT: return "ESCAPE_PERCENT_PREFIX";
        case DBLITERAL_ESCAPE_UNDERSCORE: return "ESCAPE_UNDERSCORE_PREFIX";
        case DBLITERAL_LIKE_PERCENT: return "LIKE_PERCENT";
        case DBLITERAL_LIKE_UNDERSCORE: return "LIKE_UNDERSCORE";
        case DBLITERAL_QUOTE: return "QUOTE";
        case DBLITERAL_QUOTE_SUFFIX: return "QUOTE_SUFFIX";
        case DBLITERAL_ESCAPE_PERCENT_SUFFIX: return "ESCAPE_PERCENT_SUFFIX";
        case DBLITERAL_ESCAPE_UNDERSCORE_SUFFIX: return "ESCAPE_UNDERSCORE_SUFFIX";
    }
    return "";
}

}  // namespace

std::unique_ptr<CResult> ReadSchema(CSession& session, SchemaEnum schema) {
    std::vector<ColumnInfo> columns;
    std::vector<CRow> rows;
    if (schema == adSchemaDBInfoLiterals) {
        columns = {{"LiteralName", adVarWChar, kNameLength},
                   {"LiteralValue", adVarWChar, kNameLength},
                   {"Literal", adInteger, sizeof(int32_t)}};
        for (const ProviderLiteral& literal : session.Literals()) {
            rows.push_back(
                {Value::Text(NameOf(literal.code)), Value::Text(literal.text), Value::Integer(literal.code)});
        }
    } else if (schema == adSchemaProviderTypes) {
        columns = {{"TYPE_NAME", adVarWChar, kNameLength},
                   {"DATA_TYPE", adUnsignedSmallInt, sizeof(uint16_t)},
                   {"IS_LONG", adBoolean, sizeof(int16_t)}};
        for (const ProviderType& type : session.Types()) {
            rows.push_back({Value::Text(type.name), Value::Integer(type.type), Value::Integer(type.isLong)});
        }
    } else {
        throw CProviderError(adErrFeatureNotAvailable);
    }
    return std::make_unique<CListedResult>(std::move(columns), std::move(rows));
}

}  // namespace korvan::adostandin
