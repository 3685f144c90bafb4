#pragma once
// How a drawing is put on its device. The window's pictures use the default:
// whole pixels, no smoothing, the window's pens and its small font. Paper
// (files and the report) scales pens, marks and texts by `unit` device
// pixels per window pixel and smooths the lines.
#include <cmath>
#include <numbers>
#include <optional>

#include <QFont>
#include <QPoint>
#include <QString>

struct TDraw_Style {
    double unit = 1.0;   // device pixels per window pixel (pens, marks, texts)
    bool smooth = false; // antialiased lines
    // Origin of the 3-D drawing; by default (width div 2, height * 3 div 4).
    std::optional<QPoint> origin;
    // Paper: the 3-D wires (window pens of width 1) this wide, in device
    // pixels, so the dense mesh stays readable; 0 scales them like any pen.
    double hairline = 0.0;
    bool axes_on_top = false; // the 3-D axes drawn again over the wires

    int Pen(int window_width) const; // a pen width of the window, on this device
};

// The font of the drawings' texts (labels of the axes and the grid): 11
// pixels in the window, times `unit` elsewhere.
QFont Drawing_Font(bool bold, double unit = 1.0);

// The radius (m) of the disc that shows a bar of `area` (m²): a circle of the
// bar's own area; 0 for an area that is not positive.
inline double Bar_Disc_Radius(double area) {
    return area > 0.0 ? std::sqrt(area / std::numbers::pi) : 0.0;
}
