#pragma once
// The plane drawings of the current cut: the Mx-My contour of a horizontal
// cut with the design load, and the two M-N curves of a vertical cut (the
// second mirrored to the left of the N axis). Plain functions of the data,
// the view settings and the picture's size.
#include <functional>

#include <QImage>

#include "draw/drawing_3d.h"
#include "draw/pen_path.h"
#include "model/unt_struktury.h"

struct TSection_View {
    TView3D view;
    int origin_x = 0, origin_y = 0; // pixels
    double grid_x = 100.0;          // grid spacing along the horizontal axis (kNm)
    double grid_y = 100.0;          // along the vertical axis (kNm, or kN for M-N)
};

// Closed contour through the cut points (Mx, My) of every frame, in order, and a
// circle of 10 pixels around the design load (MEdx, MEdy in kNm).
void Draw_Horizontal_Section(QPainter& painter, QSize size, const TSection_View& s,
                             const TTabPunkt& cut_points, double MEdx, double MEdy);
// curve_MN1 to the right, curve_MN2 mirrored to the left; the moment axis
// uses the combined scale sqrt(scale_x^2 + scale_y^2).
void Draw_Vertical_Section(QPainter& painter, QSize size, const TSection_View& s,
                           const TTabPunkt& curve_MN1, const TTabPunkt& curve_MN2);

inline void Draw_Horizontal_Section(QImage& image, const TSection_View& s,
                                    const TTabPunkt& cut_points, double MEdx, double MEdy) {
    QPainter painter(&image);
    Draw_Horizontal_Section(painter, image.size(), s, cut_points, MEdx, MEdy);
}
inline void Draw_Vertical_Section(QImage& image, const TSection_View& s, const TTabPunkt& curve_MN1,
                                  const TTabPunkt& curve_MN2) {
    QPainter painter(&image);
    Draw_Vertical_Section(painter, image.size(), s, curve_MN1, curve_MN2);
}

// The pieces the window's plots and the paper plots share. A pixel map turns
// a point of the plot's plane (kNm, or kNm and kN) into a device pixel.
using TPixel_Map = std::function<QPoint(double x, double y)>;
// The window plots' maps: (Mx, My) of the horizontal cut, and (M, N) of the
// vertical cut on the side `side` (+1 right of the N axis, -1 mirrored left).
TPixel_Map Horizontal_Pixel_Map(const TSection_View& s);
TPixel_Map Vertical_Pixel_Map(const TSection_View& s, int side);
// Closed contour through every point in order, back to the first.
void Draw_Cut_Contour(TPen_Path& path, const TTabPunkt& cut_points, const TPixel_Map& pixel);
// Open polyline through the points in order.
void Draw_Polyline(TPen_Path& path, const TTabPunkt& points, const TPixel_Map& pixel);
// A load point: a circle of the given radius, drawn with the painter's pen
// and a white inside.
void Draw_Load_Circle(QPainter& painter, QPoint centre, int radius);
