#pragma once
// Move-to / line-to drawing on a painter, as the drawings are described: the
// pen position is kept between calls and each line starts where the last
// one ended.
#include <QPainter>

#include "draw/draw_style.h"

class TPen_Path {
public:
    explicit TPen_Path(QPainter& painter, const TDraw_Style& style = {})
        : painter_(painter), style_(style) {}
    void Set_Pen(const QColor& colour, int width) {
        QPen pen(colour, style_.Pen(width));
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter_.setPen(pen);
    }
    void Move_To(QPoint p) { current_ = p; }
    void Line_To(QPoint p) {
        painter_.drawLine(current_, p);
        current_ = p;
    }

private:
    QPainter& painter_;
    TDraw_Style style_; // a copy: the default argument is a temporary
    QPoint current_;
};
