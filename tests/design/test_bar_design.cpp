// The design of the bars: the refusal rules against hand calculations, their
// order, the search for the smallest passing diameter, and the candidate's
// data file.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "column/bar_design.h"
#include "files/unt_pliki.h"
#include "tests/common/model_fixtures.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

namespace {

constexpr double pi = 3.14159265358979323846;
using Bars = std::vector<std::array<std::string, 3>>;

// A w x h rectangle (m) around the origin with the given bars (X, Y, area
// texts), an optional rectangular opening, materials 50 / 1,4 / 435 / 200, a
// 10 x 10 grid (its cells fill the rectangle: Ac = w h).
TDataFile Rect_Data(double w, double h, const Bars& bars, const std::vector<TLineRec>& hole = {}) {
    TDataFile d = Default_Data_File();
    d.contour.contour_lines = Rectangle_Lines(-w / 2, -h / 2, w / 2, h / 2);
    d.contour.region_lines = {4};
    if (!hole.empty()) {
        d.contour.contour_lines.insert(d.contour.contour_lines.end(), hole.begin(), hole.end());
        d.contour.region_lines.push_back(int(hole.size()));
    }
    d.texts.box_Xmin = -w / 2, d.texts.box_Xmax = w / 2;
    d.texts.box_Ymin = -h / 2, d.texts.box_Ymax = h / 2;
    d.texts.bars = bars;
    d.texts.licz_pret = std::to_string(bars.size());
    d.texts.podzX = d.texts.podzY = "10";
    return d;
}

Bars Corner_Bars(double x, double y) {
    const std::string sx = num_text::Format_General(x), sy = num_text::Format_General(y);
    return {{"-" + sx, sy, "1"}, {sx, sy, "1"}, {sx, "-" + sy, "1"}, {"-" + sx, "-" + sy, "1"}};
}

struct Refusal {
    TBar_Rule rule;
    TBar_Candidate candidate;
    TBar_Limits limits;
};

Refusal Refuse(const TDataFile& data, double phi, double N = 0.0, double aggregate = 16.0) {
    const TGlobal model = Section_Model(With_Bar_Diameter(data, phi));
    Refusal r;
    r.limits = Bar_Limits(model, {{"L", N, 0.0, 0.0}});
    r.rule = Refuse_Candidate(model, phi, aggregate, r.limits, &r.candidate);
    return r;
}

// ---------------------------------------------------------------------------
// The limits and the rules, each with a section made to break it.

// 0.4 x 0.6 m, four bars at (+-0.15, +-0.25), fyd 435 MPa: Ac = 0.24 m².
//   As,min = max(0.10 N_Ed,max / fyd, 0.002 Ac)
//     N = 1000 kN: max(0.10 * 1000 / 435 * 10 = 2.299 cm², 4.80 cm²) = 4.80 cm²
//     N = 3000 kN: max(6.897 cm², 4.80 cm²) = 6.897 cm²
//     N = -500 kN (tension only): 0.002 Ac = 4.80 cm²
//   As,max = 0.04 Ac = 96 cm²
// Tolerance 1e-9 cm² (the grid's cells sum to the rectangle's area).
TEST(BarDesignLimits, AsMinAndAsMaxByHand) {
    const TDataFile data = Rect_Data(0.4, 0.6, Corner_Bars(0.15, 0.25));
    const struct {
        double N, As_min_cm2, N_Ed_max;
    } cases[] = {{1000, 4.80, 1000}, {3000, 0.10 * 3000 / 435 * 10, 3000}, {-500, 4.80, 0}};
    for (const auto& c : cases) {
        const Refusal r = Refuse(data, 16, c.N);
        EXPECT_NEAR(r.limits.Ac, 0.24, 1e-12) << c.N;
        EXPECT_NEAR(r.limits.As_min * 1e4, c.As_min_cm2, 1e-9) << c.N;
        EXPECT_NEAR(r.limits.As_max * 1e4, 96.0, 1e-9) << c.N;
        EXPECT_EQ(r.limits.N_Ed_max, c.N_Ed_max);
    }
    // The candidate's As and rho: 4 pi 16² / 4 = 804.25 mm², rho = 8.0425 / 2400.
    const Refusal r = Refuse(data, 16, 1000);
    EXPECT_NEAR(r.candidate.As * 1e4, 4 * pi * 1.6 * 1.6 / 4, 1e-12);
    EXPECT_NEAR(r.candidate.rho, 4 * pi * 1.6 * 1.6 / 4 / 2400, 1e-12);
}

// Each rule broken by a section made for it, and the diameter just on the
// right side of it. Hand calculations in the comments (lengths in mm).
TEST(BarDesignRules, EachRuleWithASectionThatBreaksIt) {
    // 0.4 x 0.6 m, 4 corner bars, As,min 4.80 cm² (N = 1000) or 6.897 (3000):
    //   phi 12: 4 * 1.131 = 4.52 cm² < 4.80 -> As_min; phi 14: 6.16 cm² passes
    //   at N = 1000 but not at N = 3000 (0.10 N / fyd governs).
    const TDataFile big = Rect_Data(0.4, 0.6, Corner_Bars(0.15, 0.25));
    // 0.2 x 0.2 m with 4 bars at +-0.06: As,max = 0.04 * 400 = 16 cm²,
    //   As,min = 0.8 cm²; phi 20: 12.57 cm² passes, phi 25: 19.63 > 16 -> As_max.
    const TDataFile small = Rect_Data(0.2, 0.2, Corner_Bars(0.06, 0.06));
    // Two bars 50 mm apart centre to centre: clear = 50 - phi against
    //   max(phi, d_g + 5, 20): phi 16: 34 >= 21 passes; phi 28: 22 < 28 -> spacing.
    //   At 41 mm apart and phi 20: clear 21 = d_g + 5 exactly: passes; with
    //   d_g = 20 the limit is 25 -> spacing.
    const TDataFile pair50 = Rect_Data(0.4, 0.6, {{"-0,025", "0", "1"}, {"0,025", "0", "1"}});
    const TDataFile pair41 = Rect_Data(0.4, 0.6, {{"-0,0205", "0", "1"}, {"0,0205", "0", "1"}});
    // A bar 10 mm from the face x = 0.2: phi 20 (radius 10) touches it and
    //   passes, phi 25 (radius 12.5) -> outside.
    const TDataFile near_face = Rect_Data(0.4, 0.6, {{"0,19", "0", "1"}, {"-0,15", "0", "1"}});
    // A bar in the opening x 0..0.2, y -0.1..0.1 -> outside at any diameter.
    const TDataFile in_hole = Rect_Data(0.4, 0.6, {{"0,1", "0", "1"}, {"-0,15", "0", "1"}},
                                        Rectangle_Lines(0.0, -0.1, 0.2, 0.1));
    // A bar 10 mm from the opening's edge x = 0: phi 20 passes, phi 25 outside.
    const TDataFile near_hole = Rect_Data(0.4, 0.6, {{"-0,01", "0", "1"}, {"-0,15", "0", "1"}},
                                          Rectangle_Lines(0.0, -0.1, 0.2, 0.1));
    const struct {
        const char* what;
        const TDataFile& data;
        double phi, N, aggregate;
        TBar_Rule rule;
    } cases[] = {
        {"As_min 0.002 Ac", big, 12, 1000, 16, TBar_Rule::As_min},
        {"As_min met", big, 14, 1000, 16, TBar_Rule::ok},
        {"As_min 0.10 N / fyd", big, 14, 3000, 16, TBar_Rule::As_min},
        {"As_max met", small, 20, 100, 16, TBar_Rule::ok},
        {"As_max", small, 25, 100, 16, TBar_Rule::As_max},
        {"spacing met", pair50, 16, 0, 16, TBar_Rule::ok},
        {"spacing phi", pair50, 28, 0, 16, TBar_Rule::spacing},
        {"spacing d_g + 5 exactly", pair41, 20, 0, 16, TBar_Rule::ok},
        {"spacing d_g + 5", pair41, 20, 0, 20, TBar_Rule::spacing},
        {"touches the face", near_face, 20, 0, 16, TBar_Rule::ok},
        {"outside the face", near_face, 25, 0, 16, TBar_Rule::outside},
        {"in the opening", in_hole, 8, 0, 16, TBar_Rule::outside},
        {"touches the opening", near_hole, 20, 0, 16, TBar_Rule::ok},
        {"into the opening", near_hole, 25, 0, 16, TBar_Rule::outside},
    };
    for (const auto& c : cases) {
        // The two-bar sections are far below As,min = 0.002 Ac = 4.8 cm²:
        // the As rules are met for them by a zero-area limit.
        TGlobal model = Section_Model(With_Bar_Diameter(c.data, c.phi));
        TBar_Limits limits = Bar_Limits(model, {{"L", c.N, 0.0, 0.0}});
        if (model.bars.size() == 2) limits.As_min = 0.0;
        TBar_Candidate cand;
        EXPECT_EQ(Refuse_Candidate(model, c.phi, c.aggregate, limits, &cand), c.rule) << c.what;
        EXPECT_EQ(cand.rule, c.rule) << c.what;
        if (c.rule == TBar_Rule::spacing) {
            EXPECT_EQ(cand.bar_a, 0);
            EXPECT_EQ(cand.bar_b, 1);
            // clear = centre distance - phi, limit max(phi, d_g + 5, 20); 1e-9 m.
            const double centres =
                std::hypot(model.bars[0].x - model.bars[1].x, model.bars[0].y - model.bars[1].y);
            EXPECT_NEAR(cand.clear, centres - c.phi / 1000, 1e-12) << c.what;
            EXPECT_NEAR(cand.clear_min, std::max({c.phi, c.aggregate + 5, 20.0}) / 1000, 1e-12)
                << c.what;
        }
        if (c.rule == TBar_Rule::outside) {
            EXPECT_EQ(cand.bar_a, 0) << c.what;
        }
    }
}

// When a candidate breaks two rules it names the first in the order As_min,
// As_max, spacing, outside.
TEST(BarDesignRules, TheFirstRuleInOrderIsNamed) {
    // 0.1 x 0.1 m (Ac 100 cm², As,min 0.2 cm² at no compression, As,max 4
    // cm²) with two bars 30 mm apart, one of them 15 mm from a face.
    //   phi 25: As = 9.8 cm² > 4 (As_max), clear 5 mm (spacing), radius 12.5
    //           < 15 so inside: As_max named before spacing;
    //   phi 12 at N = 1000 kN: As = 2.26 cm² < 2.30 (As_min) and clear 18 <
    //           21 (spacing): As_min named;
    //   phi 12 with no compression: spacing alone;
    //   phi 14 with the bars 28 mm apart, one 6 mm from a face: clear 14
    //           < 21 (spacing) and radius 7 > 6 (outside): spacing named.
    const TDataFile tight = Rect_Data(0.1, 0.1, {{"0,035", "0", "1"}, {"0,005", "0", "1"}});
    const TDataFile edge = Rect_Data(0.1, 0.1, {{"0,044", "0", "1"}, {"0,016", "0", "1"}});
    const struct {
        const TDataFile& data;
        double phi, N;
        TBar_Rule rule;
    } cases[] = {
        {tight, 25, 0, TBar_Rule::As_max},
        {tight, 12, 1000, TBar_Rule::As_min},
        {tight, 12, 0, TBar_Rule::spacing},
        {edge, 14, 0, TBar_Rule::spacing},
    };
    for (const auto& c : cases) {
        const TBar_Rule rule = Refuse(c.data, c.phi, c.N).rule;
        EXPECT_EQ(rule, c.rule) << "phi " << c.phi << " N " << c.N << ": " << Bar_Rule_Name(rule);
    }
}

// ---------------------------------------------------------------------------
// The candidates and their data.

TEST(BarDesignCandidates, ListSortedWithoutRepeatsFromTheLeastDiameter) {
    TDesign_Options o;
    EXPECT_EQ(Candidate_Diameters(o), (std::vector<double>{8, 10, 12, 14, 16, 20, 25, 28, 32, 40}));
    o.diameters = {20, 12, 16, 12, 6, 10};
    o.min_diameter = 10;
    EXPECT_EQ(Candidate_Diameters(o), (std::vector<double>{10, 12, 16, 20}));
    o.diameters = {};
    EXPECT_TRUE(Candidate_Diameters(o).empty());
}

// The area text holds pi phi^2 / 4 in cm² to 15 digits, and only the bars'
// areas change.
TEST(BarDesignCandidates, CandidateDataChangesOnlyTheAreas) {
    EXPECT_EQ(Bar_Area_Text(16), "2,01061929829747");
    EXPECT_EQ(Bar_Area_Text(20), "3,14159265358979");
    const TDataFile data = Rect_Data(0.4, 0.6, Corner_Bars(0.15, 0.25));
    const TDataFile d = With_Bar_Diameter(data, 25);
    ASSERT_EQ(d.texts.bars.size(), 4u);
    TDataFile back = d;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d.texts.bars[i][2], "4,90873852123405");
        back.texts.bars[i][2] = data.texts.bars[i][2];
    }
    EXPECT_EQ(back.texts, data.texts);
    EXPECT_EQ(back.contour, data.contour);
}

// ---------------------------------------------------------------------------
// The search.

// The design stops at the first candidate with which every load passes, and
// that candidate passes while each computed one below it fails, checked on
// surfaces computed here apart from the design.
TEST(BarDesignSearch, FirstPassingCandidateAgainstSeparateChecks) {
    const TDataFile data = Rect_Data(0.3, 0.3, Corner_Bars(0.1, 0.1));
    const std::vector<TLoad> loads{
        {"axial", 1800, 0, 0}, {"bending", 600, 60, 10}, {"tension", -250, 0, 0}};
    TDesign_Options options;
    const TBar_Design d = Design_Bars(data, loads, options, Plain_Design_Compute(2),
                                      Loads_Design_Check(loads, std::nullopt));
    ASSERT_GE(d.chosen, 1) << "the case must need more than the least diameter";
    const TBar_Candidate& chosen = *d.Chosen();
    EXPECT_EQ(d.chosen + 1, int(d.candidates.size()));
    for (const TBar_Candidate& c : d.candidates) {
        ASSERT_EQ(c.computed, c.rule == TBar_Rule::ok);
        if (!c.computed) continue;
        const TGlobal model = Section_Model(With_Bar_Diameter(data, c.phi));
        TTabRamka frames;
        TSurface surface;
        Plain_Design_Compute(1)(model, frames, surface);
        const TLoadChecker checker(surface, frames);
        bool all = true;
        double worst = -1;
        for (std::size_t i = 0; i < loads.size(); ++i) {
            const TLoadCheck r = checker.Check(loads[i]);
            all = all && r.ok;
            // The ratios do not depend on the threads: the same bits.
            EXPECT_EQ(r.eta_NM, c.loads[i].check.eta_NM) << c.phi;
            if (r.eta_NM && *r.eta_NM > worst) worst = *r.eta_NM;
        }
        EXPECT_EQ(all, c.ok) << c.phi;
        EXPECT_EQ(c.ok, &c == &chosen) << c.phi;
        EXPECT_EQ(c.max_eta_NM, worst) << c.phi;
    }
    ASSERT_TRUE(d.model);
    EXPECT_EQ(d.frames.size(), std::size_t(frame_count));
    EXPECT_NEAR(d.model->bars[0].area * 1e4, pi * chosen.phi * chosen.phi / 400, 1e-12);
    ASSERT_NE(d.Next_Smaller(), nullptr);
    EXPECT_FALSE(d.Next_Smaller()->ok);
}

// The governing load is the one with the largest ratio; the maxima are taken
// over the loads apart.
TEST(BarDesignSearch, GoverningLoadAndMaxima) {
    const TDataFile data = Rect_Data(0.3, 0.3, Corner_Bars(0.1, 0.1));
    const std::vector<TLoad> loads{{"small", 100, 5, 0}, {"large", 900, 40, 20}};
    TDesign_Options options;
    options.diameters = {25};
    const TBar_Design d = Design_Bars(data, loads, options, Plain_Design_Compute(2),
                                      Loads_Design_Check(loads, std::nullopt));
    ASSERT_EQ(d.candidates.size(), 1u);
    const TBar_Candidate& c = d.candidates[0];
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.governing, 1);
    EXPECT_EQ(c.max_eta_M, std::max(*c.loads[0].check.eta_M, *c.loads[1].check.eta_M));
    EXPECT_EQ(c.max_eta_NM, std::max(*c.loads[0].check.eta_NM, *c.loads[1].check.eta_NM));
}

// No diameter passes: every candidate is listed, none chosen, nothing kept.
// 0.3 x 0.3 m, four bars, N = 5000 kN: As,min = 0.10 * 5000 / 435 = 11.49 cm²,
// As,max = 0.04 * 900 = 36 cm². phi 12 (4.52 cm²) and 16 (8.04) are refused
// by As_min, phi 40 (50.3) by As_max; 20 to 32 are computed and fail: the
// squash load fcd Ac + As sigma_s <= 35.71 * 90 + 32.2 * 40 = 4502 kN < 5000.
TEST(BarDesignSearch, NoDiameterSuffices) {
    const TDataFile data = Rect_Data(0.3, 0.3, Corner_Bars(0.1, 0.1));
    const std::vector<TLoad> loads{{"crush", 5000, 0, 0}};
    TDesign_Options options;
    options.diameters = {40, 12, 16, 20, 25, 28, 32};
    const TBar_Design d = Design_Bars(data, loads, options, Plain_Design_Compute(2),
                                      Loads_Design_Check(loads, std::nullopt));
    EXPECT_EQ(d.chosen, -1);
    EXPECT_EQ(d.Chosen(), nullptr);
    EXPECT_EQ(d.Next_Smaller(), nullptr);
    EXPECT_FALSE(d.model);
    const TBar_Rule As_min = TBar_Rule::As_min, ok = TBar_Rule::ok, As_max = TBar_Rule::As_max;
    const std::vector<std::pair<double, TBar_Rule>> expected{
        {12, As_min}, {16, As_min}, {20, ok}, {25, ok}, {28, ok}, {32, ok}, {40, As_max}};
    ASSERT_EQ(d.candidates.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TBar_Candidate& c = d.candidates[i];
        EXPECT_EQ(c.phi, expected[i].first);
        EXPECT_EQ(c.rule, expected[i].second) << c.phi;
        EXPECT_EQ(c.computed, c.rule == ok) << c.phi;
        EXPECT_FALSE(c.ok) << c.phi;
        if (c.computed) {
            ASSERT_TRUE(c.max_eta_NM);
            EXPECT_GT(*c.max_eta_NM, 1.0) << c.phi;
            EXPECT_EQ(c.governing, 0);
        }
    }
}

// A slender column needs bigger bars than the same section as a stocky one,
// and each candidate's second order is its own: omega, B and K_r follow its
// As. Every computed candidate's results equal Check_Loads run on that
// candidate's section alone.
//   0.3 x 0.3 m, four bars at +-0.1 m, N = 1000 kN, MEdx = 20 kNm.
//   Stocky (no column): As,min = 0.10 * 1000 / 435 = 2.30 cm², so phi 10
//   (3.14 cm²) is the first candidate computed.
//   l0 = 7 m both ways, phi_ef = 2: lambda = 7 / (0.3 / sqrt 12) = 80.8 >
//   lambda_lim (about 20 A B C / sqrt(0.31) = 20 * 0.71 * 1.04 * 0.7 / 0.56 =
//   19), e2 about (1.12 * 0.002175 / (0.45 * 0.25)) * 49 / 10 = 0.106 m, so
//   M_Ed is well above 100 kNm: more steel is needed.
TEST(BarDesignSearch, ASlenderColumnNeedsBiggerBars) {
    const TDataFile data = Rect_Data(0.3, 0.3, Corner_Bars(0.1, 0.1));
    const std::vector<TLoad> loads{{"L", 1000, 20, 0}};
    TColumn column;
    column.l0 = {7.0, 7.0};
    column.phi_ef = 2.0;
    const TDesign_Options options;
    const TBar_Design stocky = Design_Bars(data, loads, options, Plain_Design_Compute(2),
                                           Loads_Design_Check(loads, std::nullopt));
    const TBar_Design slender = Design_Bars(data, loads, options, Plain_Design_Compute(2),
                                            Loads_Design_Check(loads, column));
    ASSERT_TRUE(stocky.Chosen());
    ASSERT_TRUE(slender.Chosen());
    EXPECT_EQ(stocky.Chosen()->phi, 10.0);
    EXPECT_GT(slender.Chosen()->phi, stocky.Chosen()->phi);
    int computed = 0;
    std::optional<double> previous_lim;
    for (const TBar_Candidate& c : slender.candidates) {
        if (!c.computed) continue;
        ++computed;
        const TGlobal model = Section_Model(With_Bar_Diameter(data, c.phi));
        TTabRamka frames;
        TSurface surface;
        Plain_Design_Compute(2)(model, frames, surface);
        const std::vector<TLoad_Result> own = Check_Loads(loads, column, model, surface, frames);
        ASSERT_EQ(c.loads.size(), 1u);
        ASSERT_TRUE(c.loads[0].column);
        EXPECT_EQ(c.loads[0].checked.MEdx, own[0].checked.MEdx) << c.phi;
        EXPECT_EQ(c.loads[0].checked.MEdy, own[0].checked.MEdy) << c.phi;
        EXPECT_EQ(c.loads[0].check.eta_NM, own[0].check.eta_NM) << c.phi;
        EXPECT_EQ(c.loads[0].check.ok, own[0].check.ok) << c.phi;
        // lambda_lim = 20 A B C / sqrt(n) with B = sqrt(1 + 2 omega) grows
        // with the candidate's As: each candidate has its own build-up.
        const auto& lambda_lim = c.loads[0].column->Governing().dir[0].lambda_lim;
        ASSERT_TRUE(lambda_lim);
        EXPECT_EQ(lambda_lim, own[0].column->Governing().dir[0].lambda_lim) << c.phi;
        if (previous_lim) {
            EXPECT_GT(*lambda_lim, *previous_lim) << c.phi;
        }
        previous_lim = lambda_lim;
        EXPECT_GT(std::hypot(c.loads[0].checked.MEdx, c.loads[0].checked.MEdy), 100.0) << c.phi;
    }
    EXPECT_GE(computed, 2);
}

TEST(BarDesignSearch, ASectionWithoutBarsIsAnError) {
    TDataFile data = Rect_Data(0.3, 0.3, {});
    try {
        const std::vector<TLoad> loads{{"L", 100, 0, 0}};
        Design_Bars(data, loads, TDesign_Options{}, Plain_Design_Compute(1),
                    Loads_Design_Check(loads, std::nullopt));
        ADD_FAILURE() << "accepted";
    } catch (const Skorva_Error& e) {
        EXPECT_EQ(e.Code(), Err::design_no_bars);
    }
}

} // namespace
