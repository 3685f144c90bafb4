#include "cli/heap_pages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

void Heap_In_Huge_Pages() {
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr int pad = 64 << 20;             // the heap grows by this much at a time
    constexpr std::uintptr_t huge = 2u << 20; // a huge page
    // One arena for all threads (the workers allocate a few blocks per
    // frame), blocks below 32 MB from the heap, and no trimming of its top.
    if (mallopt(M_ARENA_MAX, 1) != 1) return;
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, pad);
    // A block larger than what is left at the top makes the heap grow now.
    void* const before = sbrk(0);
    // (volatile: a block that is never used could be left out altogether)
    void* volatile grow = std::malloc(std::size_t(1) << 20);
    void* const after = sbrk(0);
    std::free(grow);
    if (before == reinterpret_cast<void*>(-1) || after <= before) return;
    const std::uintptr_t lo = (reinterpret_cast<std::uintptr_t>(before) + huge - 1) & ~(huge - 1);
    const std::uintptr_t hi = reinterpret_cast<std::uintptr_t>(after) & ~(huge - 1);
    if (hi > lo) madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_HUGEPAGE);
#endif
}
