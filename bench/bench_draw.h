#pragma once
// Time of one 3-D redraw of the surface (an 800 x 600 picture, offscreen), in
// seconds; negative when the benchmarks were built without the windows.
#include "model/unt_struktury.h"

double Bench_Redraw(const TTabRamka& frames);
