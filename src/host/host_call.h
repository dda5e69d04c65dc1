// The frame of every host operation that can fail.
#pragma once

#include "foundation/errors/error_state.h"
#include "host/library.h"

namespace korvan {

/// Runs `work(CErrorState&)` under the library-wide lock, and answers what it answers. When that is false or null, the
/// state is handed to the host through `out`. Exceptions pass.
template <class Work>
auto RunHostCall(IErrorState** out, Work&& work) {
    CErrorState error;
    const CLibraryLock lock;
    const auto result = work(error);
    if (!result) HandOverErrorState(error, out);
    return result;
}

}  // namespace korvan
