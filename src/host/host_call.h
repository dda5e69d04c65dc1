// The frame of every host operation that can fail.
#pragma once

#include "foundation/errors/error_state.h"
#include "host/library.h"
#include "host/runtime_binding.h"

namespace korvan {

/// Runs `work(CErrorState&)` under the library-wide lock, and answers what it answers. When that is false or null, the
/// state is handed to the host through `out`. Exceptions pass. Without what the runtime must lend, `work` does not run,
/// and the call fails with the error that says what is missing.
template <class Work>
auto RunHostCall(IErrorState** out, Work&& work) {
    CErrorState error;
    const CLibraryLock lock;
    const auto result = bCheckRuntimeServices(error) ? work(error) : decltype(work(error)){};
    if (!result) HandOverErrorState(error, out);
    return result;
}

/// For an operation without that frame: whether the runtime has lent what it must. Otherwise the error is handed to
/// the host through `out`, which may be null.
inline bool bHasRuntimeServices(IErrorState** out) {
    return RunHostCall(out, [](CErrorState&) { return true; });
}

}  // namespace korvan
