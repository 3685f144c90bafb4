// skorva-cli report: the PDF names every load with the ratios check gives,
// in Polish and in English, has one page per axial force besides the section,
// surface and summary pages, and is written atomically (exit codes as check).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <set>

#include "report_test_helpers.h"

namespace {

struct Csv_Load {
    std::string name, eta_M, eta_NM, verdict;
};

// The loads as check --csv writes them (name,N,MEdx,MEdy,eta_M,eta_NM,verdict).
std::vector<Csv_Load> Check_Csv(const std::string& path, std::set<std::string>* forces) {
    std::vector<Csv_Load> loads;
    const std::vector<std::string> lines = Split(Read_File(path), '\n');
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const std::vector<std::string> f = Split(lines[i], ',');
        if (f.size() != 7) continue;
        loads.push_back({f[0], f[4], f[5], f[6]});
        forces->insert(f[1]);
    }
    return loads;
}

// A ratio as the report prints it: three decimals, the language's separator,
// a dash when check left it empty.
std::string Ratio_Text(const std::string& csv, bool comma) {
    if (csv.empty()) return "—";
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", std::stod(csv));
    std::string t = text;
    if (comma)
        for (char& c : t)
            if (c == '.') c = ',';
    return t;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

int Pdf_Pages(const std::string& pdf) {
    const std::string info = Command_Output("pdfinfo '" + pdf + "'");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

TEST(ReportCli, TextGivesTheRatiosOfCheckInBothLanguages) {
    const std::string csv = Out_Path("report_check.csv");
    const Cli_Run check = Run_Cli("check '" + example + "' --loads '" + example_loads +
                                  "' --grid 12 12 --csv '" + csv + "'");
    ASSERT_EQ(check.code, 3) << check.err; // the example holds failing loads
    std::set<std::string> forces;
    const std::vector<Csv_Load> loads = Check_Csv(csv, &forces);
    ASSERT_EQ(loads.size(), 10u);

    const struct {
        const char* option;
        bool comma;
        const char* load_heading; // heads each load's block
        // "overload" has no eta_M: the reason is a word of the report's
        // language, never of the other.
        const char* reason_word;
        const char* foreign_word;
        const char* fail_word; // the verdict of a load that fails
    } languages[] = {
        {"", true, "Obciążenie ", "dopuszczalnym", "admissible", "nie spełnia"},
        {"--lang pl", true, "Obciążenie ", "dopuszczalnym", "admissible", "nie spełnia"},
        {"--lang en", false, "Load ", "admissible", "dopuszczalnym", "FAIL"}};
    for (const auto& lang : languages) {
        SCOPED_TRACE(lang.option);
        const std::string pdf = Out_Path("report_text.pdf");
        std::remove(pdf.c_str());
        const Cli_Run r = Run_Cli("report '" + example + "' --loads '" + example_loads +
                                  "' --grid 12 12 --out '" + pdf + "' " + lang.option);
        EXPECT_EQ(r.code, check.code) << r.err;
        const std::string text = Command_Output("pdftotext -layout '" + pdf + "' -");
        ASSERT_FALSE(text.empty());
        // Section page, surface page, one page per axial force, the summary.
        EXPECT_EQ(Pdf_Pages(pdf), 2 + int(forces.size()) + 1);
        EXPECT_NE(text.find(lang.reason_word), std::string::npos);
        EXPECT_EQ(text.find(lang.foreign_word), std::string::npos);
        for (const Csv_Load& load : loads) {
            SCOPED_TRACE(load.name);
            EXPECT_NE(text.find(lang.load_heading + load.name), std::string::npos);
            // The summary row: name ... eta_M eta_NM verdict.
            bool row_found = false;
            const std::vector<std::string> verdict =
                Words(load.verdict == "OK" ? "OK" : lang.fail_word);
            for (const std::string& line : Split(text, '\n')) {
                std::vector<std::string> w = Words(line);
                if (w.size() < 3 + verdict.size() || w.front() != load.name) continue;
                const std::vector<std::string> tail(w.end() - long(verdict.size()), w.end());
                w.resize(w.size() - verdict.size());
                row_found = w[w.size() - 2] == Ratio_Text(load.eta_M, lang.comma) &&
                            w[w.size() - 1] == Ratio_Text(load.eta_NM, lang.comma) &&
                            tail == verdict;
                if (row_found) break;
            }
            EXPECT_TRUE(row_found)
                << "no summary row with " << Ratio_Text(load.eta_M, lang.comma) << " "
                << Ratio_Text(load.eta_NM, lang.comma) << " " << load.verdict;
            // A reason worded with numbers follows the report's notation.
            if (!lang.comma) {
                for (std::size_t i = 1; i + 1 < text.size(); ++i) {
                    const auto digit = [&](std::size_t k) {
                        return std::isdigit(static_cast<unsigned char>(text[k])) != 0;
                    };
                    EXPECT_FALSE(text[i] == ',' && digit(i - 1) && digit(i + 1))
                        << "a decimal comma in English: " << text.substr(i - 1, 3);
                }
            }
            EXPECT_EQ(text.find("<="), std::string::npos);
        }
    }
}

TEST(ReportCli, AllLoadsPassingExitsZero) {
    const std::string loads = Out_Path("report_light_loads.csv");
    std::ofstream(loads) << "name,N,MEdx,MEdy\nlight,1000,10,10\nlight2,1000,-20,5\n";
    const std::string pdf = Out_Path("report_light.pdf");
    const Cli_Run r = Run_Cli("report '" + example + "' --loads '" + loads +
                              "' --grid 12 12 --lang en --out '" + pdf + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("2 loads: 2 OK, 0 FAIL"), std::string::npos) << r.out;
    // Both loads share one axial force and so one page.
    EXPECT_EQ(Pdf_Pages(pdf), 4);
}

// A failed report writes nothing: an earlier file of that name is kept.
TEST(ReportCli, ErrorsAndBadUsageWriteNothing) {
    const std::string bad_loads = Out_Path("report_bad_loads.csv");
    std::ofstream(bad_loads) << "name,N,MEdx,MEdy\nA,1000,abc,0\n";
    const std::string empty_loads = Out_Path("report_empty_loads.csv");
    std::ofstream(empty_loads) << "name,N,MEdx,MEdy\n";
    const std::string many_loads = Out_Path("report_many_loads.csv");
    {
        std::ofstream m(many_loads);
        m << "name,N,MEdx,MEdy\n";
        for (int k = 0; k <= 200; ++k)
            m << "L" << k << "," << k << ",10,10\n";
    }
    const std::string out = Out_Path("report_kept.pdf");
    const std::string data = "'" + example + "' --grid 12 12 ";
    const struct {
        std::string args;
        int code;
        const char* message;
    } cases[] = {
        {data + "--loads '" + bad_loads + "' --out '" + out + "'", 1, "is not a number"},
        {data + "--loads '" + empty_loads + "' --out '" + out + "'", 1, "holds no load"},
        {data + "--loads /nonexistent.csv --out '" + out + "'", 1, "cannot be opened"},
        {data + "--loads /dev/zero --out '" + out + "'", 1, "line 1 is longer than 4096"},
        {data + "--loads '" + Out_Path("") + "' --out '" + out + "'", 1, "it is a folder"},
        // refused before the surface is computed (a grid too large to compute in time)
        {"'" + example + "' --grid 20000 20000 --loads '" + many_loads + "' --out '" + out + "'", 1,
         "holds 201 loads; a report takes at most 200"},
        {"/nonexistent.txt --loads '" + example_loads + "' --out '" + out + "'", 1, ""},
        {data + "--loads '" + example_loads + "' --out /nonexistent-dir/r.pdf", 1, "nonexistent"},
        {data + "--loads '" + example_loads + "'", 2, "needs --out"},
        {data + "--out '" + out + "'", 2, "needs --loads"},
        {data + "--loads '" + example_loads + "' --out '" + out + "' --lang de", 2, "not pl or en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::ofstream(out, std::ios::binary) << "earlier";
        const Cli_Run r = Run_Cli("report " + c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(Read_File(out), "earlier");
    }
}

// A load too large to draw (every value 1.797e308) is judged as check judges
// it: its row and verdict in the table, a note naming it in place of its picture.
TEST(ReportCli, ALoadTooLargeToDrawKeepsItsRowAndVerdict) {
    const std::string loads = Out_Path("report_huge_loads.csv");
    std::ofstream(loads) << "name,N,MEdx,MEdy\nlight,1000,10,10\nhuge,1.797e308,1.797e308,"
                            "1.797e308\n";
    const std::string csv = Out_Path("report_huge_check.csv");
    const Cli_Run check =
        Run_Cli("check '" + example + "' --loads '" + loads + "' --grid 12 12 --csv '" + csv + "'");
    ASSERT_EQ(check.code, 3) << check.err;
    const std::string pdf = Out_Path("report_huge.pdf");
    const Cli_Run r = Run_Cli("report '" + example + "' --loads '" + loads +
                              "' --grid 12 12 --lang en --out '" + pdf + "'");
    ASSERT_EQ(r.code, 3) << r.err;
    EXPECT_NE(r.out.find("2 loads: 1 OK, 1 FAIL"), std::string::npos) << r.out;
    const std::string text = Command_Output("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(text.find("The load huge is not drawn"), std::string::npos) << text;
    // its values with their exponent, whole, where their fixed form's tail
    // had read as 2320762880.00 in the table
    EXPECT_NE(text.find("N_Ed = 1.797E308 kN"), std::string::npos) << text;
    EXPECT_EQ(text.find("2320762880"), std::string::npos) << text;
    std::set<std::string> forces;
    for (const Csv_Load& l : Check_Csv(csv, &forces)) {
        SCOPED_TRACE(l.name);
        bool row = false;
        for (const std::string& line : Split(text, '\n')) {
            const std::vector<std::string> w = Words(line);
            if (!w.empty() && w.front() == l.name && w.back() == l.verdict) {
                row = true;
                if (l.name == "huge") {
                    EXPECT_EQ(w, std::vector<std::string>({"huge", "1.797E308", "1.797E308",
                                                           "1.797E308", "—", "—", "FAIL"}));
                }
            }
        }
        EXPECT_TRUE(row) << "no table row with the verdict of check";
    }
}

} // namespace
