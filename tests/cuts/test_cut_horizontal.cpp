// Horizontal cut: the admissible range and its message, the lenient force
// edit, and the repair of frames whose capacity curve ends below N.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "lang/unt_messages.h"
#include "surface/cut_horizontal.h"
#include "text/skorva_error.h"

namespace {

TEST(CutHorizontalRange, AdmissibleLimits) {
    struct Case {
        double N, Nmin, Nmax;
        bool admissible;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {-480.0, -500.0, 3000.0, false}, // Nmin + 20 is refused (bound exclusive)
        {-479.99, -500.0, 3000.0, true},
        {2980.0, -500.0, 3000.0, true}, // Nmax - 20 is accepted (bound inclusive)
        {2980.01, -500.0, 3000.0, false},
        {1200.0, -500.0, 3000.0, true},
        {20.0, 0.0, 40.0, false}, // a range of 40 kN or less admits nothing
        {20.0, 0.0, 39.0, false},
        {nan, -500.0, 3000.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cut_Force_Admissible(c.N, c.Nmin, c.Nmax), c.admissible) << "N = " << c.N;
}

TEST(CutHorizontalRange, MessageShowsAdmissibleLimitsWithComma) {
    EXPECT_EQ(Error_Text(Cut_Range_Error(-500.0, 3000.0), lang_polish),
              "Nieprawidłowa wartość siły.\nNmin =  -480,00; Nmax =  2980,00");
    EXPECT_EQ(Error_Text(Cut_Range_Error(-1234.5, 12345.678), lang_english),
              "Force value out of range.\nNmin = -1214,50; Nmax = 12325,68");
}

TEST(CutHorizontalRange, ForceEditIsLenient) {
    struct Case {
        const char* text;
        double N;
    };
    const Case cases[] = {
        {"1500", 1500.0}, {"-250,5", -250.5}, {"abc", 1200.0},
        {"", 1200.0},     {"1500.5", 1200.0}, // a point where the comma belongs
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read_Cut_Force(c.text), c.N) << c.text;
}

// N_top of 360 frames at 3000 kN except the listed ones at 1000 kN; the cut
// point of frame i is (i, -i) so every copy can be traced to its source.
struct RepairFixture {
    std::vector<double> N_top = std::vector<double>(360, 3000.0);
    TTabPunkt points;
    RepairFixture(int low_from, int low_to) {
        for (int i = low_from; i <= low_to; ++i)
            N_top[std::size_t(i)] = 1000.0;
        for (int i = 0; i < 360; ++i)
            points.push_back({double(i), -double(i)});
    }
};

TEST(CutHorizontalRepair, FramesBelowNTakeThePointOfTheLastStraddlingPair) {
    struct Case {
        int low_from, low_to;
        int expected_e;
    };
    const Case cases[] = {
        {10, 20, 21},    // pairs (9,10) and (20,21) straddle; the last gives e = 21
        {350, 359, 350}, // only (349,350): e = 350 lies below N itself
        {0, 4, 5},       // (4,5); the pair (359,0) is never examined
        {0, 0, 1},       {359, 359, 359},
    };
    for (const Case& c : cases) {
        RepairFixture f(c.low_from, c.low_to);
        const TTabPunkt before = f.points;
        const int e = Repair_Cut_Points(f.N_top, 1200.0, f.points);
        ASSERT_EQ(e, c.expected_e) << c.low_from << ".." << c.low_to;
        for (int i = 0; i < 360; ++i) {
            const bool low = i >= c.low_from && i <= c.low_to;
            const TPoint2D want = low ? before[std::size_t(e)] : before[std::size_t(i)];
            EXPECT_EQ(f.points[std::size_t(i)].x, want.x) << "frame " << i;
            EXPECT_EQ(f.points[std::size_t(i)].y, want.y) << "frame " << i;
        }
    }
}

TEST(CutHorizontalRepair, NothingRepairedWithoutAStraddlingPair) {
    // Every frame reaches N.
    RepairFixture all_reach(0, -1);
    TTabPunkt before = all_reach.points;
    EXPECT_EQ(Repair_Cut_Points(all_reach.N_top, 1200.0, all_reach.points), -1);
    EXPECT_EQ(all_reach.points[15].x, before[15].x);

    // A frame whose N_top equals N exactly is neither below nor above N: no
    // pair straddles and the frame keeps its point.
    RepairFixture equal(0, -1);
    equal.N_top[15] = 1200.0;
    before = equal.points;
    EXPECT_EQ(Repair_Cut_Points(equal.N_top, 1200.0, equal.points), -1);
    EXPECT_EQ(equal.points[15].x, before[15].x);

    // Every frame below N: no pair straddles, nothing to copy from.
    std::vector<double> low(360, 1000.0);
    TTabPunkt points(360, TPoint2D{7.0, 8.0});
    EXPECT_EQ(Repair_Cut_Points(low, 1200.0, points), -1);
    EXPECT_EQ(points[0].x, 7.0);
}

TEST(CutHorizontalRepair, MismatchedSizesAreRefused) {
    std::vector<double> N_top(360, 3000.0);
    TTabPunkt points(359);
    EXPECT_THROW(Repair_Cut_Points(N_top, 1200.0, points), Skorva_Error);
}

// Frames with synthetic capacity curves: N runs linearly from -1000 kN to
// top kN along the 501 points, and the curve's moment is M(N) = 100 + N / 10
// in the frame's direction. The N_top of a frame is its point 499.
TTabRamka Synthetic_Frames(const TGlobal& model, const std::vector<double>& tops) {
    TTabRamka frames;
    for (int k = 0; k < 360; ++k) {
        auto frame = std::make_unique<TRamka_DXF>(model, k);
        const double top = tops[std::size_t(k)];
        const double phi = k * 6.283185307179586477 / 360.0;
        frame->curve.resize(501);
        for (int j = 0; j <= 500; ++j) {
            const double N = -1000.0 + (top + 1000.0) * j / 500.0;
            const double M = 100.0 + N / 10.0;
            frame->curve[std::size_t(j)] = {M * std::cos(phi), M * std::sin(phi), N};
        }
        frame->N_bottom = frame->curve[0].N;
        frame->N_top = frame->curve[499].N;
        frames.push_back(std::move(frame));
    }
    return frames;
}

TEST(CutHorizontal, CutsEveryFrameAndRepairsTheShortOnes) {
    TGlobal model;
    std::vector<double> tops(360, 4000.0);
    for (int k = 10; k <= 20; ++k)
        tops[std::size_t(k)] = 1000.0;
    TTabRamka frames = Synthetic_Frames(model, tops);

    const THorizontalCut cut = Cut_Horizontal(frames, -1000.0, 4000.0, 1200.0);
    EXPECT_EQ(cut.cut_N, 1200.0);
    EXPECT_EQ(cut.repair_frame, 21);
    ASSERT_EQ(cut.points.size(), 360u);
    ASSERT_EQ(cut.cut_index.size(), 360u);
    for (int k = 0; k < 360; ++k) {
        const std::size_t i = std::size_t(k);
        const int source = (k >= 10 && k <= 20) ? 21 : k;
        const double phi = source * 6.283185307179586477 / 360.0;
        // At N = 1200 the curve's moment is 220 kNm (linear, so the
        // interpolation is exact up to the curve's 1e-5 guard).
        EXPECT_NEAR(cut.points[i].x, 220.0 * std::cos(phi), 1e-4) << k;
        EXPECT_NEAR(cut.points[i].y, 220.0 * std::sin(phi), 1e-4) << k;
        // The frame's own cut, before any repair.
        const TCurveCut own = frames[i]->Cut_At_N(1200.0);
        EXPECT_EQ(cut.cut_index[i], own.index);
        if (source == k) {
            EXPECT_EQ(own.M.x, cut.points[i].x);
            EXPECT_EQ(own.M.y, cut.points[i].y);
        }
        // A segment of the curve holds N, except where the curve ends below it.
        if (source == k) {
            EXPECT_LE(frames[i]->curve[std::size_t(cut.cut_index[i])].N, 1200.0);
            EXPECT_GE(frames[i]->curve[std::size_t(cut.cut_index[i]) + 1].N, 1200.0);
        } else {
            EXPECT_EQ(cut.cut_index[i], 498);
        }
    }
}

TEST(CutHorizontal, RefusedForceIsRefusedWithTheLimits) {
    TGlobal model;
    const TTabRamka frames = Synthetic_Frames(model, std::vector<double>(360, 4000.0));
    try {
        Cut_Horizontal(frames, -1000.0, 4000.0, -980.0);
        FAIL() << "N = Nmin + 20 was accepted";
    } catch (const Cut_Range_Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Force value out of range.\nNmin =  -980,00; Nmax =  3980,00");
    }
    // The accepted upper limit.
    EXPECT_NO_THROW(Cut_Horizontal(frames, -1000.0, 4000.0, 3980.0));
}

} // namespace
