#pragma once
// The pictures in their paper look, for files and the report: white ground,
// a title line, axis titles with units, a grid whose step is 1, 2 or 5 x 10^k
// of the axis' unit, chosen so that the numbers of the scale never overlap,
// and the data fitted to the picture. Each paints the rectangle `area` of the
// painter's device and uses the same drawing code as the window.
//
// Units: kN, kNm, m; compression positive.
#include <vector>

#include <QPainter>
#include <QRect>
#include <QString>

#include "draw/drawing_3d.h"
#include "model/unt_struktury.h"

struct TPaper {
    QString title;             // the title line above the plot
    double unit = 1.0;         // device pixels per window pixel (pens, marks, texts)
    bool decimal_comma = true; // numbers of the scales: 0,5 or 0.5
};

// Device pixels per window pixel for a picture of this size: 1 for a
// picture of 600 pixels across its smaller side, more for a larger one.
double Paper_Unit(QSize size);

// Grid step of 1, 2 or 5 x 10^k data units: the smallest whose distance on
// the device (step * px_per_unit) is at least min_px. Zero when px_per_unit
// is not a positive finite number.
double Nice_Step(double px_per_unit, double min_px);

// A design load marked on a plot: the point, its name, and the point of the
// capacity it is measured against (the load's ray is drawn from the origin
// to it) when there is one.
struct TPlot_Mark {
    double x = 0.0, y = 0.0; // Mx, My (cut) or M, N (M-N plane)
    QString label;
    bool has_capacity = false;
    double cap_x = 0.0, cap_y = 0.0;
    bool fails = false; // drawn in red
};

// The horizontal cut: the contour through the cut points (Mx, My) of every
// frame, the loads, Mx to the right and My up at equal scales.
void Paper_Horizontal_Cut(QPainter& painter, QRect area, const TTabPunkt& cut_points,
                          const std::vector<TPlot_Mark>& marks, const TPaper& paper);

// M-N curves in one vertical plane: `right` ((M, N), M >= 0) to the right of
// the N axis, `left` mirrored to its left; side captions name the two
// directions. Loads are marked on the right-hand side at (M, N).
void Paper_MN_Curves(QPainter& painter, QRect area, const TTabPunkt& right, const TTabPunkt& left,
                     const QString& right_caption, const QString& left_caption,
                     const std::vector<TPlot_Mark>& marks, const TPaper& paper);
// The vertical cut as the window draws it (curve_MN1 right, curve_MN2 left).
// The 3-D surface at `view` (the window's first view by default), fitted to
// the area below the title line.
void Paper_Surface(QPainter& painter, QRect area, const TTabRamka& frames, const TPaper& paper,
                   const TView3D& view = {});

// The section to scale: its contour lines, the bars as discs of their true
// area numbered 1, 2, ... in their order, and the centroid; x right, y up, m.
void Paper_Section(QPainter& painter, QRect area, const TGlobal& model, const TPaper& paper);
