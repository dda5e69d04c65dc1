// Finds the table and the columns behind a SELECT. The drivers cannot be trusted with this: one gives an alias as the
// base name, and none tells a self-join or a union from a plain read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standins/ado/odbc/product.h"

namespace korvan::adostandin {

/// Names are without quotes, and folded as the database folds them.
struct SelectShape {
    struct Item {
        enum class Kind { Column, AllColumns, Expression };
        Kind kind;
        std::string column;
    };

    std::string schema;
    std::string table;
    std::vector<Item> items;
};

/// The shape of a SELECT of which each row is certainly one row of one table; else nothing.
std::optional<SelectShape> ShapeOf(std::string_view sql, Product product);

}  // namespace korvan::adostandin
