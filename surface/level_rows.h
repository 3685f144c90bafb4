#pragma once
// The moment pairs of the surface's levels: rows of one width (one point per
// frame) in one contiguous block, each row seen through a view.
//
// About ten thousand rows of 360 points (58 MB) are written at every
// assembly. As one block they cost one allocation instead of one per row;
// a block of 2 MB or more is mapped on its own and marked for transparent
// huge pages where the system offers them (far fewer page faults); and the
// block is kept when the next assembly needs no more room, so computing again
// neither grows the memory nor faults it in anew.
#include <cstddef>
#include <span>

#include "model/unt_struktury.h"

class TLevelRows {
public:
    TLevelRows() = default;
    TLevelRows(const TLevelRows& other);
    TLevelRows& operator=(const TLevelRows& other);
    TLevelRows(TLevelRows&& other) noexcept;
    TLevelRows& operator=(TLevelRows&& other) noexcept;
    ~TLevelRows();

    std::size_t size() const { return rows_; }
    bool empty() const { return rows_ == 0; }
    std::size_t width() const { return width_; } // points per row
    std::span<TPoint2D> operator[](std::size_t j) { return {data_ + j * width_, width_}; }
    std::span<const TPoint2D> operator[](std::size_t j) const {
        return {data_ + j * width_, width_};
    }
    TPoint2D* data() { return data_; }
    const TPoint2D* data() const { return data_; }

    // rows x width points. The block is kept when it is large enough;
    // otherwise a new one is taken before the old one is let go, so a failure
    // (std::bad_alloc) leaves the rows as they were. The points hold no
    // particular value afterwards (those of an earlier use, or zero): the
    // caller writes every one.
    void Resize(std::size_t rows, std::size_t width);
    // Appends a row; every row must have the width of the first
    // (std::invalid_argument otherwise).
    void push_back(std::span<const TPoint2D> row);
    // Lets go of the block.
    void Release() noexcept;

    // Row iteration, so that `for (auto row : level_M)` sees each row's view.
    template <class P> class TRowIterator {
    public:
        TRowIterator(P* base, std::size_t width, std::size_t j)
            : base_(base), width_(width), j_(j) {}
        std::span<P> operator*() const { return {base_ + j_ * width_, width_}; }
        TRowIterator& operator++() {
            ++j_;
            return *this;
        }
        bool operator==(const TRowIterator& o) const { return j_ == o.j_; }

    private:
        P* base_;
        std::size_t width_, j_;
    };
    TRowIterator<TPoint2D> begin() { return {data_, width_, 0}; }
    TRowIterator<TPoint2D> end() { return {data_, width_, rows_}; }
    TRowIterator<const TPoint2D> begin() const { return {data_, width_, 0}; }
    TRowIterator<const TPoint2D> end() const { return {data_, width_, rows_}; }

private:
    TPoint2D* data_ = nullptr;
    std::size_t rows_ = 0, width_ = 0;
    std::size_t capacity_ = 0; // points the block holds
    bool mapped_ = false;      // the block is a mapping of its own (else from new[])
};
