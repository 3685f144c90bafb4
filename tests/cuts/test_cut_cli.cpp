// skorva-cli hcut and vcut as a user runs them: the CSV holds exactly the
// points the window draws, refused cuts and malformed options end with the
// right exit code and message. Also the vertical cuts of the real column on
// its symmetry axes.
#include <gtest/gtest.h>

#include "tests/common/run_cli.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compute/unt_watek_oblicz.h"
#include "files/unt_pliki.h"
#include "surface/cut_horizontal.h"
#include "surface/cut_vertical.h"

namespace {

const std::string cli = SKORVA_CLI;
const std::string src = SKORVA_SOURCE_DIR;
const std::string out_dir = SKORVA_TEST_OUT_DIR;
const std::string column = "'" + src + "/examples/column_4_bars.txt'";

Cli_Run Run_Cli(const std::string& arguments) {
    return Run_Cli_In(cli, out_dir, arguments);
}

std::vector<std::vector<std::string>> Read_Csv(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream ss(line);
        std::string field;
        while (std::getline(ss, field, ','))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

double Num(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// The column of the examples on a 10 x 10 grid, computed in this process.
struct ColumnSurface {
    TGlobal model;
    TTabRamka frames = TTabRamka(frame_count);
    TSurface surface;
    ColumnSurface() {
        TDataFile data = Load_Data_File(src + "/examples/column_4_bars.txt", false);
        data.texts.podzX = "10";
        data.texts.podzY = "10";
        Fill_Model(model, data.texts, data.contour);
        if (!Compute_All_Frames(model, frames, 1).ok())
            throw Skorva_Error(Err::computation_stopped);
        surface.Assemble_Surface(frames);
    }
};

TEST(CutCli, HcutCsvHoldsTheRepairedContour) {
    const std::string csv = out_dir + "/hcut.csv";
    std::remove(csv.c_str());
    const Cli_Run r = Run_Cli("hcut " + column + " --n 1200 --grid 10 10 --csv '" + csv + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("horizontal cut at N = 1200,00 kN"), std::string::npos) << r.out;

    ColumnSurface c;
    const THorizontalCut cut = Cut_Horizontal(c.frames, c.surface.Nmin, c.surface.Nmax, 1200.0);
    const auto rows = Read_Csv(csv);
    ASSERT_EQ(rows.size(), 361u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"frame", "Mx", "My"}));
    for (std::size_t k = 0; k < 360; ++k) {
        ASSERT_EQ(rows[k + 1].size(), 3u);
        EXPECT_EQ(rows[k + 1][0], std::to_string(k));
        // Full precision: the printed values read back to the same doubles.
        EXPECT_EQ(Num(rows[k + 1][1]), cut.points[k].x) << k;
        EXPECT_EQ(Num(rows[k + 1][2]), cut.points[k].y) << k;
    }
}

TEST(CutCli, VcutCsvHoldsBothJoinedCurves) {
    const std::string csv = out_dir + "/vcut.csv";
    std::remove(csv.c_str());
    const Cli_Run r =
        Run_Cli("vcut " + column + " --alfa1 5 --alfa2 185 --grid 10 10 --csv '" + csv + "'");
    ASSERT_EQ(r.code, 0) << r.err;

    ColumnSurface c;
    const TVerticalCut cut = Cut_Vertical(c.surface, c.frames, 5, 185);
    const auto rows = Read_Csv(csv);
    ASSERT_EQ(rows.size(), 1 + cut.curve_MN1.size() + cut.curve_MN2.size());
    EXPECT_EQ(rows[0], (std::vector<std::string>{"curve", "index", "M", "N"}));
    std::size_t row = 1;
    for (int curve = 1; curve <= 2; ++curve) {
        const TTabPunkt& points = curve == 1 ? cut.curve_MN1 : cut.curve_MN2;
        for (std::size_t i = 0; i < points.size(); ++i, ++row) {
            ASSERT_EQ(rows[row].size(), 4u);
            EXPECT_EQ(rows[row][0], std::to_string(curve));
            EXPECT_EQ(rows[row][1], std::to_string(i));
            EXPECT_EQ(Num(rows[row][2]), points[i].x);
            EXPECT_EQ(Num(rows[row][3]), points[i].y);
        }
    }
    // Joined: the first and the last points of both curves share their N.
    const std::size_t last1 = cut.curve_MN1.size(), first2 = last1 + 1;
    EXPECT_EQ(rows[1][3], rows[first2][3]);
    EXPECT_EQ(rows[last1][3], rows.back()[3]);
}

TEST(CutColumn, CutsAlongTheSymmetryAxesOfASymmetricColumnSpanTheWholeSurface) {
    // On the column's symmetry axes the frames' points fall on the cut ray
    // (exactly or within rounding): every level must still be crossed, from
    // near pure tension to near pure compression.
    ColumnSurface c;
    const int L = c.surface.level_count;
    for (int alfa : {0, 45, 90, 135, 180, 225, 270, 315}) {
        const TVerticalCut cut = Cut_Vertical(c.surface, c.frames, alfa, (alfa + 180) % 360);
        EXPECT_LE(cut.runs1.outer_first, 2) << alfa;
        EXPECT_GE(cut.runs1.outer_last, L - 20) << alfa;
        EXPECT_LE(cut.runs2.outer_first, 2) << alfa;
        EXPECT_GE(cut.runs2.outer_last, L - 20) << alfa;
        const double range = c.surface.Nmax - c.surface.Nmin;
        EXPECT_NEAR(cut.curve_MN1.front().y, c.surface.Nmin, 0.01 * range) << alfa;
        EXPECT_NEAR(cut.curve_MN1.back().y, c.surface.Nmax, 0.01 * range) << alfa;
    }
}

TEST(CutCli, AnglesFollowTheWindowsRule) {
    const Cli_Run r = Run_Cli("vcut " + column + " --alfa1 -30 --alfa2 725 --grid 10 10");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Alfa 1 = 0°, Alfa 2 = 5°"), std::string::npos) << r.out;
}

TEST(CutCli, RefusedCutIsAUserError) {
    const std::string csv = out_dir + "/refused.csv";
    std::remove(csv.c_str());
    // Above Nmax - 20 of the column: the window's message in English, exit 1, no file.
    const Cli_Run r = Run_Cli("hcut " + column + " --n 100000 --grid 10 10 --csv '" + csv + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind("Force value out of range.\nNmin = ", 0), 0u) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_FALSE(std::ifstream(csv).good());
}

TEST(CutCli, MalformedOptionsAreUsageErrors) {
    const char* cases[] = {
        "hcut DATA",                         // --n missing
        "hcut DATA --n abc",                 // not a number
        "hcut DATA --n 1200,5",              // the comma is not the option's decimal mark
        "hcut DATA --n",                     // no value
        "vcut DATA --alfa1 5",               // --alfa2 missing
        "vcut DATA --alfa1 5.5 --alfa2 185", // not a whole number
        "vcut DATA --alfa1 5 --alfa2 x",
        "vcut DATA --alfa1 5 --alfa2 185 --bogus",
    };
    for (const char* c : cases) {
        std::string arguments = c;
        arguments.replace(arguments.find("DATA"), 4, column);
        const Cli_Run r = Run_Cli(arguments);
        EXPECT_EQ(r.code, 2) << c << "\n" << r.err;
    }
}

} // namespace
