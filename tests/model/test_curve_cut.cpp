// Cutting a capacity curve at an axial force: the one rule shared by the
// frames, the surface's levels and the horizontal cut, on curves made by hand
// so every expected value can be worked out on paper.
#include <gtest/gtest.h>

#include <vector>

#include "model/unt_struktury.h"
#include "text/skorva_error.h"

namespace {

// N_k = 10 k kN, Mx_k = k kNm, My_k = -2 k kNm: ascending, every segment 10 kN.
std::vector<TCurvePoint> Ramp() {
    std::vector<TCurvePoint> c(curve_points);
    for (int k = 0; k < curve_points; ++k)
        c[std::size_t(k)] = TCurvePoint{double(k), -2.0 * k, 10.0 * k};
    return c;
}

TEST(CurveCut, RulesOnAnAscendingCurve) {
    const auto c = Ramp();
    const double t5 = 5.0 / (10.0 + cut_tolerance); // 5 kN into a 10 kN segment
    struct Case {
        const char* name;
        double N;
        int index;
        double Mx;
    };
    const Case cases[] = {
        {"inside a segment", 2005.0, 200, 200.0 + t5},
        {"exact hit", 2000.0, 200, 200.0},
        {"within the tolerance above a point", 2000.000005, 200, 200.0},
        {"below the curve: point 0", -50.0, 0, 0.0},
        {"exact hit on point 500 is not clamped", 5000.0, 500, 500.0},
        // The search ends on 499, clamped to 498; 15 kN into a 10 kN segment
        // is beyond it, so t falls back to a thousandth.
        {"between 499 and 500", 4995.0, cut_last_segment, 498.0 + cut_fallback_t},
        {"above the curve", 1e9, cut_last_segment, 498.0 + cut_fallback_t},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const TCurveCut cut = Cut_Curve_At(c, k.N);
        EXPECT_EQ(cut.index, k.index);
        EXPECT_DOUBLE_EQ(cut.M.x, k.Mx);
        EXPECT_DOUBLE_EQ(cut.M.y, -2.0 * k.Mx);
        EXPECT_EQ(Cut_Segment_Index(c.data(), k.N), k.index);
    }
}

TEST(CurveCut, FallingSegmentFallsBackToAThousandth) {
    // Point 201 drops below point 200: cutting segment 200 at N above point
    // 200 gives a negative t, which becomes a thousandth of the segment.
    auto c = Ramp();
    c[201].N = 1990.0;
    const TPoint2D m = Cut_Segment_At(c.data(), 200, 2003.0);
    EXPECT_DOUBLE_EQ(m.x, 200.0 + cut_fallback_t * 1.0);
    EXPECT_DOUBLE_EQ(m.y, -400.0 + cut_fallback_t * -2.0);
}

TEST(CurveCut, SearchOnACurveThatIsNotAscending) {
    // Every N equal: the search halves towards the top and the first probe
    // is an exact hit; above that value it walks to the top and is clamped.
    std::vector<TCurvePoint> c(curve_points, TCurvePoint{1.0, 2.0, 100.0});
    EXPECT_EQ(Cut_Curve_At(c, 100.0).index, 250);
    EXPECT_EQ(Cut_Curve_At(c, 150.0).index, cut_last_segment);
    EXPECT_EQ(Cut_Curve_At(c, 50.0).index, 0);
}

TEST(CurveCut, CurveOfTheWrongLengthIsRefused) {
    const std::vector<TCurvePoint> empty;
    EXPECT_THROW(Cut_Curve_At(empty, 0.0), Skorva_Error);
    const std::vector<TCurvePoint> short_curve(10);
    EXPECT_THROW(Cut_Curve_At(short_curve, 0.0), Skorva_Error);
}

} // namespace
