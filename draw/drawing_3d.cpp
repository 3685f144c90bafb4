/*
 * Paints the 3-D wire pictures of the interaction surface and its two cuts onto any QPainter, and
 * measures the surface's projected extent so it can be fitted to a page. Project_Point turns
 * scaled (Mx, My, N) into picture coordinates (u, v), and TProjector adds the view's scales,
 * chart_factor and the origin to give device pixels. Each drawing starts with Common_Start
 * (smoothing, white ground, axes) and then feeds its meridians and rings through one TPen_Path.
 * Every point is fetched through Curve_Point, which throws Skorva_Error on a frame or point that
 * is not there, so a drawing stops partway on bad data.
 */
#include "draw/drawing_3d.h"

#include <cmath>

#include <QGuiApplication>
#include <QPainter>

#include "draw/pen_path.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

using num_text::Round_Half_Even;

// Turns the horizontal plane by rot_beta about the vertical axis, then tilts it by rot_alfa. u is
// the turned x; v mixes the turned y, weighted by cos alfa, with z, weighted by sin alfa. With
// alfa at 90° cos alfa is 0 and v is z alone, a side view. With beta at 0, u is x itself.
TPoint2D Project_Point(const TView3D& view, double x, double y, double z) {
    const double ca = std::cos(view.rot_alfa), sa = std::sin(view.rot_alfa);
    const double cb = std::cos(view.rot_beta), sb = std::sin(view.rot_beta);
    TPoint2D p;
    p.x = cb * x - sb * y;
    p.y = ca * sb * x + ca * cb * y + sa * z;
    return p;
}

QFont Drawing_Font(bool bold, double unit) {
    QFont font = QGuiApplication::font();
    // The size is 11 px times unit, halves rounded to even, and at least 1. Unit 2.5 gives 27.5,
    // rounded to 28; unit 0.04 gives 0.44, rounded to 0 and raised to 1.
    font.setPixelSize(std::max(1, Round_Half_Even(11 * unit)));
    font.setBold(bold);
    return font;
}

int TDraw_Style::Pen(int window_width) const {
    // Only window pens of width 1 take the hairline width, and never less than 1 device pixel:
    // hairline 0.4 at unit 3 is 1.2, which gives 1.
    if (window_width == 1 && hairline > 0.0) return std::max(1, Round_Half_Even(hairline));
    // At unit 1 the window width stands unchanged. Otherwise it is scaled and rounded, never below
    // 1, so width 2 at unit 1.5 becomes 3.
    return unit == 1.0 ? window_width : std::max(1, Round_Half_Even(window_width * unit));
}

namespace {

// Projects surface points (Mx, My in kNm, N in kN) to pixels of one picture.
class TProjector {
public:
    // Without a style origin, a 400 × 300 picture puts the origin at (200, 225), three quarters of
    // the way down, leaving most of the height for the surface above it.
    TProjector(const TView3D& view, QSize size, const TDraw_Style& style)
        : view_(view), origin_x_(style.origin ? style.origin->x() : size.width() / 2),
          origin_y_(style.origin ? style.origin->y() : size.height() * 3 / 4) {}
    // The scaling matches Projected_Extent, then chart_factor turns it into pixels; v is
    // subtracted because device y grows downwards.
    QPoint Pixel(double Mx, double My, double N) const {
        const TPoint2D p = Project_Point(view_, view_.scale_x * Mx, view_.scale_y * My,
                                         N * view_.force_factor * view_.scale_z);
        return QPoint(Round_Half_Even(origin_x_ + view_.chart_factor * p.x),
                      Round_Half_Even(origin_y_ - view_.chart_factor * p.y));
    }
    QPoint Pixel(const TCurvePoint& c) const { return Pixel(c.Mx, c.My, c.N); }
    int Origin_X() const { return origin_x_; }
    int Origin_Y() const { return origin_y_; }

private:
    // The projector holds only a reference, so the view passed in must outlive it; each drawing
    // creates its projector as a local.
    const TView3D& view_;
    int origin_x_, origin_y_;
};

const QColor black(0, 0, 0), white(255, 255, 255), blue(0, 0, 255), red(255, 0, 0),
    green(0, 128, 0), lime(0, 255, 0), maroon(128, 0, 0);

// Both checks throw rather than read outside the table: for a negative or too high frame, for a
// frame slot holding no computed frame, or for a point outside that frame's curve.
const TCurvePoint& Curve_Point(const TTabRamka& frames, int frame, int point) {
    if (frame < 0 || frame >= int(frames.size()) || !frames[std::size_t(frame)])
        throw Skorva_Error(Err::frame_not_computed, {std::to_string(frame)});
    const auto& curve = frames[std::size_t(frame)]->curve;
    if (point < 0 || point >= int(curve.size()))
        throw Skorva_Error(Err::curve_point_out_of_range, {std::to_string(point)});
    return curve[std::size_t(point)];
}

// The three axes from the origin with their labels.
void Draw_Axes(QPainter& painter, const TView3D& view, const TProjector& proj,
               const TDraw_Style& style) {
    const double ca = std::cos(view.rot_alfa), sa = std::sin(view.rot_alfa);
    const double cb = std::cos(view.rot_beta), sb = std::sin(view.rot_beta);
    struct Axis {
        int scale;
        double u, v;
        const char* label;
    };
    // Picture directions of the unit Mx, My and N vectors. The N axis is
    // drawn with scale_z only: force_factor belongs to the surface's values.
    const Axis axes[3] = {{view.scale_x, cb, ca * sb, "Mx"},
                          {view.scale_y, -sb, ca * cb, "My"},
                          {view.scale_z, 0.0, sa, "N"}};
    painter.setPen(QPen(black, style.Pen(2)));
    painter.setFont(Drawing_Font(false, style.unit));
    const QFontMetrics metrics(painter.font());
    const int ox = proj.Origin_X(), oy = proj.Origin_Y();
    for (const Axis& a : axes) {
        // The axis end is the origin plus the integer scale times axis_factor times the unit
        // vector's picture direction. With the first view (scale_z 10, axis_factor 50, alfa 95°),
        // the N axis rises about 498 pixels.
        const QPoint end(ox + Round_Half_Even(a.scale * a.u * view.axis_factor),
                         oy - Round_Half_Even(a.scale * a.v * view.axis_factor));
        painter.drawLine(QPoint(ox, oy), end);
        // The label's top sits at the axis end, because the baseline is one ascent below it.
        painter.drawText(end.x(), end.y() + metrics.ascent(), QString::fromLatin1(a.label));
    }
}

// The start every 3-D drawing shares: a white picture and the three axes.
void Common_Start(QPainter& painter, QSize size, const TView3D& view, const TProjector& proj,
                  const TDraw_Style& style) {
    // The smoothing hint is set before anything is painted, so the axes and wires drawn after it
    // follow the style.
    painter.setRenderHint(QPainter::Antialiasing, style.smooth);
    painter.fillRect(QRect(QPoint(0, 0), size), white);
    // The axes come first so the wires are painted over them; axes_on_top repeats them afterwards.
    Draw_Axes(painter, view, proj, style);
}

} // namespace

void Draw_Surface(QPainter& painter, QSize size, const TView3D& view, const TTabRamka& frames,
                  const TDraw_Style& style) {
    const TProjector proj(view, size, style);
    Common_Start(painter, size, view, proj, style);
    TPen_Path path(painter, style);
    path.Set_Pen(blue, 1);
    // Meridians: every fifth frame, from curve point 0 through its last point, each one a separate
    // open line started by Move_To.
    for (int j = 0; j < frame_count; j += 5) {
        path.Move_To(proj.Pixel(Curve_Point(frames, j, 0)));
        for (int k = 1; k < curve_points; ++k)
            path.Line_To(proj.Pixel(Curve_Point(frames, j, k)));
    }
    path.Set_Pen(red, 1);
    // Rings: curve points 5, 8, ... 200 taken across all frames, each closed by a last line back
    // to frame 0.
    for (int k = 5; k <= 200; k += 3) {
        path.Move_To(proj.Pixel(Curve_Point(frames, 0, k)));
        for (int i = 1; i < frame_count; ++i)
            path.Line_To(proj.Pixel(Curve_Point(frames, i, k)));
        path.Line_To(proj.Pixel(Curve_Point(frames, 0, k)));
    }
    // The path is flushed before the axes are drawn again, so the wires go down first and the
    // repeated axes lie on top.
    path.Flush();
    if (style.axes_on_top) Draw_Axes(painter, view, proj, style);
}

void Draw_Surface_Horizontal_Cut(QPainter& painter, QSize size, const TView3D& view,
                                 const TTabRamka& frames, const THorizontalCut& cut,
                                 const TDraw_Style& style) {
    const TProjector proj(view, size, style);
    Common_Start(painter, size, view, proj, style);
    const double cut_N = cut.cut_N;
    TPen_Path path(painter, style);
    // Throws when the cut has no point for the frame. Cut points take the cut's N, so they all lie
    // in the cut plane.
    auto cut_pixel = [&](int frame) {
        if (frame < 0 || frame >= int(cut.points.size()))
            throw Skorva_Error(Err::cut_point_missing, {std::to_string(frame)});
        const TPoint2D& c = cut.points[std::size_t(frame)];
        return proj.Pixel(c.x, c.y, cut_N);
    };
    path.Set_Pen(blue, 1);
    for (int j = 0; j < frame_count; j += 5) {
        path.Move_To(proj.Pixel(Curve_Point(frames, j, 0)));
        if (j >= int(cut.cut_index.size()))
            throw Skorva_Error(Err::cut_point_missing, {std::to_string(j)});
        // K is the last curve point drawn before the meridian turns to its cut point. A K of 0
        // gives only the line from point 0 to the cut point.
        const int K = cut.cut_index[std::size_t(j)];
        for (int k = 1; k <= K; ++k)
            path.Line_To(proj.Pixel(Curve_Point(frames, j, k)));
        path.Line_To(cut_pixel(j));
    }
    // A ring point above the cut force is replaced by its frame's cut point.
    auto ring_pixel = [&](int frame, int k) {
        const TCurvePoint& c = Curve_Point(frames, frame, k);
        // The test is strictly above, so a point at exactly cut_N stays where it is. Wherever a
        // ring rises above the cut, it runs along the cut points instead.
        return c.N > cut_N ? cut_pixel(frame) : proj.Pixel(c);
    };
    path.Set_Pen(red, 1);
    for (int k = 5; k <= 200; k += 3) {
        path.Move_To(ring_pixel(0, k));
        for (int i = 1; i < frame_count; ++i)
            path.Line_To(ring_pixel(i, k));
        path.Line_To(ring_pixel(0, k));
    }
    // The cut contour is drawn with pen width 3, through the cut points of every fifth frame and
    // back to frame 0.
    path.Set_Pen(green, 3);
    path.Move_To(cut_pixel(0));
    for (int i = 0; i < frame_count; i += 5)
        path.Line_To(cut_pixel(i));
    path.Line_To(cut_pixel(0));
}

namespace {

struct TVec3 {
    double x, y, z;
};

double Dot(const std::array<double, 3>& n, const TVec3& p) {
    return n[0] * p.x + n[1] * p.y + n[2] * p.z;
}

// The point where the line PQ meets the plane through the origin with normal
// n; a segment (nearly) parallel to the plane gives P itself.
TVec3 Plane_Intersection(const std::array<double, 3>& n, const TVec3& P, const TVec3& Q) {
    const TVec3 d{P.x - Q.x, P.y - Q.y, P.z - Q.z};
    const double denom = Dot(n, d);
    // t solves n·(P + t(Q − P)) = 0, which gives t = n·P / n·(P − Q). With n = (1, 0, 0), P.x = 2
    // and Q.x = −2, t is 2 / 4 = 0.5, the midpoint. When the denominator is below 1e-5 in size, t
    // is 0 and P is returned.
    const double t = std::fabs(denom) < 1e-5 ? 0.0 : Dot(n, P) / denom;
    return TVec3{P.x + t * (Q.x - P.x), P.y + t * (Q.y - P.y), P.z + t * (Q.z - P.z)};
}

// The squared distance is enough to choose the nearer point, so no square root is needed.
double Distance2(const TVec3& a, const TVec3& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

void Draw_Surface_Vertical_Cut(QPainter& painter, QSize size, const TView3D& view,
                               const TTabRamka& frames, const TVerticalCut& cut,
                               const TDraw_Style& style) {
    const TProjector proj(view, size, style);
    Common_Start(painter, size, view, proj, style);
    TPen_Path path(painter, style);
    auto point = [&](int frame, int k) {
        const TCurvePoint& c = Curve_Point(frames, frame, k);
        return TVec3{c.Mx, c.My, c.N};
    };
    auto pixel = [&](const TVec3& p) { return proj.Pixel(p.x, p.y, p.z); };
    // Throws when the frame has no row in sector_mask. The mask's value says whether that curve
    // point lies in the kept part.
    auto keep = [&](int frame, int k) {
        if (frame >= int(cut.sector_mask.size()))
            throw Skorva_Error(Err::cut_sector_missing, {std::to_string(frame)});
        return cut.sector_mask[std::size_t(frame)][std::size_t(k)];
    };
    // One wire segment: drawn where both ends are kept, clipped at the nearer
    // cut plane where it leaves or enters the kept part (I2 on a tie).
    auto segment = [&](const TVec3& P, bool mP, const TVec3& Q, bool mQ) {
        // Each call continues from P, where the path already stands. After a segment that leaves
        // the kept part, the path rests on the boundary; the next segment starts outside, so it
        // only moves on.
        if (mP && mQ) {
            path.Line_To(pixel(Q));
        } else if (mP) {
            const TVec3 I1 = Plane_Intersection(cut.normal_alfa1, P, Q);
            const TVec3 I2 = Plane_Intersection(cut.normal_alfa2, P, Q);
            // Leaving the kept part, the line stops at whichever plane it crosses nearer P. On
            // equal distances `<` is false, so I2 is taken.
            path.Line_To(pixel(Distance2(I1, P) < Distance2(I2, P) ? I1 : I2));
        } else if (mQ) {
            const TVec3 I1 = Plane_Intersection(cut.normal_alfa1, P, Q);
            const TVec3 I2 = Plane_Intersection(cut.normal_alfa2, P, Q);
            // Entering the kept part: a jump to the plane crossing nearer Q, then the drawn part
            // up to Q.
            path.Move_To(pixel(Distance2(I1, Q) < Distance2(I2, Q) ? I1 : I2));
            path.Line_To(pixel(Q));
        } else {
            // With both ends outside, nothing is drawn and the pen only moves to Q.
            path.Move_To(pixel(Q));
        }
    };
    path.Set_Pen(blue, 1);
    for (int j = 0; j < frame_count; j += 5) {
        // The start is a move whatever the mask says; the segment calls decide what is drawn from
        // it.
        path.Move_To(pixel(point(j, 0)));
        for (int k = 1; k < curve_points; ++k)
            segment(point(j, k - 1), keep(j, k - 1), point(j, k), keep(j, k));
    }
    path.Set_Pen(red, 1);
    for (int k = 5; k <= 200; k += 3) {
        path.Move_To(pixel(point(0, k)));
        for (int i = 1; i < frame_count; ++i)
            segment(point(i - 1, k), keep(i - 1, k), point(i, k), keep(i, k));
        // The closing segment of the ring, from the last frame back to frame 0, is masked like the
        // others.
        segment(point(frame_count - 1, k), keep(frame_count - 1, k), point(0, k), keep(0, k));
    }
    auto draw_curve = [&](const TTabPunkt& curve, int alfa, const QColor& colour) {
        const double a = angles::View_Radians(alfa);
        const double ca = std::cos(a), sa = std::sin(a);
        path.Set_Pen(colour, 3);
        bool first = true;
        for (const TPoint2D& p : curve) {
            // A curve point's first coordinate is a moment along the direction alfa, split into Mx
            // and My by its cosine and sine. Its second coordinate is N.
            const QPoint px = pixel(TVec3{p.x * ca, p.x * sa, p.y});
            if (first)
                path.Move_To(px);
            else
                path.Line_To(px);
            first = false;
        }
    };
    draw_curve(cut.curve_MN1, cut.alfa1, lime);
    draw_curve(cut.curve_MN2, cut.alfa2, maroon);
}

TProjected_Extent Projected_Extent(const TView3D& view, const TTabRamka& frames) {
    // The axes are drawn from the origin: it belongs to the extent.
    TProjected_Extent e{0.0, 0.0, 0.0, 0.0};
    // The scaling matches TProjector::Pixel before chart_factor and the origin, so the result
    // times chart_factor gives pixel distances from the origin.
    auto take = [&](const TCurvePoint& c) {
        const TPoint2D p = Project_Point(view, view.scale_x * c.Mx, view.scale_y * c.My,
                                         c.N * view.force_factor * view.scale_z);
        e.u_lo = std::min(e.u_lo, p.x), e.u_hi = std::max(e.u_hi, p.x);
        e.v_lo = std::min(e.v_lo, p.y), e.v_hi = std::max(e.v_hi, p.y);
    };
    // Only the frames the meridians use are measured, every fifth, each with all its curve points.
    for (int j = 0; j < frame_count; j += 5)
        for (int k = 0; k < curve_points; ++k)
            take(Curve_Point(frames, j, k));
    return e;
}
