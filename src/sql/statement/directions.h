// How the directions of a read relate to each other.
#pragma once

#include "korvan/table_options.h"

namespace korvan {

constexpr bool bStartsAtAnEnd(ReadDirection direction) {
    return direction == ReadDirection::First || direction == ReadDirection::Last;
}

constexpr bool bGoesForward(ReadDirection direction) {
    return direction == ReadDirection::First || direction == ReadDirection::Next;
}

/// The end from which records come in the same order: First for Next, Last for Previous.
constexpr ReadDirection EndBehind(ReadDirection direction) {
    return bGoesForward(direction) ? ReadDirection::First : ReadDirection::Last;
}

/// The same move through the records in reverse order.
constexpr ReadDirection Mirrored(ReadDirection direction) {
    if (bStartsAtAnEnd(direction)) return bGoesForward(direction) ? ReadDirection::Last : ReadDirection::First;
    return bGoesForward(direction) ? ReadDirection::Previous : ReadDirection::Next;
}

}  // namespace korvan
