#pragma once
// Sections the benchmarks and the agreement tests compute, built in code so
// they need no file: the data window's default rectangle with four bars, a
// hollow box and a T-beam with bars. The material texts (fck) and the grid are
// chosen by the caller.
#include <string>

#include "files/unt_pliki.h"
#include "model/unt_struktury.h"

enum class TBenchSection { Default_Four_Bars, Default_No_Bars, Hollow_Box, T_Beam };

const char* Section_Name(TBenchSection s);

// The section as a data file holds it (texts and contour), for a process
// that reads it.
TDataFile Bench_Data(TBenchSection s, int div_x, int div_y, const std::string& fck = "50");

// Fills a model of the section with a div_x x div_y grid and the given fck
// text (decimal comma, e.g. "50" or "70").
TGlobal Bench_Model(TBenchSection s, int div_x, int div_y, const std::string& fck = "50");
