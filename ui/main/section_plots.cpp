/*
 * Draws the two plane diagrams of a cut into a QImage: either the closed Mx-My contour of a
 * horizontal cut with a circle at the design load, or the two M-N curves of a vertical cut, the
 * second mirrored to the left. Both start with Common_Frame, which paints the white background,
 * the bold axes through the view's origin and a labelled grid. The pixel spacing it gets per grid
 * step is the same scale product that maps the points, so grid lines and points agree. A value
 * maps to origin plus chart_factor times scale times value, with screen y inverted so positive
 * values go up.
 */
#include "ui/main/section_plots.h"

#include <cmath>

#include <QPainter>

#include "text/num_text.h"
#include "text/skorva_error.h"
#include "ui/main/pen_path.h"

using num_text::Round_Half_Even;

namespace {

const QColor black(0, 0, 0), white(255, 255, 255), green(0, 128, 0), lime(0, 255, 0),
    maroon(128, 0, 0);

void Text_At(QPainter& painter, int x, int y, const QString& text) {
    // drawText takes the baseline, so adding the font's ascent makes y the top of the text
    // instead.
    painter.drawText(x, y + QFontMetrics(painter.font()).ascent(), text);
}

QString Grid_Label(double value) {
    return QString::fromStdString(num_text::Format_General(value));
}

// Number of grid lines on one side of an axis, `room` pixels long. A spacing
// of zero or below, or one so fine that neighbouring lines would fall on the
// same pixel, draws no grid on that side.
int Grid_Count(double room, double spacing) {
    // Written as a negated test so that NaN spacing also gives zero. Otherwise
    // Round_Half_Even(room / spacing) counts the lines: room 300 with spacing 100 gives 3, and
    // room 250 gives 2.5, rounded to even 2.
    if (!(spacing >= 1.0)) return 0;
    return Round_Half_Even(room / spacing);
}

// White picture, both axes with bold labels, and the grid in pixels dx, dy
// labelled in steps of grid_x, grid_y.
void Common_Frame(QPainter& painter, const QImage& image, const TSection_View& s, double dx,
                  double dy, const QString& label_h, int label_h_back, const QString& label_v) {
    const int W = image.width(), H = image.height();
    const int ox = s.origin_x, oy = s.origin_y;
    painter.fillRect(image.rect(), white);
    painter.setPen(QPen(black, 2));
    painter.setFont(Drawing_Font(true));
    painter.drawLine(0, oy, W, oy);
    painter.drawLine(ox, 0, ox, H);
    // The horizontal axis label sits label_h_back pixels in from the right edge, just below the
    // axis; the vertical one sits 10 pixels right of the axis near the top.
    Text_At(painter, W - label_h_back, oy + 5, label_h);
    Text_At(painter, ox + 10, 5, label_v);

    painter.setPen(QPen(black, 1));
    painter.setFont(Drawing_Font(false));
    // Each side of each axis is counted separately from its own room, because the origin need not
    // be centred. Labels are negative to the left and downwards and positive to the right and
    // upwards, which matches the inverted screen y.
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

} // namespace

void Draw_Horizontal_Section(QImage& image, const TSection_View& s, const TTabPunkt& cut_points,
                             double MEdx, double MEdy) {
    const TView3D& v = s.view;
    QPainter painter(&image);
    Common_Frame(painter, image, s, v.scale_x * s.grid_x * v.chart_factor,
                 v.scale_y * s.grid_y * v.chart_factor, QStringLiteral("Mx"), 20,
                 QStringLiteral("My"));
    auto pixel = [&](int frame) {
        // A frame index outside cut_points raises a Skorva_Error naming the frame, so a short
        // point table stops the drawing instead of reading past its end.
        if (frame < 0 || frame >= int(cut_points.size()))
            throw Skorva_Error("Brak punktu przekroju ramki " + std::to_string(frame) + ".");
        const TPoint2D& c = cut_points[std::size_t(frame)];
        return QPoint(Round_Half_Even(s.origin_x + v.chart_factor * v.scale_x * c.x),
                      Round_Half_Even(s.origin_y - v.chart_factor * v.scale_y * c.y));
    };
    TPen_Path path(painter);
    path.Set_Pen(green, 2);
    path.Move_To(pixel(0));
    for (int i = 1; i < frame_count; ++i)
        path.Line_To(pixel(i));
    // Returning to the first point closes the contour.
    path.Line_To(pixel(0));

    const QPoint c(Round_Half_Even(v.scale_x * MEdx * v.chart_factor + s.origin_x),
                   Round_Half_Even(s.origin_y - v.scale_y * MEdy * v.chart_factor));
    painter.setBrush(white);
    painter.drawEllipse(QRect(c.x() - 5, c.y() - 5, 10, 10));
}

void Draw_Vertical_Section(QImage& image, const TSection_View& s, const TTabPunkt& curve_MN1,
                           const TTabPunkt& curve_MN2) {
    const TView3D& v = s.view;
    // The horizontal axis of an M-N plot is a resultant moment, so it uses the length of the
    // (scale_x, scale_y) vector. For example, scales 3 and 4 give q = 5.
    const double q = std::sqrt(double(v.scale_x * v.scale_x + v.scale_y * v.scale_y));
    QPainter painter(&image);
    Common_Frame(painter, image, s, s.grid_x * q * v.chart_factor,
                 s.grid_y * v.force_factor * v.scale_z * v.chart_factor, QStringLiteral("Mxy"), 30,
                 QStringLiteral("N"));
    TPen_Path path(painter);
    auto draw = [&](const TTabPunkt& curve, int side, const QColor& colour) {
        path.Set_Pen(colour, 2);
        bool first = true;
        for (const TPoint2D& p : curve) {
            const QPoint px(
                Round_Half_Even(s.origin_x + side * v.chart_factor * q * p.x),
                Round_Half_Even(s.origin_y - v.chart_factor * p.y * v.force_factor * v.scale_z));
            // Each curve starts with its own Move_To, so the two curves are never joined. An empty
            // curve draws nothing.
            if (first)
                path.Move_To(px);
            else
                path.Line_To(px);
            first = false;
        }
    };
    draw(curve_MN1, +1, lime);
    // The second curve uses side -1, which mirrors it across the N axis.
    draw(curve_MN2, -1, maroon);
}
