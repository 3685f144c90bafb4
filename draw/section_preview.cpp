#include "draw/section_preview.h"

#include <QFont>
#include <QPainter>

#include <cmath>

#include "draw/draw_style.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

QColor Dxf_Colour(int colour) {
    switch (colour) {
    case 1:
        return QColor(255, 0, 0);
    case 2:
        return QColor(255, 255, 0);
    case 3:
        return QColor(0, 255, 0);
    case 4:
        return QColor(0, 255, 255);
    case 5:
        return QColor(0, 0, 255);
    case 6:
        return QColor(255, 0, 255);
    case 8:
        return QColor(65, 65, 65);
    case 9:
        return QColor(128, 128, 128);
    default:
        return QColor(0, 0, 0);
    }
}

namespace {

// Cuts the segment (x1, y1)-(x2, y2) to the rectangle [lo_x, hi_x] x [lo_y, hi_y]
// (Liang-Barsky); false when nothing of it lies inside.
bool Clip_Segment(double& x1, double& y1, double& x2, double& y2, double lo_x, double lo_y,
                  double hi_x, double hi_y) {
    double t0 = 0.0, t1 = 1.0;
    int edge0 = -1, edge1 = -1; // the edge that cut each end, set exactly below
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - lo_x, hi_x - x1, y1 - lo_y, hi_y - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1) return false;
            if (t > t0) t0 = t, edge0 = i;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t, edge1 = i;
        }
    }
    const double edges[4] = {lo_x, hi_x, lo_y, hi_y};
    double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    double bx = x1 + t1 * dx, by = y1 + t1 * dy;
    if (edge0 >= 0) (edge0 < 2 ? ax : ay) = edges[edge0];
    if (edge1 >= 0) (edge1 < 2 ? bx : by) = edges[edge1];
    if (edge0 < 0) ax = x1, ay = y1;
    if (edge1 < 0) bx = x2, by = y2;
    x1 = ax, y1 = ay, x2 = bx, y2 = by;
    return true;
}

// Pixel distances beyond this are far outside any picture; such lines are
// cut to the picture's surroundings first and such bars are not drawn, so a
// wild value neither overflows a pixel coordinate nor stalls the painter.
constexpr double far_px = 16777216.0;

} // namespace

void Draw_Section_Preview(QPainter& p, QSize size, double box_Xmin, double box_Ymin,
                          double box_Xmax, double box_Ymax, const TTab_Obiekt_LCA& lines,
                          const std::vector<std::array<std::string, 3>>& bars,
                          TPreviewScale& scale) {
    using num_text::Round_Half_Even;
    const int W = size.width();
    const int H = size.height();
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    if (W <= 0 || H <= 0) return;

    // The box fills the picture less a 5-pixel margin in its tighter direction.
    const double dx = box_Xmax - box_Xmin;
    const double dy = box_Ymax - box_Ymin;
    TPreviewScale s;
    s.px_per_m_x = (W - 10) / dx;
    s.px_per_m_y = (H - 10) / dy;
    s.px_per_m = s.px_per_m_x < s.px_per_m_y ? s.px_per_m_x : s.px_per_m_y;
    const bool drawable =
        std::isfinite(s.px_per_m) && s.px_per_m > 0.0 && std::isfinite(dx) && std::isfinite(dy);
    if (!drawable) {
        // A box of no extent (or an inverted one) has no scale: keep a unit
        // scale with the origin in the middle so the read-out stays finite.
        s.px_per_m = 1.0;
        s.org_x = W / 2;
        s.org_y = H / 2;
    } else {
        s.org_x = Round_Half_Even(-box_Xmin * s.px_per_m + (W - s.px_per_m * dx) / 2);
        s.org_y = Round_Half_Even(-box_Ymin * s.px_per_m + (H - s.px_per_m * dy) / 2);
    }
    scale = s;

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);

    const int ox = s.org_x;
    const int oy = H - s.org_y;
    p.setPen(QPen(QColor(128, 128, 128), 1, Qt::SolidLine));
    // The letters in the axes' own grey: unsmoothed, so no pixel of them is
    // a blend of the grey and the white.
    QFont letters = p.font();
    letters.setStyleStrategy(QFont::NoAntialias);
    p.setFont(letters);
    p.drawLine(ox, oy, W - 5, oy);
    p.drawText(QRect(W - 10, oy, 40, 20), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("x"));
    p.drawLine(ox, oy, ox, 5);
    p.drawText(QRect(ox + 5, 5, 40, 20), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("y"));
    if (!drawable) return;

    const double k = s.px_per_m;
    auto col = [&](double x) { return Round_Half_Even(k * x) + s.org_x; };
    auto row = [&](double y) { return Round_Half_Even(H - k * y) - s.org_y; };

    for (const TLineRec& line : lines) {
        p.setPen(QPen(Dxf_Colour(line.colour), 1, Qt::SolidLine));
        double ax = k * line.x_pocz, ay = k * line.y_pocz, bx = k * line.x_kon, by = k * line.y_kon;
        if (std::abs(ax) < far_px && std::abs(ay) < far_px && std::abs(bx) < far_px &&
            std::abs(by) < far_px) {
            p.drawLine(col(line.x_pocz), row(line.y_pocz), col(line.x_kon), row(line.y_kon));
            continue;
        }
        // Scaled metres: the picture and 1000 pixels around it span
        // -org_x-1000 .. W-org_x+1000 across and -org_y-1000 .. H-org_y+1000 up.
        if (!Clip_Segment(ax, ay, bx, by, -s.org_x - 1000.0, -s.org_y - 1000.0,
                          W - s.org_x + 1000.0, H - s.org_y + 1000.0))
            continue;
        if (!(std::isfinite(ax) && std::isfinite(ay) && std::isfinite(bx) && std::isfinite(by)))
            continue;
        p.drawLine(col(ax / k), row(ay / k), col(bx / k), row(by / k));
    }

    p.setPen(QPen(QColor(0, 0, 0), 1, Qt::SolidLine));
    p.setBrush(QBrush(QColor(0, 255, 0), Qt::SolidPattern));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int bar = int(i) + 1;
        const double X = Read_Bar_Value(bars[i][0], bar, 0);
        const double Y = Read_Bar_Value(bars[i][1], bar, 1);
        const double A = Read_Bar_Value(bars[i][2], bar, 2) / 10000.0; // cm² -> m²
        if (!(A > 0.0)) continue;
        const double r = Bar_Disc_Radius(A);
        if (!(std::abs((std::abs(X) + r) * k) < far_px && std::abs((std::abs(Y) + r) * k) < far_px))
            continue;
        const int x1 = Round_Half_Even((X - r) * k) + s.org_x;
        const int y1 = Round_Half_Even(H - (Y + r) * k) - s.org_y;
        const int x2 = Round_Half_Even((X + r) * k) + s.org_x;
        const int y2 = Round_Half_Even(H - (Y - r) * k) - s.org_y;
        // The bounding rectangle runs from (x1, y1) up to, not including, (x2, y2).
        p.drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
    }
}
