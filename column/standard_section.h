#pragma once
// Standard sections: a column made from its dimensions (a rectangle, a
// circle, a hollow rectangle, a hollow circle, a T, an L) with its bars laid
// out from a cover, a stirrup, diameters and counts. The result is an
// ordinary contour and ordinary bars, exactly what a data file holds, so
// everything downstream is the same as for a section typed or drawn.
//
// Axes: x along b, y along h; the bounding box is centred on the origin
// (the data window's convention). Each outline is traversed clockwise from
// its top left corner, as the data window's default rectangle is; a circle
// is a regular polygon of circle_sides vertices on the circle (its area is
// 0.071 % below the circle's).
//
// Bars: the nominal cover c_nom is to the stirrup, so a bar of diameter phi
// has its centre at c_nom + stirrup + phi / 2 from each face it lies along.
//   rectangle, hollow rectangle: nx bars along each face parallel to x (along
//     b) and ny along each face parallel to y, corners included, equally
//     spaced between the corner bars: 2 (nx + ny) - 4 bars; the corner bars
//     have phi_corner, the others phi. A hollow rectangle's bars lie along
//     its outer faces.
//   circle, hollow circle: n bars of phi equally spaced on the circle of
//     radius D / 2 - (c_nom + stirrup + phi / 2), the first on the +x axis,
//     counter-clockwise.
//   T, L: a bar of phi_corner at every corner of the outline (at a re-entrant
//     corner it sits in the elbow, at the same distances from both faces),
//     and `middle` bars of phi on every face, equally spaced between the
//     face's corner bars.
//
// Refused (Skorva_Error, before anything is built): a size that is not a
// positive finite number; a part not smaller than the whole it belongs to
// (a wall that closes the opening, a web wider than the flange); a size or
// wall less than 2 (c_nom + stirrup) + phi (the bars do not fit between two
// covers); two bars closer than max(phi, d_g + 5 mm, 20 mm) clear (8.2(2),
// phi the larger of the two); fewer bars per side than the corners need;
// more than max_bars bars.
//
// Units: sizes in m; cover, stirrup, diameters and d_g in mm.
#include <vector>

#include "files/standard_inputs.h"
#include "files/unt_pliki.h"
#include "model/unt_struktury.h"

struct TStandardBar {
    double x = 0.0, y = 0.0; // m
    double phi = 0.0;        // mm
};

struct TStandardLayout {
    TContour contour;
    std::vector<TStandardBar> bars;
    double half_x = 0.0, half_y = 0.0; // m, the centred bounding box
};

// What refuses a layout: every rule above (full), or the sizes and counts
// alone (sizes), for the design of the layout, whose candidates the bar
// design's own rules refuse (column/layout_design.h).
enum class TLayoutChecks { full, sizes };

// The contour and bars, or Skorva_Error naming the rule that refuses them.
TStandardLayout Build_Standard_Section(const TStandardSection& section,
                                       TLayoutChecks checks = TLayoutChecks::full);

// The data file of the section: the materials and the grid of `base` (the
// data window's defaults when not given), the contour, the box and the bar
// texts (X, Y in m and the area in cm², the data files' general form), and
// the inputs (`standard`).
TDataFile Standard_Section_Data(const TStandardSection& section,
                                const TDataTexts& base = TDataTexts{},
                                TLayoutChecks checks = TLayoutChecks::full);

// The concrete's area (the outer region less its openings, m²) and the outer
// region's perimeter (m) of a contour.
struct TContourMeasures {
    double area = 0.0, outer_perimeter = 0.0;
};
TContourMeasures Contour_Measures(const TContour& contour);

// The bar count of a layout without building it.
int Standard_Bar_Count(const TStandardSection& section);
