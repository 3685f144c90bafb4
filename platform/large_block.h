#pragma once
// Large blocks of memory taken straight from the system rather than from the
// heap: zero-filled, their pages only faulted in as they are written, and
// (where the system offers it) marked for transparent huge pages. One source
// per system: large_block_posix.cpp, large_block_windows.cpp.
#include <cstddef>

namespace platform {

// The size every large block is a multiple of, and its alignment where the
// system can give it (a transparent huge page: 2 MB).
constexpr std::size_t large_block_unit = std::size_t(2) << 20;

// Rounds `bytes` up to a whole number of units.
constexpr std::size_t Large_Block_Length(std::size_t bytes) {
    return (bytes + large_block_unit - 1) / large_block_unit * large_block_unit;
}

// A zero-filled block of `length` bytes (a multiple of large_block_unit);
// std::bad_alloc when the system has none.
void* Allocate_Large_Block(std::size_t length);
// Gives back a block of Allocate_Large_Block with the same length.
void Free_Large_Block(void* block, std::size_t length) noexcept;

} // namespace platform
