/*
 * Draws the design loads over the window's section plots with the same pixel maps the cuts use.
 * Draw_Cut_Loads paints the selected load's ray first, then every other load as a small white
 * circle with its name, and the selected load last, filled and in bold, so it lies on top.
 * Draw_MN_Load marks one (M, N) point right of the N axis. Both save and restore the painter, so
 * the caller's pen, brush and font come back unchanged.
 */
#include "draw/section_loads.h"

#include "draw/draw_style.h"

namespace {

const QColor other_load(90, 90, 90), white(255, 255, 255);
constexpr int other_radius = 4, selected_radius = 6;

} // namespace

void Draw_Cut_Loads(QPainter& painter, const TSection_View& s, const std::vector<TPlot_Mark>& marks,
                    std::size_t selected) {
    const TPixel_Map pixel = Horizontal_Pixel_Map(s);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(Drawing_Font(false));
    // A selected index out of range, such as marks.size(), draws no ray and no filled mark, so
    // every load shows as a plain circle.
    if (selected < marks.size() && marks[selected].has_capacity) {
        const TPlot_Mark& m = marks[selected];
        painter.setPen(QPen(selected_load_colour, 1));
        painter.drawLine(QPoint(s.origin_x, s.origin_y), pixel(m.cap_x, m.cap_y));
    }
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (i == selected) continue;
        const QPoint c = pixel(marks[i].x, marks[i].y);
        painter.setPen(QPen(other_load, 1));
        painter.setBrush(white);
        painter.drawEllipse(c, other_radius, other_radius);
        // The name sits up and to the right of the circle, clear of its edge by 2 pixels.
        painter.drawText(c + QPoint(other_radius + 2, -other_radius - 1), marks[i].label);
    }
    if (selected < marks.size()) {
        const TPlot_Mark& m = marks[selected];
        const QPoint c = pixel(m.x, m.y);
        painter.setPen(QPen(selected_load_colour, 1));
        painter.setBrush(selected_load_colour);
        painter.drawEllipse(c, selected_radius, selected_radius);
        QFont bold = Drawing_Font(true);
        painter.setFont(bold);
        painter.drawText(c + QPoint(selected_radius + 2, -selected_radius - 1), m.label);
    }
    painter.restore();
}

void Draw_MN_Load(QPainter& painter, const TSection_View& s, double M, double N) {
    const QPoint c = Vertical_Pixel_Map(s, +1)(M, N);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(selected_load_colour, 1));
    painter.setBrush(selected_load_colour);
    painter.drawEllipse(c, selected_radius, selected_radius);
    painter.restore();
}
