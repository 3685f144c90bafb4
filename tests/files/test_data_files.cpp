// Data files: golden output of the default section, round trips of the
// examples in both formats, the XML layout, and the inputs that must be
// refused with a clear message.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "files/loads.h"
#include "files/unt_pliki.h"
#include "text/skorva_error.h"

namespace {

// Examples and golden files are read from the source tree, while anything the tests write goes
// under SKORVA_TEST_OUT_DIR.
const std::string source_dir = SKORVA_SOURCE_DIR;

// Reads in binary so CR LF pairs reach the comparisons unchanged. A file that cannot be opened
// records a failure and yields an empty string, so the calling test goes on and also fails on the
// contents.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// These four wrappers turn the stream readers and writers into string functions, so a case can
// compare or edit a whole file as one string.
std::string To_Text(const TDataFile& d) {
    std::ostringstream s;
    Write_Data_Text(s, d);
    return s.str();
}

std::string To_Xml(const TDataFile& d) {
    std::ostringstream s;
    Write_Data_Xml(s, d);
    return s.str();
}

TDataFile From_Text(const std::string& text) {
    std::istringstream in(text);
    return Read_Data_Text(in);
}

TDataFile From_Xml(const std::string& text) {
    std::istringstream in(text);
    return Read_Data_Xml(in);
}

// Compares with a committed reference; the actual output is kept beside the
// build's test files for inspection when they differ.
void Expect_Golden(const std::string& actual, const std::string& reference_path,
                   const std::string& out_name) {
    const std::string expected = Slurp(reference_path);
    if (actual != expected) {
        // The actual text is kept in binary under the given name, so its line ends can be compared
        // with the reference byte for byte. A missing reference reads as empty and always differs.
        std::ofstream(std::string(SKORVA_TEST_OUT_DIR) + "/" + out_name, std::ios::binary)
            << actual;
        ADD_FAILURE() << "output differs from " << reference_path << "; actual kept as "
                      << out_name;
    }
}

// Compares the texts and contour fields listed here and nothing else: the box only by Xmin and
// Ymax, and the lines only by their end points, so a line's colour or kind may differ without a
// failure.
void Expect_Same(const TDataFile& a, const TDataFile& b) {
    EXPECT_EQ(a.texts.fck, b.texts.fck);
    EXPECT_EQ(a.texts.wsp, b.texts.wsp);
    EXPECT_EQ(a.texts.fyd, b.texts.fyd);
    EXPECT_EQ(a.texts.Es, b.texts.Es);
    EXPECT_EQ(a.texts.licz_pret, b.texts.licz_pret);
    EXPECT_EQ(a.texts.bars, b.texts.bars);
    EXPECT_EQ(a.texts.box_Xmin, b.texts.box_Xmin);
    EXPECT_EQ(a.texts.box_Ymax, b.texts.box_Ymax);
    EXPECT_EQ(a.contour.region_lines, b.contour.region_lines);
    // Stops the case before the loop would index past the end of the shorter vector.
    ASSERT_EQ(a.contour.contour_lines.size(), b.contour.contour_lines.size());
    for (std::size_t i = 0; i < a.contour.contour_lines.size(); ++i) {
        const TLineRec& p = a.contour.contour_lines[i];
        const TLineRec& q = b.contour.contour_lines[i];
        EXPECT_EQ(p.x_pocz, q.x_pocz);
        EXPECT_EQ(p.y_pocz, q.y_pocz);
        EXPECT_EQ(p.x_kon, q.x_kon);
        EXPECT_EQ(p.y_kon, q.y_kon);
    }
}

// Files under examples/ in the source tree, each read, written and compared by the loops below.
const char* const examples[] = {"default.txt", "column_4_bars.txt", "t_beam.txt", "hollow_box.txt"};

} // namespace

TEST(DataFiles, DefaultSectionSavedAsTextIsTheGoldenFile) {
    const std::string text = To_Text(Default_Data_File());
    Expect_Golden(text, source_dir + "/examples/default.txt", "default.txt.out");
    // 28 lines, each ended by CR LF
    std::size_t crlf = 0;
    // Steps p past the two characters found, so each CR LF pair is counted once.
    for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2))
        ++crlf;
    EXPECT_EQ(crlf, 28u);
    // This count equals the CR LF count only if no line ends with a bare LF.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 28);
}

TEST(DataFiles, ExamplesRoundTripInBothFormats) {
    for (const char* name : examples) {
        SCOPED_TRACE(name);
        const std::string original = Slurp(source_dir + "/examples/" + name);
        const TDataFile d = From_Text(original);
        // Parsing and writing again gives the file byte for byte, so each value is written back in
        // the form it was read.
        EXPECT_EQ(To_Text(d), original); // text -> text reproduces the file

        // The XML comes from the parsed data, so this checks the XML reader against the XML
        // writer. Converting its result back to text must then give the original file, so no value
        // is lost in either format.
        const std::string xml = To_Xml(d);
        const TDataFile x = From_Xml(xml);
        Expect_Same(d, x);
        EXPECT_EQ(To_Xml(x), xml); // XML -> XML reproduces the file
        EXPECT_EQ(To_Text(x), original);
    }
}

TEST(DataFiles, ExamplesAreConsistent) {
    for (const char* name : examples) {
        SCOPED_TRACE(name);
        const TDataFile d = From_Text(Slurp(source_dir + "/examples/" + name));
        // Checks the examples' own data: the region line counts add up to the number of lines, the
        // box is symmetric about the origin, and the bar count text equals the number of bar rows.
        int sum = 0;
        for (int n : d.contour.region_lines)
            sum += n;
        EXPECT_EQ(std::size_t(sum), d.contour.contour_lines.size());
        EXPECT_EQ(d.texts.box_Xmin, -d.texts.box_Xmax);
        EXPECT_EQ(d.texts.box_Ymin, -d.texts.box_Ymax);
        EXPECT_EQ(std::to_string(d.texts.bars.size()), d.texts.licz_pret);
    }
}

TEST(DataFiles, GeometryKeepsFifteenSignificantDigits) {
    // Seed 7 is fixed so every run checks the same values. Mantissas in [-10, 10) times powers of
    // ten from 1e-9 to 1e3 spread the coordinates over many orders of magnitude.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-9, 3);
    TDataFile d = Default_Data_File();
    d.contour.region_lines = {40};
    d.contour.contour_lines.assign(40, TLineRec{});
    for (TLineRec& r : d.contour.contour_lines)
        for (double* v : {&r.x_pocz, &r.y_pocz, &r.x_kon, &r.y_kon})
            *v = mantissa(rng) * std::pow(10.0, exponent(rng));
    // Two values are pinned: 1.5e-6 has its written form checked at the end, and -0.0 gets a
    // tolerance of zero.
    d.contour.contour_lines[0].x_pocz = 1.5e-6;
    d.contour.contour_lines[0].y_pocz = -0.0;
    // A relative tolerance of 5e-15 allows about the last of fifteen significant digits: p = 2.0
    // allows a difference of 1e-14. For p = -0.0 the tolerance is 0, which 0.0 meets too, since
    // the two compare equal.
    for (bool xml : {false, true}) {
        const TDataFile back = xml ? From_Xml(To_Xml(d)) : From_Text(To_Text(d));
        for (std::size_t i = 0; i < d.contour.contour_lines.size(); ++i) {
            const TLineRec& a = d.contour.contour_lines[i];
            const TLineRec& b = back.contour.contour_lines[i];
            for (auto [p, q] : {std::pair{a.x_pocz, b.x_pocz},
                                {a.y_pocz, b.y_pocz},
                                {a.x_kon, b.x_kon},
                                {a.y_kon, b.y_kon}})
                EXPECT_NEAR(q, p, std::fabs(p) * 5e-15) << "line " << i << (xml ? " xml" : " text");
        }
    }
    // The text format writes a decimal comma and a capital E exponent, with each value on its own
    // CR LF line.
    EXPECT_NE(To_Text(d).find("\r\n1,5E-6\r\n"), std::string::npos);
}

TEST(DataFiles, XmlLayout) {
    TDataFile d = Default_Data_File();
    d.texts.licz_pret = "1";
    // One bar, so the layout includes a bar element. The expected text shows decimal commas, CR LF
    // line ends, two-space indentation, and one element or attribute per value.
    d.texts.bars = {{"0,1", "-0,2", "3,14"}};
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<dane_skorva>\r\n"
        "  <fck>50</fck>\r\n"
        "  <wsp>1,4</wsp>\r\n"
        "  <fyd>435</fyd>\r\n"
        "  <Es>200</Es>\r\n"
        "  <Xmin>-0,2</Xmin>\r\n"
        "  <Ymin>-0,3</Ymin>\r\n"
        "  <Xmax>0,2</Xmax>\r\n"
        "  <Ymax>0,3</Ymax>\r\n"
        "  <ilosc_obszarow_srodek>0</ilosc_obszarow_srodek>\r\n"
        "  <ilosc_linii_obszaru_1>4</ilosc_linii_obszaru_1>\r\n"
        "  <ilosc_wszystkich_linii>4</ilosc_wszystkich_linii>\r\n"
        "  <linia_nr_1 x_pocz=\"-0,2\" y_pocz=\"0,3\" x_kon=\"0,2\" y_kon=\"0,3\" />\r\n"
        "  <linia_nr_2 x_pocz=\"0,2\" y_pocz=\"0,3\" x_kon=\"0,2\" y_kon=\"-0,3\" />\r\n"
        "  <linia_nr_3 x_pocz=\"0,2\" y_pocz=\"-0,3\" x_kon=\"-0,2\" y_kon=\"-0,3\" />\r\n"
        "  <linia_nr_4 x_pocz=\"-0,2\" y_pocz=\"-0,3\" x_kon=\"-0,2\" y_kon=\"0,3\" />\r\n"
        "  <liczba_pretow>1</liczba_pretow>\r\n"
        "  <pret_nr_1 X=\"0,1\" Y=\"-0,2\" pole=\"3,14\" />\r\n"
        "</dane_skorva>\r\n";
    EXPECT_EQ(To_Xml(d), expected);
}

TEST(DataFiles, TextsOfBlanksSurviveXml) {
    TDataFile d = Default_Data_File();
    // Blank and empty texts, in elements and in attributes alike, must come back exactly, neither
    // trimmed nor dropped.
    d.texts.fck = "  ";
    d.texts.Es = "";
    d.texts.licz_pret = "1";
    d.texts.bars = {{" ", "", "1 "}};
    const TDataFile x = From_Xml(To_Xml(d));
    Expect_Same(d, x);
}

TEST(DataFiles, XmlReaderFindsElementsInAnyOrder) {
    const std::string xml = "<?xml version=\"1.0\"?>\n<dane_skorva>\n"
                            "<pret_nr_1 pole=\"2\" X=\"0,1\"/>\n" // Y missing: an empty text,
                                                                  // refused later by the model
                            "<liczba_pretow>1</liczba_pretow>\n"
                            "<linia_nr_2 y_kon=\"0\" x_kon=\"0\" y_pocz=\"1\" x_pocz=\"1\"/>\n"
                            "<linia_nr_1 x_pocz=\"0\" y_pocz=\"0\" x_kon=\"1\" y_kon=\"1\"/>\n"
                            "<ilosc_wszystkich_linii>2</ilosc_wszystkich_linii>\n"
                            "<ilosc_linii_obszaru_1>2</ilosc_linii_obszaru_1>\n"
                            "<ilosc_obszarow_srodek>0</ilosc_obszarow_srodek>\n"
                            "<Ymax>1</Ymax><Xmax>1</Xmax><Ymin>0</Ymin><Xmin>0</Xmin>\n"
                            "<Es>210</Es><fyd>500</fyd><wsp>1,5</wsp><fck> 30 </fck>\n"
                            "</dane_skorva>\n";
    // The reader looks elements and attributes up by name, so the shuffled order and the LF line
    // ends read like a written file.
    const TDataFile d = From_Xml(xml);
    EXPECT_EQ(d.texts.fck, " 30 "); // copied as it stands
    EXPECT_EQ(d.texts.Es, "210");
    ASSERT_EQ(d.contour.contour_lines.size(), 2u);
    EXPECT_EQ(d.contour.contour_lines[1].x_pocz, 1.0);
    EXPECT_EQ(d.contour.contour_lines[1].y_kon, 0.0);
    ASSERT_EQ(d.texts.bars.size(), 1u);
    EXPECT_EQ(d.texts.bars[0][0], "0,1");
    EXPECT_EQ(d.texts.bars[0][1], "");
    EXPECT_EQ(d.texts.bars[0][2], "2");
}

TEST(DataFiles, AcceptedVariations) {
    // LF line ends, blanks and empty lines before a count, rest of a count's
    // line ignored, fewer region lines than lines, a negative bar count.
    const std::string text = "50\n1,4\n435\n200\n-0,5\n-0,5\n0,5\n0,5\n"
                             "\n  0 openings\n"
                             "3 in the outer contour\n"
                             "4\n"
                             "0\n0\n1\n0\n"
                             "1\n0\n0\n1\n"
                             "0\n1\n0\n0\n"
                             "-0,5\n-0,5\n0,5\n0,5\n"
                             "-3\n";
    // Traced: eight material and box lines, an empty line skipped, then 0 openings, 3 lines in the
    // outer contour, 4 lines in all, sixteen coordinates for those four lines, and a bar count of
    // -3. The checks below show that count read as the text 0 with no bars.
    const TDataFile d = From_Text(text);
    EXPECT_EQ(d.contour.region_lines, std::vector<int>({3}));
    EXPECT_EQ(d.contour.contour_lines.size(), 4u); // the fourth line belongs to no region
    EXPECT_EQ(d.texts.licz_pret, "0");
    EXPECT_TRUE(d.texts.bars.empty());
    // Neither format's lines shown here carry colour or kind, so each line read has 0 for both.
    for (const TLineRec& r : d.contour.contour_lines) {
        EXPECT_EQ(r.colour, 0);
        EXPECT_EQ(r.kind, 0);
    }
}

namespace {

// The default section as text: 28 CR LF lines, the last being the bar count 0.
std::string Default_Text() {
    return To_Text(Default_Data_File());
}

std::string Replace_Line(std::string text, int line_number, const std::string& with) {
    std::size_t start = 0;
    for (int i = 1; i < line_number; ++i)
        start = text.find("\r\n", start) + 2;
    const std::size_t end = text.find("\r\n", start);
    return text.replace(start, end - start, with);
}

std::string Bars_Text(int count) {
    std::string t = Replace_Line(Default_Text(), 28, std::to_string(count));
    for (int i = 0; i < count; ++i)
        t += "0,1\r\n0,1\r\n1\r\n";
    return t;
}

// Searches again after the inserted text, so a replacement that contains from is not replaced
// again. It is used below to rename the root in both its start and end tags.
std::string Replace_All(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

struct Bad_Case {
    const char* name;
    std::string input;
    const char* message; // part of the expected message
};

// Each case refused by `read` with a message that holds its part.
template <std::size_t N>
void Expect_Refused(const Bad_Case (&cases)[N], TDataFile (*read)(const std::string&)) {
    // A case passes only if read throws Skorva_Error with c.message somewhere in its text. A
    // normal return adds a failure, and an exception of another type is not caught here.
    for (const Bad_Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            read(c.input);
            ADD_FAILURE() << "accepted";
        } catch (const Skorva_Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace

TEST(DataFiles, BadTextFilesAreRefusedWithAClearMessage) {
    const std::string ok = Default_Text();
    const Bad_Case cases[] = {
        {"empty file", "", "ends early, after line 0 (the concrete strength fck)"},
        {"ends after the box", ok.substr(0, ok.find("0\r\n4\r\n")),
         "ends early, after line 8 (the number of openings)"},
        {"ends inside the lines", ok.substr(0, 100),
         "4 lines cannot be held by the 10 lines that follow"},
        {"bar count missing", ok.substr(0, ok.size() - 3), "bar count"},
        {"box value with a point", Replace_Line(ok, 5, "-0.2"),
         "line 5: '-0.2' is not a valid floating point"},
        {"box value nan", Replace_Line(ok, 6, "nan"), "line 6: 'nan'"},
        {"coordinate inf", Replace_Line(ok, 12, "inf"), "line 12: 'inf'"},
        {"coordinate out of range", Replace_Line(ok, 13, "1E400"), "line 13"},
        {"opening count negative", Replace_Line(ok, 9, "-1"),
         "line 9: the count -1 is negative (the number of openings)"},
        {"opening count not an integer", Replace_Line(ok, 9, "1,5"),
         "line 9: '1,5' is not a valid integer"},
        {"opening count too large", Replace_Line(ok, 9, "2000000000"),
         "line 9: 2000000000 openings cannot be held"},
        {"region count negative", Replace_Line(ok, 10, "-4"),
         "line 10: the count -4 is negative (the line count of the outer contour)"},
        {"regions hold more than the lines", Replace_Line(ok, 10, "5"), "more than the 4 lines"},
        {"line count too large", Replace_Line(Replace_Line(ok, 10, "0"), 11, "2147483647"),
         "lines cannot be held"},
        {"line count negative", Replace_Line(Replace_Line(ok, 10, "0"), 11, "-4"), "is negative"},
        {"bar count not an integer", Replace_Line(ok, 28, "zero"),
         "line 28: 'zero' is not a valid integer"},
        {"51 bars", Bars_Text(51), "51 bars; a section holds at most 50"},
        {"bars cut off", Bars_Text(2).substr(0, Bars_Text(2).size() - 5), "area of bar 2"},
        {"an XML file", To_Xml(Default_Data_File()),
         "line 5: '  <fyd>435</fyd>' is not a valid floating point value (Xmin)"},
        {"binary garbage",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0",
                     24),
         "line 1 holds a NUL character"},
        {"a line too long", Replace_Line(ok, 1, std::string(5000, '5')),
         "line 1 is longer than 4096"},
    };
    // Bars_Text(2) minus its last five characters loses the area line and the CR LF before it, so
    // the second bar has no area.
    Expect_Refused(cases, From_Text);
    // 50 bars, the limit named in the 51-bar message, must still be accepted.
    EXPECT_EQ(From_Text(Bars_Text(50)).texts.bars.size(), 50u);
}

TEST(DataFiles, BadXmlFilesAreRefusedWithAClearMessage) {
    // All cases start from the default section's XML, 19 lines each ending in CR LF: the
    // declaration, the root's start tag, its 16 elements and its end tag.
    const std::string ok = To_Xml(Default_Data_File());
    // Replaces only the first match. The EXPECT_NE flags a pattern that the writer's output no
    // longer contains.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = ok;
        const std::size_t p = s.find(from);
        EXPECT_NE(p, std::string::npos) << from;
        return s.replace(p, from.size(), to);
    };
    // The count is raised to 51 with no bar elements. The expected message names the count rather
    // than a missing pret_nr_1.
    std::string bars51 =
        replace("<liczba_pretow>0</liczba_pretow>", "<liczba_pretow>51</liczba_pretow>");
    // The line after the document's last line break.
    const std::string second_root = "the file is not well-formed XML (line " +
                                    std::to_string(std::count(ok.begin(), ok.end(), '\n') + 1) +
                                    "): a second root element follows the document";
    const Bad_Case cases[] = {
        {"empty", "", "not well-formed"},
        {"a text file", Default_Text(), "not well-formed"},
        {"not well-formed", ok.substr(0, ok.size() / 2), "not well-formed"},
        {"other root", Replace_All(ok, "dane_skorva", "dane"), "no root element dane_skorva"},
        // pugixml reads on after the document; an XML reader would not.
        {"a second root element", ok + "<dane_skorva/>\r\n", second_root.c_str()},
        {"a second, other root element", ok + "\r\n<inne>1</inne>",
         "a second root element follows the document"},
        {"element missing", replace("<Ymin>-0,3</Ymin>", ""), "element Ymin is missing"},
        {"line element missing", replace("<linia_nr_3 ", "<linia_nr_33 "),
         "element linia_nr_3 is missing"},
        {"line attribute missing",
         replace("y_kon=\"-0,3\" />\r\n  <linia_nr_3", "/>\r\n  <linia_nr_3"),
         "linia_nr_2 has no attribute y_kon"},
        {"value with a point", replace("<Xmax>0,2</Xmax>", "<Xmax>0.2</Xmax>"),
         "element Xmax: '0.2'"},
        {"attribute nan",
         replace("x_pocz=\"-0,2\" y_pocz=\"0,3\"", "x_pocz=\"nan\" y_pocz=\"0,3\""),
         "attribute x_pocz: 'nan'"},
        {"count not an integer",
         replace("<ilosc_wszystkich_linii>4<", "<ilosc_wszystkich_linii>four<"),
         "'four' is not a valid integer"},
        {"huge opening count",
         replace("<ilosc_obszarow_srodek>0<", "<ilosc_obszarow_srodek>2147483646<"),
         "cannot be described"},
        {"huge line count",
         replace("<ilosc_wszystkich_linii>4<", "<ilosc_wszystkich_linii>2147483647<"),
         "2147483647 lines cannot be described by the file's 16 elements"},
        {"regions hold more than the lines",
         replace("<ilosc_linii_obszaru_1>4<", "<ilosc_linii_obszaru_1>9<"),
         "more than the 4 lines"},
        {"51 bars", bars51, "51 bars"},
        {"bar count missing", replace("<liczba_pretow>0</liczba_pretow>", ""),
         "element liczba_pretow is missing"},
        {"bar element missing",
         replace("<liczba_pretow>0</liczba_pretow>", "<liczba_pretow>1</liczba_pretow>"),
         "element pret_nr_1 is missing"},
    };
    Expect_Refused(cases, From_Xml);
}

TEST(DataFiles, PathologicalInputsAreRefusedQuickly) {
    // One clock times all the inputs below. 5u << 20 is a single line of 5242880 characters, far
    // over the 4096 limit named for text lines.
    const auto start = std::chrono::steady_clock::now();
    // a 5 MB line
    EXPECT_THROW(From_Text(std::string(5u << 20, '7') + "\r\n"), Skorva_Error);
    // a 5 000 000-digit number as an XML value: not a valid number, no hang
    std::string xml = To_Xml(Default_Data_File());
    // Replaces the four characters -0,2 of Xmin with a 1 followed by five million zeros.
    xml.replace(xml.find("-0,2</Xmin>"), 4, "1" + std::string(5'000'000, '0'));
    EXPECT_THROW(From_Xml(xml), Skorva_Error);
    // 200 000 nested elements inside the root: parsed without recursion
    std::string deep = "<dane_skorva>";
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    for (int i = 0; i < 200000; ++i)
        deep += "</a>";
    deep += "</dane_skorva>";
    EXPECT_THROW(From_Xml(deep), Skorva_Error);
    // Dropping the last 100 characters removes the root's 14-character end tag and 86 characters
    // of the closing a tags, so the text ends inside a tag with the nesting unclosed.
    deep.resize(deep.size() - 100);
    EXPECT_THROW(From_Xml(deep), Skorva_Error);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 20 seconds bounds all four reads together, not each one.
    EXPECT_LT(seconds, 20.0);
}

TEST(DataFiles, RecordsThatCannotBeReadBackAreNotWritten) {
    TDataFile nan_box = Default_Data_File();
    // Each record holds one value the readers refuse: a NaN box value, an infinite coordinate, and
    // a bar count that is not an integer.
    nan_box.texts.box_Xmax = std::nan("");
    TDataFile inf_line = Default_Data_File();
    inf_line.contour.contour_lines[2].y_kon = -HUGE_VAL;
    TDataFile bad_count = Default_Data_File();
    bad_count.texts.licz_pret = "dwa";
    for (const TDataFile* d : {&nan_box, &inf_line, &bad_count}) {
        std::ostringstream out;
        EXPECT_THROW(Write_Data_Text(out, *d), Skorva_Error);
        EXPECT_THROW(Write_Data_Xml(out, *d), Skorva_Error);
        // Both writers share one stream, so empty output shows that neither wrote part of a record
        // before refusing.
        EXPECT_TRUE(out.str().empty());
    }
}

// A loaded file over the data window's texts and contour: the file's values,
// the window's divisions, the window's colours on the lines both hold.
TEST(DataFiles, LoadedSectionTakesTheFileKeepsDivisionsAndColours) {
    TDataFile file = Default_Data_File();
    file.texts.fck = "30";
    file.texts.wsp = "1,5";
    file.texts.fyd = "500";
    file.texts.Es = "210";
    file.texts.podzX = "7"; // not in a data file: never taken
    file.texts.licz_pret = "2";
    file.texts.bars = {{"0,1", "0,2", "3,14"}, {"-0,1", "-0,2", "2"}};
    file.texts.box_Xmax = 0.25;
    // Lines beyond the window's three keep the file's colour, which is 0 here, rather than getting
    // one from the window.
    TLineRec extra;
    extra.colour = 0;
    file.contour.contour_lines.push_back(extra); // five lines over the window's three

    TDataTexts window;
    window.podzX = "12";
    window.podzY = "34";
    window.fck = "45";
    window.licz_pret = "4";
    // The window's bar count 4 and its four bar rows are replaced by the file's two bars.
    window.bars.resize(4, {"9", "9", "9"});
    TTab_Obiekt_LCA window_lines(3);
    for (std::size_t i = 0; i < window_lines.size(); ++i)
        window_lines[i].colour = int(i) + 5;

    // Texts come from the file except the divisions podzX and podzY, which stay the window's, so
    // the window's fck of 45 is dropped. The first three lines take colours 5, 6 and 7 from the
    // window. The coordinates of all five lines come from the file.
    const TDataFile d = Loaded_Section(file, "a.txt", window, window_lines);
    TDataTexts expected = file.texts;
    expected.podzX = "12";
    expected.podzY = "34";
    EXPECT_TRUE(d.texts == expected);
    EXPECT_EQ(d.contour.region_lines, file.contour.region_lines);
    ASSERT_EQ(d.contour.contour_lines.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.contour.contour_lines[i].colour, i < 3 ? int(i) + 5 : 0);
        EXPECT_EQ(d.contour.contour_lines[i].x_pocz, file.contour.contour_lines[i].x_pocz);
        EXPECT_EQ(d.contour.contour_lines[i].y_kon, file.contour.contour_lines[i].y_kon);
    }
}

TEST(DataFiles, LoadedSectionRefusesABarCountThatDoesNotMatch) {
    struct Case {
        const char* count;
        std::size_t rows;
    };
    // Each count is refused: one that is not a number, a negative one, 51 (over the limit even
    // with 51 rows), the counts 3 and 1 that differ from the two rows, and an empty text.
    const Case cases[] = {{"abc", 0}, {"-1", 0}, {"51", 51}, {"3", 2}, {"1", 2}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TDataFile file = Default_Data_File();
        file.texts.licz_pret = c.count;
        file.texts.bars.assign(c.rows, {"0", "0", "1"});
        try {
            // The whole message must match, beginning with the path given, here dir/b.xml.
            Loaded_Section(file, "dir/b.xml", TDataTexts{}, {});
            ADD_FAILURE() << "no error";
        } catch (const Skorva_Error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "dir/b.xml: the bar count '" + std::string(c.count) +
                          "' is not a whole number from 0 to 50 matching the bars in the file");
        }
    }
}

TEST(DataFiles, LoadAndSaveByPath) {
    const std::string dir = std::string(SKORVA_TEST_OUT_DIR);
    // For each format: save, load back, then load with the other format's flag, which must fail
    // with a message that starts with the path and a colon.
    for (bool xml : {false, true}) {
        const std::string path = dir + (xml ? "/saved.xml" : "/saved.txt");
        TDataFile d = Default_Data_File();
        d.texts.licz_pret = "2";
        // A bar text of x and an empty one are saved and loaded back unchanged, so bar texts are
        // not checked as numbers on this path.
        d.texts.bars = {{"0,1", "0,2", "3,14"}, {"x", "", "1"}};
        Save_Data_File(path, d, xml);
        Expect_Same(Load_Data_File(path, xml), d);
        try {
            Load_Data_File(path, !xml);
            ADD_FAILURE() << "the other format was accepted";
        } catch (const Skorva_Error& e) {
            // rfind from position 0 can match only at the start, so a result of 0 means the
            // message begins with the path.
            EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(Load_Data_File(dir + "/no such file.txt", false), Skorva_Error);
}

// The loads and the column in their element: its exact layout after the
// bars, the round trip, no element when there are none (and in the text
// format), and every malformed element refused with its line named.
TEST(DataFiles, LoadsElement) {
    TDataFile d = Default_Data_File();
    TLoads_Element loads;
    // end_moments true is written as forma="konce" with six values per row, and sway true as
    // przesuwny="1". l is never set, so it is written as an empty attribute.
    loads.end_moments = true;
    loads.rows = {{"G+Q", "1200", "50,5", "-20", "0", "0"}, {"W", "-300", "0", "0", "7", "7"}};
    loads.l0x = "4,2";
    loads.l0y = "4,2";
    loads.phi_ef = "2";
    loads.sway = true;
    d.loads = loads;
    const std::string xml = To_Xml(d);
    const std::string element =
        "  <liczba_pretow>0</liczba_pretow>\r\n"
        "  <obciazenia forma=\"konce\">\r\n"
        "    <slup l0x=\"4,2\" l0y=\"4,2\" phi_ef=\"2\" l=\"\" przesuwny=\"1\" />\r\n"
        "    <obciazenie nazwa=\"G+Q\" N=\"1200\" Mx_top=\"50,5\" Mx_bot=\"-20\" My_top=\"0\" "
        "My_bot=\"0\" />\r\n"
        "    <obciazenie nazwa=\"W\" N=\"-300\" Mx_top=\"0\" Mx_bot=\"0\" My_top=\"7\" "
        "My_bot=\"7\" "
        "/>\r\n"
        "  </obciazenia>\r\n"
        "</dane_skorva>\r\n";
    // Checked first so that substr is not asked for more characters than the output holds.
    ASSERT_GE(xml.size(), element.size());
    EXPECT_EQ(xml.substr(xml.size() - element.size()), element);
    EXPECT_TRUE(From_Xml(xml).loads == loads);
    // Without loads: no element, and a file without one reads as before.
    EXPECT_EQ(To_Xml(Default_Data_File()).find("obciazeni"), std::string::npos);
    // A file without the element reads with loads empty. The text format writes no loads at all,
    // so d and the default section give the same text.
    EXPECT_FALSE(From_Xml(To_Xml(Default_Data_File())).loads);
    EXPECT_EQ(To_Text(d), To_Text(Default_Data_File()));

    auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = xml;
        const std::size_t p = s.find(from);
        EXPECT_NE(p, std::string::npos) << from;
        return s.replace(p, from.size(), to);
    };
    // The element starts on line 19 of the file (after the declaration, the
    // 16 lines of the section and the bar count); its loads on lines 21 and 22.
    const Bad_Case cases[] = {
        {"unknown form", replace("forma=\"konce\"", "forma=\"ends\""),
         "line 19: element obciazenia, attribute forma: the form 'ends' is neither"},
        {"not a number", replace("Mx_top=\"50,5\"", "Mx_top=\"50x5\""),
         "line 21: element obciazenie, attribute Mx_top: '50x5' is not a valid"},
        {"an implausible load", replace("Mx_top=\"50,5\"", "Mx_top=\"5E9\""),
         "line 21: element obciazenie, attribute Mx_top: 5E9: a value beyond any plausible"},
        {"an end moment missing", replace(" My_bot=\"7\"", ""),
         "line 22: element obciazenie: the element obciazenie has no attribute My_bot"},
        {"no name", replace("nazwa=\"W\"", "nazwa=\"\""),
         "line 22: element obciazenie, attribute nazwa: the load has no name"},
        {"a comma in the name", replace("nazwa=\"W\"", "nazwa=\"W,1\""), "holds a comma"},
        {"a stranger", replace("<obciazenie nazwa=\"W\"", "<load nazwa=\"W\""),
         "line 22: element obciazenia: unexpected element load"},
        {"column not a number", replace("phi_ef=\"2\"", "phi_ef=\"two\""),
         "line 20: element slup, attribute phi_ef: 'two'"},
        {"column incomplete", replace("l0y=\"4,2\"", "l0y=\"\""),
         "attribute l0y: the column needs l0x, l0y and phi_ef together"},
        {"sway neither 0 nor 1", replace("przesuwny=\"1\"", "przesuwny=\"yes\""),
         "attribute przesuwny: 'yes'"},
    };
    Expect_Refused(cases, From_Xml);
}

// The window's loads written for the command line, read back by its reader.
TEST(DataFiles, LoadsCsvForTheCommandLine) {
    // Each row here has four texts: a name, N and the two moments, written under the header
    // name,N,MEdx,MEdy.
    TLoads_Element loads;
    loads.rows = {{"A", "1200,5", "-0,1", "1,5E-6"}, {"B", "-300", "0", "7"}};
    std::ostringstream out;
    Write_Loads_Csv(out, loads);
    // The CSV uses decimal points and LF line ends, unlike the data files: 1200,5 becomes 1200.5
    // and 1,5E-6 becomes 1.5E-6.
    EXPECT_EQ(out.str(), "name,N,MEdx,MEdy\nA,1200.5,-0.1,1.5E-6\nB,-300,0,7\n");
    std::istringstream in(out.str());
    // Read_Loads parses the CSV back into numbers, so 1.5E-6 arrives as the double 1.5e-6.
    const std::vector<TLoad> read = Read_Loads(in);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].N, 1200.5);
    EXPECT_EQ(read[0].MEdx, -0.1);
    EXPECT_EQ(read[0].MEdy, 1.5e-6);
}
