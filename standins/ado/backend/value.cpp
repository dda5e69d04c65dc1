#include "standins/ado/backend/value.h"

#include <algorithm>
#include <new>

#include "standins/ado/backend/row_arena.h"

namespace korvan::adostandin {

CRow::CRow(std::span<const ValueView> values, CRowArena* arena) {
    size_t bytes = 0;
    for (const ValueView& value : values) bytes += value.data.size();
    const size_t count = values.size() + (bytes + sizeof(Cell) - 1) / sizeof(Cell);
    void* room = arena ? arena->pAllocate(count * sizeof(Cell)) : nullptr;
    cells_ = {room ? new (room) Cell[count] : new Cell[count], Deleter{room != nullptr}};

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
