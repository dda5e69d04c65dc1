// Makes `new` fail on this thread, in this test program.
#pragma once

namespace korvan {

/// For its scope, lets `successes` allocations succeed and fails all that follow.
class CFailingHeap {
public:
    explicit CFailingHeap(int successes);
    ~CFailingHeap();

    bool bHasRefused() const;
};

}  // namespace korvan
