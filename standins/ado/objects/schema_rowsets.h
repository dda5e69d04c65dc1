// The rows that Connection.OpenSchema answers.
#pragma once

#include <memory>

#include "standins/ado/backend/backend.h"

namespace korvan::adostandin {

/// Throws for any schema but the provider's types and literals.
std::unique_ptr<CResult> ReadSchema(CSession& session, ado::SchemaEnum schema);

}  // namespace korvan::adostandin
