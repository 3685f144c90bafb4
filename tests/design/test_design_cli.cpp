// skorva-cli design as a user runs it: the chosen diameter against `check` run
// on every candidate's data file, the CSV, --out, the exit codes and what is
// (not) written, the report's design page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "column/bar_design.h"
#include "files/unt_pliki.h"
#include "platform/utf8_path.h"
#include "tests/common/run_cli.h"

namespace {

const std::string src = SKORVA_SOURCE_DIR;
const std::string out_dir = SKORVA_TEST_OUT_DIR;
const std::string example = src + "/examples/column_4_bars.txt";
const std::string example_loads = src + "/examples/column_4_bars-loads.csv";

Cli_Run Run_Cli(const std::string& arguments) {
    return Run_Cli_In(SKORVA_CLI, out_dir, arguments);
}

std::string Read_All(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Exists(const std::string& path) {
    return std::filesystem::exists(platform::Utf8_Path(path));
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    if (!s.empty() && s.back() == sep) parts.emplace_back();
    return parts;
}

// The CSV of a command: header, then rows of fields.
std::vector<std::vector<std::string>> Csv_Rows(const std::string& path, std::string* header) {
    std::vector<std::string> lines = Split(Read_All(path), '\n');
    std::vector<std::vector<std::string>> rows;
    if (lines.empty()) return rows;
    *header = lines[0];
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (!lines[i].empty()) rows.push_back(Split(lines[i], ','));
    return rows;
}

double Max_Field(const std::vector<std::vector<std::string>>& rows, std::size_t field) {
    double m = -1.0;
    for (const auto& r : rows)
        if (!r[field].empty()) m = std::max(m, std::stod(r[field]));
    return m;
}

// The chosen diameter is the smallest that `check` passes on its candidate's
// data file among those the rules do not refuse; every computed candidate's
// largest ratios are those `check` reports; --out is that candidate's file.
TEST(DesignCli, ChosenDiameterIsTheSmallestThatCheckPasses) {
    const std::string csv = out_dir + "/design_example.csv";
    const std::string out = out_dir + "/design_example_out.txt";
    std::remove(out.c_str());
    const Cli_Run r = Run_Cli("design '" + example + "' --loads '" + example_loads +
                              "' --grid 10 10 --threads 2 --csv '" + csv + "' --out '" + out + "'");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    std::string header;
    const auto rows = Csv_Rows(csv, &header);
    EXPECT_EQ(header, "phi_mm,As_cm2,rho_pct,rule,max_eta_M,max_eta_NM,governing,verdict");
    ASSERT_GE(rows.size(), 2u) << "the example must need more than the least diameter";
    const TDataFile data = Load_Data_File(example, false);
    double smallest_passing = -1;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 8u);
        const double phi = std::stod(row[0]);
        SCOPED_TRACE("phi " + row[0]);
        if (row[3] != "ok") {
            EXPECT_EQ(row[7], "");
            EXPECT_EQ(row[4] + row[5] + row[6], "");
            continue;
        }
        const std::string candidate = out_dir + "/design_candidate_" + row[0] + ".txt";
        Save_Data_File(candidate, With_Bar_Diameter(data, phi), false);
        const std::string check_csv = out_dir + "/design_candidate_" + row[0] + ".csv";
        const Cli_Run c = Run_Cli("check '" + candidate + "' --loads '" + example_loads +
                                  "' --grid 10 10 --csv '" + check_csv + "'");
        ASSERT_TRUE(c.code == 0 || c.code == 3) << c.err;
        EXPECT_EQ(row[7], c.code == 0 ? "OK" : "FAIL");
        std::string check_header;
        const auto loads = Csv_Rows(check_csv, &check_header);
        EXPECT_EQ(std::stod(row[4]), Max_Field(loads, 4));
        EXPECT_EQ(std::stod(row[5]), Max_Field(loads, 5));
        if (c.code == 0 && smallest_passing < 0) smallest_passing = phi;
    }
    EXPECT_EQ(std::stod(rows.back()[0]), smallest_passing);
    EXPECT_EQ(rows.back()[7], "OK");
    EXPECT_NE(r.out.find("chosen: phi " + rows.back()[0] + " mm"), std::string::npos) << r.out;
    // --out is the chosen candidate's data file, byte for byte.
    const std::string chosen_file = out_dir + "/design_candidate_" + rows.back()[0] + ".txt";
    EXPECT_EQ(Read_All(out), Read_All(chosen_file));
}

// --out in both formats reads back as the input with every bar's area that of
// the chosen diameter, and designing it again chooses the same diameter.
TEST(DesignCli, OutRoundTrip) {
    const TDataFile data = Load_Data_File(example, false);
    for (const char* name : {"design_round.txt", "design_round.xml"}) {
        const std::string out = out_dir + "/" + name;
        std::remove(out.c_str());
        const Cli_Run r = Run_Cli("design '" + example + "' --loads '" + example_loads +
                                  "' --grid 10 10 --diameters 16,20,25,28,32 --out '" + out + "'");
        ASSERT_EQ(r.code, 0) << r.err;
        const bool xml = std::string(name).find(".xml") != std::string::npos;
        EXPECT_EQ(Read_All(out).rfind("<?xml", 0) == 0, xml) << name;
        const TDataFile back = Load_Data_File(out, xml);
        const std::size_t at = r.out.find("chosen: phi ");
        ASSERT_NE(at, std::string::npos) << r.out;
        const double phi = std::stod(r.out.substr(at + 12));
        TDataFile expected = With_Bar_Diameter(data, phi);
        EXPECT_EQ(back.texts, expected.texts) << name;
        EXPECT_EQ(back.contour, expected.contour) << name;
        for (const auto& bar : back.texts.bars)
            EXPECT_EQ(bar[2], Bar_Area_Text(phi));

        const Cli_Run again = Run_Cli("design '" + out + "' --loads '" + example_loads +
                                      "' --grid 10 10 --diameters 16,20,25,28,32");
        EXPECT_EQ(again.code, 0) << again.err;
        EXPECT_NE(again.out.find(r.out.substr(at, r.out.find('(', at) - at)), std::string::npos)
            << again.out;
    }
}

// No diameter passes: exit 3, the table printed, nothing written and an
// existing --out file left as it was.
TEST(DesignCli, NoDiameterSufficesWritesNothing) {
    const std::string loads = out_dir + "/design_crush.csv";
    std::ofstream(loads, std::ios::binary) << "name,N,MEdx,MEdy\ncrush,9000,10,0\n";
    const std::string out = out_dir + "/design_kept.txt";
    std::ofstream(out, std::ios::binary) << "kept";
    const std::string csv = out_dir + "/design_none.csv", pdf = out_dir + "/design_none.pdf";
    std::remove(csv.c_str());
    std::remove(pdf.c_str());
    for (const std::string& list : {std::string("16,20,25,28,32,40")}) {
        const std::string report = SKORVA_CLI_HAS_PICTURES ? " --report '" + pdf + "'" : "";
        const Cli_Run r =
            Run_Cli("design '" + example + "' --loads '" + loads + "' --grid 10 10 --diameters '" +
                    list + "' --out '" + out + "' --csv '" + csv + "'" + report);
        EXPECT_EQ(r.code, 3) << list << r.err;
        EXPECT_NE(r.out.find("phi [mm]"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("no diameter of the list passes"), std::string::npos) << r.out;
        EXPECT_EQ(Read_All(out), "kept");
        EXPECT_FALSE(Exists(csv));
        EXPECT_FALSE(Exists(pdf));
    }
}

// The list is sorted and cut at the least diameter; the CSV lists refused
// candidates with their rule and no verdict, and stops at the chosen one.
TEST(DesignCli, CsvRowsAscendingFromTheLeastDiameter) {
    const std::string csv = out_dir + "/design_list.csv";
    const Cli_Run r =
        Run_Cli("design '" + example + "' --loads '" + example_loads +
                "' --grid 10 10 --diameters 40,6,8,28,12 --min-diameter 7 --csv '" + csv + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    std::string header;
    const auto rows = Csv_Rows(csv, &header);
    std::vector<std::string> phis;
    for (const auto& row : rows)
        phis.push_back(row[0]);
    // 0.4 x 0.4 m, N_Ed,max 4300 kN, fyd 435: As,min = 9.89 cm²; 4 phi 12 =
    // 4.52 cm² is refused, 4 phi 8 as well; 28 is the first computed.
    ASSERT_GE(phis.size(), 3u);
    EXPECT_EQ(phis[0], "8");
    EXPECT_EQ(phis[1], "12");
    EXPECT_EQ(rows[0][3], "As_min");
    EXPECT_EQ(rows[1][3], "As_min");
    EXPECT_EQ(rows[2][3], "ok");
    // As and rho of phi 12: 4 pi 1.2² / 4 = 4.5239 cm², / 1600 cm² = 0.2827 %.
    EXPECT_NEAR(std::stod(rows[1][1]), 4.523893421169302, 1e-12);
    EXPECT_NEAR(std::stod(rows[1][2]), 4.523893421169302 / 1600 * 100, 1e-12);
}

// A slender column needs bigger bars than the same section as a stocky one;
// `check` with the same column options passes the slender design's --out and
// fails the next smaller computed candidate.
TEST(DesignCli, ColumnDataChangesTheAnswer) {
    const std::string loads = out_dir + "/design_column_loads.csv";
    std::ofstream(loads, std::ios::binary) << "name,N,Mx_top,Mx_bot,My_top,My_bot\n"
                                              "G+Q,1800,40,-20,10,10\n";
    const std::string column = "--l0 6 6 --phi-ef 2";
    auto chosen = [](const Cli_Run& r) {
        const std::size_t at = r.out.find("chosen: phi ");
        return at == std::string::npos ? -1.0 : std::stod(r.out.substr(at + 12));
    };
    const std::string base =
        "design '" + example + "' --loads '" + loads + "' --grid 10 10 --threads 2 ";
    const Cli_Run stocky = Run_Cli(base);
    const std::string out = out_dir + "/design_slender.txt", csv = out_dir + "/design_slender.csv";
    const Cli_Run slender = Run_Cli(base + column + " --out '" + out + "' --csv '" + csv + "'");
    ASSERT_EQ(stocky.code, 0) << stocky.out << stocky.err;
    ASSERT_EQ(slender.code, 0) << slender.out << slender.err;
    EXPECT_NE(slender.out.find("column: l0 = 6 / 6 m"), std::string::npos) << slender.out;
    EXPECT_GT(chosen(slender), chosen(stocky));
    const Cli_Run check =
        Run_Cli("check '" + out + "' --loads '" + loads + "' --grid 10 10 " + column);
    EXPECT_EQ(check.code, 0) << check.out << check.err;
    std::string header;
    const auto rows = Csv_Rows(csv, &header);
    ASSERT_GE(rows.size(), 2u);
    const auto& below = rows[rows.size() - 2];
    if (below[3] == "ok") {
        const std::string file = out_dir + "/design_slender_below.txt";
        Save_Data_File(file, With_Bar_Diameter(Load_Data_File(example, false), std::stod(below[0])),
                       false);
        const Cli_Run fails =
            Run_Cli("check '" + file + "' --loads '" + loads + "' --grid 10 10 " + column);
        EXPECT_EQ(fails.code, 3) << fails.out;
        EXPECT_EQ(below[7], "FAIL");
    }
    // A bad column value is a usage error naming its option.
    const Cli_Run bad = Run_Cli(base + "--l0 0 6 --phi-ef 2");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("--l0"), std::string::npos) << bad.err;
}

TEST(DesignCli, UsageAndErrors) {
    const std::string base = "design '" + example + "' --loads '" + example_loads + "' --grid 4 4 ";
    const std::string no_bars = out_dir + "/design_no_bars.txt";
    TDataFile empty = Load_Data_File(example, false);
    empty.texts.bars.clear();
    empty.texts.licz_pret = "0";
    Save_Data_File(no_bars, empty, false);
    const struct {
        std::string arguments;
        int code;
        const char* message;
    } cases[] = {
        {base + "--diameters 12,x", 2, "'x' is not a number"},
        {base + "--diameters 12,,16", 2, "'' is not a number"},
        {base + "--diameters 0", 2, "not a positive diameter"},
        {base + "--diameters -8", 2, "not a positive diameter"},
        {base + "--min-diameter abc", 2, "--min-diameter"},
        // A list without a candidate is named, not computed to "no diameter passes".
        {base + "--diameters ''", 2, "--diameters: the list is empty"},
        {base + "--diameters 12,16 --min-diameter 50", 2,
         "every diameter of the list is below --min-diameter 50 mm (the largest listed is 16 mm)"},
        {base + "--diameters 6,7", 2, "below the least diameter, 8 mm"},
        {base + "--diameters 12,inf", 2, "--diameters: 'inf' is not finite"},
        {base + "--min-diameter -INF", 2, "--min-diameter: '-INF' is not finite"},
        {base + "--dg nan", 2, "--dg: 'nan' is not finite"},
        {base + "--dg 1e999", 2, "--dg: '1e999' is not finite"},
        {base + "--dg 0", 2, "--dg"},
        {base + "--lang en", 2, "--lang goes with --report"},
        {base + "--report x.pdf --lang de", 2, "'de' is not pl or en"},
        {"design '" + example + "'", 2, "needs --loads"},
        {"design '" + no_bars + "' --loads '" + example_loads + "'", 1, "no bars"},
        {base + "--loads nowhere.csv", 2, "given twice"},
        {"design '" + example + "' --loads '" + out_dir + "/nowhere.csv'", 1, "cannot be opened"},
    };
    for (const auto& c : cases) {
        const Cli_Run r = Run_Cli(c.arguments);
        EXPECT_EQ(r.code, c.code) << c.arguments << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << "\n" << r.err;
    }
}

// The report of the chosen design carries the design page in its language:
// the candidates that fail (20 and 25 mm here) with the report's own verdict
// word ("nie spełnia" in Polish, never "FAIL"), no table cell cut to "…".
TEST(DesignCli, ReportHasTheDesignPage) {
    if (!SKORVA_CLI_HAS_PICTURES) GTEST_SKIP() << "this skorva-cli has no pictures module";
    const struct {
        const char* lang;
        const char* heading;
        const char* next;
        const char* fail;
        const char* foreign_fail;
    } langs[] = {{"pl", "Dobór zbrojenia", "nie wystarcza", "nie spełnia", "FAIL"},
                 {"en", "Bar design", "is not enough", "FAIL", "nie spełnia"}};
    for (const auto& l : langs) {
        const std::string pdf = out_dir + "/design_report_" + l.lang + ".pdf";
        std::remove(pdf.c_str());
        const Cli_Run r = Run_Cli("design '" + example + "' --loads '" + example_loads +
                                  "' --grid 10 10 --report '" + pdf + "' --lang " + l.lang);
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string text_path = pdf + ".txt";
        ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + text_path + "'").c_str()), 0);
        const std::string text = Read_All(text_path);
        EXPECT_NE(text.find(l.heading), std::string::npos) << l.lang;
        EXPECT_NE(text.find(l.next), std::string::npos) << l.lang;
        EXPECT_NE(text.find("As,min"), std::string::npos) << l.lang;
        EXPECT_EQ(text.find(l.foreign_fail), std::string::npos) << l.lang;
        EXPECT_EQ(text.find("…"), std::string::npos) << l.lang << ": a table cell is cut";
        // The design page alone (pdftotext ends each page with a form feed).
        const std::size_t start = text.find(l.heading);
        ASSERT_NE(start, std::string::npos) << l.lang;
        const std::string page = text.substr(start, text.find('\f', start) - start);
        int failed_rows = 0;
        for (const std::string& line : Split(page, '\n')) {
            const std::size_t first = line.find_first_not_of(' ');
            if (first == std::string::npos) continue;
            const std::string row = line.substr(first);
            if (row.rfind("20 ", 0) != 0 && row.rfind("25 ", 0) != 0) continue;
            EXPECT_NE(row.find(l.fail), std::string::npos) << l.lang << ": " << row;
            ++failed_rows;
        }
        EXPECT_EQ(failed_rows, 2) << l.lang << "\n" << page;
    }
}

} // namespace
