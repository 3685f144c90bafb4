#pragma once
// Design loads on the window's section plots, over the cut drawn by
// draw/section_plots.h and with its pixel map: on the horizontal cut every
// load of its N as a small circle with its name, the selected one filled
// blue with its ray from the origin to the contour; on the vertical
// cut the load's point (|M|, N) right of the N axis, filled blue.
#include <cstddef>
#include <vector>

#include <QPainter>

#include "draw/paper_plots.h"
#include "draw/section_plots.h"

// The colour of the selected load, its ray and its point on the M-N plot.
inline const QColor selected_load_colour(0, 0, 255);

void Draw_Cut_Loads(QPainter& painter, const TSection_View& s, const std::vector<TPlot_Mark>& marks,
                    std::size_t selected);
void Draw_MN_Load(QPainter& painter, const TSection_View& s, double M, double N);
