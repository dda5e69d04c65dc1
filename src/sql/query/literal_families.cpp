#include "sql/query/literal_families.h"

#include "foundation/text/plain_text.h"
#include "host/values/value_converter.h"

namespace korvan {
namespace {

bool bIsEmptyText(const CValueConverter& converter) {
    CTypedValue value;
    if (!bIsPlainTextKind(converter.nGetType()) || !converter.bGetAsTypedValue(value)) return false;
    return bIsWideTextKind(value.nGetType()) ? UpToZero(value.wideText()).empty() : UpToZero(value.ansiText()).empty();
}

}  // namespace

LiteralFamilies nTypeFlagMask(eHostType type) {
    switch (type) {
        case HT_BOOLEAN: return LiteralFamily::Boolean;
        case HT_UINT1:
        case HT_UINT2:
        case HT_UINT4:
        case HT_UINT8:
        case HT_INT1:
        case HT_INT2:
        case HT_INT4:
        case HT_INT8:
        case HT_INT8_PLAIN: return LiteralFamily::Integer;
        case HT_CURRENCY:
        case HT_NUMERIC: return LiteralFamily::Decimal;
        case HT_REAL4:
        case HT_REAL8: return LiteralFamily::Real;
        case HT_STRING:
        case HT_CHAR:
        case HT_ANSI_PTR:
        case HT_ANSI_STRING:
        case HT_WCHAR:
        case HT_WSTRING_PTR: return LiteralFamily::Text;
        case HT_DATE_W:
        case HT_TIME_W:
        case HT_DATETIME:
        case HT_SCALAR8:
        case HT_DATE:
        case HT_TIME: return LiteralFamily::DateTime;
        case HT_BUFFER:
        case HT_DATA_REF:
        case HT_GUID:
        case HT_BLOCK32: return LiteralFamily::Binary;
        default: return {};
    }
}

bool bWriteParameterAsLiteral(const CValueConverter& value, LiteralFamilies families) {
    return (!families.empty() && nTypeFlagMask(value.nGetType()).without(families).empty()) || bIsEmptyText(value);
}

}  // namespace korvan
