// The design of a standard section's bar layout: the candidates and their
// order, the rules that refuse before computing, and the answer checked by
// `check` on its own data file, with the next smaller As failing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "column/layout_design.h"
#include "files/unt_pliki.h"
#include "tests/report/report_test_helpers.h"

namespace {

std::vector<std::string> Split_Csv(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ','))
        cells.push_back(cell);
    return cells;
}

TEST(LayoutDesign, CandidatesGoByAsThenFewerBarsWithinWhatAFaceHolds) {
    TStandardSection base;
    base.b = 0.4, base.h = 0.6, base.cover = 35, base.stirrup = 8;
    TDesign_Options options;
    options.diameters = {12, 16, 20};
    const std::vector<TLayout_Candidate> list = Layout_Candidates(base, options);
    ASSERT_FALSE(list.empty());
    // The least: four corners of 12 mm.
    EXPECT_EQ(Layout_Text(list.front()), "2x2: 4 phi 12");
    // Faces: b - 2 (35 + 8 + 6) = 302 mm between the corner centres, a pitch
    // of 12 + max(12, 21, 20) = 33 mm: 302 / 33 + 1 = 10 bars; h: 502 / 33 +
    // 1 = 16. 2 (10 + 16) - 4 = 48 <= 50 bars.
    int nx_max = 0, ny_max = 0;
    std::set<std::string> seen;
    double As_before = 0;
    int bars_before = 0;
    for (const TLayout_Candidate& c : list) {
        nx_max = std::max(nx_max, c.section.nx);
        ny_max = std::max(ny_max, c.section.ny);
        EXPECT_LE(c.bars, max_bars);
        // Corners one size up from the middle bars, or all alike.
        const bool alike = c.section.phi_corner == c.section.phi;
        EXPECT_TRUE(alike || (c.section.phi == 12 && c.section.phi_corner == 16) ||
                    (c.section.phi == 16 && c.section.phi_corner == 20))
            << Layout_Text(c);
        double As = 0;
        for (const TStandardBar& b : Build_Standard_Section(c.section, TLayoutChecks::sizes).bars)
            As += b.phi * b.phi;
        EXPECT_TRUE(As > As_before || (As == As_before && c.bars >= bars_before)) << Layout_Text(c);
        As_before = As, bars_before = c.bars;
        EXPECT_TRUE(seen.insert(Layout_Text(c)).second) << "twice: " << Layout_Text(c);
    }
    EXPECT_EQ(nx_max, 10);
    EXPECT_EQ(ny_max, 16);

    // A circle: 6 bars up.
    TStandardSection circle;
    circle.shape = TShape::circle;
    circle.D = 0.5, circle.cover = 35, circle.stirrup = 8;
    const std::vector<TLayout_Candidate> round = Layout_Candidates(circle, options);
    ASSERT_FALSE(round.empty());
    EXPECT_EQ(Layout_Text(round.front()), "6 phi 12");
}

// The example rectangle designed for the example loads: the answer passes
// `check` on the file written, the next smaller As does not (its own file,
// made by `section`, fails `check`, or a rule refused it).
TEST(LayoutDesign, TheAnswerPassesCheckAndTheNextSmallerDoesNot) {
    const std::string data = Out_Path("layout_base.xml");
    const std::string chosen = Out_Path("layout_chosen.xml");
    const std::string csv = Out_Path("layout_table.csv");
    const std::string loads = Out_Path("layout_loads.csv");
    std::ofstream(loads, std::ios::binary) << "name,N,MEdx,MEdy\n"
                                              "G+Q,2400,35,20\n"
                                              "G+Q+Wx,1500,180,40\n"
                                              "E+x,900,260,60\n"
                                              "uplift,-300,60,15\n";
    ASSERT_EQ(Run_Cli("section rect --b 0.4 --h 0.6 --cover 35 --stirrup 8 --bars 2x2 --phi 16 "
                      "--out '" +
                      data + "'")
                  .code,
              0);
    std::remove(chosen.c_str());
    const std::string grid = " --grid 16 24 --threads 2";
    const Cli_Run r =
        Run_Cli("design '" + data + "' --layouts --loads '" + loads + "' --diameters 12,16,20,25" +
                grid + " --out '" + chosen + "' --csv '" + csv + "'");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("chosen: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("next smaller: "), std::string::npos) << r.out;
    // The answer checked on its own file.
    const Cli_Run ok = Run_Cli("check '" + chosen + "' --loads '" + loads + "'" + grid);
    EXPECT_EQ(ok.code, 0) << ok.out;
    const TDataFile written = Load_Data_File(chosen, true);
    ASSERT_TRUE(written.standard);

    // The table: the computed ones, the last of them the answer; the one
    // before it (when computed) fails.
    std::vector<std::vector<std::string>> rows;
    {
        std::ifstream in(csv);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, "layout,bars,phi_corner_mm,phi_mm,As_cm2,rho_pct,max_eta_M,max_eta_NM,"
                        "governing,verdict");
        while (std::getline(in, line))
            rows.push_back(Split_Csv(line));
    }
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().back(), "OK");
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        EXPECT_EQ(rows[i].back(), "FAIL") << rows[i][0];
    const std::size_t next = r.out.find("next smaller: ");
    const std::string line = r.out.substr(next, r.out.find('\n', next) - next);
    if (line.find("fails") != std::string::npos) {
        // It was computed: the row before the answer. Rebuilt by `section`
        // from its counts and diameters, `check` fails it too.
        ASSERT_GE(rows.size(), 2u);
        const std::vector<std::string>& before = rows[rows.size() - 2];
        const std::string counts = before[0].substr(0, before[0].find(':'));
        const std::string remade = Out_Path("layout_next.xml");
        ASSERT_EQ(Run_Cli("section rect --b 0.4 --h 0.6 --cover 35 --stirrup 8 --bars " + counts +
                          " --phi " + before[3] + " --corner-phi " + before[2] + " --out '" +
                          remade + "'")
                      .code,
                  0);
        EXPECT_EQ(Run_Cli("check '" + remade + "' --loads '" + loads + "'" + grid).code, 3);
    } else {
        // Refused before computing: by a rule, or by the axial screen.
        EXPECT_TRUE(line.find("refused by ") != std::string::npos ||
                    line.find("(axial screen)") != std::string::npos)
            << line;
    }
}

TEST(LayoutDesign, OnlyAStandardSectionAsItsInputsMakeIt) {
    const std::string loads = SKORVA_SOURCE_DIR "/examples/column_4_bars-loads.csv";
    const Cli_Run plain = Run_Cli("design '" + example + "' --layouts --loads '" + loads + "'");
    EXPECT_EQ(plain.code, 1);
    EXPECT_NE(plain.err.find("not made from its dimensions"), std::string::npos) << plain.err;

    // A bar moved by hand: the inputs no longer make the file's section.
    const std::string data = Out_Path("layout_stale.xml");
    ASSERT_EQ(Run_Cli("section circle --D 0.5 --cover 35 --stirrup 8 --bars 8 --phi 16 --out '" +
                      data + "'")
                  .code,
              0);
    TDataFile d = Load_Data_File(data, true);
    d.texts.bars[0][0] = "0,1";
    Save_Data_File(data, d, true);
    const Cli_Run stale = Run_Cli("design '" + data + "' --layouts --loads '" + loads + "'");
    EXPECT_EQ(stale.code, 1);
    EXPECT_NE(stale.err.find("changed by hand"), std::string::npos) << stale.err;
}

} // namespace
