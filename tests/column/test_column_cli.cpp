// check and report with the column options: without them everything stays as
// it was (golden files made before the column options existed); with them the
// design moments, the governing case and the CSV's columns; the report's
// slenderness page in both languages; each bad option and loads file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tests/report/report_test_helpers.h"

namespace {

const std::string src = SKORVA_SOURCE_DIR;
const std::string ends_loads = src + "/examples/column_4_bars-ends.csv";

// The check's run time varies: "checked in 0,004 s" reads "checked in * s".
std::string Without_Time(const std::string& out) {
    const std::string head = "checked in ";
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = out.find(head); at != std::string::npos; at = out.find(head, from)) {
        std::size_t end = at + head.size();
        while (end < out.size() &&
               (std::isdigit(static_cast<unsigned char>(out[end])) != 0 || out[end] == ','))
            ++end;
        const bool timed = end > at + head.size() && out.compare(end, 2, " s") == 0;
        result += out.substr(from, at - from) + (timed ? head + "*" : head);
        from = timed ? end : at + head.size();
    }
    return result + out.substr(from);
}

// Compares with the golden file; on a difference the actual output is kept
// beside it as NAME.actual in the test's output folder.
void Expect_Golden(const std::string& actual, const std::string& golden_name) {
    const std::string golden = Read_File(src + "/tests/data/check/" + golden_name);
    EXPECT_FALSE(golden.empty()) << golden_name;
    if (actual != golden) {
        std::FILE* f = std::fopen(Out_Path(golden_name + ".actual").c_str(), "wb");
        if (f) {
            std::fwrite(actual.data(), 1, actual.size(), f);
            std::fclose(f);
        }
        ADD_FAILURE() << golden_name << " differs; actual output kept as "
                      << Out_Path(golden_name + ".actual");
    }
}

// Without column options check prints and writes exactly what it did before
// them, on every example section.
TEST(ColumnCli, CheckWithoutColumnOptionsIsUnchanged) {
    for (const char* name : {"column_4_bars", "default", "t_beam", "hollow_box"}) {
        SCOPED_TRACE(name);
        const std::string data = src + "/examples/" + name + ".txt";
        const std::string common =
            "check '" + data + "' --loads '" + example_loads + "' --grid 12 16 --threads 2";
        const Cli_Run table = Run_Cli(common);
        EXPECT_EQ(table.code, 3);
        Expect_Golden(Without_Time(table.out), std::string(name) + ".out");
        Expect_Golden(table.err, std::string(name) + ".err");
        const std::string csv = Out_Path(std::string(name) + ".csv");
        const Cli_Run with_csv = Run_Cli(common + " --csv '" + csv + "'");
        EXPECT_EQ(with_csv.code, 3);
        Expect_Golden(Read_File(csv), std::string(name) + ".csv");
    }
}

// With end moments and column data: the header line of the CSV, a case per
// load, lambda_lim empty under tension; the table names the case; without
// column data the end moments are checked as the ends of larger magnitude,
// said once on stderr.
TEST(ColumnCli, CheckWithColumnPrintsDesignMomentsAndCases) {
    const std::string data =
        "'" + example + "' --grid 12 12 --threads 2 --loads '" + ends_loads + "'";
    const std::string csv = Out_Path("column_check.csv");
    std::remove(csv.c_str());
    const Cli_Run r = Run_Cli("check " + data + " --l0 4.2 4.2 --phi-ef 2 --csv '" + csv + "'");
    ASSERT_TRUE(r.code == 0 || r.code == 3) << r.err;
    const std::vector<std::string> lines = Split(Read_File(csv), '\n');
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "name,N,MEdx,MEdy,eta_M,eta_NM,verdict,case,lambda_x,lambda_lim_x,ei_x,"
                        "e2_x,lambda_y,lambda_lim_y,ei_y,e2_y");
    const std::set<std::string> cases{"x+", "x-", "y+", "y-", "none"};
    for (std::size_t i = 1; i <= 5; ++i) {
        const std::vector<std::string> f = Split(lines[i], ',');
        ASSERT_EQ(f.size(), 16u) << lines[i];
        EXPECT_TRUE(cases.count(f[7])) << lines[i];
        if (f[0] == "uplift") {
            EXPECT_EQ(f[7], "none");
            EXPECT_EQ(f[9], "");  // lambda_lim_x
            EXPECT_EQ(f[13], ""); // lambda_lim_y
            EXPECT_EQ(f[2], "60");
            EXPECT_EQ(f[3], "15");
        } else {
            EXPECT_NE(f[9], "");
            // e_i = l0 / 400 = 0.0105 m without a member length.
            EXPECT_EQ(std::stod(f[10]), 4.2 / 400.0);
        }
        if (f[0] == "axial") {
            // No moment: the imperfection and second order make a design
            // moment in one direction only.
            EXPECT_TRUE((std::stod(f[2]) == 0.0) != (std::stod(f[3]) == 0.0)) << lines[i];
        }
    }
    EXPECT_NE(r.out.find("column: l0 = 4,2 / 4,2 m, phi_ef = 2, braced, c = 10, n_bal = 0,4"),
              std::string::npos)
        << r.out;

    const Cli_Run table = Run_Cli("check " + data + " --l0 4.2 4.2 --phi-ef 2 --sway");
    EXPECT_NE(table.out.find("verdict  case"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("sway"), std::string::npos);

    const Cli_Run plain = Run_Cli("check " + data);
    EXPECT_EQ(plain.err.find("end moment of larger magnitude"),
              plain.err.rfind("end moment of larger magnitude"));
    EXPECT_NE(plain.err.find("end moment of larger magnitude"), std::string::npos) << plain.err;
    EXPECT_EQ(plain.out.find("case"), std::string::npos);
}

// Bad options: usage errors (exit 2) naming the option; bad loads files:
// exit 1 naming the line and the column. Nothing is written either way.
TEST(ColumnCli, BadOptionsAndLoadsFilesWriteNothing) {
    const std::string wrong = Out_Path("wrong_header.csv"), mixed = Out_Path("mixed_header.csv"),
                      missing = Out_Path("missing_end.csv"), text = Out_Path("text_end.csv");
    std::FILE* f = std::fopen(wrong.c_str(), "wb");
    std::fputs("name,N,Mx,My\nA,1000,1,2\n", f);
    std::fclose(f);
    f = std::fopen(mixed.c_str(), "wb");
    std::fputs("name,N,MEdx,Mx_bot,My_top,My_bot\nA,1000,1,2,3,4\n", f);
    std::fclose(f);
    f = std::fopen(missing.c_str(), "wb");
    std::fputs("name,N,Mx_top,Mx_bot,My_top,My_bot\nA,1000,1,2,3\n", f);
    std::fclose(f);
    f = std::fopen(text.c_str(), "wb");
    std::fputs("name,N,Mx_top,Mx_bot,My_top,My_bot\nA,1000,1,2,3,x\n", f);
    std::fclose(f);
    const std::string data = "'" + example + "' --grid 8 8 --threads 2 ";
    const std::string loads = "--loads '" + ends_loads + "' ";
    const struct {
        std::string args;
        int code;
        const char* message;
    } cases[] = {
        {loads + "--l0 0 4 --phi-ef 1", 2, "--l0: l0x = 0 m"},
        {loads + "--l0 4 -1 --phi-ef 1", 2, "--l0: l0y = -1 m"},
        {loads + "--l0 4 inf --phi-ef 1", 2, "--l0: 'inf' is not finite"},
        {loads + "--l0 4 4 --phi-ef -0.5", 2, "--phi-ef: phi_ef = -0,5"},
        {loads + "--l0 4 4 --phi-ef 1 --c 0", 2, "--c: c = 0"},
        {loads + "--l0 4 4 --phi-ef 1 --length 0", 2, "--length: l = 0 m"},
        {loads + "--l0 4 4 --phi-ef 1 --nbal 0", 2, "--nbal: n_bal = 0 lies outside"},
        {loads + "--l0 4 4 --phi-ef 1 --nbal 1.3", 2,
         "--nbal: n_bal = 1,3 lies outside (0; 1 + "
         "omega) = (0; 1,2492)"},
        {loads + "--l0 4 4 --phi-ef 1 --nbal top", 2, "--nbal: 'top' is not a number"},
        {loads + "--sway", 2, "--sway is a column option: it needs --l0 LX LY and --phi-ef F"},
        {loads + "--nbal surface", 2, "--nbal is a column option"},
        {loads + "--l0 4 4", 2, "--l0 needs --phi-ef F"},
        {loads + "--phi-ef 1", 2, "--phi-ef needs --l0 LX LY"},
        {loads + "--l0 4 --phi-ef 1", 2, "--l0"},
        {"--loads '" + wrong + "' --l0 4 4 --phi-ef 1", 1,
         "loads file, line 1: column 3 of the header is 'Mx'; expected the header "
         "name,N,MEdx,MEdy or name,N,Mx_top,Mx_bot,My_top,My_bot"},
        {"--loads '" + mixed + "'", 1, "line 1: column 4 of the header, 'Mx_bot', belongs"},
        {"--loads '" + missing + "' --l0 4 4 --phi-ef 1", 1, "line 2: 5 field(s); expected"},
        {"--loads '" + text + "' --l0 4 4 --phi-ef 1", 1, "line 2: My_bot 'x' is not a number"},
    };
    const std::string csv = Out_Path("refused_column.csv");
    for (const auto& c : cases) {
        for (const char* command : {"check ", "report "}) {
            if (std::string(command) == "report " && !SKORVA_CLI_HAS_PICTURES) continue;
            SCOPED_TRACE(command + c.args);
            std::remove(csv.c_str());
            const std::string out =
                std::string(command) == "check " ? " --csv '" + csv + "'" : " --out '" + csv + "'";
            const Cli_Run r = Run_Cli(command + data + c.args + out);
            EXPECT_EQ(r.code, c.code) << r.err;
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
            EXPECT_EQ(Read_File(csv), "");
        }
    }
}

// The report with column data: one page more (the slenderness page) with its
// title and build-up in the chosen language; the load pages check the design
// moments (the summary's row of a load shows them). No table cell is cut
// (a cell too wide for its column would end in "…", as "przypadek" did), the
// sign "≤" is one character, and n is not given for a load in tension.
TEST(ColumnCli, ReportHasTheSlendernessPageInBothLanguages) {
    if (!SKORVA_CLI_HAS_PICTURES) GTEST_SKIP() << "this skorva-cli has no pictures module";
    const std::string data =
        "'" + example + "' --grid 12 12 --threads 2 --loads '" + ends_loads + "' ";
    const std::string plain_pdf = Out_Path("column_plain.pdf");
    const Cli_Run plain = Run_Cli("report " + data + "--lang en --out '" + plain_pdf + "'");
    ASSERT_TRUE(plain.code == 0 || plain.code == 3) << plain.err;
    const std::string csv = Out_Path("column_report_check.csv");
    const Cli_Run check = Run_Cli("check " + data + "--l0 4.2 4.2 --phi-ef 2 --csv '" + csv + "'");
    ASSERT_TRUE(check.code == 0 || check.code == 3) << check.err;
    const struct {
        const char* lang;
        const char* title;
        const char* braced;
        const char* method;
        const char* sub_case;
    } languages[] = {
        {"pl", "Smukłość słupa", "usztywniony", "Metoda (smukłość)", "przypadek"},
        {"en", "Column slenderness", "braced", "Method (slenderness)", "case"},
    };
    for (const auto& l : languages) {
        SCOPED_TRACE(l.lang);
        const std::string pdf = Out_Path(std::string("column_") + l.lang + ".pdf");
        const Cli_Run r = Run_Cli("report " + data + "--l0 4.2 4.2 --phi-ef 2 --lang " + l.lang +
                                  " --out '" + pdf + "'");
        EXPECT_EQ(r.code, check.code) << r.err;
        const std::string pages = Command_Output("pdfinfo '" + pdf + "' | grep Pages");
        const std::string plain_pages = Command_Output("pdfinfo '" + plain_pdf + "' | grep Pages");
        const int n = std::stoi(pages.substr(pages.find(':') + 1));
        const int n_plain = std::stoi(plain_pages.substr(plain_pages.find(':') + 1));
        EXPECT_GE(n, n_plain + 1);
        const std::string text = Command_Output("pdftotext -layout '" + pdf + "' -");
        for (const char* part : {l.title, l.braced, l.method, l.sub_case, "(5.38a)", "M0e", "λlim"})
            EXPECT_NE(text.find(part), std::string::npos) << part;
        EXPECT_EQ(text.find("…"), std::string::npos) << "a table cell is cut";
        EXPECT_EQ(text.find("<="), std::string::npos);
        // The (5.38) row of "uplift" (N = -300 kN): no n = N_Ed / (Ac fcd) of 0.
        const std::size_t conditions = text.find("(5.38b)");
        ASSERT_NE(conditions, std::string::npos);
        const std::size_t row = text.find("\nuplift", conditions);
        ASSERT_NE(row, std::string::npos);
        const std::string line = text.substr(row + 1, text.find('\n', row + 1) - row - 1);
        EXPECT_EQ(line.find("0,000"), std::string::npos) << line;
        EXPECT_EQ(line.find("0.000"), std::string::npos) << line;
    }
    // The design moment of the axial load (0 kNm in the file) is on the
    // summary: the check's CSV value, to two decimals.
    for (const std::string& line : Split(Read_File(csv), '\n')) {
        const std::vector<std::string> f = Split(line, ',');
        if (f.size() < 4 || f[0] != "axial") continue;
        const double m = std::max(std::fabs(std::stod(f[2])), std::fabs(std::stod(f[3])));
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.2f", m);
        const std::string text =
            Command_Output("pdftotext -layout '" + Out_Path("column_en.pdf") + "' -");
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
}

// With --nbal surface the column data shows n_bal per direction and sense,
// each value whole (the four of them once ran off the end of one cell).
TEST(ColumnCli, ReportShowsTheSurfaceNBal) {
    if (!SKORVA_CLI_HAS_PICTURES) GTEST_SKIP() << "this skorva-cli has no pictures module";
    for (const char* lang : {"pl", "en"}) {
        SCOPED_TRACE(lang);
        const std::string pdf = Out_Path(std::string("column_nbal_") + lang + ".pdf");
        const Cli_Run r = Run_Cli("report '" + example + "' --grid 12 12 --threads 2 --loads '" +
                                  ends_loads + "' --l0 4.2 4.2 --phi-ef 2 --nbal surface --lang " +
                                  lang + " --out '" + pdf + "'");
        ASSERT_TRUE(r.code == 0 || r.code == 3) << r.err;
        const std::string text = Command_Output("pdftotext -layout '" + pdf + "' -");
        EXPECT_EQ(text.find("…"), std::string::npos) << "a table cell is cut";
        int rows = 0;
        for (const std::string& line : Split(text, '\n')) {
            for (const char* head : {"n_bal x+ / x-", "n_bal y+ / y-"}) {
                if (line.rfind(head, 0) != 0) continue;
                ++rows;
                // Two values of n in (0, 1 + omega), the example's omega 0.25.
                std::string values = line.substr(std::string(head).size());
                for (char& ch : values)
                    if (ch == ',') ch = '.';
                double plus = 0.0, minus = 0.0;
                ASSERT_EQ(std::sscanf(values.c_str(), " %lf / %lf", &plus, &minus), 2) << line;
                for (double n : {plus, minus}) {
                    EXPECT_GT(n, 0.0) << line;
                    EXPECT_LT(n, 1.25) << line;
                }
            }
        }
        EXPECT_EQ(rows, 2);
    }
}

} // namespace
