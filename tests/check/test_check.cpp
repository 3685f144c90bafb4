// Utilisation of design loads: eta_M and eta_NM against the
// section's own capacity, pure axial loads, sections whose contour does not
// enclose the origin, and skorva-cli check against skorva-cli hcut.
#include <gtest/gtest.h>

#include "tests/common/run_cli.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "compute/unt_watek_oblicz.h"
#include "files/unt_pliki.h"
#include "lang/unt_messages.h"
#include "surface/check.h"
#include "surface/cut_horizontal.h"
#include "surface/cut_vertical.h"
#include "text/skorva_error.h"

namespace {

// Examples are read from the source tree, and every file these tests write goes under out_dir.
const std::string src = SKORVA_SOURCE_DIR;
const std::string out_dir = SKORVA_TEST_OUT_DIR;
constexpr double pi = 3.14159265358979323846;

// Why a ratio is empty, as the command line prints it (English).
std::string Why(const std::optional<Skorva_Error>& reason) {
    // An empty string when no reason is set, so the failure message simply gains nothing.
    return reason ? reason->what() : std::string();
}

// ---------------------------------------------------------------------------
// Ratios on a computed section.

struct Section {
    TGlobal model;
    TTabRamka frames = TTabRamka(frame_count);
    TSurface surface;
    // The grid divisions are set as texts before Fill_Model reads them. Frames are computed on two
    // threads, and a stopped computation throws instead of leaving the fixture half-built.
    // Assemble_Surface fills the level rows, which TLoadChecker reads.
    explicit Section(TDataFile data, const char* div_x = "10", const char* div_y = "10") {
        data.texts.podzX = div_x;
        data.texts.podzY = div_y;
        Fill_Model(model, data.texts, data.contour);
        if (!Compute_All_Frames(model, frames, 2).ok())
            throw Skorva_Error(Err::computation_stopped);
        surface.Assemble_Surface(frames);
    }
};

class CheckColumn : public ::testing::Test {
protected:
    // One computed column is shared by every CheckColumn test. Tests that only check loads read it
    // as it is.
    static void SetUpTestSuite() {
        column_ = new Section(Load_Data_File(src + "/examples/column_4_bars.txt", false));
    }
    static void TearDownTestSuite() {
        delete column_;
        column_ = nullptr;
    }
    static Section* column_;
};
Section* CheckColumn::column_ = nullptr;

TEST_F(CheckColumn, LoadsOnTheSectionsOwnCurveHaveRatiosOfOne) {
    Section& c = *column_;
    // Cut_Vertical replaces the radii of the surface it is given, so the cut runs on a copy while
    // the checker reads c.surface.
    TSurface surface = c.surface;
    for (int alfa : {0, 30, 90, 200, 333}) {
        // The second angle is the opposite direction, e.g. 200 gives 20.
        const TVerticalCut cut = Cut_Vertical(surface, c.frames, alfa, (alfa + 180) % 360);
        TLoadChecker checker(c.surface, c.frames);
        // Points of the outer branch well inside the N range (the curve's
        // index i is level outer_first + i - 1).
        for (double where : {0.2, 0.5, 0.8}) {
            // For a curve of 1000 points this picks indices 200, 500 and 800.
            const std::size_t i = std::size_t(where * double(cut.curve_MN1.size()));
            const TPoint2D p = cut.curve_MN1[i];
            // A curve point holds M in x and N in y. Splitting M along alfa into MEdx and MEdy
            // puts the load exactly on the surface, so both ratios must be 1.
            const TLoad load{"on", p.y, p.x * std::cos(alfa * pi / 180.0),
                             p.x * std::sin(alfa * pi / 180.0)};
            const TLoadCheck r = checker.Check(load);
            ASSERT_TRUE(r.eta_NM) << Why(r.reason_NM);
            EXPECT_NEAR(*r.eta_NM, 1.0, 1e-6) << alfa << " at N = " << p.y;
            ASSERT_TRUE(r.eta_M) << Why(r.reason_M);
            EXPECT_NEAR(*r.eta_M, 1.0, 1e-6) << alfa << " at N = " << p.y;

            // Half the load in the same direction: half the utilisation at
            // constant eccentricity.
            const TLoad half{"half", load.N / 2, load.MEdx / 2, load.MEdy / 2};
            // Halving N, MEdx and MEdy keeps the load's direction from the origin, so the ray
            // meets the surface at the same point and eta_NM halves.
            const TLoadCheck h = checker.Check(half);
            ASSERT_TRUE(h.eta_NM) << Why(h.reason_NM);
            EXPECT_NEAR(*h.eta_NM, 0.5, 1e-6) << alfa;
            EXPECT_TRUE(h.ok);
        }
    }
}

TEST_F(CheckColumn, PureAxialLoads) {
    Section& c = *column_;
    const double Nmin = c.surface.Nmin, Nmax = c.surface.Nmax;
    TLoadChecker checker(c.surface, c.frames);
    struct Case {
        double N;
        bool eta_M_defined;
        double eta_NM;
        bool ok;
    };
    // For N within Nmin..Nmax the moment ratio exists and is 0. Beyond the range (Nmax × 1.5, Nmin
    // × 2) eta_M is empty while eta_NM is N over the matching end, e.g. 1.5 and 2.0.
    const Case cases[] = {
        {Nmax / 2, true, 0.5, true},     {Nmin / 2, true, 0.5, true},
        {Nmax * 1.5, false, 1.5, false}, {Nmin * 2, false, 2.0, false},
        {0.0, true, 0.0, true},          {Nmax - 20, true, (Nmax - 20) / Nmax, true},
    };
    for (const Case& k : cases) {
        const TLoadCheck r = checker.Check({"axial", k.N, 0.0, 0.0});
        EXPECT_EQ(r.eta_M.has_value(), k.eta_M_defined) << k.N;
        if (r.eta_M) {
            // Zero moments give a ratio of exactly 0.
            EXPECT_EQ(*r.eta_M, 0.0) << k.N;
        } else {
            ASSERT_TRUE(r.reason_M);
            EXPECT_EQ(r.reason_M->Code(), Err::check_n_outside_range);
            EXPECT_NE(Why(r.reason_M).find("admissible range"), std::string::npos)
                << Why(r.reason_M);
            // The report words it in its own language, with the same numbers.
            const std::string polish = Error_Text(*r.reason_M, lang_polish);
            EXPECT_NE(polish.find("poza dopuszczalnym zakresem przekroju poziomego"),
                      std::string::npos)
                << polish;
            for (const std::string& value : r.reason_M->Values())
                EXPECT_NE(polish.find(value), std::string::npos) << polish;
        }
        ASSERT_TRUE(r.eta_NM) << k.N;
        // Exact equality holds because a pure axial ratio is N over Nmax, or N over Nmin for
        // tension.
        EXPECT_DOUBLE_EQ(*r.eta_NM, k.eta_NM) << k.N;
        EXPECT_EQ(r.ok, k.ok) << k.N;
    }
}

TEST_F(CheckColumn, VerdictNeedsADefinedRatioAndEveryRatioWithinOne) {
    Section& c = *column_;
    TLoadChecker checker(c.surface, c.frames);
    // Far beyond the surface in compression with a moment: eta_M has no cut
    // to judge by, eta_NM fails.
    const TLoadCheck beyond = checker.Check({"beyond", c.surface.Nmax * 3, 10.0, 10.0});
    EXPECT_FALSE(beyond.eta_M);
    ASSERT_TRUE(beyond.eta_NM);
    EXPECT_GT(*beyond.eta_NM, 1.0);
    EXPECT_FALSE(beyond.ok);
    // A moment far above the capacity at a moderate N: both ratios above 1.
    const TLoadCheck big = checker.Check({"big", 1000.0, 2000.0, -1500.0});
    ASSERT_TRUE(big.eta_M && big.eta_NM);
    EXPECT_GT(*big.eta_M, 1.0);
    EXPECT_GT(*big.eta_NM, 1.0);
    EXPECT_FALSE(big.ok);
}

TEST(CheckSection, ContourNotEnclosingTheOriginLeavesEtaMEmpty) {
    // The T-beam's bars lie away from the concrete's centroid: near pure
    // tension its contours surround the bars' resultant, not the origin.
    Section t(Load_Data_File(src + "/examples/t_beam.txt", false));
    TLoadChecker checker(t.surface, t.frames);
    // N lies a tenth of the way from Nmin towards 0, i.e. close to pure tension.
    const double N = t.surface.Nmin + 0.1 * (0.0 - t.surface.Nmin);
    const TLoadCheck r = checker.Check({"tension", N, 1.0, 1.0});
    EXPECT_FALSE(r.eta_M);
    EXPECT_NE(Why(r.reason_M).find("does not enclose the origin"), std::string::npos)
        << Why(r.reason_M);
}

TEST(CheckSection, PlainConcreteCarriesNoTensionAndNoMomentWithoutCompression) {
    Section plain(Default_Data_File(), "10", "20");
    // With Nmin exactly 0 there is no tensile capacity. A tensile load, or a moment at N = 0, then
    // gets no eta_NM, and the verdict fails.
    ASSERT_EQ(plain.surface.Nmin, 0.0);
    TLoadChecker checker(plain.surface, plain.frames);
    const TLoadCheck tension = checker.Check({"t", -100.0, 0.0, 0.0});
    EXPECT_FALSE(tension.eta_NM);
    EXPECT_FALSE(tension.ok);
    const TLoadCheck moment = checker.Check({"m", 0.0, 50.0, 0.0});
    EXPECT_FALSE(moment.eta_NM);
    EXPECT_FALSE(moment.ok);
    // Inside the middle of the section: a small eccentricity is carried.
    const TLoadCheck small = checker.Check({"s", 1000.0, 10.0, 10.0});
    ASSERT_TRUE(small.eta_NM) << Why(small.reason_NM);
    EXPECT_LT(*small.eta_NM, 1.0);
    EXPECT_TRUE(small.ok);
}

// ---------------------------------------------------------------------------
// skorva-cli check, and its agreement with skorva-cli hcut.

Cli_Run Run_Cli(const std::string& arguments) {
    return Run_Cli_In(std::string(SKORVA_CLI), out_dir, arguments);
}

// Splits on every comma with no quoting. A line without a comma gives one field, and getline
// removes only the newline.
std::vector<std::vector<std::string>> Read_Csv(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = line.find(',', start);
            // When no comma is left, comma - start wraps around and substr takes the rest of the
            // line.
            fields.push_back(line.substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        rows.push_back(fields);
    }
    return rows;
}

void Write(const std::string& path, const std::string& text) {
    // The temporary stream is flushed and closed at the end of the statement, before the command
    // line reads the file.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(CheckCli, AgreesWithTheHorizontalCutOfTheDefaultSectionWithFourBars) {
    // The data window's default section with four bars of 4,02 cm².
    TDataFile data = Default_Data_File();
    // Bar coordinates and areas are given as the window's texts, with decimal commas.
    data.texts.licz_pret = "4";
    data.texts.bars = {{"0,15", "0,25", "4,02"},
                       {"-0,15", "0,25", "4,02"},
                       {"-0,15", "-0,25", "4,02"},
                       {"0,15", "-0,25", "4,02"}};
    const std::string section = out_dir + "/default_4_bars.txt";
    Save_Data_File(section, data, false);
    const std::string loads = out_dir + "/default_4_bars-loads.csv";
    Write(loads, "name,N,MEdx,MEdy\nwindow,1200,50,60\n");

    const std::string check_csv = out_dir + "/check.csv", hcut_csv = out_dir + "/hcut_1200.csv";
    const Cli_Run check = Run_Cli("check '" + section + "' --grid 10 20 --loads '" + loads +
                                  "' --csv '" + check_csv + "'");
    ASSERT_EQ(check.code, 0) << check.err << check.out;
    const Cli_Run hcut =
        Run_Cli("hcut '" + section + "' --grid 10 20 --n 1200 --csv '" + hcut_csv + "'");
    ASSERT_EQ(hcut.code, 0) << hcut.err;

    // M_Rd by hand: the farthest crossing of the ray towards (50, 60) with
    // the contour hcut printed (ray s (cos, sin), segment P + u (Q - P)).
    const auto contour = Read_Csv(hcut_csv);
    // The header plus 360 contour points. Fields 1 and 2 of each point are read as Mx and My.
    ASSERT_EQ(contour.size(), 361u);
    const double M = std::hypot(50.0, 60.0), dx = 50.0 / M, dy = 60.0 / M;
    double reach = -1.0;
    for (std::size_t i = 1; i <= 360; ++i) {
        // Row 360 closes the contour back to row 1, since row 0 is the header.
        const std::size_t j = i == 360 ? 1 : i + 1;
        const double px = std::strtod(contour[i][1].c_str(), nullptr),
                     py = std::strtod(contour[i][2].c_str(), nullptr);
        const double qx = std::strtod(contour[j][1].c_str(), nullptr),
                     qy = std::strtod(contour[j][2].c_str(), nullptr);
        // Solves s·d = P + u·(Q − P) by Cramer's rule. Because d is a unit vector, s is the
        // crossing radius, and u in 0..1 keeps the crossing on the segment. Parallel segments (det
        // 0) are skipped.
        const double ex = qx - px, ey = qy - py, det = dx * ey - dy * ex;
        if (det == 0.0) continue;
        const double s = (px * ey - py * ex) / det, u = (px * dy - py * dx) / det;
        // Only the farthest crossing is kept, the outer reach of the contour.
        if (s > 0.0 && u >= 0.0 && u <= 1.0) reach = std::max(reach, s);
    }
    ASSERT_GT(reach, 0.0);

    const auto rows = Read_Csv(check_csv);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"name", "N", "MEdx", "MEdy", "eta_M", "eta_NM",
                                                 "verdict"}));
    ASSERT_EQ(rows[1].size(), 7u);
    EXPECT_EQ(rows[1][0], "window");
    // eta_M is M / M_Rd, with M = hypot(50, 60) ≈ 78.10 kNm and M_Rd the reach found above.
    EXPECT_NEAR(std::strtod(rows[1][4].c_str(), nullptr), M / reach, 1e-9);
    EXPECT_FALSE(rows[1][5].empty());
    EXPECT_EQ(rows[1][6], "OK");
}

TEST(CheckCli, ExitCodesAndEmptyRatios) {
    const std::string column = "'" + src + "/examples/column_4_bars.txt' --grid 10 10";
    const std::string loads = out_dir + "/mixed-loads.csv";
    Write(loads, "name,N,MEdx,MEdy\nfine,1200,20,20\nfar,100000,0,0\n");
    const std::string csv = out_dir + "/mixed.csv";
    const Cli_Run mixed =
        Run_Cli("check " + column + " --loads '" + loads + "' --csv '" + csv + "'");
    // Exit code 3 means at least one load failed; the run below with only passing loads returns 0.
    EXPECT_EQ(mixed.code, 3) << mixed.err;
    const auto rows = Read_Csv(csv);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][6], "OK");
    // N of 100000 kN lies above the surface, so eta_M stays empty and the load fails.
    EXPECT_EQ(rows[2][4], ""); // eta_M not defined: its reason on stderr
    EXPECT_EQ(rows[2][6], "FAIL");
    EXPECT_NE(mixed.err.find("load far: eta_M not defined"), std::string::npos) << mixed.err;

    Write(loads, "name,N,MEdx,MEdy\nfine,1200,20,20\n");
    const Cli_Run pass = Run_Cli("check " + column + " --loads '" + loads + "'");
    EXPECT_EQ(pass.code, 0) << pass.err;
    EXPECT_NE(pass.out.find("1 load: 1 OK, 0 FAIL"), std::string::npos) << pass.out;

    Write(loads, "name,N,MEdx,MEdy\nbad,12x,20,20\n");
    const Cli_Run bad = Run_Cli("check " + column + " --loads '" + loads + "'");
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("line 2"), std::string::npos) << bad.err;
    // A missing loads file gives 1, like an unreadable value. Leaving out --loads gives 2.
    EXPECT_EQ(Run_Cli("check " + column + " --loads '" + out_dir + "/missing.csv'").code, 1);
    EXPECT_EQ(Run_Cli("check " + column).code, 2);
}

TEST(CheckCli, ColumnExampleGivesAMixOfPassingAndFailingLoads) {
    const Cli_Run r =
        Run_Cli("check '" + src + "/examples/column_4_bars.txt' --grid 20 20 --loads '" + src +
                "/examples/column_4_bars-loads.csv'");
    // The example loads include both passing and failing ones, so the run returns 3.
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_NE(r.out.find(" OK"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" FAIL"), std::string::npos) << r.out;
}

} // namespace
