#pragma once
// The section preview as a function of its data and the picture size, so it
// can be drawn into an image anywhere (the window, a test).
//
// Section coordinates (m, y up) map to pixels (x right, y down):
//   column = nearest(px_per_m * x) + org_x,  row = nearest(H - px_per_m * y) - org_y
// with nearest() rounding halves to even; org_y counts from the bottom edge.
#include <QColor>
#include <QImage>
#include <QPainter>

#include <array>
#include <string>
#include <vector>

#include "model/unt_struktury.h"

struct TPreviewScale {
    double px_per_m = 1.0, px_per_m_x = 1.0, px_per_m_y = 1.0;
    int org_x = 0, org_y = 0;
};

// DXF colour number -> drawing colour (0, 7 and unknown numbers black).
QColor Dxf_Colour(int colour);

// Draws the whole preview into `image` (its size is the picture's): white
// ground, the box scaled to fill the picture less 5 pixels each side and
// centred, the positive half-axes in grey, the contour lines in their colours,
// and bars 1..bars.size() (X m, Y m, area cm²) as green discs of their true
// area. A bar text that does not convert raises Convert_Error naming the bar,
// after the lines and the bars before it are drawn; `scale` is set before any
// drawing, so the mouse read-out holds even then. A box of no extent draws the
// white ground and the axes only.
void Draw_Section_Preview(QPainter& painter, QSize size, double box_Xmin, double box_Ymin,
                          double box_Xmax, double box_Ymax, const TTab_Obiekt_LCA& lines,
                          const std::vector<std::array<std::string, 3>>& bars,
                          TPreviewScale& scale);
inline void Draw_Section_Preview(QImage& image, double box_Xmin, double box_Ymin, double box_Xmax,
                                 double box_Ymax, const TTab_Obiekt_LCA& lines,
                                 const std::vector<std::array<std::string, 3>>& bars,
                                 TPreviewScale& scale) {
    QPainter painter(&image);
    Draw_Section_Preview(painter, image.size(), box_Xmin, box_Ymin, box_Xmax, box_Ymax, lines, bars,
                         scale);
}
