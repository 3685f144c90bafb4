#pragma once
// The drawing-entity list of a DXF import: lines, circles and arcs read from a
// drawing, broken into straight chords and chained end to end into the outer
// contour and the openings of a section.
//
// Included from unt_struktury.h after TLineRec and TContour are declared.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

class TLista_Obiekt_LCA;

// One drawing entity: kind 0 line, 1 circle, 2 arc (see TLineRec).
class TDane_Obiekt_LCA {
public:
    explicit TDane_Obiekt_LCA(const TLineRec& rec) : data(rec) {}
    TDane_Obiekt_LCA(const TDane_Obiekt_LCA&) = delete;
    TDane_Obiekt_LCA& operator=(const TDane_Obiekt_LCA&) = delete;

    TLineRec data;
    TDane_Obiekt_LCA* next = nullptr; // the following entity, none at the tail

private:
    friend class TLista_Obiekt_LCA;
    // Back link kept by the list only, so an entity found through the end-point
    // index can be unlinked without walking from the head.
    TDane_Obiekt_LCA* prev_ = nullptr;
    // Position in list order while a contour is assembled (smaller = earlier).
    std::uint64_t order_ = 0;
};

// Result of Assemble_Contours.
enum : int {
    contours_closed = 0,    // every contour closed (or nothing to chain)
    outer_not_closed = 1,   // the outer contour does not close
    opening_not_closed = 2, // an opening does not close
};

// An owning singly linked list of drawing entities, in the order they were
// appended (minus removed entities; only Leftmost_To_Front moves one).
class TLista_Obiekt_LCA {
public:
    TLista_Obiekt_LCA() = default;
    ~TLista_Obiekt_LCA();
    TLista_Obiekt_LCA(const TLista_Obiekt_LCA&) = delete;
    TLista_Obiekt_LCA& operator=(const TLista_Obiekt_LCA&) = delete;

    int entity_count = 0;
    TDane_Obiekt_LCA* head = nullptr;

    void Append(const TLineRec& rec);
    // Unlinks and frees an entity of this list.
    void Remove(TDane_Obiekt_LCA* entity);

    // Each circle becomes 72 counter-clockwise chords of 5 degrees, appended at
    // the tail in the order of the circles.
    void Circles_To_Lines();
    // Each arc (counter-clockwise from angle_start to angle_end, equal angles a
    // full turn) becomes max(n, 1) chords, n = span / 5 truncated (a span
    // within 1e-9 degree of a multiple of 5 counts as that multiple): all of
    // 5 degrees but the last, which reaches the arc's end (5..10 degrees, or the
    // whole arc when it spans less than 5). An arc spanning more than one turn,
    // or with angles that are not finite, raises Skorva_Error.
    void Arcs_To_Lines();
    // Moves the first line with the smallest min(x_pocz, x_kon) to the head.
    void Leftmost_To_Front();
    // The first line in list order with an end point within 1e-6 m (strictly,
    // per coordinate) of (x, y); its start is tried before its end, and a line
    // found by its end is reversed. nullptr when no line fits.
    TDane_Obiekt_LCA* Find_Next(double x, double y);

    // Chains every line into `contour`: the chain through the leftmost line is
    // the outer contour, each later chain (started from the first remaining
    // line in list order) an opening. A contour closes when its last end point
    // lies within 1e-4 m (inclusive, per coordinate) of its first start point.
    // Returns contours_closed, outer_not_closed or opening_not_closed. An empty
    // list returns contours_closed and leaves `contour` untouched. On failure
    // `contour` holds what was chained, the remaining positions zero lines, and
    // the unchained entities stay in the list; open_x/open_y (when given)
    // receive the end point where the chain stopped.
    int Assemble_Contours(TContour& contour, double* open_x = nullptr, double* open_y = nullptr);

private:
    void Link_Tail(TDane_Obiekt_LCA* entity);
    void Unlink(TDane_Obiekt_LCA* entity);
    void Clear();

    TDane_Obiekt_LCA* tail_ = nullptr;

    // End-point index used while assembling: cell -> ids (list order) of the
    // entities with an end point in it. Cells are larger than the join
    // tolerance, so a match lies in at most 2 x 2 cells around the sought point.
    struct Cell {
        std::vector<std::uint64_t> ids; // ascending
        std::size_t first = 0;          // entries before it are all chained
    };
    struct Cell_Hash {
        std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& c) const noexcept {
            return std::size_t(Mix(Mix(std::uint64_t(c.first)) ^ std::uint64_t(c.second)));
        }
        static std::uint64_t Mix(std::uint64_t z) noexcept { // splitmix64 finaliser
            z += 0x9E3779B97F4A7C15ULL;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            return z ^ (z >> 31);
        }
    };
    std::unordered_map<std::pair<std::int64_t, std::int64_t>, Cell, Cell_Hash> index_;
    std::vector<TDane_Obiekt_LCA*> by_order_; // nullptr once chained
    void Build_Index();
    void Drop_Index();
    TDane_Obiekt_LCA* Find_Next_Indexed(double x, double y);
};
