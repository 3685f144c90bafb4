/*
 * Draws the plots of the report and the saved files onto a rectangle of any QPainter. They are the
 * horizontal cut's contour with the loads, the right and left M–N curves, the 3-D surface fitted
 * to the rectangle, and the cross-section with its bars. The flat plots share Paper_Frame. It pads
 * the data ranges, lays out the title, number and title bands, picks grid steps with Axis_Step and
 * Nice_Step, and paints the ground and grid. It returns the TAxes that maps data to device pixels,
 * through which the curves are drawn before Draw_Marks puts the loads on. Every size grows with
 * paper.unit, and each public function saves and restores the painter's state.
 */
#include "draw/paper_plots.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>

#include "draw/draw_style.h"
#include "draw/section_plots.h"
#include "text/num_text.h"

using num_text::Round_Half_Even;

namespace {

const QColor black(0, 0, 0), white(255, 255, 255), grid_grey(200, 200, 200), green(0, 128, 0),
    maroon(128, 0, 0), blue(0, 0, 255), red(255, 0, 0), ray_grey(90, 90, 90), bar_grey(70, 70, 70);

QString Scale_Number(double value, const TPaper& paper) {
    const std::string text = num_text::Format_General(value);
    // The general format is kept as it is when the paper asks for a decimal comma; otherwise it is
    // passed through With_Decimal_Point.
    return QString::fromStdString(paper.decimal_comma ? text : num_text::With_Decimal_Point(text));
}

// The fonts of a paper plot: the scales' numbers and the title line.
QFont Scale_Font(const TPaper& paper) {
    return Drawing_Font(false, paper.unit);
}
QFont Title_Font(const TPaper& paper) {
    // The title font is bold and 1.15 times the scale font: at unit 1 that is 12.65 px, rounded to
    // 13.
    return Drawing_Font(true, paper.unit * 1.15);
}

// Data ranges of a paper plot.
struct TRange {
    // A default range starts at 0..0, so zero is always inside it and the zero axes fall within
    // the plot. Paper_Section seeds its ranges with the centroid instead.
    double lo = 0.0, hi = 0.0;
    void Take(double v) {
        // NaN and infinities are skipped, so one bad value cannot spoil the scales.
        if (!std::isfinite(v)) return;
        lo = std::min(lo, v), hi = std::max(hi, v);
    }
};

// A plot's rectangle on the device and its data scales: x grows to the right,
// y up, kx and ky device pixels per data unit.
struct TAxes {
    double left = 0, top = 0, width = 0, height = 0;
    TRange x, y;
    double kx = 1.0, ky = 1.0;
    // y is flipped. With top 10, height 100, y.lo −5 and ky 10, py −5 lands at device y 110 (the
    // bottom) and py 5 at 10.
    QPoint Pixel(double px, double py) const {
        return QPoint(Round_Half_Even(left + kx * (px - x.lo)),
                      Round_Half_Even(top + height - ky * (py - y.lo)));
    }
    QRect Rect() const {
        return QRect(Round_Half_Even(left), Round_Half_Even(top), Round_Half_Even(width),
                     Round_Half_Even(height));
    }
};

// The multiples of step inside [lo, hi].
std::vector<double> Grid_Values(double lo, double hi, double step) {
    std::vector<double> values;
    if (!(step > 0.0)) return values;
    // The 1e-9 slack, measured in steps, keeps values that sit on the ends despite rounding. lo
    // −0.3, hi 1.1 and step 0.5 give first 0 and last 2, so the values are 0, 0.5 and 1.
    const double first = std::ceil(lo / step - 1e-9), last = std::floor(hi / step + 1e-9);
    // A span of 1000 steps or more, or a NaN index, gives no grid at all.
    if (!(last - first < 1000.0)) return values;
    for (double i = first; i <= last; i += 1.0)
        values.push_back(i * step);
    return values;
}

// The step of one axis: wide enough for its widest number (across) or for
// two lines of text (up).
double Axis_Step(const TRange& r, double k, const QFontMetrics& fm, const TPaper& paper,
                 bool across) {
    // Grid lines stacked up the plot need 2.2 text heights between them. Across, the first try is
    // 3 heights, refined below to fit the widest number.
    double min_px = across ? fm.height() * 3.0 : fm.height() * 2.2;
    double step = 0.0;
    for (int pass = 0; pass < 6; ++pass) {
        step = Nice_Step(k, min_px);
        if (!across || step <= 0.0) break;
        int widest = 0;
        for (double v : Grid_Values(r.lo, r.hi, step))
            widest = std::max(widest, fm.horizontalAdvance(Scale_Number(v, paper)));
        const double need = widest + fm.height() * 1.2;
        // The step is accepted once its pixel width holds the widest number plus 1.2 text heights;
        // otherwise that width becomes the next minimum. After six passes the last step is taken
        // as it is.
        if (step * k >= need) break;
        min_px = need;
    }
    return step;
}

void Draw_Title(QPainter& painter, QRect area, const TPaper& paper) {
    painter.setFont(Title_Font(paper));
    painter.setPen(black);
    const QFontMetrics fm(painter.font());
    // A title longer than the area is cut with an ellipsis at the right.
    const QString text = fm.elidedText(paper.title, Qt::ElideRight, area.width());
    painter.drawText(area.left(), area.top() + fm.ascent(), text);
}

int Title_Band(const TPaper& paper) {
    // The title's band is 1.4 title-font heights; Paper_Frame and Paper_Surface keep it free at
    // the top.
    return Round_Half_Even(QFontMetrics(Title_Font(paper)).height() * 1.4);
}

// White ground, title line, grid with its numbers, frame, the two zero axes
// and the axis titles; returns the plot's scales. With `equal` both axes
// take the same scale (the picture is true to shape) and the ranges grow to
// fill the plot.
TAxes Paper_Frame(QPainter& painter, QRect area, TRange xr, TRange yr, bool equal,
                  const QString& x_title, const QString& y_title, const TPaper& paper) {
    // Grid, axes and frame run along the pixels: drawn crisp, without
    // smoothing; the curves drawn over them are smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(area, white);
    Draw_Title(painter, area, paper);
    const QFont font = Scale_Font(paper);
    const QFontMetrics fm(font);
    // Ranges with a margin, never empty.
    auto pad = [](TRange& r) {
        double d = r.hi - r.lo;
        // An empty, inverted or NaN span gets a width of |hi|, at least 1. So 0..0 becomes
        // −0.06..0.06, and 50..50 becomes 47..53.
        if (!(d > 0.0)) d = std::max(1.0, std::fabs(r.hi));
        r.lo -= 0.06 * d, r.hi += 0.06 * d;
    };
    pad(xr), pad(yr);

    TAxes a;
    const double right_gap = fm.height();
    const double top = area.top() + Title_Band(paper) + fm.height() * 1.4; // y title above
    const double bottom_band = fm.height() * 2.8;                          // numbers, x title
    // The first guess of the left band is the width of "-0000" plus one text height; the first
    // pass replaces it with the measured width of the y numbers.
    double left_band = fm.horizontalAdvance(QStringLiteral("-0000")) + fm.height();
    // There are at most two layouts. The second runs only when the measured left band differs from
    // the guess by more than half a pixel, and it always ends the loop.
    for (int pass = 0; pass < 2; ++pass) {
        a.left = area.left() + left_band;
        a.top = top;
        a.width = std::max(1.0, area.right() + 1 - right_gap - a.left);
        a.height = std::max(1.0, area.bottom() + 1 - bottom_band - a.top);
        a.x = xr, a.y = yr;
        a.kx = a.width / (xr.hi - xr.lo);
        a.ky = a.height / (yr.hi - yr.lo);
        if (equal) {
            // Equal scales take the smaller of the two and widen the other range evenly. A 400 ×
            // 200 plot over spans of 10 and 10 gives kx 40 and ky 20, so k is 20 and the x range
            // grows by (400 / 20 − 10) / 2 = 5 on each side.
            const double k = std::min(a.kx, a.ky);
            const double gx = (a.width / k - (xr.hi - xr.lo)) / 2;
            const double gy = (a.height / k - (yr.hi - yr.lo)) / 2;
            a.x.lo -= gx, a.x.hi += gx, a.y.lo -= gy, a.y.hi += gy;
            a.kx = a.ky = k;
        }
        // The numbers up the left side decide its width.
        const double ys = Axis_Step(a.y, a.ky, fm, paper, false);
        int widest = 0;
        for (double v : Grid_Values(a.y.lo, a.y.hi, ys))
            widest = std::max(widest, fm.horizontalAdvance(Scale_Number(v, paper)));
        const double need = widest + fm.height() * 0.8;
        if (pass == 0 && std::fabs(need - left_band) > 0.5)
            left_band = need;
        else
            break;
    }
    // The steps are chosen again on the final axes; the x step is chosen only now, once the plot's
    // width is known.
    const double xs = Axis_Step(a.x, a.kx, fm, paper, true);
    const double ys = Axis_Step(a.y, a.ky, fm, paper, false);
    const QRect plot = a.Rect();
    const double unit = paper.unit;

    painter.setFont(font);
    // Grid lines come first, then the zero axes and the frame over them.
    painter.setPen(QPen(grid_grey, std::max(1.0, 0.8 * unit)));
    for (double v : Grid_Values(a.x.lo, a.x.hi, xs)) {
        const int px = a.Pixel(v, 0).x();
        painter.drawLine(px, plot.top(), px, plot.bottom());
    }
    for (double v : Grid_Values(a.y.lo, a.y.hi, ys)) {
        const int py = a.Pixel(0, v).y();
        painter.drawLine(plot.left(), py, plot.right(), py);
    }
    painter.setPen(QPen(black, std::max(1.0, 1.5 * unit)));
    // A zero axis is drawn only where zero lies strictly inside the range.
    if (a.x.lo < 0 && a.x.hi > 0) {
        const int px = a.Pixel(0, 0).x();
        painter.drawLine(px, plot.top(), px, plot.bottom());
    }
    if (a.y.lo < 0 && a.y.hi > 0) {
        const int py = a.Pixel(0, 0).y();
        painter.drawLine(plot.left(), py, plot.right(), py);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(black, std::max(1.0, unit)));
    painter.drawRect(plot);

    const int gap = Round_Half_Even(fm.height() * 0.3);
    for (double v : Grid_Values(a.x.lo, a.x.hi, xs)) {
        const QString t = Scale_Number(v, paper);
        const int px = a.Pixel(v, 0).x();
        // The x numbers are centred under their grid lines, just below the frame.
        painter.drawText(px - fm.horizontalAdvance(t) / 2, plot.bottom() + gap + fm.ascent(), t);
    }
    for (double v : Grid_Values(a.y.lo, a.y.hi, ys)) {
        const QString t = Scale_Number(v, paper);
        const int py = a.Pixel(0, v).y();
        // The y numbers end one gap to the left of the frame and are centred on their lines.
        painter.drawText(plot.left() - gap - fm.horizontalAdvance(t),
                         py + fm.ascent() - fm.height() / 2, t);
    }
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    const QFontMetrics fb(bold);
    // The x title is right-aligned below the line of numbers; the y title sits above the frame's
    // top-left corner.
    painter.drawText(plot.right() - fb.horizontalAdvance(x_title),
                     plot.bottom() + gap + fm.height() + fb.ascent(), x_title);
    painter.drawText(plot.left(), plot.top() - gap - fb.descent(), y_title);
    painter.setFont(font);
    // Smoothing goes back on for the curves and marks the callers draw next.
    painter.setRenderHint(QPainter::Antialiasing, true);
    return a;
}

// The loads: ray from the origin to the capacity point (dashed), the load
// as a circle, and its name placed where it overlaps no other name.
void Draw_Marks(QPainter& painter, const TAxes& a, const std::vector<TPlot_Mark>& marks,
                const TPaper& paper) {
    const double unit = paper.unit;
    const QRect plot = a.Rect();
    painter.save();
    // Rays, capacity crosses and load circles are clipped to the plot. The names drawn after
    // restore are not clipped; they are placed inside the plot when a free place exists.
    painter.setClipRect(plot);
    for (const TPlot_Mark& m : marks) {
        // Only loads with a capacity point get the dashed ray from the origin and a cross of
        // half-size 3 × unit at that point.
        if (!m.has_capacity) continue;
        QPen pen(ray_grey, std::max(1.0, unit), Qt::DashLine);
        painter.setPen(pen);
        painter.drawLine(a.Pixel(0, 0), a.Pixel(m.cap_x, m.cap_y));
        painter.setPen(QPen(black, std::max(1.0, 1.5 * unit)));
        const QPoint c = a.Pixel(m.cap_x, m.cap_y);
        const int r = Round_Half_Even(3 * unit);
        painter.drawLine(c.x() - r, c.y() - r, c.x() + r, c.y() + r);
        painter.drawLine(c.x() - r, c.y() + r, c.x() + r, c.y() - r);
    }
    // The radius is at least 3 pixels so the circle stays visible at small units; it also sets how
    // far the names keep from the centre.
    const int radius = std::max(3, Round_Half_Even(5 * unit));
    for (const TPlot_Mark& m : marks) {
        painter.setPen(QPen(m.fails ? red : blue, std::max(1.0, 2 * unit)));
        Draw_Load_Circle(painter, a.Pixel(m.x, m.y), radius);
    }
    painter.restore();
    painter.setFont(Scale_Font(paper));
    const QFontMetrics fm(painter.font());
    std::vector<QRect> taken;
    for (const TPlot_Mark& m : marks) {
        if (m.label.isEmpty()) continue;
        const QPoint c = a.Pixel(m.x, m.y);
        const int w = fm.horizontalAdvance(m.label), h = fm.height(), d = radius + 2;
        // Six places in order of preference: above right, below right, above left, below left,
        // then farther up on the right and farther down on the left.
        const QRect tries[] = {
            QRect(c.x() + d, c.y() - d - h, w, h),     QRect(c.x() + d, c.y() + d, w, h),
            QRect(c.x() - d - w, c.y() - d - h, w, h), QRect(c.x() - d - w, c.y() + d, w, h),
            QRect(c.x() + d, c.y() - 3 * h, w, h),     QRect(c.x() - d - w, c.y() + 2 * h, w, h)};
        // When no place is both inside the plot and free of earlier names, the first place is used
        // anyway.
        QRect chosen = tries[0];
        for (const QRect& t : tries) {
            const bool free =
                plot.contains(t) && std::none_of(taken.begin(), taken.end(),
                                                 [&](const QRect& o) { return o.intersects(t); });
            if (free) {
                chosen = t;
                break;
            }
        }
        // Every chosen rectangle, free or not, blocks the names that follow.
        taken.push_back(chosen);
        // A light ground keeps the name readable over rays and curves.
        painter.fillRect(chosen.adjusted(-1, 0, 1, 0), QColor(255, 255, 255, 215));
        painter.setPen(m.fails ? red : blue);
        painter.drawText(chosen.left(), chosen.top() + fm.ascent(), m.label);
    }
}

} // namespace

double Paper_Unit(QSize size) {
    // Paper gets one unit per 600 device pixels of its shorter side, never below the window's own
    // 1. A 2480 × 3508 page gives about 4.13.
    return std::max(1.0, std::min(size.width(), size.height()) / 600.0);
}

double Nice_Step(double px_per_unit, double min_px) {
    // Any zero, negative, NaN or infinite input gives a step of 0, for which Grid_Values makes no
    // lines.
    if (!(px_per_unit > 0.0) || !std::isfinite(px_per_unit) || !(min_px > 0.0)) return 0.0;
    const double least = min_px / px_per_unit; // the smallest step in data units
    // The search starts from the power of ten at or below the least step. The first of 1, 2 and 5
    // times it, then times ten, that spans min_px wins. At 3.2 px per unit with min_px 33, least
    // is 10.3 and the decade 10; a step of 10 spans only 32 px, so 20 is taken. The 1e-12 slack
    // lets an exact fit count despite rounding.
    double decade = std::pow(10.0, std::floor(std::log10(least)));
    for (int i = 0; i < 4; ++i, decade *= 10.0)
        for (double m : {1.0, 2.0, 5.0})
            if (m * decade * px_per_unit >= min_px * (1 - 1e-12)) return m * decade;
    return 10.0 * decade;
}

void Paper_Horizontal_Cut(QPainter& painter, QRect area, const TTabPunkt& cut_points,
                          const std::vector<TPlot_Mark>& marks, const TPaper& paper) {
    TRange xr, yr;
    for (const TPoint2D& p : cut_points)
        xr.Take(p.x), yr.Take(p.y);
    for (const TPlot_Mark& m : marks)
        xr.Take(m.x), yr.Take(m.y);
    painter.save();
    const TAxes a = Paper_Frame(painter, area, xr, yr, true, QStringLiteral("Mx [kNm]"),
                                QStringLiteral("My [kNm]"), paper);
    painter.setClipRect(a.Rect());
    // The paper style uses the paper's unit, smoothed lines and the default origin.
    const TDraw_Style style{paper.unit, true, {}};
    TPen_Path path(painter, style);
    path.Set_Pen(green, 2);
    Draw_Cut_Contour(path, cut_points, [&](double x, double y) { return a.Pixel(x, y); });
    path.Flush();
    // Clipping is turned off before the marks, because Draw_Marks sets its own clip for the rays
    // and circles and leaves the names unclipped.
    painter.setClipping(false);
    Draw_Marks(painter, a, marks, paper);
    painter.restore();
}

void Paper_MN_Curves(QPainter& painter, QRect area, const TTabPunkt& right, const TTabPunkt& left,
                     const QString& right_caption, const QString& left_caption,
                     const std::vector<TPlot_Mark>& marks, const TPaper& paper) {
    TRange xr, yr;
    for (const TPoint2D& p : right)
        xr.Take(p.x), yr.Take(p.y);
    for (const TPoint2D& p : left)
        xr.Take(-p.x), yr.Take(p.y);
    for (const TPlot_Mark& m : marks)
        xr.Take(m.x), yr.Take(m.y);
    painter.save();
    const TAxes a = Paper_Frame(painter, area, xr, yr, false, QStringLiteral("M [kNm]"),
                                QStringLiteral("N [kN]"), paper);
    const QRect plot = a.Rect();
    painter.setClipRect(plot);
    const TDraw_Style style{paper.unit, true, {}};
    TPen_Path path(painter, style);
    path.Set_Pen(green, 2);
    Draw_Polyline(path, right, [&](double M, double N) { return a.Pixel(M, N); });
    path.Set_Pen(maroon, 2);
    Draw_Polyline(path, left, [&](double M, double N) { return a.Pixel(-M, N); });
    path.Flush();
    // The side captions in the colours of their curves, at the top corners.
    painter.setFont(Scale_Font(paper));
    const QFontMetrics fm(painter.font());
    const int gap = Round_Half_Even(fm.height() * 0.4);
    painter.setPen(green);
    painter.drawText(plot.right() - gap - fm.horizontalAdvance(right_caption),
                     plot.top() + gap + fm.ascent(), right_caption);
    painter.setPen(maroon);
    // The captions are drawn while the plot's clip is still set.
    painter.drawText(plot.left() + gap, plot.top() + gap + fm.ascent(), left_caption);
    painter.setClipping(false);
    Draw_Marks(painter, a, marks, paper);
    painter.restore();
}

void Paper_Surface(QPainter& painter, QRect area, const TTabRamka& frames, const TPaper& paper,
                   const TView3D& first_view) {
    painter.save();
    painter.setClipRect(area);
    // The area's top-left becomes (0, 0) because Draw_Surface paints the rectangle from (0, 0) to
    // size; the clip keeps its white ground inside the area.
    painter.translate(area.topLeft());
    const QSize size = area.size();
    const QFontMetrics fm(Scale_Font(paper));
    const double band = Title_Band(paper);
    const double margin = fm.height() * 1.5;
    const double w = std::max(1.0, size.width() - 2 * margin);
    // The height leaves room for the title band, two margins and one line for the units caption at
    // the bottom.
    const double h = std::max(1.0, size.height() - band - 2 * margin - fm.height());

    // The window's first view, its scales fitted to the picture: the surface
    // fills the space below the title, the N axis reaches 0.4 of its height.
    TView3D view = first_view;
    view.chart_factor = 1.0;
    // The N axis is scale_z × axis_factor long before projection, so this makes it 0.4 h: with h
    // 1000 and scale_z 10, axis_factor is 40. The max guards against a scale_z of 0.
    view.axis_factor = 0.4 * h / std::max(1, view.scale_z);
    const TProjected_Extent e = Projected_Extent(view, frames);
    const double du = std::max(e.u_hi - e.u_lo, 1e-9), dv = std::max(e.v_hi - e.v_lo, 1e-9);
    // The largest scale at which the projected extent fits both the width and the height of the
    // box.
    view.chart_factor = std::min(w / du, h / dv);
    TDraw_Style style;
    style.unit = paper.unit;
    style.smooth = true;
    style.hairline = 0.4 * paper.unit;
    style.axes_on_top = true;
    // The origin is placed so the extent's box is centred in the w × h box below the title. u_lo
    // maps to the box's left plus half the spare width, and v_hi, flipped, maps to its top plus
    // half the spare height.
    style.origin = QPoint(
        Round_Half_Even(margin + (w - view.chart_factor * du) / 2 - view.chart_factor * e.u_lo),
        Round_Half_Even(band + margin + (h - view.chart_factor * dv) / 2 +
                        view.chart_factor * e.v_hi));
    Draw_Surface(painter, size, view, frames, style);
    // The title comes after the surface, whose white fill covers the whole area and would
    // otherwise paint over it.
    Draw_Title(painter, QRect(QPoint(0, 0), size), paper);
    painter.setFont(Scale_Font(paper));
    painter.setPen(black);
    // The units caption goes at the bottom left, with its descent just inside the area.
    painter.drawText(0, size.height() - fm.descent(), QStringLiteral("Mx, My [kNm]; N [kN]"));
    painter.restore();
}

void Paper_Section(QPainter& painter, QRect area, const TGlobal& model, const TPaper& paper) {
    TRange xr, yr;
    // The ranges are seeded with the centroid rather than zero, so the zero axes show only where
    // the section reaches across them.
    xr.lo = xr.hi = model.x_sc, yr.lo = yr.hi = model.y_sc;
    for (const TLineRec& l : model.contour_lines)
        xr.Take(l.x_pocz), xr.Take(l.x_kon), yr.Take(l.y_pocz), yr.Take(l.y_kon);
    for (const TBarRec& b : model.bars)
        xr.Take(b.x), yr.Take(b.y);
    painter.save();
    const TAxes a = Paper_Frame(painter, area, xr, yr, true, QStringLiteral("x [m]"),
                                QStringLiteral("y [m]"), paper);
    painter.setClipRect(a.Rect());
    const double unit = paper.unit;
    painter.setPen(QPen(black, std::max(1.0, 2 * unit), Qt::SolidLine, Qt::RoundCap));
    for (const TLineRec& l : model.contour_lines)
        painter.drawLine(a.Pixel(l.x_pocz, l.y_pocz), a.Pixel(l.x_kon, l.y_kon));

    // Centroid: a small cross in a circle.
    const QPoint sc = a.Pixel(model.x_sc, model.y_sc);
    const int r = Round_Half_Even(4 * unit);
    painter.setPen(QPen(red, std::max(1.0, unit)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(sc, r, r);
    painter.drawLine(sc.x() - 2 * r, sc.y(), sc.x() + 2 * r, sc.y());
    painter.drawLine(sc.x(), sc.y() - 2 * r, sc.x(), sc.y() + 2 * r);

    // Bars as discs of their true area (at least a few pixels across), each
    // numbered on the side towards the centroid, where the concrete is.
    painter.setFont(Scale_Font(paper));
    const QFontMetrics fm(painter.font());
    for (std::size_t i = 0; i < model.bars.size(); ++i) {
        const TBarRec& b = model.bars[i];
        const QPoint c = a.Pixel(b.x, b.y);
        const double rad_m = Bar_Disc_Radius(b.area);
        // The disc's true radius in pixels (kx equals ky on this equal-scale plot), but at least 2
        // × unit rounded. An area of 3.1416e-4 m² gives 0.01 m, which is 20 px at 2000 px per
        // metre.
        const int rad = std::max(Round_Half_Even(2 * unit), Round_Half_Even(rad_m * a.kx));
        painter.setPen(QPen(black, std::max(1.0, 0.5 * unit)));
        painter.setBrush(bar_grey);
        painter.drawEllipse(c, rad, rad);
        const QString number = QString::number(i + 1);
        // The number goes towards the centroid, at rad plus 0.8 text heights from the bar's
        // centre; a bar lying exactly on the centroid has its number to the right.
        double dx = sc.x() - c.x(), dy = sc.y() - c.y();
        const double len = std::hypot(dx, dy);
        if (len > 0)
            dx /= len, dy /= len;
        else
            dx = 1, dy = 0;
        const double reach = rad + fm.height() * 0.8;
        const int tx = Round_Half_Even(c.x() + dx * reach - fm.horizontalAdvance(number) / 2.0);
        // The text is centred on that point: its start is half its width to the left, and its
        // baseline half an ascent below.
        const int ty = Round_Half_Even(c.y() + dy * reach + fm.ascent() / 2.0 - 1);
        painter.setPen(black);
        painter.drawText(tx, ty, number);
    }
    painter.restore();
}
