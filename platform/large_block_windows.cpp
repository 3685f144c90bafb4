#include <windows.h>

#include <new>

#include "platform/large_block.h"

namespace platform {

// Reserved and committed in one step; the system hands out zero-filled pages
// on first touch. Large pages need a privilege an ordinary user lacks, so the
// block has ordinary pages.
void* Allocate_Large_Block(std::size_t length) {
    void* block = VirtualAlloc(nullptr, length, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!block) throw std::bad_alloc();
    return block;
}

void Free_Large_Block(void* block, std::size_t) noexcept {
    VirtualFree(block, 0, MEM_RELEASE);
}

} // namespace platform
