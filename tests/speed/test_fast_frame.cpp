// The program's frames and surface assembly against the plain loops kept
// beside the benchmarks (bench/baseline.cpp): curves to 1e-9 relative (or
// 1e-6 kN, kNm near zero), levels bit for bit when the curves are the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "bench/baseline.h"
#include "bench/sections.h"
#include "compute/unt_watek_oblicz.h"
#include "model/unt_struktury.h"
#include "surface/surface.h"

namespace {

bool Agree(double fast, double ref) {
    return std::fabs(fast - ref) <= std::max(1e-6, 1e-9 * std::fabs(ref));
}

void Expect_Same_Curve(const TRamka_DXF& f, const plain::TPlainFrame& p) {
    ASSERT_EQ(f.curve.size(), p.curve.size());
    int bad = 0;
    for (std::size_t k = 0; k < f.curve.size() && bad < 5; ++k) {
        const TCurvePoint &a = f.curve[k], &b = p.curve[k];
        if (!Agree(a.N, b.N) || !Agree(a.Mx, b.Mx) || !Agree(a.My, b.My)) {
            ++bad;
            ADD_FAILURE() << "point " << k << ": fast (" << a.Mx << ", " << a.My << ", " << a.N
                          << ") plain (" << b.Mx << ", " << b.My << ", " << b.N << ")";
        }
    }
    EXPECT_TRUE(Agree(f.N_bottom, p.N_bottom)) << f.N_bottom << " vs " << p.N_bottom;
    EXPECT_TRUE(Agree(f.N_top, p.N_top)) << f.N_top << " vs " << p.N_top;
}

struct TFrameCase {
    TBenchSection section;
    int div_x, div_y;
    const char* fck;
};

// Rectangles with and without bars, a box with an opening, a T-beam; fck up
// to 50 (exponent 2) and above (exponent not an integer), fck exactly 50 and
// 50,5 on either side of the switch.
TEST(FastFrame, CurvesAgreeWithThePlainLoops) {
    const TFrameCase cases[] = {
        {TBenchSection::Default_Four_Bars, 20, 20, "50"},
        {TBenchSection::Default_No_Bars, 20, 20, "30"},
        {TBenchSection::Hollow_Box, 20, 20, "50"},
        {TBenchSection::T_Beam, 20, 18, "40"},
        {TBenchSection::Default_Four_Bars, 20, 20, "70"},
        {TBenchSection::Hollow_Box, 20, 20, "50,5"},
        {TBenchSection::T_Beam, 16, 20, "90"},
        {TBenchSection::Default_Four_Bars, 50, 100, "50"},
        {TBenchSection::Hollow_Box, 50, 100, "45"},
        {TBenchSection::Default_Four_Bars, 50, 100, "60"},
    };
    for (const auto& c : cases) {
        const TGlobal g = Bench_Model(c.section, c.div_x, c.div_y, c.fck);
        for (int angle : {0, 1, 44, 90, 179, 180, 226, 300, 359}) {
            SCOPED_TRACE(std::string(Section_Name(c.section)) + ", grid " +
                         std::to_string(c.div_x) + " x " + std::to_string(c.div_y) + ", fck " +
                         c.fck + ", angle " + std::to_string(angle));
            TRamka_DXF f(g, angle);
            f.Prepare();
            f.Compute_Curve();
            plain::TPlainFrame p(g, angle);
            p.Prepare();
            p.Compute_Curve();
            Expect_Same_Curve(f, p);
        }
    }
}

// The workers share one packing of the inside cells; the frames they compute
// are the frames computed alone.
TEST(FastFrame, WorkersGiveTheFramesComputedAlone) {
    const TGlobal g = Bench_Model(TBenchSection::Hollow_Box, 20, 20, "50");
    TTabRamka frames;
    ASSERT_TRUE(Compute_All_Frames(g, frames, 3).ok());
    for (int angle : {0, 119, 120, 359}) {
        TRamka_DXF alone(g, angle);
        alone.Prepare();
        alone.Compute_Curve();
        const auto& f = *frames[std::size_t(angle)];
        for (int k = 0; k < curve_points; ++k) {
            EXPECT_EQ(f.curve[std::size_t(k)].N, alone.curve[std::size_t(k)].N);
            EXPECT_EQ(f.curve[std::size_t(k)].Mx, alone.curve[std::size_t(k)].Mx);
            EXPECT_EQ(f.curve[std::size_t(k)].My, alone.curve[std::size_t(k)].My);
        }
    }
}

// A frame whose curve is copied from a plain frame, so the cuts can be
// compared bit for bit.
std::unique_ptr<TRamka_DXF> Frame_With_Curve(const TGlobal& g, const plain::TPlainFrame& p) {
    auto f = std::make_unique<TRamka_DXF>(g, p.angle);
    f->curve = p.curve;
    f->N_bottom = p.N_bottom;
    f->N_top = p.N_top;
    return f;
}

void Expect_Same_Levels(const TSurface& s, const plain::TPlainSurface& ps) {
    EXPECT_EQ(s.Nmin, ps.Nmin);
    EXPECT_EQ(s.Nmax, ps.Nmax);
    ASSERT_EQ(s.level_count, ps.level_count);
    ASSERT_EQ(s.level_M.size(), ps.level_M.size());
    int bad = 0;
    for (std::size_t j = 0; j < s.level_M.size() && bad < 5; ++j) {
        EXPECT_EQ(s.level_N[j], ps.level_N[j]) << "level " << j;
        for (std::size_t k = 0; k < s.level_M[j].size(); ++k) {
            if (s.level_M[j][k].x != ps.level_M[j][k].x ||
                s.level_M[j][k].y != ps.level_M[j][k].y) {
                ++bad;
                ADD_FAILURE() << "level " << j << " frame " << k << ": (" << s.level_M[j][k].x
                              << ", " << s.level_M[j][k].y << ") plain (" << ps.level_M[j][k].x
                              << ", " << ps.level_M[j][k].y << ")";
            }
        }
    }
}

TEST(FastAssembly, LevelsEqualTheSearchedCuts) {
    const TGlobal g = Bench_Model(TBenchSection::Default_Four_Bars, 12, 16, "50");
    plain::TPlainFrames pf = plain::Compute_All(g, 2);
    TTabRamka frames(frame_count);
    for (int k = 0; k < frame_count; ++k)
        frames[std::size_t(k)] = Frame_With_Curve(g, *pf[std::size_t(k)]);
    TSurface s;
    s.Assemble_Surface(frames);
    const plain::TPlainSurface ps = plain::Assemble(pf);
    Expect_Same_Levels(s, ps);
    // The top row's cuts (each frame at its own N_top) are the plain loops'.
    for (int k : {0, 77, 359}) {
        const TCurveCut top = frames[std::size_t(k)]->Cut_At_N(frames[std::size_t(k)]->N_top);
        EXPECT_EQ(top.index, pf[std::size_t(k)]->cut_index);
        EXPECT_EQ(frames[std::size_t(k)]->N_top, pf[std::size_t(k)]->sought_N);
        EXPECT_EQ(top.M.x, pf[std::size_t(k)]->cut_Mx);
    }
}

// Curves that are not strictly ascending (a plateau, a dip, points equal to
// a level) are cut as the binary search cuts them.
TEST(FastAssembly, CurvesThatAreNotAscendingAreCutAsSearched) {
    const TGlobal g = Bench_Model(TBenchSection::Default_No_Bars, 10, 10, "50");
    plain::TPlainFrames pf = plain::Compute_All(g, 1);
    // Without bars the first points carry no force at all: a plateau at 0.
    ASSERT_EQ(pf[0]->curve[0].N, pf[0]->curve[1].N);
    auto& c5 = pf[5]->curve;
    c5[200].N = c5[199].N;     // plateau in the middle
    c5[300].N = c5[298].N - 1; // a dip
    pf[5]->N_bottom = c5[0].N;
    for (int k = 1; k <= 499; ++k)
        pf[5]->N_bottom = std::min(pf[5]->N_bottom, c5[std::size_t(k)].N);
    TTabRamka frames(frame_count);
    for (int k = 0; k < frame_count; ++k)
        frames[std::size_t(k)] = Frame_With_Curve(g, *pf[std::size_t(k)]);
    TSurface s;
    s.Assemble_Surface(frames);
    Expect_Same_Levels(s, plain::Assemble(pf));
}

// One walk against Cut_At_N at rising forces: below the curve, exactly on
// every point, just above a point (within and beyond 0.00001 kN), between
// points, above point 499 and above point 500.
TEST(FastAssembly, WalkGivesCutAtN) {
    const TGlobal g = Bench_Model(TBenchSection::Default_Four_Bars, 10, 20, "50");
    TRamka_DXF f(g, 33);
    f.Prepare();
    f.Compute_Curve();
    std::vector<double> forces{f.curve[0].N - 100, f.curve[0].N - 1e-12};
    for (int k = 0; k < curve_points; ++k) {
        const double n = f.curve[std::size_t(k)].N;
        forces.push_back(n);
        forces.push_back(n + 0.000005);
        forces.push_back(std::nextafter(n, std::numeric_limits<double>::infinity()));
        if (k + 1 < curve_points) forces.push_back((n + f.curve[std::size_t(k) + 1].N) / 2);
    }
    forces.push_back(f.curve[500].N + 50);
    std::sort(forces.begin(), forces.end());
    TRamka_DXF probe(g, 33);
    probe.curve = f.curve;
    TLevelWalk walk(f);
    for (double n : forces) {
        const TPoint2D searched = probe.Cut_At_N(n).M;
        const TPoint2D m = walk.Cut(n);
        ASSERT_EQ(m.x, searched.x) << "N = " << n;
        ASSERT_EQ(m.y, searched.y) << "N = " << n;
    }
}

} // namespace
