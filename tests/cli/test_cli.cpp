// skorva-cli info and compute as a user runs them: output, exit codes, the
// results file and the CSV.
#include <gtest/gtest.h>

#include "tests/common/run_cli.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/utf8_path.h"
#include "text/num_text.h"

namespace {

const std::string cli = SKORVA_CLI;
const std::string src = SKORVA_SOURCE_DIR;
const std::string out_dir = SKORVA_TEST_OUT_DIR;

Cli_Run Run_Cli(const std::string& arguments) {
    return Run_Cli_In(cli, out_dir, arguments);
}

std::string Read(const std::string& path) {
    std::ifstream in(platform::Utf8_Path(path), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Cli, InfoDefaultSection) {
    const Cli_Run r = Run_Cli("info --default");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "grid: 50 x 100, inside cells: 5000")) << r.out;
    EXPECT_TRUE(Contains(r.out, "x_sc = 0,0000 m")) << r.out;
    EXPECT_TRUE(Contains(r.out, "y_sc = 0,0000 m")) << r.out;
    EXPECT_TRUE(Contains(r.out, "box: X -0,2000 .. 0,2000 m, Y -0,3000 .. 0,3000 m")) << r.out;
    EXPECT_TRUE(Contains(r.out, "N_bottom = 0,00 kN")) << r.out;
    EXPECT_TRUE(r.err.empty()) << r.err; // no progress when stderr is not a terminal
}

TEST(Cli, InfoDataFileWithGrid) {
    const Cli_Run r = Run_Cli("info '" + src + "/examples/default.txt' --grid 10 20");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "grid: 10 x 20, inside cells: 200")) << r.out;
}

TEST(Cli, UsageErrorsExitTwo) {
    const std::string data = "'" + src + "/examples/default.txt'";
    const char* cases[] = {
        "compute",
        "info",
        "compute DATA --bogus",
        "compute DATA --grid 10",
        "compute DATA --grid 10 x",
        "compute DATA --grid 10 0",
        "compute DATA --grid 10.5 10",
        "compute DATA --threads 0",
        "compute DATA --threads two",
        "compute DATA --format csv",
        "compute DATA DATA",
        "info --default DATA",
        "info DATA --grid 10 10 --grid 20 20",
    };
    for (const char* c : cases) {
        std::string args = c;
        for (std::size_t p; (p = args.find("DATA")) != std::string::npos;)
            args.replace(p, 4, data);
        SCOPED_TRACE(args);
        const Cli_Run r = Run_Cli(args);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_TRUE(Contains(r.err, "usage")) << r.err;
    }
}

TEST(Cli, UserErrorsExitOne) {
    // A bar value with a point: the model refuses it, naming the bar.
    std::string text = Read(src + "/examples/column_4_bars.txt");
    ASSERT_FALSE(text.empty());
    const std::size_t p = text.rfind("\r\n4,91");
    ASSERT_NE(p, std::string::npos);
    text.replace(p, 6, "\r\n4.91");
    const std::string bad = out_dir + "/bad_bar.txt";
    std::ofstream(bad, std::ios::binary) << text;
    const Cli_Run r = Run_Cli("info '" + bad + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Contains(r.err, "bar 4")) << r.err;
    EXPECT_TRUE(Contains(r.err, "'4.91'")) << r.err;

    const Cli_Run missing = Run_Cli("compute '" + out_dir + "/no_such_file.txt' --grid 10 10");
    EXPECT_EQ(missing.code, 1);
    EXPECT_FALSE(missing.err.empty());

    const Cli_Run unwritable =
        Run_Cli("compute '" + src + "/examples/default.txt' --grid 10 10 --csv '" + out_dir +
                "/no_such_dir/out.csv'");
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_FALSE(unwritable.err.empty());
}

// A hand-made file with a square of ±1E300 m: the cell area and the forces
// would overflow, so the model refuses it before anything is printed or
// computed, naming the size.
TEST(Cli, SectionTooLargeForTheNumbersIsRefused) {
    const std::string path = out_dir + "/huge_section.txt";
    {
        std::ofstream out(path, std::ios::binary);
        for (const char* line :
             {"30",     "1,4",    "435",    "200",    "-1E300", "-1E300", "1E300",
              "1E300",  "0",      "4",      "4",      "-1E300", "1E300",  "1E300",
              "1E300",  "1E300",  "1E300",  "1E300",  "-1E300", "1E300",  "-1E300",
              "-1E300", "-1E300", "-1E300", "-1E300", "-1E300", "1E300",  "0"})
            out << line << "\r\n";
    }
    for (const std::string command : {"info", "compute"}) {
        SCOPED_TRACE(command);
        const Cli_Run r = Run_Cli(command + " '" + path + "' --grid 10 10");
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(Contains(r.err, "the section is too large to compute: at a size of 1E300 m"))
            << r.err;
        EXPECT_FALSE(Contains(r.out, "N_bottom")) << r.out;
    }
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    parts.push_back(cur);
    return parts;
}

TEST(Cli, ComputeCsvAgreesWithResultsAndThreadCounts) {
    const std::string data = "'" + src + "/examples/column_4_bars.txt' --grid 10 10";
    const std::string csv1 = out_dir + "/t1.csv", csv3 = out_dir + "/t3.csv",
                      results = out_dir + "/r.txt";
    const Cli_Run one = Run_Cli("compute " + data + " --threads 1 --csv '" + csv1 +
                                "' --results '" + results + "'");
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_TRUE(Contains(one.out, "Nmin = ")) << one.out;
    const Cli_Run three = Run_Cli("compute " + data + " --threads 3 --csv '" + csv3 + "'");
    ASSERT_EQ(three.code, 0) << three.err;
    const std::string a = Read(csv1);
    EXPECT_EQ(a, Read(csv3)); // same bits whatever the thread count

    const std::vector<std::string> rows = Split(a, '\n');
    ASSERT_EQ(rows.size(), 1u + 360u * 501u + 1u); // header, rows, empty after the last newline
    EXPECT_EQ(rows[0], "frame,point,Mx,My,N");

    // The results file: an empty line, the header, then per frame one line and
    // an empty line, CR LF: 722 lines.
    const std::vector<std::string> lines = Split(Read(results), '\n');
    ASSERT_EQ(lines.size(), 723u);
    for (int k : {0, 137, 359}) {
        const std::string& line = lines[std::size_t(2 + 2 * k)];
        for (int pnt : {0, 250, 500}) {
            SCOPED_TRACE(std::to_string(k) + " " + std::to_string(pnt));
            const std::vector<std::string> f = Split(rows[std::size_t(1 + k * 501 + pnt)], ',');
            ASSERT_EQ(f.size(), 5u);
            EXPECT_EQ(f[0], std::to_string(k));
            EXPECT_EQ(f[1], std::to_string(pnt));
            const std::string bracket = "[" + num_text::Format_Fixed(std::stod(f[2]), 10, 2) +
                                        "; " + num_text::Format_Fixed(std::stod(f[3]), 10, 2) +
                                        "; " + num_text::Format_Fixed(std::stod(f[4]), 10, 2) +
                                        "] ";
            // Point pnt is the pnt-th bracket of the frame's line.
            std::size_t pos = 0;
            for (int i = 0; i < pnt; ++i)
                pos = line.find("] ", pos) + 2;
            EXPECT_EQ(line.substr(pos, bracket.size()), bracket);
        }
    }
}

} // namespace

// Names with Polish letters reach the program whole (on Windows through the
// wide command line, not the code page): a section in "przekrój ł/słup Ł1.txt"
// computes, and its results file is written under a Polish name.
TEST(Cli, PolishFileNames) {
    namespace fs = std::filesystem;
    const std::string folder = out_dir + "/przekrój ł";
    fs::remove_all(platform::Utf8_Path(folder));
    fs::create_directories(platform::Utf8_Path(folder));
    const std::string data = folder + "/słup Ł1.txt";
    fs::copy_file(platform::Utf8_Path(src + "/examples/default.txt"), platform::Utf8_Path(data));
    const std::string results = folder + "/wyniki żółw.txt";
    const Cli_Run r = Run_Cli("compute '" + data + "' --grid 10 10 --results '" + results + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(Read(results).empty());
    const Cli_Run missing = Run_Cli("info '" + folder + "/brak ą.txt'");
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(Contains(missing.err, "brak ą.txt")) << missing.err;
}

// A skorva-cli built without its pictures module (Windows: no Qt for the
// command line) refuses --plot and report with a message saying so, before
// any computation, and writes nothing.
TEST(Cli, PicturesRefusedWithoutTheModule) {
    if (SKORVA_CLI_HAS_PICTURES) GTEST_SKIP() << "this skorva-cli has its pictures module";
    const std::string data = "'" + src + "/examples/column_4_bars.txt' --grid 10 10 ";
    const std::string png = out_dir + "/refused.png", pdf = out_dir + "/refused.pdf";
    std::remove(png.c_str());
    std::remove(pdf.c_str());
    for (const std::string& args : {"compute " + data + "--plot '" + png + "'",
                                    "report " + data + "--loads '" + src +
                                        "/examples/column_4_bars-loads.csv' --out '" + pdf + "'"}) {
        SCOPED_TRACE(args);
        const Cli_Run r = Run_Cli(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(Contains(r.err, "built without it, having no Qt")) << r.err;
        EXPECT_FALSE(Contains(r.err, "frames")) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(png));
    EXPECT_FALSE(std::filesystem::exists(pdf));
}
