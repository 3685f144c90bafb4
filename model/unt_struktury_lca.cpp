// The drawing-entity list and the chaining of its lines into contours.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "model/angles.h"
#include "model/unt_struktury.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

namespace {

constexpr double chord_step = 5.0; // degrees
constexpr int chords_per_circle = 72;
constexpr double join_tolerance = 1e-6;    // m per coordinate, strict
constexpr double closure_tolerance = 1e-4; // m per coordinate, inclusive
// Index cells of 1e-5 m. A point within the join tolerance of (x, y) lies in
// a cell between those of x - 1.5e-6 and x + 1.5e-6 (the margin covers the
// rounding of the subtraction); that range spans at most two cells per axis.
constexpr double cell_size = 1e-5;
constexpr double search_margin = 1.5 * join_tolerance;

TLineRec Chord(const TLineRec& from, double angle_a, double angle_b) {
    TLineRec c; // every other field zero
    c.kind = 0;
    c.colour = from.colour;
    c.x_pocz = from.centre_x + from.radius * std::cos(angles::Radians(angle_a));
    c.y_pocz = from.centre_y + from.radius * std::sin(angles::Radians(angle_a));
    c.x_kon = from.centre_x + from.radius * std::cos(angles::Radians(angle_b));
    c.y_kon = from.centre_y + from.radius * std::sin(angles::Radians(angle_b));
    return c;
}

// Whole chord steps in an arc's span, truncated toward zero; a span within
// span_snap of a whole number of steps counts as that number, so an arc whose
// angles carry rounding (a polyline's bulge, a rotated block) gets the chords
// of the span it stands for: a quarter circle always 18.
constexpr double span_snap = 1e-9; // degrees
int Chord_Count(double span) {
    const double steps = std::round(span / chord_step);
    if (std::fabs(span - steps * chord_step) <= span_snap) return static_cast<int>(steps);
    return static_cast<int>(span / chord_step);
}

bool Near(double a, double b) {
    return std::fabs(a - b) < join_tolerance;
}

std::int64_t Cell_Coord(double v) {
    double c = std::floor(v / cell_size);
    // Beyond about 8e12 m neighbouring doubles are farther apart than the
    // tolerance, so clamping far cells together loses no match.
    constexpr double limit = 4.0e18;
    if (c > limit) c = limit;
    if (c < -limit) c = -limit;
    return static_cast<std::int64_t>(c);
}

} // namespace

TLista_Obiekt_LCA::~TLista_Obiekt_LCA() {
    Clear();
}

void TLista_Obiekt_LCA::Clear() {
    TDane_Obiekt_LCA* e = head;
    while (e) {
        TDane_Obiekt_LCA* n = e->next;
        delete e;
        e = n;
    }
    head = tail_ = nullptr;
    entity_count = 0;
}

void TLista_Obiekt_LCA::Link_Tail(TDane_Obiekt_LCA* e) {
    e->next = nullptr;
    e->prev_ = tail_;
    if (tail_)
        tail_->next = e;
    else
        head = e;
    tail_ = e;
    ++entity_count;
}

void TLista_Obiekt_LCA::Unlink(TDane_Obiekt_LCA* e) {
    if (e->prev_)
        e->prev_->next = e->next;
    else
        head = e->next;
    if (e->next)
        e->next->prev_ = e->prev_;
    else
        tail_ = e->prev_;
    e->next = e->prev_ = nullptr;
    --entity_count;
}

void TLista_Obiekt_LCA::Append(const TLineRec& rec) {
    Link_Tail(new TDane_Obiekt_LCA(rec));
}

void TLista_Obiekt_LCA::Remove(TDane_Obiekt_LCA* entity) {
    if (!entity) return;
    Unlink(entity);
    delete entity;
}

void TLista_Obiekt_LCA::Circles_To_Lines() {
    // One pass gives the same list as taking the first circle again and again:
    // the chords go to the tail, behind every entity and earlier circle's chords.
    TDane_Obiekt_LCA* e = head;
    while (e) {
        TDane_Obiekt_LCA* n = e->next;
        if (e->data.kind == 1) {
            const TLineRec circle = e->data;
            for (int k = 0; k < chords_per_circle; ++k)
                Append(Chord(circle, chord_step * k, chord_step * (k + 1)));
            Remove(e);
            if (!n) break; // the circle was the tail: the rest are its chords
        }
        e = n;
    }
}

void TLista_Obiekt_LCA::Arcs_To_Lines() {
    // Check every arc first, so a bad arc leaves the list as it was.
    for (TDane_Obiekt_LCA* e = head; e; e = e->next) {
        if (e->data.kind != 2) continue;
        const double a = e->data.angle_start, b = e->data.angle_end;
        if (!std::isfinite(a) || !std::isfinite(b)) throw Skorva_Error(Err::arc_angle_not_number);
        const double span = b > a ? b - a : b + 360.0 - a;
        // An end exactly one turn below the start spans nothing and gets one
        // chord; a negative span (the end more than a turn below) is refused.
        if (!(span <= 360.0) || !(span >= 0.0))
            throw Skorva_Error(Err::arc_spans_more_than_turn,
                               {num_text::Format_General(a), num_text::Format_General(b)});
    }
    TDane_Obiekt_LCA* e = head;
    while (e) {
        TDane_Obiekt_LCA* next = e->next;
        if (e->data.kind == 2) {
            const TLineRec arc = e->data;
            const double a = arc.angle_start, b = arc.angle_end;
            const double span = b > a ? b - a : b + 360.0 - a;
            const int n = Chord_Count(span);
            if (n == 0) {
                Append(Chord(arc, a, b));
            } else {
                for (int k = 0; k <= n - 2; ++k)
                    Append(Chord(arc, a + chord_step * k, a + chord_step * (k + 1)));
                Append(Chord(arc, a + chord_step * (n - 1), b));
            }
            Remove(e);
            if (!next) break;
        }
        e = next;
    }
}

void TLista_Obiekt_LCA::Leftmost_To_Front() {
    TDane_Obiekt_LCA* best = head;
    if (!best) return;
    double best_x = std::min(best->data.x_pocz, best->data.x_kon);
    for (TDane_Obiekt_LCA* e = head->next; e; e = e->next) {
        const double x = std::min(e->data.x_pocz, e->data.x_kon);
        if (x < best_x) {
            best_x = x;
            best = e;
        }
    }
    if (best == head) return;
    Unlink(best);
    best->next = head;
    best->prev_ = nullptr;
    head->prev_ = best;
    head = best;
    ++entity_count;
}

TDane_Obiekt_LCA* TLista_Obiekt_LCA::Find_Next(double x, double y) {
    for (TDane_Obiekt_LCA* e = head; e; e = e->next) {
        TLineRec& d = e->data;
        if (Near(d.x_pocz, x) && Near(d.y_pocz, y)) return e;
        if (Near(d.x_kon, x) && Near(d.y_kon, y)) {
            std::swap(d.x_pocz, d.x_kon);
            std::swap(d.y_pocz, d.y_kon);
            return e;
        }
    }
    return nullptr;
}

void TLista_Obiekt_LCA::Build_Index() {
    index_.clear();
    by_order_.clear();
    by_order_.reserve(static_cast<std::size_t>(entity_count));
    index_.reserve(2 * static_cast<std::size_t>(entity_count));
    std::uint64_t order = 0;
    for (TDane_Obiekt_LCA* e = head; e; e = e->next, ++order) {
        e->order_ = order;
        by_order_.push_back(e);
        const TLineRec& d = e->data;
        const bool start_ok = std::isfinite(d.x_pocz) && std::isfinite(d.y_pocz);
        const bool end_ok = std::isfinite(d.x_kon) && std::isfinite(d.y_kon);
        std::pair<std::int64_t, std::int64_t> c1{0, 0}, c2{0, 0};
        if (start_ok) {
            c1 = {Cell_Coord(d.x_pocz), Cell_Coord(d.y_pocz)};
            index_[c1].ids.push_back(order);
        }
        if (end_ok) {
            c2 = {Cell_Coord(d.x_kon), Cell_Coord(d.y_kon)};
            if (!start_ok || c2 != c1) index_[c2].ids.push_back(order);
        }
    }
}

void TLista_Obiekt_LCA::Drop_Index() {
    index_.clear();
    by_order_.clear();
}

// Same answer as Find_Next (the first line in list order that fits, start
// before end) without walking the list: only entities with an end point in the
// cells around (x, y) can fit, and each cell lists them in list order.
TDane_Obiekt_LCA* TLista_Obiekt_LCA::Find_Next_Indexed(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return nullptr;
    const std::int64_t x_lo = Cell_Coord(x - search_margin), x_hi = Cell_Coord(x + search_margin);
    const std::int64_t y_lo = Cell_Coord(y - search_margin), y_hi = Cell_Coord(y + search_margin);
    TDane_Obiekt_LCA* best = nullptr;
    for (std::int64_t cx = x_lo; cx <= x_hi; ++cx) {
        for (std::int64_t cy = y_lo; cy <= y_hi; ++cy) {
            auto it = index_.find({cx, cy});
            if (it == index_.end()) continue;
            Cell& cell = it->second;
            for (std::size_t k = cell.first; k < cell.ids.size(); ++k) {
                TDane_Obiekt_LCA* e = by_order_[cell.ids[k]];
                if (!e) {
                    if (k == cell.first) ++cell.first; // chained: never looked at again
                    continue;
                }
                if (best && e->order_ >= best->order_) break;
                const TLineRec& d = e->data;
                if ((Near(d.x_pocz, x) && Near(d.y_pocz, y)) ||
                    (Near(d.x_kon, x) && Near(d.y_kon, y))) {
                    best = e;
                    break;
                }
            }
        }
    }
    if (!best) return nullptr;
    TLineRec& d = best->data;
    if (!(Near(d.x_pocz, x) && Near(d.y_pocz, y))) {
        std::swap(d.x_pocz, d.x_kon);
        std::swap(d.y_pocz, d.y_kon);
    }
    return best;
}

int TLista_Obiekt_LCA::Assemble_Contours(TContour& contour, double* open_x, double* open_y) {
    if (!head) return contours_closed;

    contour.contour_lines.assign(static_cast<std::size_t>(entity_count), TLineRec{});
    contour.region_lines.assign(1, 0);
    std::size_t i = 0;
    auto& lines = contour.contour_lines;

    Leftmost_To_Front();
    Build_Index();

    auto take = [&](TDane_Obiekt_LCA* e) {
        lines[i++] = e->data;
        by_order_[e->order_] = nullptr;
        Remove(e);
    };

    auto chain = [&]() {
        for (;;) {
            TDane_Obiekt_LCA* e = Find_Next_Indexed(lines[i - 1].x_kon, lines[i - 1].y_kon);
            if (!e) break;
            take(e);
            ++contour.region_lines.back();
        }
    };
    auto closed = [&](std::size_t first) {
        const TLineRec& a = lines[first];
        const TLineRec& b = lines[i - 1];
        const bool bad = std::fabs(a.x_pocz - b.x_kon) > closure_tolerance ||
                         std::fabs(a.y_pocz - b.y_kon) > closure_tolerance;
        if (bad) {
            if (open_x) *open_x = b.x_kon;
            if (open_y) *open_y = b.y_kon;
        }
        return !bad;
    };

    take(head);
    contour.region_lines[0] = 1;
    chain();
    if (!closed(0)) {
        Drop_Index();
        return outer_not_closed;
    }
    while (head) {
        const std::size_t first = i;
        contour.region_lines.push_back(1);
        take(head);
        chain();
        if (!closed(first)) {
            Drop_Index();
            return opening_not_closed;
        }
    }
    Drop_Index();
    return contours_closed;
}
