// The steps of the bucketed concrete sums, each against the cells it stands
// for: the bucketing and running sums, the zone search, the whole-bucket sums
// of the constant and parabolic zones, the Taylor groups, and the memory the
// caller hands from frame to frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "bench/sections.h"
#include "model/frame_fast_steps.h"

namespace {

constexpr double two_pi = 6.283185307179586477;

struct TStepCase {
    TBenchSection section;
    int div_x, div_y;
    const char* fck;
};

// A section, its packed cells and one frame's rotation.
struct TFrameSetup {
    TGlobal g;
    TInsideCells cells;
    double s = 0, c = 1, depth = 0;
    TFrameSetup(const TStepCase& k, int angle)
        : g(Bench_Model(k.section, k.div_x, k.div_y, k.fck)), cells(Pack_Inside_Cells(g)) {
        const double phi = angle * two_pi / 360;
        s = std::sin(phi);
        c = std::cos(phi);
        depth = std::fabs(s) * (g.Xmax - g.Xmin) + std::fabs(c) * (g.Ymax - g.Ymin);
    }
    TStrainPlane Plane(int k) const {
        return TStrainPlane(g.xi_table[std::size_t(k)], depth, Concrete_Law(g.fck));
    }
};

const TStepCase step_cases[] = {
    {TBenchSection::Default_Four_Bars, 50, 100, "50"},
    {TBenchSection::Hollow_Box, 40, 60, "70"},
    {TBenchSection::T_Beam, 60, 50, "55"},
};
const int step_angles[] = {0, 37, 90, 211};

std::string Trace(const TStepCase& k, int angle) {
    return std::string(Section_Name(k.section)) + " " + std::to_string(k.div_x) + "x" +
           std::to_string(k.div_y) + " fck " + k.fck + " angle " + std::to_string(angle);
}

// Every cell lands in exactly one bucket; the buckets are ordered by v and
// their extremes and running sums are those of their cells.
TEST(ConcreteSteps, BucketsHoldEveryCellInOrderOfV) {
    for (const TStepCase& k : step_cases) {
        for (int angle : step_angles) {
            SCOPED_TRACE(Trace(k, angle));
            const TFrameSetup f(k, angle);
            TConcreteScratch scratch;
            ASSERT_TRUE(Bucket_Cells(f.cells, f.s, f.c, Bucket_Count(f.cells.size()), scratch));
            const TBuckets& b = scratch.buckets;
            const std::int32_t m = b.Nonempty();
            ASSERT_EQ(b.sx.size(), f.cells.size());
            ASSERT_EQ(b.first_cell[std::size_t(m)], std::int64_t(f.cells.size()));
            // The same cells, as a multiset of coordinates.
            std::vector<std::pair<double, double>> in, out;
            for (std::size_t i = 0; i < f.cells.size(); ++i) {
                in.emplace_back(f.cells.x[i], f.cells.y[i]);
                out.emplace_back(b.sx[i], b.sy[i]);
            }
            std::sort(in.begin(), in.end());
            std::sort(out.begin(), out.end());
            EXPECT_TRUE(in == out);

            long double direct[9] = {};
            for (std::int32_t j = 0; j < m; ++j) {
                ASSERT_LT(b.first_cell[std::size_t(j)], b.first_cell[std::size_t(j) + 1]);
                double vmin = HUGE_VAL, vmax = -HUGE_VAL;
                for (std::int64_t i = b.first_cell[std::size_t(j)];
                     i < b.first_cell[std::size_t(j) + 1]; ++i) {
                    const double x = b.sx[std::size_t(i)], y = b.sy[std::size_t(i)];
                    const double v = b.V(x, y);
                    vmin = std::min(vmin, v);
                    vmax = std::max(vmax, v);
                    // A cell at the very top of the range (clamped into the
                    // last bucket) lies where the search looks past the end.
                    const std::int32_t found = b.First_From(v);
                    EXPECT_TRUE(found == j || (j == m - 1 && found == m)) << found << " " << j;
                    const long double w[3] = {1, x, y}, p[3] = {1, v, (long double)v * v};
                    for (int a = 0; a < 3; ++a)
                        for (int e = 0; e < 3; ++e)
                            direct[3 * a + e] += w[a] * p[e];
                }
                EXPECT_EQ(vmin, b.lmin[std::size_t(j)]);
                EXPECT_EQ(vmax, b.lmax[std::size_t(j)]);
                if (j > 0) {
                    EXPECT_LE(b.lmax[std::size_t(j) - 1], b.lmin[std::size_t(j)]);
                }
            }
            const TPrefix& all = b.prefix[std::size_t(m)];
            const long double sums[9] = {all.p[0], all.p[1], all.p[2], all.q[0], all.q[1],
                                         all.q[2], all.r[0], all.r[1], all.r[2]};
            for (int i = 0; i < 9; ++i)
                EXPECT_NEAR(double(sums[i]), double(direct[i]), 1e-12 * double(f.cells.size()))
                    << "moment " << i;
        }
    }
}

// Fine grids: every bucket listed with its edges as bounds, each cell in the
// bucket whose edges hold its v, the running sums those of the cells, and the
// cells of the kept buckets (only those) in bucket order and, within one, in
// the cells' own order.
TEST(ConcreteSteps, BucketEdgesHoldTheirCellsAndKeepOnlyTheKeptOnes) {
    for (const TStepCase& k : step_cases) {
        for (int angle : step_angles) {
            SCOPED_TRACE(Trace(k, angle));
            const TFrameSetup f(k, angle);
            const int B = Bucket_Count(f.cells.size());
            TConcreteScratch scratch;
            ASSERT_TRUE(Bucket_Edges(f.cells, f.s, f.c, B, scratch));
            const TBuckets& b = scratch.buckets;
            ASSERT_EQ(b.Nonempty(), B);
            // Every third bucket and the last one kept.
            scratch.keep.assign(std::size_t(B), 0);
            for (int j = 0; j < B; ++j)
                scratch.keep[std::size_t(j)] = j % 3 == 1 || j == B - 1;
            Bucket_Sums_And_Kept_Cells(f.cells, scratch);

            // Each cell's bucket by its bounds alone, searched.
            std::vector<std::vector<std::pair<double, double>>> of(static_cast<std::size_t>(B));
            std::vector<long double> direct(std::size_t(B + 1) * 9, 0.0L);
            for (std::size_t i = 0; i < f.cells.size(); ++i) {
                const double x = f.cells.x[i], y = f.cells.y[i], v = b.V(x, y);
                const auto up = std::upper_bound(b.lmin.begin(), b.lmin.end(), v);
                ASSERT_NE(up, b.lmin.begin()) << "cell " << i << " below the first bucket";
                const std::size_t j = std::size_t(up - b.lmin.begin()) - 1;
                ASSERT_LE(v, b.lmax[j]) << "cell " << i;
                of[j].emplace_back(x, y);
                const long double w[3] = {1, x, y}, p[3] = {1, v, (long double)v * v};
                for (int a = 0; a < 3; ++a)
                    for (int e = 0; e < 3; ++e)
                        direct[(j + 1) * 9 + std::size_t(3 * a + e)] += w[a] * p[e];
            }
            for (std::size_t j = 1; j <= std::size_t(B); ++j)
                for (int e = 0; e < 9; ++e)
                    direct[j * 9 + std::size_t(e)] += direct[(j - 1) * 9 + std::size_t(e)];
            for (int j = 0; j <= B; j += 97) {
                const TPrefix& P = b.prefix[std::size_t(j)];
                const long double sums[9] = {P.p[0], P.p[1], P.p[2], P.q[0], P.q[1],
                                             P.q[2], P.r[0], P.r[1], P.r[2]};
                for (int e = 0; e < 9; ++e)
                    EXPECT_NEAR(double(sums[e]),
                                double(direct[std::size_t(j) * 9 + std::size_t(e)]),
                                1e-12 * double(f.cells.size()))
                        << "bucket " << j << " moment " << e;
            }
            std::int64_t at = 0;
            for (int j = 0; j < B; ++j) {
                ASSERT_EQ(b.first_cell[std::size_t(j)], at) << "bucket " << j;
                if (!scratch.keep[std::size_t(j)]) continue;
                for (const auto& [x, y] : of[std::size_t(j)]) {
                    ASSERT_EQ(b.sx[std::size_t(at)], x) << "bucket " << j;
                    ASSERT_EQ(b.sy[std::size_t(at)], y) << "bucket " << j;
                    ++at;
                }
            }
            EXPECT_EQ(b.first_cell[std::size_t(B)], at);
            EXPECT_EQ(std::int64_t(b.sx.size()), at);
        }
    }
}

// Buckets before z hold only cells in tension, buckets from h on only cells
// beyond the top of the parabola, and the buckets next to either boundary
// reach across it (the search takes no bucket too many or too few).
TEST(ConcreteSteps, ZonesSplitTheBucketsWhereTheStrainDoes) {
    for (const TStepCase& k : step_cases) {
        for (int angle : step_angles) {
            SCOPED_TRACE(Trace(k, angle));
            const TFrameSetup f(k, angle);
            // The cells sorted, and every bucket with its edges as bounds.
            for (const bool edges : {false, true}) {
                SCOPED_TRACE(edges ? "edges" : "sorted");
                TConcreteScratch scratch;
                const int B = Bucket_Count(f.cells.size());
                ASSERT_TRUE(edges ? Bucket_Edges(f.cells, f.s, f.c, B, scratch)
                                  : Bucket_Cells(f.cells, f.s, f.c, B, scratch));
                const TBuckets& b = scratch.buckets;
                const double top = TStressLaw::Of(f.g).Top();
                int bad = 0;
                for (int p = 0; p < curve_points && bad < 5; ++p) {
                    const TStrainPlane plane = f.Plane(p);
                    const TZones zn = Find_Zones(b, plane, top);
                    ASSERT_LE(zn.z, zn.h);
                    for (std::int32_t j = 0; j < b.Nonempty(); ++j) {
                        const double e_lo = plane.Strain(b.lmin[std::size_t(j)]);
                        const double e_hi = plane.Strain(b.lmax[std::size_t(j)]);
                        const bool ok = j < zn.z ? e_hi < 0 : j >= zn.h ? e_lo > top : true;
                        const bool tight =
                            (j != zn.z || e_hi >= 0) && (j != zn.h - 1 || !(e_lo > top));
                        if (!ok || !tight) {
                            ++bad;
                            ADD_FAILURE() << "plane " << p << " bucket " << j << " z " << zn.z
                                          << " h " << zn.h;
                        }
                    }
                }
            }
        }
    }
}

// The whole-bucket sums against the same buckets cell by cell: the constant
// zone, the parabola (fck <= 50) and the Taylor groups (fck > 50), at every
// plane where the program uses them. The differences are rounding, far
// below 1e-11 of fcd times the cells summed.
TEST(ConcreteSteps, WholeBucketSumsAreTheirCellsSums) {
    const TStepCase cases[] = {
        {TBenchSection::Default_Four_Bars, 50, 100, "50"}, {TBenchSection::T_Beam, 60, 50, "30"},
        {TBenchSection::Hollow_Box, 40, 60, "70"},         {TBenchSection::T_Beam, 60, 50, "55"},
        {TBenchSection::Default_No_Bars, 120, 200, "90"},
    };
    for (const TStepCase& k : cases) {
        for (int angle : step_angles) {
            SCOPED_TRACE(Trace(k, angle));
            const TFrameSetup f(k, angle);
            const TStressLaw stress = TStressLaw::Of(f.g);
            const long double fcd = 1000 * (long double)f.g.fcd;
            TConcreteScratch scratch;
            const int B = Bucket_Count(f.cells.size());
            if (stress.low_strength) {
                ASSERT_TRUE(Bucket_Cells(f.cells, f.s, f.c, B, scratch));
            } else {
                ASSERT_TRUE(Bucket_Cells_Taylor(f.cells, f.s, f.c, B, stress.n, scratch));
                ASSERT_TRUE(scratch.tree.usable);
            }
            const TBuckets& b = scratch.buckets;
            int used = 0, bad = 0;
            auto expect_same = [&](const TStressSums& a, const TStressSums& ref, std::int32_t from,
                                   std::int32_t to, int p, const char* what) {
                const double cells =
                    double(b.first_cell[std::size_t(to)] - b.first_cell[std::size_t(from)]);
                const double tol = 1e-11 * double(fcd) * std::max(cells, 1.0);
                if (std::fabs(double(a.N - ref.N)) > tol ||
                    std::fabs(double(a.Mx - ref.Mx)) > tol ||
                    std::fabs(double(a.My - ref.My)) > tol) {
                    if (++bad <= 5)
                        ADD_FAILURE()
                            << what << " plane " << p << ": N " << double(a.N) << " vs "
                            << double(ref.N) << ", Mx " << double(a.Mx) << " vs " << double(ref.Mx);
                }
            };
            for (int p = 0; p < curve_points; ++p) {
                const TStrainPlane plane = f.Plane(p);
                const TZones zn = Find_Zones(b, plane, stress.Top());
                const std::int32_t m = b.Nonempty();
                expect_same(Constant_Zone_Sums(b, zn.h, fcd), Cell_Sums(b, zn.h, m, stress, plane),
                            zn.h, m, p, "constant zone");
                if (stress.low_strength && Parabola_Usable(b, zn, plane)) {
                    ++used;
                    expect_same(Parabola_Sums(b, zn.z + 1, zn.h - 1, plane, fcd),
                                Cell_Sums(b, zn.z + 1, zn.h - 1, stress, plane), zn.z + 1, zn.h - 1,
                                p, "parabola");
                } else if (!stress.low_strength && zn.h - zn.z > 2) {
                    ++used;
                    expect_same(Taylor_Sums(scratch.tree, b, zn.z, zn.h, stress, plane, fcd),
                                Cell_Sums(b, zn.z, zn.h, stress, plane), zn.z, zn.h, p,
                                "Taylor groups");
                }
            }
            EXPECT_GT(used, 300); // the whole-bucket sums carry most planes
        }
    }
}

// fck > 50: the buckets of Bucket_Cells_Taylor are those of Bucket_Cells
// (the same sorted cells and extremes, the running sums within rounding),
// and every node of its tree holds the moments of the cells it spans, also
// for a bucket count that is not a power of two (a last node cut short).
TEST(ConcreteSteps, TaylorTreeHoldsTheMomentsOfItsCells) {
    const TStepCase cases[] = {
        {TBenchSection::Hollow_Box, 40, 60, "70"},
        {TBenchSection::T_Beam, 60, 50, "55"},
    };
    for (const TStepCase& k : cases) {
        for (int angle : step_angles) {
            for (int B : {100, Bucket_Count(5000)}) {
                SCOPED_TRACE(Trace(k, angle) + " buckets " + std::to_string(B));
                const TFrameSetup f(k, angle);
                TConcreteScratch plain, taylor;
                ASSERT_TRUE(Bucket_Cells(f.cells, f.s, f.c, B, plain));
                ASSERT_TRUE(
                    Bucket_Cells_Taylor(f.cells, f.s, f.c, B, Concrete_Law(f.g.fck).n, taylor));
                const TBuckets &a = plain.buckets, &b = taylor.buckets;
                EXPECT_TRUE(a.start == b.start);
                EXPECT_TRUE(a.sx == b.sx);
                EXPECT_TRUE(a.sy == b.sy);
                EXPECT_TRUE(a.bucket_id == b.bucket_id);
                EXPECT_TRUE(a.first_cell == b.first_cell);
                EXPECT_TRUE(a.lmin == b.lmin);
                EXPECT_TRUE(a.lmax == b.lmax);
                const std::int32_t m = a.Nonempty();
                for (std::int32_t j = 0; j <= m; ++j) {
                    const TPrefix &pa = a.prefix[std::size_t(j)], &pb = b.prefix[std::size_t(j)];
                    const double tol = 1e-12 * double(f.cells.size());
                    for (int e = 0; e < 3; ++e) {
                        ASSERT_NEAR(double(pa.p[e]), double(pb.p[e]), tol) << "bucket " << j;
                        ASSERT_NEAR(double(pa.q[e]), double(pb.q[e]), tol) << "bucket " << j;
                        ASSERT_NEAR(double(pa.r[e]), double(pb.r[e]), tol) << "bucket " << j;
                    }
                }
                const TTaylorTree& tree = taylor.tree;
                ASSERT_TRUE(tree.usable);
                EXPECT_GE(tree.extent, 1.0);
                EXPECT_LE(tree.extent, 1 + 1e-9);
                ASSERT_EQ(tree.level_size.back(), 1);
                constexpr int T = TTaylorTree::taylor_terms;
                int bad = 0;
                for (std::size_t l = 0; l < tree.level_size.size(); ++l) {
                    const int span = 1 << l;
                    for (int node = 0; node < tree.level_size[l]; ++node) {
                        const int first = node * span, last = std::min(first + span, B);
                        const double centre = b.vlo + (first + span * 0.5) * b.width;
                        const double half = 0.5 * span * b.width;
                        long double Z[T + 1] = {}, Q[T] = {}, X = 0, Y = 0, W_abs = 0;
                        for (std::int64_t i = b.start[std::size_t(first)];
                             i < b.start[std::size_t(last)]; ++i) {
                            const double x = b.sx[std::size_t(i)], y = b.sy[std::size_t(i)];
                            const long double z = ((long double)b.V(x, y) - centre) / half;
                            const long double w = (long double)x * f.c + (long double)y * f.s;
                            EXPECT_LE(std::fabs(double(z)), 1 + 1e-9);
                            long double ze = 1;
                            for (int e = 0; e <= T; ++e, ze *= z) {
                                Z[e] += ze;
                                if (e < T) Q[e] += w * ze;
                            }
                            X += x;
                            Y += y;
                            W_abs += std::fabs(w);
                        }
                        const double* M =
                            &tree.nodes[l][std::size_t(node) * TTaylorTree::node_values];
                        const double count = double(Z[0]);
                        const double tol = 1e-12 * std::max(count, 1.0);
                        bool ok = std::fabs(M[TTaylorTree::at_x] - double(X)) <= tol &&
                                  std::fabs(M[TTaylorTree::at_y] - double(Y)) <= tol;
                        for (int e = 0; e <= T; ++e)
                            ok = ok && std::fabs(M[e] - double(Z[e])) <= tol;
                        for (int e = 0; e < T; ++e)
                            ok = ok && std::fabs(M[TTaylorTree::at_w + e] - double(Q[e])) <=
                                           1e-12 * std::max(double(W_abs), 1.0);
                        if (!ok && ++bad <= 3) ADD_FAILURE() << "level " << l << " node " << node;
                    }
                }
            }
        }
    }
}

// The tree's power against std::pow: within 1e-15 over the range of T,
// where the table's pieces meet, and as std::pow where it is not tabulated.
TEST(ConcreteSteps, PowerIsStdPowWithinRounding) {
    for (double n : {1.4, 1.4375, 1.75, 1.94, 2.0, 2.9}) {
        SCOPED_TRACE(n);
        TPower power;
        power.Set(n);
        ASSERT_TRUE(power.tabulated);
        std::vector<double> xs = {1.0,
                                  0.5,
                                  0.75,
                                  1.5,
                                  1e-300,
                                  0x1p-30,
                                  0.999999999999,
                                  std::nextafter(1.0, 0.0),
                                  std::nextafter(1.0, 2.0)};
        for (int j = 0; j <= 256; ++j) { // the ends and middles of the pieces
            xs.push_back(1 + j / 256.0);
            xs.push_back(std::nextafter(1 + j / 256.0, 0.0) * 0.5);
            xs.push_back((1 + (j + 0.5) / 256.0) * 0.25);
        }
        for (int i = 1; i <= 20000; ++i) {
            xs.push_back(i / 20000.0);
            xs.push_back(std::exp(-i * 1e-3));
        }
        double worst = 0;
        for (double x : xs) {
            const double ref = std::pow(x, n);
            worst = std::max(worst, std::fabs(power(x) - ref) / ref);
        }
        EXPECT_LE(worst, 1e-15);
        EXPECT_EQ(power(0.0), 0.0);
        const double negative = std::pow(-0.5, n); // NaN, or 0.25 for n = 2
        EXPECT_TRUE(power(-0.5) == negative || (std::isnan(negative) && std::isnan(power(-0.5))));
        EXPECT_EQ(power(4.9e-324), std::pow(4.9e-324, n));
        EXPECT_EQ(power(HUGE_VAL), HUGE_VAL);
    }
    TPower steep; // the series would need more terms
    steep.Set(7.5);
    EXPECT_FALSE(steep.tabulated);
    EXPECT_EQ(steep(0.3), std::pow(0.3, 7.5));
}

// The series' bound holds at the largest ratio used for every fck from 50
// to 90; an exponent far beyond leaves the tree unused, and the sums then
// come from the cells.
TEST(ConcreteSteps, TaylorBoundsCoverTheExponentsOfTheTable) {
    for (double fck : {50.5, 55.0, 60.0, 70.0, 80.0, 90.0}) {
        SCOPED_TRACE(fck);
        TTaylorTree tree;
        Taylor_Bounds(Concrete_Law(fck).n, tree);
        EXPECT_TRUE(tree.usable);
        EXPECT_TRUE(tree.power.tabulated);
    }
    TTaylorTree far;
    Taylor_Bounds(Concrete_Law(200).n, far);
    EXPECT_FALSE(far.usable);
}

// fck > 50: the leaves summed four lanes at a time (processors with AVX2)
// are the bits of the leaves summed two at a time: every node of the tree,
// each bucket's moments and the extent, also for a bucket count that is
// not a power of two and an fck whose exponent is below 2.
TEST(ConcreteSteps, LeavesInFourLanesAreTheBitsOfTwo) {
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2: the leaves take two lanes only";
    const TStepCase cases[] = {
        {TBenchSection::Hollow_Box, 40, 60, "70"},
        {TBenchSection::T_Beam, 60, 50, "55"},
        {TBenchSection::Default_Four_Bars, 50, 100, "90"},
    };
    for (const TStepCase& k : cases) {
        for (int angle : step_angles) {
            for (int B : {100, Bucket_Count(5000)}) {
                SCOPED_TRACE(Trace(k, angle) + " buckets " + std::to_string(B));
                const TFrameSetup f(k, angle);
                const double n = Concrete_Law(f.g.fck).n;
                TConcreteScratch two, four;
                two.tree.leaf_quads = false;
                ASSERT_TRUE(Bucket_Cells_Taylor(f.cells, f.s, f.c, B, n, two));
                ASSERT_TRUE(Bucket_Cells_Taylor(f.cells, f.s, f.c, B, n, four));
                ASSERT_TRUE(four.tree.usable);
                EXPECT_TRUE(two.tree.nodes == four.tree.nodes);
                EXPECT_EQ(two.tree.extent, four.tree.extent);
                ASSERT_EQ(two.moments.size(), four.moments.size());
                for (std::size_t j = 0; j < two.moments.size(); ++j)
                    for (int e = 0; e < TBucketMoments::values; ++e)
                        ASSERT_EQ(two.moments[j].m[e], four.moments[j].m[e]) << j << " " << e;
            }
        }
    }
}

// The cells of a range of buckets taken one by one (four at a time where
// the processor can) are the stress law's loop over them bit for bit: the
// same strain and stress for every cell and the sums in the same order.
// Planes of both kinds (turning about the eps_cu2 point and, the last ones,
// about the eps_c2 point), ranges of every length (so lanes left over), fck
// 50 and below and above it.
TEST(ConcreteSteps, CellSumsAreTheStressLawsLoopBitForBit) {
    const TStepCase cases[] = {
        {TBenchSection::Default_Four_Bars, 50, 100, "50"},
        {TBenchSection::T_Beam, 60, 50, "30"},
        {TBenchSection::Hollow_Box, 40, 60, "70"},
    };
    for (const TStepCase& k : cases) {
        for (int angle : step_angles) {
            SCOPED_TRACE(Trace(k, angle));
            const TFrameSetup f(k, angle);
            TConcreteScratch scratch;
            ASSERT_TRUE(Bucket_Cells(f.cells, f.s, f.c, Bucket_Count(f.cells.size()), scratch));
            const TBuckets& b = scratch.buckets;
            const TStressLaw stress = TStressLaw::Of(f.g);
            const std::int32_t m = b.Nonempty();
            bool pivot_seen = false, cu2_seen = false;
            for (int p : {0, 60, 250, 420, 495, 500}) {
                const TStrainPlane plane = f.Plane(p);
                (plane.pivot_c2 ? pivot_seen : cu2_seen) = true;
                const TZones zn = Find_Zones(b, plane, stress.Top());
                const std::int32_t from = std::max(0, zn.z - 1);
                for (std::int32_t to = from; to <= std::min(m, from + 5); ++to) {
                    const TStressSums got = Cell_Sums(b, from, to, stress, plane);
                    double N = 0, Mx = 0, My = 0;
                    for (std::int64_t i = b.first_cell[std::size_t(from)];
                         i < b.first_cell[std::size_t(to)]; ++i) {
                        const double x = b.sx[std::size_t(i)], y = b.sy[std::size_t(i)];
                        const double sigma = stress(plane.Strain(b.V(x, y)));
                        N += sigma;
                        Mx += sigma * x;
                        My += sigma * y;
                    }
                    ASSERT_EQ(got.N, N) << p << " " << from << " " << to;
                    ASSERT_EQ(got.Mx, Mx) << p << " " << from << " " << to;
                    ASSERT_EQ(got.My, My) << p << " " << from << " " << to;
                }
            }
            EXPECT_TRUE(pivot_seen && cu2_seen);
        }
    }
}

// The sort from the grid's runs puts the same cells into the same buckets as
// the sort of the packed cells. It writes them tile by tile, so within a
// bucket their order differs once the grid is wider or taller than a tile
// (the default section's 100 rows; a hollow box, whose openings split its
// rows' runs, larger than a tile both ways). Without runs it declines.
TEST(ConcreteSteps, GridSortPutsThePackedSortsCellsInEachBucket) {
    std::vector<TStepCase> cases(std::begin(step_cases), std::end(step_cases));
    cases.push_back({TBenchSection::Hollow_Box, 150, 130, "70"});
    for (const TStepCase& k : cases) {
        for (int angle : step_angles) {
            SCOPED_TRACE(Trace(k, angle));
            const TFrameSetup f(k, angle);
            const int B = Bucket_Count(f.cells.size());
            TConcreteScratch packed, grid;
            ASSERT_TRUE(Sort_Cells(f.cells, f.s, f.c, B, packed));
            ASSERT_TRUE(Sort_Grid_Cells(f.cells, f.s, f.c, B, grid));
            const TBuckets &a = packed.buckets, &b = grid.buckets;
            ASSERT_FALSE(a.by_grid);
            ASSERT_TRUE(b.by_grid);
            ASSERT_TRUE(a.start == b.start);
            ASSERT_EQ(b.sorted_cr.size(), f.cells.size());
            for (int id = 0; id < B; ++id) {
                std::vector<std::pair<double, double>> in_a, in_b;
                for (std::int64_t i = a.start[std::size_t(id)]; i < a.start[std::size_t(id) + 1];
                     ++i) {
                    in_a.emplace_back(a.X(i), a.Y(i));
                    in_b.emplace_back(b.X(i), b.Y(i));
                }
                std::sort(in_a.begin(), in_a.end());
                std::sort(in_b.begin(), in_b.end());
                ASSERT_TRUE(in_a == in_b) << "bucket " << id;
            }
            TInsideCells no_runs = f.cells;
            no_runs.runs = TGridRuns{};
            EXPECT_FALSE(Sort_Grid_Cells(no_runs, f.s, f.c, B, grid));
        }
    }
}

// The runs of the grid's rows, and those of its columns, each hold every
// inside cell once, in one line, consecutive along it; a grid whose cells are
// not where their row and column put them has none.
TEST(ConcreteSteps, GridRunsHoldEveryInsideCellOnce) {
    const TStepCase cases[] = {
        {TBenchSection::Hollow_Box, 40, 60, "50"},
        {TBenchSection::T_Beam, 60, 50, "50"},
        {TBenchSection::Default_No_Bars, 7, 1, "50"},
    };
    for (const TStepCase& k : cases) {
        SCOPED_TRACE(Trace(k, 0));
        const TFrameSetup f(k, 0);
        const TGridRuns& r = f.cells.runs;
        ASSERT_EQ(r.col_x.size(), std::size_t(f.g.div_x));
        ASSERT_EQ(r.row_y.size(), std::size_t(f.g.div_y));
        std::vector<std::pair<double, double>> cells;
        for (std::size_t i = 0; i < f.cells.size(); ++i)
            cells.emplace_back(f.cells.x[i], f.cells.y[i]);
        std::sort(cells.begin(), cells.end());
        for (bool rows : {true, false}) {
            std::vector<std::pair<double, double>> in_runs;
            for (const TGridRuns::TRun& run : rows ? r.along_rows : r.along_cols) {
                ASSERT_LT(run.first, run.end);
                for (std::int32_t q = run.first; q < run.end; ++q) {
                    const std::size_t i = std::size_t(rows ? run.line : q);
                    const std::size_t j = std::size_t(rows ? q : run.line);
                    const TMassPoint& p = f.g.mass_points[i][j];
                    EXPECT_TRUE(p.inside);
                    in_runs.emplace_back(r.col_x[j], r.row_y[i]);
                }
            }
            std::sort(in_runs.begin(), in_runs.end());
            EXPECT_TRUE(in_runs == cells) << (rows ? "rows" : "columns");
        }
    }
    TGlobal g = Bench_Model(TBenchSection::Hollow_Box, 10, 12, "50");
    g.mass_points[3][4].x += 1e-9;
    EXPECT_TRUE(Pack_Inside_Cells(g).runs.empty());
}

// One scratch carried through frames of different sections, sizes and
// strengths gives the bits a fresh scratch gives each frame: nothing of an
// earlier frame stays in the sums.
TEST(ConcreteSteps, ScratchCarriedFromFrameToFrameLeavesNoTrace) {
    const TStepCase cases[] = {
        {TBenchSection::Hollow_Box, 60, 80, "70"},
        {TBenchSection::Default_Four_Bars, 50, 100, "50"},
        {TBenchSection::T_Beam, 20, 16, "60"},
        {TBenchSection::Default_Four_Bars, 12, 10, "40"},
        {TBenchSection::Hollow_Box, 30, 40, "55"},
    };
    TConcreteScratch carried;
    for (const TStepCase& k : cases) {
        for (int angle : {13, 200}) {
            SCOPED_TRACE(Trace(k, angle));
            const TFrameSetup f(k, angle);
            const double A =
                ((f.g.Xmax - f.g.Xmin) / f.g.div_x) * ((f.g.Ymax - f.g.Ymin) / f.g.div_y);
            // The bucketed sums, and for fck <= 50 those of the slabs.
            for (bool by_runs : {false, true}) {
                std::vector<TCurvePoint> a(curve_points), b(curve_points);
                TConcreteScratch fresh;
                if (by_runs) {
                    if (!Add_Concrete_By_Runs(f.g, f.cells, f.s, f.c, f.depth, A, a, carried))
                        continue;
                    ASSERT_TRUE(Add_Concrete_By_Runs(f.g, f.cells, f.s, f.c, f.depth, A, b, fresh));
                } else {
                    Add_Concrete_Fast(f.g, f.cells, f.s, f.c, f.depth, A, a, carried);
                    Add_Concrete_Fast(f.g, f.cells, f.s, f.c, f.depth, A, b, fresh);
                }
                for (int p = 0; p < curve_points; ++p) {
                    ASSERT_EQ(a[std::size_t(p)].N, b[std::size_t(p)].N) << p;
                    ASSERT_EQ(a[std::size_t(p)].Mx, b[std::size_t(p)].Mx) << p;
                    ASSERT_EQ(a[std::size_t(p)].My, b[std::size_t(p)].My) << p;
                }
            }
        }
    }
}

} // namespace
