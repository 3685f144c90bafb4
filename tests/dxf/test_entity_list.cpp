// The drawing-entity list: chords of circles and arcs, the leftmost line,
// the search for the next line, and the chaining into contours.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "model/unt_struktury.h"
#include "text/skorva_error.h"

namespace {

TLineRec Line(double x1, double y1, double x2, double y2, int colour = 0) {
    TLineRec r;
    r.x_pocz = x1;
    r.y_pocz = y1;
    r.x_kon = x2;
    r.y_kon = y2;
    r.colour = colour;
    return r;
}

TLineRec Circle(double cx, double cy, double radius, int colour = 0) {
    TLineRec r;
    r.kind = 1;
    r.centre_x = cx;
    r.centre_y = cy;
    r.radius = radius;
    r.colour = colour;
    return r;
}

TLineRec Arc(double cx, double cy, double radius, double a, double b, int colour = 0) {
    TLineRec r = Circle(cx, cy, radius, colour);
    r.kind = 2;
    r.angle_start = a;
    r.angle_end = b;
    return r;
}

std::vector<TLineRec> Entities(const TLista_Obiekt_LCA& list) {
    std::vector<TLineRec> out;
    for (const TDane_Obiekt_LCA* e = list.head; e; e = e->next)
        out.push_back(e->data);
    EXPECT_EQ(int(out.size()), list.entity_count);
    return out;
}

double Angle_Of(double x, double y, double cx, double cy) {
    double a = std::atan2(y - cy, x - cx) * 180.0 / std::numbers::pi;
    if (a < -1e-9) a += 360.0;
    return a;
}

// The chaining done the plain way: walk the list for every step (the
// reference the indexed assembly must agree with, line for line).
int Reference_Assembly(TLista_Obiekt_LCA& list, TContour& c) {
    if (!list.head) return 0;
    c.contour_lines.assign(std::size_t(list.entity_count), TLineRec{});
    c.region_lines.assign(1, 0);
    std::size_t i = 0;
    list.Leftmost_To_Front();
    auto chain = [&]() {
        while (TDane_Obiekt_LCA* e =
                   list.Find_Next(c.contour_lines[i - 1].x_kon, c.contour_lines[i - 1].y_kon)) {
            c.contour_lines[i++] = e->data;
            list.Remove(e);
            ++c.region_lines.back();
        }
    };
    auto closed = [&](std::size_t first) {
        return !(std::fabs(c.contour_lines[first].x_pocz - c.contour_lines[i - 1].x_kon) > 1e-4 ||
                 std::fabs(c.contour_lines[first].y_pocz - c.contour_lines[i - 1].y_kon) > 1e-4);
    };
    c.contour_lines[i++] = list.head->data;
    list.Remove(list.head);
    c.region_lines[0] = 1;
    chain();
    if (!closed(0)) return 1;
    while (list.head) {
        const std::size_t first = i;
        c.region_lines.push_back(1);
        c.contour_lines[i++] = list.head->data;
        list.Remove(list.head);
        chain();
        if (!closed(first)) return 2;
    }
    return 0;
}

} // namespace

TEST(EntityList, AppendAndRemoveKeepOrderAndCount) {
    TLista_Obiekt_LCA list;
    for (int k = 0; k < 5; ++k)
        list.Append(Line(k, 0, k, 1));
    EXPECT_EQ(list.entity_count, 5);
    list.Remove(list.head);       // from the head
    list.Remove(list.head->next); // from the middle
    TDane_Obiekt_LCA* last = list.head;
    while (last->next)
        last = last->next;
    list.Remove(last);             // the tail
    list.Append(Line(9, 0, 9, 1)); // the tail is still known
    const auto e = Entities(list);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].x_pocz, 1);
    EXPECT_EQ(e[1].x_pocz, 3);
    EXPECT_EQ(e[2].x_pocz, 9);
}

TEST(EntityList, CircleBecomes72CounterClockwiseChords) {
    TLista_Obiekt_LCA list;
    list.Append(Circle(1, 2, 0.5, 5));
    list.Append(Line(0, 0, 1, 1, 3));
    list.Append(Circle(-1, 0, 1, 6));
    list.Circles_To_Lines();
    const auto e = Entities(list);
    ASSERT_EQ(e.size(), 1u + 72 + 72);
    EXPECT_EQ(e[0].colour, 3); // the line stays first; chords follow in the order of the circles
    for (int k = 0; k < 72; ++k) {
        const TLineRec& c = e[std::size_t(1 + k)];
        EXPECT_EQ(c.kind, 0);
        EXPECT_EQ(c.colour, 5);
        EXPECT_EQ(c.radius, 0.0);
        EXPECT_NEAR(Angle_Of(c.x_pocz, c.y_pocz, 1, 2), 5.0 * k, 1e-9);
        EXPECT_NEAR(std::hypot(c.x_kon - 1, c.y_kon - 2), 0.5, 1e-15);
        const double end = Angle_Of(c.x_kon, c.y_kon, 1, 2);
        EXPECT_NEAR(k == 71 ? end + 360.0 * (end < 1) : end, 5.0 * (k + 1), 1e-9);
    }
    EXPECT_EQ(e[73].colour, 6);
}

TEST(EntityList, ArcChords) {
    struct Case {
        double a, b;
        int chords;
        double last_from; // angle where the last chord starts
    };
    const Case cases[] = {
        {0, 180, 36, 175},
        {270, 90, 36, 445},
        {0, 3, 1, 0},
        {0, 7, 1, 0},
        {0, 12, 2, 5},
        {0, 14.9, 2, 5},
        {350, 20, 6, 375},
        {30, 30, 72, 385},
        // An end exactly one turn below the start spans nothing: one chord, of
        // no length, not a refusal.
        {360, 0, 1, 360},
        // A span within 1e-9 degree of a multiple of 5 counts as that multiple
        // (angles from a bulge or a rotation carry rounding); farther off it
        // is truncated as any span.
        {0, 90 - 1e-12, 18, 85},
        {0, 90 + 1e-12, 18, 85},
        {-90, 1e-10, 18, -5},
        {10, 10 - 1e-11, 72, 365},
        {0, 90 - 1e-6, 17, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " .. " + std::to_string(c.b));
        TLista_Obiekt_LCA list;
        list.Append(Arc(0, 0, 2, c.a, c.b, 4));
        list.Arcs_To_Lines();
        const auto e = Entities(list);
        ASSERT_EQ(int(e.size()), c.chords);
        const double rad = std::numbers::pi / 180.0;
        EXPECT_NEAR(e.front().x_pocz, 2 * std::cos(c.a * rad), 1e-12);
        EXPECT_NEAR(e.back().x_kon, 2 * std::cos(c.b * rad), 1e-12);
        EXPECT_NEAR(e.back().y_kon, 2 * std::sin(c.b * rad), 1e-12);
        EXPECT_NEAR(e.back().x_pocz, 2 * std::cos(c.last_from * rad), 1e-12);
        for (std::size_t k = 1; k < e.size(); ++k) {
            EXPECT_NEAR(e[k].x_pocz, e[k - 1].x_kon, 1e-12);
            EXPECT_EQ(e[k].colour, 4);
        }
    }
    TLista_Obiekt_LCA list;
    list.Append(Line(0, 0, 1, 0));
    list.Append(Arc(0, 0, 1, 10, 400));
    EXPECT_THROW(list.Arcs_To_Lines(), Skorva_Error);
    EXPECT_EQ(list.entity_count, 2); // nothing changed
    TLista_Obiekt_LCA huge;
    huge.Append(Arc(0, 0, 1, 0, 1e300));
    EXPECT_THROW(huge.Arcs_To_Lines(), Skorva_Error);
}

TEST(EntityList, LeftmostToFrontAndFindNext) {
    TLista_Obiekt_LCA list;
    list.Append(Line(1, 0, 2, 0));
    list.Append(Line(5, 0, 0.5, 3)); // leftmost by its end
    list.Append(Line(0.5, 1, 3, 3)); // as far left, but later: stays
    list.Leftmost_To_Front();
    auto e = Entities(list);
    EXPECT_EQ(e[0].x_pocz, 5); // moved, direction kept
    EXPECT_EQ(e[1].x_pocz, 1);
    EXPECT_EQ(e[2].x_pocz, 0.5);

    // first in list order wins; start tried before end; found by its end it is reversed
    TLista_Obiekt_LCA f;
    f.Append(Line(7, 7, 8, 8));
    f.Append(Line(3, 3, 1, 1));
    f.Append(Line(1, 1, 4, 4));
    TDane_Obiekt_LCA* n = f.Find_Next(1 + 0.9e-6, 1 - 0.9e-6);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n, f.head->next);
    EXPECT_EQ(n->data.x_pocz, 1);
    EXPECT_EQ(n->data.x_kon, 3);
    EXPECT_EQ(f.Find_Next(1.0000011, 1), nullptr); // beyond the tolerance
    EXPECT_EQ(f.Find_Next(1, 1 - 1.0000001e-6), nullptr);
    EXPECT_EQ(f.Find_Next(1 + 2e-6, 1), nullptr);
    TLista_Obiekt_LCA s;
    s.Append(Line(2, 2, 2, 2)); // both ends fit: the start, unchanged
    EXPECT_EQ(s.Find_Next(2, 2), s.head);
}

TEST(EntityList, AssemblyCases) {
    struct Case {
        const char* name;
        std::vector<TLineRec> entities;
        int result;
        std::vector<int> regions;
        double first_x_pocz, first_y_pocz;
    };
    const double gap = 2e-6;
    const Case cases[] = {
        {"rectangle in any order and direction",
         {Line(0.4, 0.6, 0.4, 0), Line(0, 0, 0.4, 0), Line(0, 0.6, 0, 0), Line(0, 0.6, 0.4, 0.6)},
         0,
         {4},
         0,
         0},
        {"circle alone",
         {Circle(0, 0, 1)},
         0,
         {72},
         std::cos(175 * std::numbers::pi / 180),
         std::sin(175 * std::numbers::pi / 180)},
        {"rectangle with a circle inside",
         {Circle(0.05, 0.1, 0.1), Line(-0.2, 0.3, 0.2, 0.3), Line(0.2, 0.3, 0.2, -0.3),
          Line(0.2, -0.3, -0.2, -0.3), Line(-0.2, -0.3, -0.2, 0.3)},
         0,
         {4, 72},
         -0.2,
         0.3},
        {"D shape", {Line(0, 0.2, 0, -0.2), Arc(0, 0, 0.2, 270, 90)}, 0, {37}, 0, -0.2},
        {"gap in the middle",
         {Line(0, 0, 1, 0), Line(1, gap, 1, 1), Line(1, 1, 0, 1), Line(0, 1, 0, 0)},
         1,
         {1},
         0,
         0},
        {"gap at the closure",
         {Line(0, 0, 1, 0), Line(1, 0, 1, 1), Line(1, 1, 0, 1), Line(0, 1, 0, gap)},
         0,
         {4},
         0,
         0},
        {"gap of 1e-4 closes, above does not",
         {Line(0, 0, 1, 0), Line(1, 0, 0, 1e-4)},
         0,
         {2},
         0,
         0},
        {"closure beyond 1e-4", {Line(0, 0, 1, 0), Line(1, 0, 0, 1.5e-4)}, 1, {2}, 0, 0},
        {"stray line",
         {Line(0, 0, 1, 0), Line(1, 0, 0, 1), Line(0, 1, 0, 0), Line(5, 5, 6, 6)},
         2,
         {3, 1},
         0,
         0},
        {"stray point",
         {Line(0, 0, 1, 0), Line(1, 0, 0, 1), Line(0, 1, 0, 0), Line(5, 5, 5, 5)},
         0,
         {3, 1},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLista_Obiekt_LCA list;
        for (const TLineRec& r : c.entities)
            list.Append(r);
        list.Circles_To_Lines();
        list.Arcs_To_Lines();
        const int count = list.entity_count;
        TContour contour;
        double ox = 0, oy = 0;
        EXPECT_EQ(list.Assemble_Contours(contour, &ox, &oy), c.result);
        EXPECT_EQ(contour.region_lines, c.regions);
        ASSERT_EQ(int(contour.contour_lines.size()), count);
        EXPECT_NEAR(contour.contour_lines[0].x_pocz, c.first_x_pocz, 1e-12);
        EXPECT_NEAR(contour.contour_lines[0].y_pocz, c.first_y_pocz, 1e-12);
        int chained = 0;
        for (int n : contour.region_lines)
            chained += n;
        EXPECT_EQ(list.entity_count, count - chained);
        for (std::size_t k = std::size_t(chained); k < contour.contour_lines.size(); ++k) {
            const TLineRec& z = contour.contour_lines[k];
            EXPECT_TRUE(z.x_pocz == 0 && z.y_pocz == 0 && z.x_kon == 0 && z.y_kon == 0 &&
                        z.colour == 0);
        }
        if (c.result != 0) {
            EXPECT_EQ(ox, contour.contour_lines[std::size_t(chained) - 1].x_kon);
        }
    }
    TLista_Obiekt_LCA empty;
    TContour untouched;
    untouched.region_lines = {7};
    EXPECT_EQ(empty.Assemble_Contours(untouched), 0);
    EXPECT_EQ(untouched.region_lines, std::vector<int>({7}));
}

TEST(EntityList, IndexedAssemblyAgreesWithThePlainWalk) {
    // Random segments between the points of a small lattice (with tiny
    // offsets within and beyond the join tolerance), so that many lines share
    // end points and the choice of the first line in list order matters.
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> p(0, 4), n(1, 40), off(0, 3);
    const double offsets[] = {0.0, 0.4e-6, -0.7e-6, 3e-6};
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<TLineRec> lines;
        const int count = n(rng);
        for (int k = 0; k < count; ++k)
            lines.push_back(
                Line(p(rng) + offsets[off(rng)], p(rng), p(rng), p(rng) + offsets[off(rng)], k));
        TLista_Obiekt_LCA a, b;
        for (const TLineRec& r : lines)
            a.Append(r), b.Append(r);
        TContour ca, cb;
        const int ra = a.Assemble_Contours(ca);
        const int rb = Reference_Assembly(b, cb);
        ASSERT_EQ(ra, rb) << "trial " << trial;
        ASSERT_EQ(ca.region_lines, cb.region_lines) << "trial " << trial;
        for (std::size_t k = 0; k < ca.contour_lines.size(); ++k) {
            ASSERT_EQ(ca.contour_lines[k].colour, cb.contour_lines[k].colour)
                << "trial " << trial << " line " << k;
            ASSERT_EQ(ca.contour_lines[k].x_pocz, cb.contour_lines[k].x_pocz)
                << "trial " << trial << " line " << k;
        }
        ASSERT_EQ(a.entity_count, b.entity_count);
    }
}

// Large chains (their time is measured by skorva-bench).
TEST(EntityList, ManyLinesAreChained) {
    {
        // 200 000 lines of one open zig-zag given in reverse order: never closes
        TLista_Obiekt_LCA list;
        for (int k = 200000; k-- > 0;)
            list.Append(Line(k, k % 2, k + 1, (k + 1) % 2));
        TContour c;
        EXPECT_EQ(list.Assemble_Contours(c), 1);
        EXPECT_EQ(c.region_lines, std::vector<int>({200000}));
    }
    {
        // 200 000 closed triangles: one outer contour and 199 999 openings
        TLista_Obiekt_LCA list;
        for (int k = 0; k < 200000; ++k) {
            const double x = k * 3.0;
            list.Append(Line(x, 0, x + 1, 0));
            list.Append(Line(x, 1, x, 0));
            list.Append(Line(x + 1, 0, x, 1));
        }
        TContour c;
        EXPECT_EQ(list.Assemble_Contours(c), 0);
        EXPECT_EQ(c.region_lines, std::vector<int>(200000, 3));
        EXPECT_EQ(list.entity_count, 0);
    }
    {
        // 200 000 lines through one point: a star whose rays never close
        TLista_Obiekt_LCA list;
        for (int k = 0; k < 200000; ++k)
            list.Append(Line(0, 0, std::cos(k * 1e-5) + 1, std::sin(k * 1e-5)));
        TContour c;
        EXPECT_EQ(list.Assemble_Contours(c), 1); // the first ray, and nothing joins its end
        EXPECT_EQ(c.region_lines, std::vector<int>({1}));
        EXPECT_EQ(list.entity_count, 200000 - 1);
    }
}
