// Between VARIANTs and the values of a backend. Nothing is cut or wrapped round: what does not fit is refused.
#pragma once

#include <string>

#include "platform/automation.h"
#include "standins/ado/backend/backend.h"

namespace korvan::adostandin {

/// The value as a column of `type` shows it. One that is not of the column's kind, or beyond its range, comes in a
/// VARIANT type that holds it.
CVariant ToVariant(const ValueView& value, ado::DataTypeEnum type);

/// The value as a column or parameter of `type` takes it; adVariant takes it as it is.
Value ToValue(const VARIANT& variant, ado::DataTypeEnum type);

/// The bytes of a byte array or a BSTR.
std::string BytesOf(const VARIANT& variant);

/// What those bytes are to a column of `type`. Wide text reads them as UTF-16.
Value BytesToValue(std::string bytes, ado::DataTypeEnum type);

bool bIsWideText(ado::DataTypeEnum type);

}  // namespace korvan::adostandin
