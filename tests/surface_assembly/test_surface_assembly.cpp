// Assembly of the 360 capacity curves into horizontal levels of N.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "model/unt_struktury.h"
#include "surface/check.h"
#include "surface/cut_vertical.h"
#include "surface/surface.h"
#include "tests/common/model_fixtures.h"
#include "text/skorva_error.h"

namespace {

class SurfaceAssembly : public ::testing::Test {
protected:
    // A doubly symmetric section with four bars on a small grid; its frames are
    // computed once for the whole suite.
    static void SetUpTestSuite() {
        model_ = new TGlobal(Default_Model(10, 20, Four_Bars()));
        frames_ = new TTabRamka(frame_count);
        for (int k = 0; k < frame_count; ++k) {
            auto f = std::make_unique<TRamka_DXF>(*model_, k);
            f->Prepare();
            f->Compute_Curve();
            (*frames_)[std::size_t(k)] = std::move(f);
        }
        surface_ = new TSurface;
        surface_->Assemble_Surface(*frames_);
    }
    static void TearDownTestSuite() {
        delete surface_;
        delete frames_;
        delete model_;
    }
    static TGlobal* model_;
    static TTabRamka* frames_;
    static TSurface* surface_;
};
TGlobal* SurfaceAssembly::model_ = nullptr;
TTabRamka* SurfaceAssembly::frames_ = nullptr;
TSurface* SurfaceAssembly::surface_ = nullptr;

TEST_F(SurfaceAssembly, LevelsSpanNminToNmaxExactly) {
    const TSurface& s = *surface_;
    const TTabRamka& fr = *frames_;
    double n_min = fr[0]->N_bottom, n_max = fr[0]->N_top;
    for (const auto& f : fr) {
        n_min = std::min(n_min, f->N_bottom);
        n_max = std::max(n_max, f->N_top);
    }
    EXPECT_EQ(s.Nmin, n_min);
    EXPECT_EQ(s.Nmax, n_max);
    const int L = s.level_count;
    EXPECT_TRUE(L == 9999 || L == 10000) << L;
    EXPECT_EQ(L, int(std::floor((n_max - n_min) / ((n_max - n_min) * 0.0001))));
    ASSERT_EQ(s.level_N.size(), std::size_t(L) + 1);
    ASSERT_EQ(s.level_M.size(), std::size_t(L) + 1);
    for (const auto& row : s.level_M)
        ASSERT_EQ(row.size(), std::size_t(frame_count));
    EXPECT_EQ(s.radii_alfa1.size(), std::size_t(L) + 1);
    EXPECT_EQ(s.radii_alfa2.size(), std::size_t(L) + 1);
    EXPECT_EQ(s.level_N[0], s.Nmin);
    EXPECT_EQ(s.level_N[std::size_t(L)], s.Nmax);
    // Each level from its index: Nmin + j * step, never a running sum.
    const double step = (n_max - n_min) * 0.0001;
    for (int j : {1, 2, 777, 5000, L - 1})
        EXPECT_EQ(s.level_N[std::size_t(j)], n_min + j * step) << j;
    for (int j = 1; j <= L; ++j)
        ASSERT_GT(s.level_N[std::size_t(j)], s.level_N[std::size_t(j - 1)]);
}

TEST_F(SurfaceAssembly, BottomRowIsEachFramesPointZero) {
    // Level 0 lies at or below every frame's N_bottom: each frame gives point 0.
    for (int k = 0; k < frame_count; ++k) {
        const auto& c = (*frames_)[std::size_t(k)]->curve;
        EXPECT_EQ(surface_->level_M[0][std::size_t(k)].x, c[0].Mx) << k;
        EXPECT_EQ(surface_->level_M[0][std::size_t(k)].y, c[0].My) << k;
    }
}

TEST_F(SurfaceAssembly, TopRowIsEachFramesOwnUppermostPoint) {
    const int L = surface_->level_count;
    int below_nmax = 0;
    for (int k = 0; k < frame_count; ++k) {
        const TRamka_DXF& f = *(*frames_)[std::size_t(k)];
        EXPECT_EQ(surface_->level_M[std::size_t(L)][std::size_t(k)].x, f.curve[499].Mx) << k;
        EXPECT_EQ(surface_->level_M[std::size_t(L)][std::size_t(k)].y, f.curve[499].My) << k;
        if (f.N_top < surface_->Nmax) ++below_nmax;
    }
    EXPECT_GT(below_nmax, 0); // the frames' N_top differ, so this row is not a cut at Nmax
}

TEST_F(SurfaceAssembly, LevelAboveAFramesTopTakesTheThousandthPoint) {
    const TSurface& s = *surface_;
    for (int k = 0; k < frame_count; ++k) {
        const TRamka_DXF& f = *(*frames_)[std::size_t(k)];
        if (!(f.N_top < s.Nmax)) continue;
        const int j = s.level_count - 1;
        if (!(s.level_N[std::size_t(j)] > f.N_top)) continue;
        const auto& c = f.curve;
        EXPECT_DOUBLE_EQ(s.level_M[std::size_t(j)][std::size_t(k)].x,
                         c[498].Mx + 0.001 * (c[499].Mx - c[498].Mx));
        EXPECT_DOUBLE_EQ(s.level_M[std::size_t(j)][std::size_t(k)].y,
                         c[498].My + 0.001 * (c[499].My - c[498].My));
        return;
    }
    GTEST_SKIP() << "no frame ends below the second-highest level";
}

TEST_F(SurfaceAssembly, LevelsOfDoublySymmetricSectionArePointSymmetric) {
    const TSurface& s = *surface_;
    for (int j : {0, 100, 2500, 5000, 7500, 9990}) {
        for (int k = 0; k < 180; k += 7) {
            const TPoint2D a = s.level_M[std::size_t(j)][std::size_t(k)];
            const TPoint2D b = s.level_M[std::size_t(j)][std::size_t(k + 180)];
            EXPECT_NEAR(a.x, -b.x, 1e-6) << j << " " << k;
            EXPECT_NEAR(a.y, -b.y, 1e-6) << j << " " << k;
        }
    }
}

TEST_F(SurfaceAssembly, LevelInsideTheCurveInterpolates) {
    // Level 5000 cuts frame 0 between two of its points.
    const TSurface& s = *surface_;
    const TRamka_DXF& f = *(*frames_)[0];
    const double n = s.level_N[5000];
    const TCurveCut cut = f.Cut_At_N(n);
    const auto& c = f.curve;
    const int i = cut.index;
    ASSERT_LE(c[std::size_t(i)].N, n);
    ASSERT_GE(c[std::size_t(i + 1)].N, n);
    EXPECT_EQ(s.level_M[5000][0].x, cut.M.x);
    EXPECT_EQ(s.level_M[5000][0].y, cut.M.y);
}

TEST_F(SurfaceAssembly, DegenerateSurfaceIsRefusedAndKeepsLevels) {
    // Frames whose curves all have the same N: Nmax = Nmin.
    TGlobal flat = Default_Model(10, 10);
    TTabRamka frames(frame_count);
    for (int k = 0; k < frame_count; ++k) {
        frames[std::size_t(k)] = std::make_unique<TRamka_DXF>(flat, k);
        frames[std::size_t(k)]->curve.assign(curve_points, TCurvePoint{0.0, 0.0, 5.0});
        frames[std::size_t(k)]->N_bottom = 5.0;
        frames[std::size_t(k)]->N_top = 5.0;
    }
    TSurface s = *surface_;
    EXPECT_THROW(s.Assemble_Surface(frames), Skorva_Error);
    EXPECT_EQ(s.level_count, surface_->level_count);
    EXPECT_EQ(s.Nmin, surface_->Nmin);
    EXPECT_EQ(s.level_N.size(), surface_->level_N.size());
    EXPECT_EQ(s.level_M.size(), surface_->level_M.size());
}

// The levels alone (for a caller that reads no row): the same levels bit for
// bit, the rows of an earlier assembly let go, and every reader of the rows
// refuses the surface as not assembled instead of reading missing rows; a
// full assembly afterwards brings the rows back.
TEST_F(SurfaceAssembly, LevelsWithoutRowsAreTheSameLevelsAndReadersRefuseThem) {
    TSurface s = *surface_;
    ASSERT_EQ(s.level_M.size(), surface_->level_M.size());
    s.Assemble_Surface(*frames_, 2, TLevelRowsFill::skip);
    EXPECT_EQ(s.Nmin, surface_->Nmin);
    EXPECT_EQ(s.Nmax, surface_->Nmax);
    EXPECT_EQ(s.level_count, surface_->level_count);
    ASSERT_EQ(s.level_N.size(), surface_->level_N.size());
    for (std::size_t j = 0; j < s.level_N.size(); ++j)
        ASSERT_EQ(s.level_N[j], surface_->level_N[j]) << j;
    EXPECT_EQ(s.radii_alfa1.size(), s.level_N.size());
    EXPECT_EQ(s.radii_alfa2.size(), s.level_N.size());
    EXPECT_TRUE(s.level_M.empty());

    const auto refused_as_not_assembled = [&](const auto& read) {
        try {
            read();
        } catch (const Skorva_Error& e) {
            return e.Code() == Err::surface_not_assembled;
        }
        return false;
    };
    EXPECT_TRUE(refused_as_not_assembled([&] { Cut_Vertical(s, *frames_, 30, 120); }));
    EXPECT_TRUE(refused_as_not_assembled([&] { TLoadChecker(s, *frames_); }));

    s.Assemble_Surface(*frames_, 2);
    ASSERT_EQ(s.level_M.size(), surface_->level_M.size());
    EXPECT_EQ(s.level_M[5000][17].x, surface_->level_M[5000][17].x);
}

// The rows are shared out among the threads given; every count gives the
// same levels bit for bit. A new assembly of the same size writes into the
// memory of the previous levels instead of taking new memory.
TEST_F(SurfaceAssembly, AnyThreadCountGivesTheSameLevelsInTheSameMemory) {
    const TSurface& ref = *surface_;
    TSurface s;
    s.Assemble_Surface(*frames_, 1);
    const TPoint2D* block = s.level_M.data();
    for (int threads : {3, 7, 1}) {
        SCOPED_TRACE(threads);
        s.Assemble_Surface(*frames_, threads);
        EXPECT_EQ(s.level_M.data(), block);
        ASSERT_EQ(s.level_count, ref.level_count);
        ASSERT_EQ(s.level_M.size(), ref.level_M.size());
        ASSERT_EQ(s.level_M.width(), std::size_t(frame_count));
        EXPECT_EQ(s.level_N, ref.level_N);
        const std::size_t points = ref.level_M.size() * ref.level_M.width();
        std::size_t differ = 0;
        for (std::size_t i = 0; i < points; ++i)
            if (s.level_M.data()[i].x != ref.level_M.data()[i].x ||
                s.level_M.data()[i].y != ref.level_M.data()[i].y)
                ++differ;
        EXPECT_EQ(differ, 0u);
    }
}

// Rows appended one by one, copies and moves keep every point in its row.
TEST(LevelRows, RowsKeepTheirPointsThroughGrowthCopyAndMove) {
    TLevelRows rows;
    std::vector<TPoint2D> row(5);
    for (int j = 0; j < 9; ++j) {
        for (int k = 0; k < 5; ++k)
            row[std::size_t(k)] = {double(j), double(k)};
        rows.push_back(row);
    }
    const std::vector<TPoint2D> short_row(4);
    EXPECT_THROW(rows.push_back(short_row), std::invalid_argument);
    const TLevelRows copy = rows;
    TLevelRows moved = std::move(rows);
    EXPECT_TRUE(rows.empty());
    for (const TLevelRows* r : {&copy, static_cast<const TLevelRows*>(&moved)}) {
        ASSERT_EQ(r->size(), 9u);
        std::size_t j = 0;
        for (const std::span<const TPoint2D> level : *r) {
            ASSERT_EQ(level.size(), 5u);
            for (std::size_t k = 0; k < 5; ++k) {
                EXPECT_EQ(level[k].x, double(j));
                EXPECT_EQ(level[k].y, double(k));
            }
            ++j;
        }
        EXPECT_EQ(j, 9u);
    }
    // A block too small for the new size is replaced; one large enough is kept.
    moved.Resize(20000, 360);
    TPoint2D* block = moved.data();
    moved[19999][359] = {1.0, 2.0};
    moved.Resize(10001, 360);
    EXPECT_EQ(moved.data(), block);
    EXPECT_EQ(moved[10000].size(), 360u);
}

TEST_F(SurfaceAssembly, MissingFramesAreRefused) {
    TTabRamka partial(frame_count);
    TSurface s;
    EXPECT_THROW(s.Assemble_Surface(partial), Skorva_Error);
    TTabRamka too_few(10);
    EXPECT_THROW(s.Assemble_Surface(too_few), Skorva_Error);
    EXPECT_EQ(s.level_count, 0);
    EXPECT_TRUE(s.level_N.empty());
}

} // namespace
