#include "surface/level_rows.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

// Blocks from this size up are mapped on their own, aligned to and rounded up
// to the size of a transparent huge page, so that every part of them can be
// backed by huge pages.
constexpr std::size_t huge_page = std::size_t(2) << 20;

std::size_t Mapped_Length(std::size_t bytes) {
    return (bytes + huge_page - 1) / huge_page * huge_page;
}

// A mapping of `length` bytes (a multiple of huge_page) aligned to huge_page,
// zero-filled by the system. The pages are only faulted in as they are
// written.
void* Map_Aligned(std::size_t length) {
    const std::size_t span = length + huge_page;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + huge_page - 1) / huge_page * huge_page;
    // The unaligned head and the tail beyond the length go back at once.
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

} // namespace

TLevelRows::~TLevelRows() {
    Release();
}

void TLevelRows::Release() noexcept {
    if (data_) {
        if (mapped_) {
            munmap(data_, Mapped_Length(capacity_ * sizeof(TPoint2D)));
        } else {
            delete[] data_;
        }
    }
    data_ = nullptr;
    rows_ = width_ = capacity_ = 0;
    mapped_ = false;
}

void TLevelRows::Resize(std::size_t rows, std::size_t width) {
    if (width != 0 && rows > std::numeric_limits<std::size_t>::max() / sizeof(TPoint2D) / width)
        throw std::bad_alloc();
    const std::size_t points = rows * width;
    if (points > capacity_) {
        const std::size_t bytes = points * sizeof(TPoint2D);
        TPoint2D* block;
        bool mapped = bytes >= huge_page;
        if (mapped) {
            // Zero-filled memory is a valid array of zero points.
            block = static_cast<TPoint2D*>(Map_Aligned(Mapped_Length(bytes)));
        } else {
            block = new TPoint2D[points];
        }
        Release();
        data_ = block;
        capacity_ = points;
        mapped_ = mapped;
    }
    rows_ = rows;
    width_ = width;
}

void TLevelRows::push_back(std::span<const TPoint2D> row) {
    if (rows_ > 0 && row.size() != width_)
        throw std::invalid_argument("a level row must hold one point per frame of the others");
    const std::size_t rows = rows_;
    if ((rows + 1) * row.size() > capacity_) {
        // Room for twice the rows, the old rows copied over.
        TLevelRows grown;
        grown.Resize(std::max<std::size_t>(2 * rows, 4), row.size());
        std::copy(data_, data_ + rows * row.size(), grown.data_);
        *this = std::move(grown);
    }
    rows_ = rows + 1;
    width_ = row.size();
    std::copy(row.begin(), row.end(), data_ + rows * width_);
}

TLevelRows::TLevelRows(const TLevelRows& other) {
    Resize(other.rows_, other.width_);
    std::copy(other.data_, other.data_ + other.rows_ * other.width_, data_);
}

TLevelRows& TLevelRows::operator=(const TLevelRows& other) {
    if (this != &other) {
        Resize(other.rows_, other.width_);
        std::copy(other.data_, other.data_ + other.rows_ * other.width_, data_);
    }
    return *this;
}

TLevelRows::TLevelRows(TLevelRows&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), rows_(std::exchange(other.rows_, 0)),
      width_(std::exchange(other.width_, 0)), capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

TLevelRows& TLevelRows::operator=(TLevelRows&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        rows_ = std::exchange(other.rows_, 0);
        width_ = std::exchange(other.width_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}
