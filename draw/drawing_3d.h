#pragma once
// The 3-D wire drawings of the interaction surface. Each drawing is a plain
// function of the data, the view settings and the picture's size, so it can
// be rendered off screen and checked pixel by pixel.
//
// Pixel coordinates are rounded to the nearest integer with halves to even;
// one that does not fit a 32-bit integer raises Skorva_Error and ends the
// drawing where it stands (the window reports it once).
#include <QImage>
#include <QPainter>

#include "draw/draw_style.h"
#include "model/angles.h"
#include "model/unt_struktury.h"
#include "surface/cut_horizontal.h"
#include "surface/cut_vertical.h"

// View settings of the drawings, written by the chart configuration window.
// The defaults are the first view: the configuration window's controls start
// there, and the report draws the surface in it.
struct TView3D {
    static constexpr int first_alfa = 95, first_beta = 120; // degrees
    double rot_alfa = angles::View_Radians(first_alfa);     // vertical rotation, rad
    double rot_beta = angles::View_Radians(first_beta);     // horizontal rotation, rad
    int scale_x = 5, scale_y = 5, scale_z = 10;             // axis multipliers
    double axis_factor = 50.0;  // pixels per unit of the drawn coordinate axes
    double force_factor = 0.1;  // applied to N before scale_z
    double chart_factor = 0.05; // pixels per scaled unit of the surface
};

// Picture coordinates (u, v) of an already scaled point; v points up.
TPoint2D Project_Point(const TView3D& view, double x, double y, double z);

// Each drawing paints the whole rectangle (0, 0) - `size` of the painter's
// device; the QImage forms paint a whole image the window's way.

// White picture, the three axes with their labels, 72 blue meridians (every
// fifth frame) and 66 red rings (curve points 5, 8, ... 200 over all frames).
void Draw_Surface(QPainter& painter, QSize size, const TView3D& view, const TTabRamka& frames,
                  const TDraw_Style& style = {});
// The part of the surface below cut_N (kN): meridians up to each frame's
// cut_index and then its cut point, rings with points above cut_N replaced by
// the frame's cut point, and the cut contour in green through every fifth frame.
void Draw_Surface_Horizontal_Cut(QPainter& painter, QSize size, const TView3D& view,
                                 const TTabRamka& frames, const THorizontalCut& cut,
                                 const TDraw_Style& style = {});
// The surface clipped to the kept part at the two cut planes, with the first
// cut curve in lime and the second in maroon.
void Draw_Surface_Vertical_Cut(QPainter& painter, QSize size, const TView3D& view,
                               const TTabRamka& frames, const TVerticalCut& cut,
                               const TDraw_Style& style = {});

inline void Draw_Surface(QImage& image, const TView3D& view, const TTabRamka& frames) {
    QPainter painter(&image);
    Draw_Surface(painter, image.size(), view, frames);
}
inline void Draw_Surface_Horizontal_Cut(QImage& image, const TView3D& view, const TTabRamka& frames,
                                        const THorizontalCut& cut) {
    QPainter painter(&image);
    Draw_Surface_Horizontal_Cut(painter, image.size(), view, frames, cut);
}
inline void Draw_Surface_Vertical_Cut(QImage& image, const TView3D& view, const TTabRamka& frames,
                                      const TVerticalCut& cut) {
    QPainter painter(&image);
    Draw_Surface_Vertical_Cut(painter, image.size(), view, frames, cut);
}

// The pixel extent (u, v before the picture's scale and origin) of the
// surface's drawn points at a view: used to fit the surface to a page.
struct TProjected_Extent {
    double u_lo, u_hi, v_lo, v_hi;
};
TProjected_Extent Projected_Extent(const TView3D& view, const TTabRamka& frames);
