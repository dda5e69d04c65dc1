/*
 * Replaces the global new and delete of the program with malloc and free, and lets CFailingHeap
 * limit how many allocations succeed on its thread.
 */
#include "foundation/failing_heap.h"

#include <cstdlib>
#include <new>

namespace korvan {
namespace {

thread_local bool gLimited = false;
/// Goes below 0 with the first refusal.
thread_local int gAllowance = 0;

// With an allowance of 1 the first call passes, and the second finds 0, fails and leaves -1, which
// bHasRefused looks for.
void* pAllocate(size_t size) { return gLimited && gAllowance-- <= 0 ? nullptr : std::malloc(size ? size : 1); }

}  // namespace

CFailingHeap::CFailingHeap(int successes) {
    gAllowance = successes;
    gLimited = true;
}

CFailingHeap::~CFailingHeap() { gLimited = false; }

bool CFailingHeap::bHasRefused() const { return gAllowance < 0; }

}  // namespace korvan

void* operator new(size_t size) {
    if (void* memory = korvan::pAllocate(size)) return memory;
    throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return korvan::pAllocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
