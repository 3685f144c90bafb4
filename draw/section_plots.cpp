/*
 * Draws the window's two cut plots. Common_Frame clears the picture and lays down the axes and the
 * labelled grid. The horizontal cut then adds the closed Mx-My contour and the load circle, and
 * the vertical cut adds both M-N curves. The pixel maps and drawing helpers are shared with the
 * paper plots, and each takes its origin and scales from the TSection_View.
 */
#include "draw/section_plots.h"

#include <cmath>

#include <QPainter>

#include "draw/pen_path.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

using num_text::Round_Half_Even;

namespace {

const QColor black(0, 0, 0), white(255, 255, 255), green(0, 128, 0), lime(0, 255, 0),
    maroon(128, 0, 0);

// drawText takes a baseline, so adding the ascent makes y the top of the text.
void Text_At(QPainter& painter, int x, int y, const QString& text) {
    painter.drawText(x, y + QFontMetrics(painter.font()).ascent(), text);
}

QString Grid_Label(double value) {
    return QString::fromStdString(num_text::Format_General(value));
}

// Number of grid lines on one side of an axis, `room` pixels long. A spacing
// of zero or below, or one so fine that neighbouring lines would fall on the
// same pixel, draws no grid on that side.
int Grid_Count(double room, double spacing) {
    // The negated test also gives zero for a NaN spacing. For example, room 450 and spacing 100
    // give 4.5, which rounds to the even 4 lines.
    if (!(spacing >= 1.0)) return 0;
    return Round_Half_Even(room / spacing);
}

// White picture, both axes with bold labels, and the grid in pixels dx, dy
// labelled in steps of grid_x, grid_y.
void Common_Frame(QPainter& painter, QSize size, const TSection_View& s, double dx, double dy,
                  const QString& label_h, int label_h_back, const QString& label_v) {
    const int W = size.width(), H = size.height();
    const int ox = s.origin_x, oy = s.origin_y;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(QPoint(0, 0), size), white);
    painter.setPen(QPen(black, 2));
    painter.setFont(Drawing_Font(true));
    painter.drawLine(0, oy, W, oy);
    painter.drawLine(ox, 0, ox, H);
    Text_At(painter, W - label_h_back, oy + 5, label_h);
    Text_At(painter, ox + 10, 5, label_v);

    painter.setPen(QPen(black, 1));
    painter.setFont(Drawing_Font(false));
    // There are four passes: left of the origin, right, above and below. Each line's position is
    // rounded on its own from i * dx, so rounding errors do not add up. Labels are negative on the
    // left and below.
    int n = Grid_Count(ox, dx);
    for (int i = 1; i <= n; ++i) {
        const int x = Round_Half_Even(ox - i * dx);
        painter.drawLine(x, 0, x, H);
        Text_At(painter, x - 10, H - 30, Grid_Label(-i * s.grid_x));
    }
    n = Grid_Count(W - ox, dx);
    for (int i = 1; i <= n; ++i) {
        const int x = Round_Half_Even(ox + i * dx);
        painter.drawLine(x, 0, x, H);
        Text_At(painter, x - 10, H - 30, Grid_Label(i * s.grid_x));
    }
    n = Grid_Count(oy, dy);
    for (int j = 1; j <= n; ++j) {
        const int y = Round_Half_Even(oy - j * dy);
        painter.drawLine(0, y, W, y);
        Text_At(painter, 30, y - 5, Grid_Label(j * s.grid_y));
    }
    n = Grid_Count(H - oy, dy);
    for (int k = 1; k <= n; ++k) {
        const int y = Round_Half_Even(oy + k * dy);
        painter.drawLine(0, y, W, y);
        Text_At(painter, 30, y - 5, Grid_Label(-k * s.grid_y));
    }
}

// The vertical plot's moment scale: sqrt(scale_x^2 + scale_y^2), the sum
// taken in integers.
double Combined_Scale(const TView3D& v) {
    // For example, scale_x 3 and scale_y 4 give 5.
    return std::sqrt(double(v.scale_x * v.scale_x + v.scale_y * v.scale_y));
}

} // namespace

void Draw_Horizontal_Section(QPainter& painter, QSize size, const TSection_View& s,
                             const TTabPunkt& cut_points, double MEdx, double MEdy) {
    const TView3D& v = s.view;
    // The grid step in pixels uses the same product as Horizontal_Pixel_Map, so lines fall at
    // multiples of grid_x. For example, scale_x 2, grid_x 100 and chart_factor 0.5 give 100
    // pixels.
    Common_Frame(painter, size, s, v.scale_x * s.grid_x * v.chart_factor,
                 v.scale_y * s.grid_y * v.chart_factor, QStringLiteral("Mx"), 20,
                 QStringLiteral("My"));
    // This check comes after the frame is painted, so a throw leaves the grid drawn but no
    // contour.
    if (int(cut_points.size()) < frame_count)
        throw Skorva_Error(Err::cut_point_missing, {std::to_string(cut_points.size())});
    // The default style is not smooth, so every Line_To is drawn at once.
    TPen_Path path(painter);
    path.Set_Pen(green, 2);
    Draw_Cut_Contour(path, cut_points, Horizontal_Pixel_Map(s));
    // This uses the same formula as the horizontal pixel map. A radius of 5 gives a circle 10
    // pixels across.
    const QPoint c(Round_Half_Even(v.scale_x * MEdx * v.chart_factor + s.origin_x),
                   Round_Half_Even(s.origin_y - v.scale_y * MEdy * v.chart_factor));
    Draw_Load_Circle(painter, c, 5);
}

void Draw_Vertical_Section(QPainter& painter, QSize size, const TSection_View& s,
                           const TTabPunkt& curve_MN1, const TTabPunkt& curve_MN2) {
    const TView3D& v = s.view;
    const double q = Combined_Scale(v);
    Common_Frame(painter, size, s, s.grid_x * q * v.chart_factor,
                 s.grid_y * v.force_factor * v.scale_z * v.chart_factor, QStringLiteral("Mxy"), 30,
                 QStringLiteral("N"));
    TPen_Path path(painter);
    // Set_Pen flushes any path still pending before it switches colour.
    auto draw = [&](const TTabPunkt& curve, int side, const QColor& colour) {
        path.Set_Pen(colour, 2);
        Draw_Polyline(path, curve, Vertical_Pixel_Map(s, side));
    };
    draw(curve_MN1, +1, lime);
    draw(curve_MN2, -1, maroon);
}

TPixel_Map Horizontal_Pixel_Map(const TSection_View& s) {
    // The view and the origin are captured by value, so the map stays usable after s is gone.
    return [v = s.view, ox = s.origin_x, oy = s.origin_y](double x, double y) {
        return QPoint(Round_Half_Even(ox + v.chart_factor * v.scale_x * x),
                      Round_Half_Even(oy - v.chart_factor * v.scale_y * y));
    };
}

TPixel_Map Vertical_Pixel_Map(const TSection_View& s, int side) {
    const TView3D& v = s.view;
    const double q = Combined_Scale(v);
    // side multiplies M: -1 mirrors the curve to the left of the N axis.
    return [v, q, side, ox = s.origin_x, oy = s.origin_y](double M, double N) {
        return QPoint(Round_Half_Even(ox + side * v.chart_factor * q * M),
                      Round_Half_Even(oy - v.chart_factor * N * v.force_factor * v.scale_z));
    };
}

void Draw_Cut_Contour(TPen_Path& path, const TTabPunkt& cut_points, const TPixel_Map& pixel) {
    // A single point gives a move and a line back to itself.
    if (cut_points.empty()) return;
    const QPoint first = pixel(cut_points[0].x, cut_points[0].y);
    path.Move_To(first);
    for (std::size_t i = 1; i < cut_points.size(); ++i)
        path.Line_To(pixel(cut_points[i].x, cut_points[i].y));
    path.Line_To(first);
}

void Draw_Polyline(TPen_Path& path, const TTabPunkt& points, const TPixel_Map& pixel) {
    // One point only moves the pen and draws nothing.
    bool first = true;
    for (const TPoint2D& p : points) {
        const QPoint px = pixel(p.x, p.y);
        if (first)
            path.Move_To(px);
        else
            path.Line_To(px);
        first = false;
    }
}

void Draw_Load_Circle(QPainter& painter, QPoint centre, int radius) {
    // The brush stays white after this call. The outline uses the caller's pen, and the rectangle
    // is 2 * radius wide.
    painter.setBrush(white);
    painter.drawEllipse(QRect(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
}
