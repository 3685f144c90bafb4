#pragma once
// The drawing-entity list of a DXF import: lines, circles and arcs read from a
// drawing, broken into straight chords and chained end to end into the outer
// contour and the openings of a section.
//
// Included from unt_struktury.h after TLineRec and TContour are declared.
#include <cstddef>
#include <cstdint>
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
    // Back link kept by the list only, so an entity can be unlinked without
    // walking from the head.
    TDane_Obiekt_LCA* prev_ = nullptr;
};

// Result of Assemble_Contours.
enum : int {
    contours_closed = 0,    // every contour closed (or nothing to chain)
    outer_not_closed = 1,   // the outer contour does not close
    opening_not_closed = 2, // an opening does not close
};

// The drawing's entities held in one array, in list order: what a drawing is
// read into, broken into chords and assembled in place (no node per entity,
// the contour's lines are the array's own). The list below does the same
// steps through these functions.

// The lines an entity becomes: 1 for a line, 72 for a circle, as many as
// Arcs_To_Lines gives an arc (1 for an arc it refuses).
std::size_t Lines_Of(const TLineRec& entity);

// Each circle becomes 72 counter-clockwise chords of 5 degrees, appended at
// the tail in the order of the circles; the other entities keep their order.
void Circles_To_Lines(std::vector<TLineRec>& entities);
// Each arc (counter-clockwise from angle_start to angle_end, equal angles a
// full turn) becomes max(n, 1) chords, n = span / 5 truncated (a span within
// 1e-9 degree of a multiple of 5 counts as that multiple): all of 5 degrees
// but the last, which reaches the arc's end (5..10 degrees, or the whole arc
// when it spans less than 5), appended at the tail in the order of the arcs.
// An arc spanning more than one turn, or with angles that are not finite,
// raises Skorva_Error and leaves the entities as they were.
void Arcs_To_Lines(std::vector<TLineRec>& entities);

// Chains every line into `contour`: the first line with the smallest
// min(x_pocz, x_kon) starts the outer contour; the next line of a chain is the
// first line in list order with an end point within 1e-6 m (strictly, per
// coordinate) of the chain's end (its start tried before its end; a line
// found by its end is reversed); each later chain, started from the first
// remaining line in list order, is an opening. A contour closes when its last
// end point lies within 1e-4 m (inclusive, per coordinate) of its first start
// point. Returns contours_closed, outer_not_closed or opening_not_closed.
// No entities: contours_closed, `contour` untouched. The entities become the
// contour's lines; on failure `contour` holds what was chained, the remaining
// positions zero lines, and `unchained` (when given) receives the entities not
// chained, in list order; open_x/open_y (when given) the end point where the
// chain stopped.
int Assemble_Contours(std::vector<TLineRec> entities, TContour& contour, double* open_x = nullptr,
                      double* open_y = nullptr, std::vector<TLineRec>* unchained = nullptr);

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

    // Circles_To_Lines and Arcs_To_Lines above, on the list.
    void Circles_To_Lines();
    void Arcs_To_Lines();
    // Moves the first line with the smallest min(x_pocz, x_kon) to the head.
    void Leftmost_To_Front();
    // The first line in list order with an end point within 1e-6 m (strictly,
    // per coordinate) of (x, y); its start is tried before its end, and a line
    // found by its end is reversed. nullptr when no line fits.
    TDane_Obiekt_LCA* Find_Next(double x, double y);

    // Assemble_Contours above on the list's entities; on failure the
    // unchained entities stay in the list.
    int Assemble_Contours(TContour& contour, double* open_x = nullptr, double* open_y = nullptr);

private:
    void Link_Tail(TDane_Obiekt_LCA* entity);
    void Unlink(TDane_Obiekt_LCA* entity);
    void Clear();
    std::vector<TLineRec> Entities() const;
    void Replace(const std::vector<TLineRec>& entities);

    TDane_Obiekt_LCA* tail_ = nullptr;
};
