// The drawing-entity list and the chaining of its lines into contours.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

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

// The end-point index of an assembly: for each line, its id in the buckets of
// the cells of its end points (once when both lie in one bucket). A bucket is
// picked by a hash of the cell; its ids stand in list order, so the first
// line that fits is the first id that fits. `first` skips the ids at a
// bucket's front that are chained already.
class End_Index {
public:
    explicit End_Index(const std::vector<TLineRec>& lines) {
        std::size_t buckets = 1;
        while (buckets < lines.size())
            buckets *= 2;
        shift_ = 64;
        for (std::size_t b = buckets; b > 1; b /= 2)
            --shift_;
        begin_.assign(buckets + 1, 0);
        // counted, then placed in list order (a counting sort by bucket)
        Each_End(lines, [&](std::uint32_t, std::size_t b) { ++begin_[b + 1]; });
        for (std::size_t b = 0; b < buckets; ++b)
            begin_[b + 1] += begin_[b];
        ids_.resize(begin_[buckets]);
        first_.assign(begin_.begin(), begin_.end() - 1);
        Each_End(lines, [&](std::uint32_t id, std::size_t b) { ids_[first_[b]++] = id; });
        first_.assign(begin_.begin(), begin_.end() - 1);
    }

    // The first line in list order, not chained, with an end point near (x, y).
    std::uint32_t Find(const std::vector<TLineRec>& lines, const std::vector<std::uint8_t>& chained,
                       double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return none;
        const std::int64_t x_lo = Cell_Coord(x - search_margin),
                           x_hi = Cell_Coord(x + search_margin);
        const std::int64_t y_lo = Cell_Coord(y - search_margin),
                           y_hi = Cell_Coord(y + search_margin);
        std::uint32_t best = none;
        for (std::int64_t cx = x_lo; cx <= x_hi; ++cx) {
            for (std::int64_t cy = y_lo; cy <= y_hi; ++cy) {
                const std::size_t b = Bucket(cx, cy);
                for (std::size_t k = first_[b]; k < begin_[b + 1]; ++k) {
                    const std::uint32_t id = ids_[k];
                    if (chained[id]) {
                        if (k == first_[b]) ++first_[b]; // never looked at again
                        continue;
                    }
                    if (id >= best) break;
                    const TLineRec& d = lines[id];
                    if ((Near(d.x_pocz, x) && Near(d.y_pocz, y)) ||
                        (Near(d.x_kon, x) && Near(d.y_kon, y))) {
                        best = id;
                        break;
                    }
                }
            }
        }
        return best;
    }

    static constexpr std::uint32_t none = 0xFFFFFFFFu;

private:
    template <class F> void Each_End(const std::vector<TLineRec>& lines, F&& put) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const TLineRec& d = lines[i];
            const bool start_ok = std::isfinite(d.x_pocz) && std::isfinite(d.y_pocz);
            const bool end_ok = std::isfinite(d.x_kon) && std::isfinite(d.y_kon);
            std::size_t b1 = 0;
            if (start_ok) {
                b1 = Bucket(Cell_Coord(d.x_pocz), Cell_Coord(d.y_pocz));
                put(std::uint32_t(i), b1);
            }
            if (end_ok) {
                const std::size_t b2 = Bucket(Cell_Coord(d.x_kon), Cell_Coord(d.y_kon));
                if (!start_ok || b2 != b1) put(std::uint32_t(i), b2);
            }
        }
    }
    std::size_t Bucket(std::int64_t cx, std::int64_t cy) const {
        if (shift_ >= 64) return 0;
        const std::uint64_t h = Mix(Mix(std::uint64_t(cx)) ^ std::uint64_t(cy));
        return std::size_t(h >> shift_);
    }
    static std::uint64_t Mix(std::uint64_t z) { // splitmix64 finaliser
        z += 0x9E3779B97F4A7C15ULL;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    int shift_ = 64;
    std::vector<std::uint32_t> begin_; // bucket b holds ids_[begin_[b] .. begin_[b + 1])
    std::vector<std::uint32_t> first_; // per bucket, its first id that may be unchained
    std::vector<std::uint32_t> ids_;
};

// Puts entities[order[i]] at i, for a permutation `order` (spent on the way).
void Permute(std::vector<TLineRec>& entities, std::vector<std::uint32_t>& order) {
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == i) continue;
        const TLineRec held = entities[i];
        std::size_t j = i;
        for (;;) {
            const std::size_t k = order[j];
            order[j] = std::uint32_t(j);
            if (k == i) {
                entities[j] = held;
                break;
            }
            entities[j] = entities[k];
            j = k;
        }
    }
}

bool Arc_Span(const TLineRec& arc, double& span) {
    const double a = arc.angle_start, b = arc.angle_end;
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    span = b > a ? b - a : b + 360.0 - a;
    // An end exactly one turn below the start spans nothing and gets one
    // chord; a negative span (the end more than a turn below) is refused.
    return span <= 360.0 && span >= 0.0;
}

// Moves the entities of `kind` out (in order), closing the gaps.
std::vector<TLineRec> Take_Kind(std::vector<TLineRec>& entities, std::uint8_t kind) {
    std::vector<TLineRec> taken;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (entities[i].kind == kind)
            taken.push_back(entities[i]);
        else
            entities[kept++] = entities[i];
    }
    entities.resize(kept);
    return taken;
}

// Room for `more` entities without a growth beyond them.
void Make_Room(std::vector<TLineRec>& entities, std::size_t more) {
    if (entities.capacity() < entities.size() + more) entities.reserve(entities.size() + more);
}

} // namespace

std::size_t Lines_Of(const TLineRec& entity) {
    if (entity.kind == 1) return chords_per_circle;
    double span = 0;
    if (entity.kind != 2 || !Arc_Span(entity, span)) return 1;
    return std::size_t(std::max(Chord_Count(span), 1));
}

void Circles_To_Lines(std::vector<TLineRec>& entities) {
    if (std::none_of(entities.begin(), entities.end(),
                     [](const TLineRec& e) { return e.kind == 1; }))
        return;
    const std::vector<TLineRec> circles = Take_Kind(entities, 1);
    Make_Room(entities, circles.size() * chords_per_circle);
    for (const TLineRec& circle : circles)
        for (int k = 0; k < chords_per_circle; ++k)
            entities.push_back(Chord(circle, chord_step * k, chord_step * (k + 1)));
}

void Arcs_To_Lines(std::vector<TLineRec>& entities) {
    // Check every arc first, so a bad arc leaves the entities as they were.
    std::size_t chords = 0;
    bool any = false;
    for (const TLineRec& e : entities) {
        if (e.kind != 2) continue;
        const double a = e.angle_start, b = e.angle_end;
        if (!std::isfinite(a) || !std::isfinite(b)) throw Skorva_Error(Err::arc_angle_not_number);
        double span = 0;
        if (!Arc_Span(e, span))
            throw Skorva_Error(Err::arc_spans_more_than_turn,
                               {num_text::Format_General(a), num_text::Format_General(b)});
        chords += Lines_Of(e);
        any = true;
    }
    if (!any) return;
    const std::vector<TLineRec> arcs = Take_Kind(entities, 2);
    Make_Room(entities, chords);
    for (const TLineRec& arc : arcs) {
        const double a = arc.angle_start, b = arc.angle_end;
        double span = 0;
        Arc_Span(arc, span);
        const int n = Chord_Count(span);
        if (n == 0) {
            entities.push_back(Chord(arc, a, b));
        } else {
            for (int k = 0; k <= n - 2; ++k)
                entities.push_back(Chord(arc, a + chord_step * k, a + chord_step * (k + 1)));
            entities.push_back(Chord(arc, a + chord_step * (n - 1), b));
        }
    }
}

int Assemble_Contours(std::vector<TLineRec> entities, TContour& contour, double* open_x,
                      double* open_y, std::vector<TLineRec>* unchained) {
    const std::size_t n = entities.size();
    if (n == 0) return contours_closed;
    // ids of 32 bits, and `none` beyond them
    if (n >= std::size_t(End_Index::none))
        throw Skorva_Error(Err::dxf_too_many_lines, {std::to_string(End_Index::none - 1)});

    // the leftmost line first, the others in their order
    std::size_t leftmost = 0;
    double best_x = std::min(entities[0].x_pocz, entities[0].x_kon);
    for (std::size_t k = 1; k < n; ++k) {
        const double x = std::min(entities[k].x_pocz, entities[k].x_kon);
        if (x < best_x) {
            best_x = x;
            leftmost = k;
        }
    }
    std::rotate(entities.begin(), entities.begin() + std::ptrdiff_t(leftmost),
                entities.begin() + std::ptrdiff_t(leftmost) + 1);

    contour.region_lines.assign(1, 0);
    std::vector<std::uint32_t> order; // the chained entities, in contour order
    order.reserve(n);
    int result = contours_closed;
    {
        std::vector<std::uint8_t> chained(n, 0);
        End_Index index(entities);
        std::size_t head = 0; // no entity before it is unchained

        auto take = [&](std::uint32_t id) {
            order.push_back(id);
            chained[id] = 1;
        };
        auto chain = [&]() {
            for (;;) {
                const TLineRec& last = entities[order.back()];
                const std::uint32_t id = index.Find(entities, chained, last.x_kon, last.y_kon);
                if (id == End_Index::none) break;
                TLineRec& d = entities[id];
                if (!(Near(d.x_pocz, last.x_kon) && Near(d.y_pocz, last.y_kon))) {
                    std::swap(d.x_pocz, d.x_kon);
                    std::swap(d.y_pocz, d.y_kon);
                }
                take(id);
                ++contour.region_lines.back();
            }
        };
        auto closed = [&](std::size_t first) {
            const TLineRec& a = entities[order[first]];
            const TLineRec& b = entities[order.back()];
            const bool bad = std::fabs(a.x_pocz - b.x_kon) > closure_tolerance ||
                             std::fabs(a.y_pocz - b.y_kon) > closure_tolerance;
            if (bad) {
                if (open_x) *open_x = b.x_kon;
                if (open_y) *open_y = b.y_kon;
            }
            return !bad;
        };
        auto next_head = [&]() {
            while (head < n && chained[head])
                ++head;
            return head < n;
        };

        take(0);
        contour.region_lines[0] = 1;
        chain();
        if (!closed(0)) result = outer_not_closed;
        while (result == contours_closed && next_head()) {
            const std::size_t first = order.size();
            contour.region_lines.push_back(1);
            take(std::uint32_t(head));
            chain();
            if (!closed(first)) result = opening_not_closed;
        }
        // the rest after the chained ones, in list order
        for (std::size_t k = 0; order.size() < n; ++k)
            if (!chained[k]) order.push_back(std::uint32_t(k));
    }
    std::size_t chained_count = 0;
    for (int lines : contour.region_lines)
        chained_count += std::size_t(lines);
    Permute(entities, order);
    if (chained_count < n) {
        const auto rest = entities.begin() + std::ptrdiff_t(chained_count);
        if (unchained) unchained->assign(rest, entities.end());
        std::fill(rest, entities.end(), TLineRec{});
    }
    contour.contour_lines = std::move(entities);
    return result;
}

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

std::vector<TLineRec> TLista_Obiekt_LCA::Entities() const {
    std::vector<TLineRec> out;
    out.reserve(std::size_t(entity_count));
    for (const TDane_Obiekt_LCA* e = head; e; e = e->next)
        out.push_back(e->data);
    return out;
}

void TLista_Obiekt_LCA::Replace(const std::vector<TLineRec>& entities) {
    Clear();
    for (const TLineRec& r : entities)
        Append(r);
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
    std::vector<TLineRec> e = Entities();
    ::Circles_To_Lines(e);
    Replace(e);
}

void TLista_Obiekt_LCA::Arcs_To_Lines() {
    std::vector<TLineRec> e = Entities();
    ::Arcs_To_Lines(e); // raises before the list changes
    Replace(e);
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

int TLista_Obiekt_LCA::Assemble_Contours(TContour& contour, double* open_x, double* open_y) {
    if (!head) return contours_closed;
    std::vector<TLineRec> rest;
    const int result = ::Assemble_Contours(Entities(), contour, open_x, open_y, &rest);
    Replace(rest);
    return result;
}
