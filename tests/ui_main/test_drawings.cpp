// The drawings as functions of (data, view settings, picture size), rendered
// off screen and probed pixel by pixel.
#include <QtTest>

#include <cmath>
#include <memory>

#include "draw/drawing_3d.h"
#include "draw/section_plots.h"
#include "files/atomic_write.h"
#include "model/angles.h"
#include "text/skorva_error.h"
#include "ui/common/pictures.h"
#include "ui_main_fixture.h"

namespace {

const QColor black(0, 0, 0), white(255, 255, 255), green(0, 128, 0), lime(0, 255, 0),
    maroon(128, 0, 0);

// A ball-like surface: frame k at angle k, point j at N from -1000 to 3000
// kN, radius 400 sin(pi j / 500) kNm.
TTabRamka Ball_Frames(const TGlobal& model) {
    TTabRamka frames(frame_count);
    for (int k = 0; k < frame_count; ++k) {
        frames[std::size_t(k)] = std::make_unique<TRamka_DXF>(model, k);
        auto& curve = frames[std::size_t(k)]->curve;
        curve.resize(curve_points);
        const double a = angles::View_Radians(k);
        for (int j = 0; j < curve_points; ++j) {
            const double r = 400.0 * std::sin(M_PI * j / 500.0);
            curve[std::size_t(j)] =
                TCurvePoint{r * std::cos(a), r * std::sin(a), -1000.0 + 8.0 * j};
        }
    }
    return frames;
}

bool Near_Colour(const QImage& image, int x, int y, QColor colour, int reach = 1) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (image.valid(x + dx, y + dy) && QColor(image.pixel(x + dx, y + dy)) == colour)
                return true;
    return false;
}

QImage White(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

class TestDrawings : public QObject {
    Q_OBJECT

private slots:
    void projection_of_the_axes() {
        TView3D v;
        v.rot_alfa = angles::View_Radians(90);
        v.rot_beta = 0;
        const TPoint2D x = Project_Point(v, 1, 0, 0), y = Project_Point(v, 0, 1, 0),
                       z = Project_Point(v, 0, 0, 1);
        QCOMPARE(x.x, 1.0);
        QVERIFY(std::fabs(x.y) < 1e-15);
        QVERIFY(std::hypot(y.x, y.y) < 1e-15); // the My axis has length zero
        QCOMPARE(z.y, 1.0);
        // With the initial view both moment axes point to the left, N up.
        const TView3D initial;
        QVERIFY(Project_Point(initial, 1, 0, 0).x < 0);
        QVERIFY(Project_Point(initial, 0, 1, 0).x < 0);
        QVERIFY(Project_Point(initial, 0, 0, 1).y > 0.99);
    }

    void surface_axes_meridians_and_rings() {
        TGlobal model;
        const TTabRamka frames = Ball_Frames(model);
        QImage image = White(336, 558);
        TView3D v;
        Draw_Surface(image, v, frames);
        const int ox = 168, oy = 558 * 3 / 4;
        // The axes start at the origin; the N axis (10 * 50 * sin 95° ~ 498
        // px) leaves the wires above the surface's top (~150 px up).
        QVERIFY(Near_Colour(image, ox, oy - 300, black));
        QVERIFY(Near_Colour(image, ox, oy - 400, black));
        // The Mx axis ends at (ox + R(5 cos 120° 50), oy - R(5 cos 95° sin 120° 50)).
        const int ex = ox + qRound(5 * std::cos(angles::View_Radians(120)) * 50);
        const int ey = oy - qRound(5 * std::cos(angles::View_Radians(95)) *
                                   std::sin(angles::View_Radians(120)) * 50);
        QVERIFY(Near_Colour(image, ex, ey, black));
        QVERIFY(Count_Colour(image, QColor(0, 0, 255)) > 1000);
        QVERIFY(Count_Colour(image, QColor(255, 0, 0)) > 1000);
        // Point 0 of every meridian (Mx = My = 0, N = -1000) lies 50 px
        // below the origin on the picture: -1000 * 0.1 * 10 * 0.05 * sin 95°.
        QVERIFY(Near_Colour(image, ox, oy + qRound(50 * std::sin(angles::View_Radians(95))),
                            QColor(0, 0, 255)));
    }

    void horizontal_cut_draws_the_cut_contour_in_green() {
        TGlobal model;
        const TTabRamka frames = Ball_Frames(model);
        THorizontalCut cut;
        cut.cut_N = 1000.0;
        cut.points.resize(frame_count);
        cut.cut_index.assign(frame_count, 250); // N = 1000 at point 250
        for (int k = 0; k < frame_count; ++k)
            cut.points[std::size_t(k)] = TPoint2D{400 * std::cos(angles::View_Radians(k)),
                                                  400 * std::sin(angles::View_Radians(k))};
        QImage image = White(336, 558);
        Draw_Surface_Horizontal_Cut(image, TView3D{}, frames, cut);
        QVERIFY(Count_Colour(image, green) > 100);
        // Nothing of the surface above the cut: the top point (N = 3000)
        // would be drawn about 150 px above the origin.
        const int top_y =
            558 * 3 / 4 - qRound(0.05 * 3000 * 0.1 * 10 * std::sin(angles::View_Radians(95)));
        QVERIFY(!Near_Colour(image, 168, top_y, QColor(0, 0, 255), 2));
        QVERIFY(!Near_Colour(image, 168, top_y, QColor(255, 0, 0), 2));
    }

    void vertical_cut_mask_keeps_the_surface_or_removes_it() {
        TGlobal model;
        const TTabRamka frames = Ball_Frames(model);
        TVerticalCut cut;
        cut.alfa1 = 5;
        cut.alfa2 = 185;
        cut.curve_MN1 = {{0, -1000}, {400, 1000}, {0, 3000}};
        cut.curve_MN2 = cut.curve_MN1;
        cut.normal_alfa1 = {-std::sin(angles::View_Radians(5)), std::cos(angles::View_Radians(5)),
                            0};
        cut.normal_alfa2 = {-std::sin(angles::View_Radians(185)),
                            std::cos(angles::View_Radians(185)), 0};
        QImage all = White(336, 558), none = White(336, 558), plain = White(336, 558);
        cut.sector_mask.assign(frame_count, {});
        for (auto& row : cut.sector_mask)
            row.fill(true);
        TVerticalCut no_curves = cut;
        no_curves.curve_MN1.clear();
        no_curves.curve_MN2.clear();
        Draw_Surface_Vertical_Cut(all, TView3D{}, frames, no_curves);
        Draw_Surface(plain, TView3D{}, frames);
        // A mask true everywhere gives the wires of the whole surface.
        QVERIFY(all == plain);
        for (auto& row : cut.sector_mask)
            row.fill(false);
        Draw_Surface_Vertical_Cut(none, TView3D{}, frames, cut);
        // False everywhere: only the axes and the two cut curves.
        QCOMPARE(Count_Colour(none, QColor(0, 0, 255)), 0);
        QCOMPARE(Count_Colour(none, QColor(255, 0, 0)), 0);
        QVERIFY(Count_Colour(none, lime) > 50);
        QVERIFY(Count_Colour(none, maroon) > 50);
    }

    void horizontal_section_grid_and_load_circle() {
        TSection_View s;
        s.origin_x = 200;
        s.origin_y = 150;
        s.grid_x = 400.0; // 400 kNm * 5 * 0.05 = 100 px
        s.grid_y = 100.0; // 25 px
        TTabPunkt contour(frame_count);
        for (int k = 0; k < frame_count; ++k)
            contour[std::size_t(k)] = TPoint2D{300 * std::cos(angles::View_Radians(k)),
                                               300 * std::sin(angles::View_Radians(k))};
        QImage image = White(400, 300);
        Draw_Horizontal_Section(image, s, contour, 50.0, 60.0);
        // Vertical grid lines at x = 100 and 0 on the left, 300 on the right
        // (400 lies outside the picture).
        for (int x : {0, 100, 300})
            QCOMPARE(QColor(image.pixel(x, 60)), black);
        QCOMPARE(QColor(image.pixel(150, 60)), white);
        QCOMPARE(QColor(image.pixel(200, 2)), black); // the N axis
        // The load circle: centre (R(212.5), 135) = (212, 135), white inside,
        // green ring of 10 px.
        QCOMPARE(QColor(image.pixel(212, 135)), white);
        QVERIFY(Near_Colour(image, 207, 135, green));
        QVERIFY(Near_Colour(image, 217, 135, green));
        QVERIFY(Near_Colour(image, 212, 130, green));
        QVERIFY(!Near_Colour(image, 212, 135, green, 2));
        // The contour passes through (300 kNm, 0) -> x = 275.
        QVERIFY(Near_Colour(image, 275, 150, green));

        // A spacing of zero or below draws no grid lines.
        for (double spacing : {0.0, -100.0}) {
            s.grid_x = spacing;
            QImage bare = White(400, 300);
            Draw_Horizontal_Section(bare, s, contour, 50.0, 60.0);
            QCOMPARE(QColor(bare.pixel(100, 60)), white);
            QCOMPARE(QColor(bare.pixel(300, 60)), white);
        }
    }

    void vertical_section_mirrors_the_second_curve() {
        TSection_View s;
        s.origin_x = 200;
        s.origin_y = 300;
        s.grid_x = 100.0;
        s.grid_y = 1000.0; // 1000 * 0.1 * 10 * 0.05 = 50 px
        const TTabPunkt c1 = {{0, -500}, {100, 1000}, {0, 2000}};
        const TTabPunkt c2 = {{0, -500}, {100, 1000}, {0, 2000}};
        QImage image = White(400, 400);
        Draw_Vertical_Section(image, s, c1, c2);
        // M = 100 at sqrt(50) * 0.05 * 100 = 35.36 px either side; N = 1000
        // 50 px above the origin.
        QVERIFY(Near_Colour(image, 235, 250, lime));
        QVERIFY(Near_Colour(image, 165, 250, maroon));
        QVERIFY(!Near_Colour(image, 165, 250, lime, 0));
        // Horizontal grid lines 50 px apart.
        for (int y : {250, 200, 350})
            QCOMPARE(QColor(image.pixel(5, y)), black);
        QCOMPARE(QColor(image.pixel(5, 275)), white);
    }

    void pixel_outside_the_32_bit_range_is_an_error() {
        TGlobal model;
        const TTabRamka frames = Ball_Frames(model);
        QImage image = White(100, 100);
        TView3D v;
        v.chart_factor = 1e12;
        QVERIFY_THROWS_EXCEPTION(Skorva_Error, Draw_Surface(image, v, frames));
        TSection_View s;
        s.view = v;
        QVERIFY_THROWS_EXCEPTION(Skorva_Error,
                                 Draw_Vertical_Section(image, s, {{0, 0}, {1e9, 0}}, {}));
    }

    void picture_formats_and_magnification() {
        QCOMPARE(Picture_Format(QStringLiteral("/x/a.BMP")), QStringLiteral("BMP"));
        QCOMPARE(Picture_Format(QStringLiteral("a.jpeg")), QStringLiteral("JPEG"));
        QCOMPARE(Picture_Format(QStringLiteral("a.gif")), QStringLiteral("GIF"));
        QCOMPARE(Picture_Format(QStringLiteral("a.tiff")), QString());
        QCOMPARE(Picture_Format(QStringLiteral("a")), QString());
        QCOMPARE(Page_Magnification(600, 96), 6);
        QCOMPARE(Page_Magnification(300, 96), 3);
        QCOMPARE(Page_Magnification(72, 96), 1);
        QVERIFY_THROWS_EXCEPTION(
            Skorva_Error, Save_Picture(White(4, 4), QStringLiteral("/nonexistent-dir/x.png")));
    }

    void failed_picture_save_keeps_the_previous_file() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("plot.png"));
        Save_Picture(White(8, 8), path);
        QFile before(path);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray old_bytes = before.readAll();
        before.close();
        QVERIFY(old_bytes.startsWith("\x89PNG"));
        // A disk that fills up half-way through the new picture.
        atomic_write_test::Set_Failure_After_Bytes(10);
        QVERIFY_THROWS_EXCEPTION(Skorva_Error, Save_Picture(White(64, 64), path));
        atomic_write_test::Set_Failure_After_Bytes(-1);
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), old_bytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // A folder where the picture should go is refused, and stays a folder.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
        QVERIFY_THROWS_EXCEPTION(
            Skorva_Error, Save_Picture(White(8, 8), dir.filePath(QStringLiteral("folder.bmp"))));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder.bmp"))).isDir());
    }
};

int Run_Drawing_Tests(int argc, char** argv) {
    TestDrawings test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_drawings.moc"
