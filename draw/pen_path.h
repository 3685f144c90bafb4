#pragma once
// Move-to / line-to drawing on a painter, as the drawings are described: the
// pen position is kept between calls and each line starts where the last
// one ended. In the window each line is drawn at once, pixel for pixel as
// before; on paper (a smooth style) the lines of one pen are joined into
// paths, so files hold one path per polyline with proper joins.
#include <QPainter>
#include <QPainterPath>

#include "draw/draw_style.h"

class TPen_Path {
public:
    explicit TPen_Path(QPainter& painter, const TDraw_Style& style = {})
        : painter_(painter), style_(style) {}
    ~TPen_Path() { Flush(); }
    TPen_Path(const TPen_Path&) = delete;
    TPen_Path& operator=(const TPen_Path&) = delete;

    void Set_Pen(const QColor& colour, int width) {
        Flush();
        QPen pen(colour, style_.Pen(width));
        pen.setCapStyle(style_.smooth ? Qt::RoundCap : Qt::SquareCap);
        pen.setJoinStyle(style_.smooth ? Qt::RoundJoin : Qt::MiterJoin);
        painter_.setPen(pen);
    }
    void Move_To(QPoint p) {
        current_ = p;
        if (style_.smooth) path_.moveTo(p);
    }
    void Line_To(QPoint p) {
        if (style_.smooth) {
            if (path_.isEmpty()) path_.moveTo(current_);
            path_.lineTo(p);
        } else {
            painter_.drawLine(current_, p);
        }
        current_ = p;
    }
    // Draws the lines gathered so far (paper); the window has none waiting.
    void Flush() {
        if (path_.isEmpty()) return;
        const QBrush brush = painter_.brush();
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPath(path_);
        painter_.setBrush(brush);
        path_ = QPainterPath();
    }

private:
    QPainter& painter_;
    TDraw_Style style_; // a copy: the default argument is a temporary
    QPoint current_;
    QPainterPath path_;
};
