// skorva-cli --plot: the contour of a horizontal cut drawn where its points
// belong, well-formed SVG with paths, a one-page PDF, and the refusals.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "report_test_helpers.h"

namespace {

bool Greenish(QRgb c) {
    return qGreen(c) > 90 && qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40;
}
bool Blueish(QRgb c) {
    return qBlue(c) > 150 && qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 60;
}
bool Black(QRgb c) {
    return qRed(c) < 50 && qGreen(c) < 50 && qBlue(c) < 50;
}

// Whether a pixel within `radius` of (x, y) passes the test.
template <class Test> bool Near(const QImage& image, double x, double y, int radius, Test test) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = int(std::lround(x)) + dx, py = int(std::lround(y)) + dy;
            if (image.valid(px, py) && test(image.pixel(px, py))) return true;
        }
    return false;
}

// The zero axes are black lines across the whole plot, as are the plot's
// frame lines: of the full-length black lines, those between the two frame
// lines are the axes. Returns the middle of the axis lines.
double Axis_Line(const QImage& image, bool columns) {
    const int n = columns ? image.width() : image.height();
    const int m = columns ? image.height() : image.width();
    std::vector<int> count(std::size_t(n), 0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
            count[std::size_t(i)] += Black(columns ? image.pixel(i, j) : image.pixel(j, i));
    const int most = *std::max_element(count.begin(), count.end());
    std::vector<int> full;
    for (int i = 0; i < n; ++i)
        if (count[std::size_t(i)] >= most * 9 / 10) full.push_back(i);
    if (full.size() < 3) return -1;
    double sum = 0;
    int used = 0;
    for (int i : full)
        if (i > full.front() + 2 && i < full.back() - 2) sum += i, ++used;
    return used ? sum / used : -1;
}

TEST(PlotCli, CutContourAndLoadLieWhereTheirValuesBelong) {
    const std::string csv = Out_Path("plot_cut.csv"), png = Out_Path("plot_cut.png");
    const Cli_Run r = Run_Cli("hcut '" + example + "' --n 1000 --grid 12 12 --csv '" + csv +
                              "' --plot '" + png + "' --size 800x600 --mark 100 -80");
    ASSERT_EQ(r.code, 0) << r.err;
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(800, 600));

    std::vector<std::array<double, 2>> points; // frame order, kNm
    const std::vector<std::string> lines = Split(Read_File(csv), '\n');
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = Split(lines[i], ',');
        if (f.size() == 3) points.push_back({std::stod(f[1]), std::stod(f[2])});
    }
    ASSERT_EQ(points.size(), 360u);

    // The scale from the contour's crossing of the positive Mx axis (frame
    // 270 of this doubly symmetric section lies on it), found on the picture.
    const QPointF o(Axis_Line(image, true), Axis_Line(image, false));
    ASSERT_GT(o.x(), 0);
    ASSERT_GT(o.y(), 0);
    ASSERT_NEAR(points[270][1], 0.0, 1e-6);
    int first = -1, last = -1;
    for (int x = image.width() - 1; x > o.x(); --x)
        if (Greenish(image.pixel(x, int(o.y()) - 3))) {
            if (last < 0) last = x;
            first = x;
        } else if (last >= 0) {
            break;
        }
    ASSERT_GT(last, o.x()) << "no contour right of the origin";
    const double k = ((first + last) / 2.0 - o.x()) / points[270][0]; // px per kNm
    ASSERT_GT(k, 0.0);
    // Equal scales, My upwards: every eighth point on the drawn contour.
    for (int frame = 0; frame < 360; frame += 45) {
        SCOPED_TRACE(frame);
        const double x = o.x() + k * points[std::size_t(frame)][0];
        const double y = o.y() - k * points[std::size_t(frame)][1];
        EXPECT_TRUE(Near(image, x, y, 3, Greenish)) << x << ", " << y;
    }
    // The load (100, -80) as a circle with a white inside.
    const double lx = o.x() + k * 100, ly = o.y() + k * 80;
    EXPECT_TRUE(Near(image, lx, ly, 8, Blueish));
    EXPECT_EQ(QColor(image.pixel(int(std::lround(lx)), int(std::lround(ly)))), QColor(Qt::white));
    EXPECT_NE(r.out.find("plot: "), std::string::npos);
}

TEST(PlotCli, SvgIsWellFormedWithPathsAndPdfHasOnePage) {
    const std::string svg = Out_Path("plot_vcut.svg");
    Cli_Run r =
        Run_Cli("vcut '" + example + "' --alfa1 0 --alfa2 180 --grid 12 12 --plot '" + svg + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(svg.c_str());
    ASSERT_TRUE(parsed) << parsed.description();
    EXPECT_STREQ(doc.document_element().name(), "svg");
    int paths = 0;
    for (const pugi::xpath_node& n : doc.select_nodes("//*[local-name()='path']"))
        paths += std::string(n.node().attribute("d").value()).size() > 100 ? 1 : 0;
    EXPECT_GE(paths, 2) << "each M-N curve is one path";

    const std::string pdf = Out_Path("plot_surface.pdf");
    r = Run_Cli("compute '" + example + "' --grid 12 12 --plot '" + pdf + "' --size 600x450");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Read_File(pdf).substr(0, 5), "%PDF-");
    const std::string info = Command_Output("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("600 x 450 pts"), std::string::npos) << info;
}

TEST(PlotCli, BadPlotOptionsAreUsageErrorsBeforeAnyComputation) {
    const std::string out = Out_Path("plot_kept.png");
    const std::string hcut = "hcut '" + example + "' --n 1000 --grid 12 12 ";
    const struct {
        std::string args;
        const char* message;
    } cases[] = {
        {hcut + "--plot '" + Out_Path("plot.gif") + "'", "no picture extension"},
        {hcut + "--plot '" + Out_Path("plot") + "'", "no picture extension"},
        {hcut + "--plot '" + out + "' --size 10x10", "--size"},
        {hcut + "--plot '" + out + "' --size 800", "--size"},
        {hcut + "--plot '" + out + "' --size axb", "--size"},
        {hcut + "--plot '" + out + "' --size 20001x100", "W, H <= 20000"},
        // each side allowed, the picture's area not (1.6 GB while painted)
        {hcut + "--plot '" + out + "' --size 20000x20000",
         "400000000 pixels; a picture takes at most 25000000"},
        {hcut + "--size 800x600", "--size needs --plot"},
        {hcut + "--mark 1 2", "--mark needs --plot"},
        {hcut + "--plot '" + out + "' --mark 1", "needs 2 values"},
        {hcut + "--plot '" + out + "' --mark 1 x", "not a number"},
        {"info '" + example + "' --plot '" + out + "'", "unknown option --plot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::ofstream(out, std::ios::binary) << "earlier";
        const Cli_Run r = Run_Cli(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(Read_File(out), "earlier");
        EXPECT_EQ(r.out.find("horizontal cut at"), std::string::npos) << "computed anyway";
    }
}

// The program needs its pictures module only for pictures: copied alone to
// another folder it still computes, and refuses a picture or the report
// before computing, keeping an earlier file.
TEST(PlotCli, WithoutThePicturesModuleOnlyPicturesAreRefused) {
    const std::string folder = Out_Path("cli_alone");
    ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "' && cp '" +
                           std::string(SKORVA_CLI) + "' '" + folder + "/'")
                              .c_str()),
              0);
    const std::string alone = folder + "/skorva-cli";
    const std::string out = Out_Path("plot_alone.png"), pdf = Out_Path("report_alone.pdf");
    const Cli_Run computed =
        Run_Cli_In(alone, folder, "hcut '" + example + "' --n 1000 --grid 12 12");
    EXPECT_EQ(computed.code, 0) << computed.err;
    const std::string refused[] = {
        "hcut '" + example + "' --n 1000 --grid 12 12 --plot '" + out + "'",
        "compute '" + example + "' --grid 12 12 --plot '" + out + "'",
        "report '" + example + "' --grid 12 12 --loads '" + example_loads + "' --out '" + pdf + "'",
    };
    for (const std::string& args : refused) {
        SCOPED_TRACE(args);
        std::ofstream(out, std::ios::binary) << "earlier";
        std::ofstream(pdf, std::ios::binary) << "earlier";
        const Cli_Run r = Run_Cli_In(alone, folder, args);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("pictures need the module skorva-cli-pictures.so"), std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "") << "computed anyway";
        EXPECT_EQ(Read_File(out), "earlier");
        EXPECT_EQ(Read_File(pdf), "earlier");
    }
}

} // namespace
