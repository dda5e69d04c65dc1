#include "standins/ado/backend/value.h"

#include <algorithm>

namespace korvan::adostandin {

CRow::CRow(std::span<const ValueView> values) {
    size_t bytes = 0;
    for (const ValueView& value : values) bytes += value.data.size();
    cells_ = std::make_unique_for_overwrite<Cell[]>(values.size() + (bytes + sizeof(Cell) - 1) / sizeof(Cell));

    Cell* cell = cells_.get();
    char* data = reinterpret_cast<char*>(cell + values.size());
    for (const ValueView& value : values) {
        cell->kind = value.kind;
        cell->size = static_cast<uint32_t>(value.data.size());
        if (value.kind == ValueKind::Integer) {
            cell->integer = value.integer;
        } else if (value.kind == ValueKind::Real) {
            cell->real = value.real;
        } else {
            cell->data = data;
            data = std::copy(value.data.begin(), value.data.end(), data);
        }
        ++cell;
    }
}

}  // namespace korvan::adostandin
