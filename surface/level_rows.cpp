/*
 * Keeps all rows of width points in one contiguous block of TPoint2D and records how that block
 * was obtained. Blocks of platform::large_block_unit bytes or more come from
 * platform::Allocate_Large_Block, smaller ones from new[]. The flag mapped_ makes Release hand
 * each block back the same way it was taken. Resize reuses the block whenever capacity_ already
 * covers rows × width. Otherwise it takes the new block before releasing the old one. push_back
 * grows by building a larger TLevelRows aside and moving it in, and the copy and move members
 * carry data_, capacity_ and mapped_ together.
 */
#include "surface/level_rows.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/large_block.h"

TLevelRows::~TLevelRows() {
    Release();
}

void TLevelRows::Release() noexcept {
    if (data_) {
        if (mapped_) {
            // The length is recomputed from capacity_, which is exactly the point count the block
            // was allocated for, so it matches the length passed to Allocate_Large_Block.
            platform::Free_Large_Block(data_,
                                       platform::Large_Block_Length(capacity_ * sizeof(TPoint2D)));
        } else {
            delete[] data_;
        }
    }
    data_ = nullptr;
    rows_ = width_ = capacity_ = 0;
    mapped_ = false;
}

void TLevelRows::Resize(std::size_t rows, std::size_t width) {
    // Refuses before anything changes when rows × width × sizeof(TPoint2D) would overflow
    // std::size_t. With width 0 the test is skipped and points is 0, so nothing is allocated.
    if (width != 0 && rows > std::numeric_limits<std::size_t>::max() / sizeof(TPoint2D) / width)
        throw std::bad_alloc();
    const std::size_t points = rows * width;
    // A smaller request keeps the larger block, so capacity_ may exceed rows_ × width_ afterwards.
    if (points > capacity_) {
        const std::size_t bytes = points * sizeof(TPoint2D);
        TPoint2D* block;
        // Blocks from one unit (2 MB) up come from the system on their own.
        bool mapped = bytes >= platform::large_block_unit;
        if (mapped) {
            // Zero-filled memory is a valid array of zero points.
            block = static_cast<TPoint2D*>(
                platform::Allocate_Large_Block(platform::Large_Block_Length(bytes)));
        } else {
            block = new TPoint2D[points];
        }
        // Runs only after the new block exists, so a throwing allocation leaves data_ and the old
        // rows in place.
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
    // With rows_ = 3, width 360 and capacity_ 1440, a fourth row needs 1440 points and fits
    // without growing.
    if ((rows + 1) * row.size() > capacity_) {
        // Room for twice the rows, the old rows copied over.
        TLevelRows grown;
        // Doubles the row count, with at least 4 rows, so 5 rows grow to room for 10.
        grown.Resize(std::max<std::size_t>(2 * rows, 4), row.size());
        // Copying rows × row.size() points is exact because width_ equals row.size() whenever rows
        // > 0.
        std::copy(data_, data_ + rows * row.size(), grown.data_);
        *this = std::move(grown);
    }
    rows_ = rows + 1;
    width_ = row.size();
    std::copy(row.begin(), row.end(), data_ + rows * width_);
}

// The copy is sized to the other's rows × width, not to its capacity.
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

// The source is left with a null block and zero sizes, so its destructor frees nothing.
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
