#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "platform/large_block.h"

namespace platform {

// The block is aligned to the unit: the mapping is taken one unit larger and
// the unaligned head and the tail beyond the length go back at once, so every
// part of the block can be backed by huge pages.
void* Allocate_Large_Block(std::size_t length) {
    const std::size_t span = length + large_block_unit;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned =
        (start + large_block_unit - 1) / large_block_unit * large_block_unit;
    if (aligned > start) munmap(raw, aligned - start);
    const std::uintptr_t tail = aligned + length;
    if (start + span > tail) munmap(reinterpret_cast<void*>(tail), start + span - tail);
    void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    // Best effort: without transparent huge pages the block simply has
    // ordinary pages.
    madvise(block, length, MADV_HUGEPAGE);
#endif
    return block;
}

void Free_Large_Block(void* block, std::size_t length) noexcept {
    munmap(block, length);
}

} // namespace platform
