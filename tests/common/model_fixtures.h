#pragma once
// Small sections built in code for the model and frame tests.
#include <array>
#include <string>
#include <vector>

#include "model/unt_struktury.h"

// Closed polygon as lines, in the order of the vertices given.
std::vector<TLineRec> Polygon_Lines(const std::vector<TPoint2D>& vertices);
// Axis-aligned rectangle traversed clockwise.
std::vector<TLineRec> Rectangle_Lines(double x0, double y0, double x1, double y1);

// The default 0.4 x 0.6 m rectangle with the given grid and bars
// (bar rows as texts "X", "Y", "area cm²").
TGlobal Default_Model(int nx = 50, int ny = 100,
                      const std::vector<std::array<std::string, 3>>& bars = {},
                      const std::string& fck = "50");

// The default rectangle with a 0.2 x 0.2 m opening in its right half
// (x 0..0.2, y -0.1..0.1), grid 20 x 30: cells of 0.02 x 0.02 m.
TGlobal Model_With_Opening();

// Four bars of 4,02 cm² at (±0,15, ±0,25).
std::vector<std::array<std::string, 3>> Four_Bars();
