#pragma once
// The plane drawings of the current cut: the Mx-My contour of a horizontal
// cut with the design load, and the two M-N curves of a vertical cut (the
// second mirrored to the left of the N axis). Plain functions of the data,
// the view settings and the picture's size.
#include <QImage>

#include "model/unt_struktury.h"
#include "ui/main/drawing_3d.h"

struct TSection_View {
    TView3D view;
    int origin_x = 0, origin_y = 0; // pixels
    double grid_x = 100.0;          // grid spacing along the horizontal axis (kNm)
    double grid_y = 100.0;          // along the vertical axis (kNm, or kN for M-N)
};

// Closed contour through the cut points (Mx, My) of every frame, in order, and a
// circle of 10 pixels around the design load (MEdx, MEdy in kNm).
void Draw_Horizontal_Section(QImage& image, const TSection_View& s, const TTabPunkt& cut_points,
                             double MEdx, double MEdy);
// curve_MN1 to the right, curve_MN2 mirrored to the left; the moment axis
// uses the combined scale sqrt(scale_x^2 + scale_y^2).
void Draw_Vertical_Section(QImage& image, const TSection_View& s, const TTabPunkt& curve_MN1,
                           const TTabPunkt& curve_MN2);
