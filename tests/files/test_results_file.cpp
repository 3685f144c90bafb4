// The M-N results file, byte for byte.
#include <gtest/gtest.h>

#include <sstream>

#include "files/unt_pliki.h"
#include "text/skorva_error.h"

namespace {

// Builds `frames` curves of `curve_points` points each, with Mx = 0.5 f - 0.25 j, My = -1.25 f and
// N = 10 j - 2500, so any field can be worked out by hand; frame 1, point 2 gives Mx 0, My -1.25,
// N -2480.
std::vector<std::vector<TCurvePoint>> Curves(int frames) {
    std::vector<std::vector<TCurvePoint>> c(static_cast<std::size_t>(frames),
                                            std::vector<TCurvePoint>(curve_points));
    for (int f = 0; f < frames; ++f)
        for (int j = 0; j < curve_points; ++j)
            c[std::size_t(f)][std::size_t(j)] = {f * 0.5 - j * 0.25, -f * 1.25, j * 10.0 - 2500.0};
    return c;
}

// Passes one pointer per curve to `Write_MN_Curves` and returns everything it wrote; the pointers
// refer into `curves`, so that vector must not change before the call ends.
std::string Write(const std::vector<std::vector<TCurvePoint>>& curves) {
    std::vector<const std::vector<TCurvePoint>*> p;
    for (const auto& c : curves)
        p.push_back(&c);
    std::ostringstream out;
    Write_MN_Curves(out, p);
    return out.str();
}

// Splits on CRLF only, so a bare LF stays inside a line; text after the last CRLF counts as a
// failure, and a text ending in two CRLFs yields a final empty line.
std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t p = s.find("\r\n"); p != std::string::npos; p = s.find("\r\n", start)) {
        lines.push_back(s.substr(start, p - start));
        start = p + 2;
    }
    EXPECT_EQ(start, s.size()) << "text after the last line break";
    return lines;
}

} // namespace

TEST(ResultsFile, LayoutFor360Frames) {
    const std::string s = Write(Curves(frame_count));
    const auto lines = Lines(s);
    // Two header lines plus one data line and one empty line per frame: 2 + 2 * 360 = 722.
    ASSERT_EQ(lines.size(), 722u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "zapis momentow i sily dla wszystkich ramek");
    for (int f = 0; f < frame_count; ++f) {
        // Each point takes 37 characters ("[", three 10-wide fields, two "; ", "] "), and 501
        // points make 18537.
        EXPECT_EQ(lines[std::size_t(2 + 2 * f)].size(), 18537u);
        EXPECT_EQ(lines[std::size_t(3 + 2 * f)], "");
    }
    // The last frame's empty line leaves the file ending in two CRLFs.
    EXPECT_EQ(s.substr(s.size() - 4), "\r\n\r\n");
    // frame 1, point 2: Mx = 0.5 - 0.5 = 0, My = -1.25, N = -2480
    EXPECT_EQ(lines[4].substr(2 * 37, 37), "[      0,00;      -1,25;   -2480,00] ");
    // frame 0, point 0: My = -0 must print without its sign
    EXPECT_EQ(lines[2].substr(0, 37), "[      0,00;       0,00;   -2500,00] ");
}

TEST(ResultsFile, PointFormatting) {
    struct Case {
        TCurvePoint p;
        const char* text;
    };
    const Case cases[] = {
        {{5.5, -1.25, 0.0}, "[      5,50;      -1,25;       0,00] "},
        {{-0.004, 0.005, 0.015},
         "[      0,00;       0,01;       0,01] "}, // rounding of the binary values
        {{-0.0049, 1e-300, -0.0}, "[      0,00;       0,00;       0,00] "},
        {{123456789.125, -1234567.5, 99999.999}, "[123456789,12; -1234567,50;  100000,00] "},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<TCurvePoint>> curves(1,
                                                     std::vector<TCurvePoint>(curve_points, c.p));
        const auto lines = Lines(Write(curves));
        // A single frame gives the empty line, the header, its data line and one empty line.
        ASSERT_EQ(lines.size(), 4u);
        // Every point of the frame is the same, so the first 37 characters stand for the whole
        // line.
        EXPECT_EQ(lines[2].substr(0, std::string(c.text).size()), c.text);
    }
}

TEST(ResultsFile, MissingFrameWritesNothing) {
    auto curves = Curves(3);
    // A frame of 10 points is the wrong length: the writer must refuse before it writes a single
    // byte.
    curves[1].resize(10);
    std::vector<const std::vector<TCurvePoint>*> p{&curves[0], &curves[1], &curves[2]};
    std::ostringstream out;
    EXPECT_THROW(Write_MN_Curves(out, p), Skorva_Error);
    EXPECT_TRUE(out.str().empty());
    // A missing frame is refused the same way, and the stream stays empty.
    p[1] = nullptr;
    EXPECT_THROW(Write_MN_Curves(out, p), Skorva_Error);
    EXPECT_TRUE(out.str().empty());

    TTabRamka frames(frame_count); // nothing computed yet
    EXPECT_THROW(Save_MN_Results(std::string(SKORVA_TEST_OUT_DIR) + "/never.txt", frames),
                 Skorva_Error);
}

#include <filesystem>
#include <fstream>

#include "compute/unt_watek_oblicz.h"
#include "text/num_text.h"

TEST(ResultsFile, ComputedFramesSavedByteForByte) {
    // the column with four bars on a small grid
    TDataFile d =
        Load_Data_File(std::string(SKORVA_SOURCE_DIR) + "/examples/column_4_bars.txt", false);
    d.texts.podzX = "10";
    d.texts.podzY = "10";
    TGlobal model;
    Fill_Model(model, d.texts, d.contour);
    TTabRamka frames(frame_count);
    ASSERT_TRUE(Compute_All_Frames(model, frames, 2).ok());

    const std::string path = std::string(SKORVA_TEST_OUT_DIR) + "/brelka.txt";
    Save_MN_Results(path, frames);
    // Binary mode keeps the CRLF bytes exactly as they were written, for the byte comparison.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const auto lines = Lines(s.str());
    ASSERT_EQ(lines.size(), 722u);
    for (int f : {0, 45, 359}) {
        const std::string& line = lines[std::size_t(2 + 2 * f)];
        for (int j : {0, 250, 500}) {
            const TCurvePoint& p = frames[std::size_t(f)]->curve[std::size_t(j)];
            // The expected text uses `Format_Fixed` with width 10 and 2 decimals, the same layout
            // the writer uses for each field.
            const std::string expected = "[" + num_text::Format_Fixed(p.Mx, 10, 2) + "; " +
                                         num_text::Format_Fixed(p.My, 10, 2) + "; " +
                                         num_text::Format_Fixed(p.N, 10, 2) + "] ";
            EXPECT_EQ(line.substr(std::size_t(j) * 37, 37), expected)
                << "frame " << f << " point " << j;
        }
    }
    // Writing to a stream must give exactly the bytes of the saved file.
    std::ostringstream direct;
    Write_MN_Results(direct, frames);
    EXPECT_EQ(direct.str(), s.str());
    // Ten frames are fewer than `frame_count`, so the writer refuses them.
    TTabRamka short_frames(10);
    EXPECT_THROW(Write_MN_Results(direct, short_frames), Skorva_Error);
}
