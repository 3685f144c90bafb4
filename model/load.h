#pragma once
// One design load as the load check reads it. Units: kN, kNm, compression
// positive; MEdx goes with bending in the x direction (lever arm x).
#include <string>

struct TLoad {
    std::string name;
    double N = 0.0;    // kN
    double MEdx = 0.0; // kNm
    double MEdy = 0.0; // kNm
};
