#pragma once
// The creep coefficient phi(inf, t0) of EN 1992-1-1 Annex B (B.1 to B.9) and
// the effective creep ratio phi_ef = phi(inf, t0) M0Eqp / M0Ed (5.19).
//
//   fcm = fck + 8 MPa                                           (Table 3.1)
//   h0 = 2 Ac / u, u the perimeter exposed to drying (the outer one), mm
//   alpha_1 = (35 / fcm)^0.7, alpha_2 = (35 / fcm)^0.2                (B.8c)
//   phi_RH = 1 + (1 - RH / 100) / (0.1 h0^(1/3))           fcm <= 35 (B.3a)
//   phi_RH = [1 + (1 - RH / 100) / (0.1 h0^(1/3)) alpha_1] alpha_2
//                                                           fcm > 35 (B.3b)
//   beta(fcm) = 16.8 / sqrt(fcm)                                       (B.4)
//   t0 = t0,T (9 / (2 + t0,T^1.2) + 1)^alpha >= 0.5 days, alpha = -1 for
//        class S, 0 for N, 1 for R; t0,T = t0 (20 degrees C)           (B.9)
//   beta(t0) = 1 / (0.1 + t0^0.20)                                     (B.5)
//   phi(inf, t0) = phi_0 = phi_RH beta(fcm) beta(t0)          (B.1, B.2)
// beta_c(inf, t0) = 1, so beta_H (B.8) plays no part at t = infinity.
#include <string_view>

#include "model/unt_struktury.h"

enum class TCement { S, N, R };
// "S", "N", "R" (either case); Skorva_Error otherwise.
TCement Cement_From_Text(std::string_view text);
const char* Cement_Name(TCement cement);

struct TCreepInput {
    double RH = 50.0; // %, relative humidity of the ambient air, (0, 100]
    double t0 = 28.0; // days, the age of the concrete at loading, > 0
    TCement cement = TCement::N;
    double h0 = 0.0;  // mm, notional size 2 Ac / u, > 0
    double fcm = 0.0; // MPa, mean compressive strength, > 0
};

// Every step, for the report.
struct TCreep {
    TCreepInput input;
    double alpha_1 = 1.0, alpha_2 = 1.0; // 1 for fcm <= 35
    double phi_RH = 0.0;
    double beta_fcm = 0.0;
    double t0_adjusted = 0.0; // days, B.9
    double beta_t0 = 0.0;
    double phi_inf = 0.0; // phi(inf, t0)
};

// Skorva_Error (creep_input_outside) for RH outside (0, 100], t0, h0 or fcm
// not positive and finite.
TCreep Creep_Coefficient(const TCreepInput& input);

// fcm = fck + 8 MPa.
double Mean_Strength(double fck);

// h0 = 2 Ac / u in mm from the contour: Ac the concrete (the outer region
// less its openings), u the outer region's perimeter.
double Notional_Size(const TContour& contour);

// phi_ef = phi(inf, t0) ratio, ratio = M0Eqp / M0Ed >= 0 (Skorva_Error
// otherwise).
double Effective_Creep_Ratio(const TCreep& creep, double ratio);

// phi_ef of a column from the creep inputs: h0 from the section's contour,
// fcm from its fck.
struct TColumnCreep {
    double RH = 50.0, t0 = 28.0; // %, days
    TCement cement = TCement::N;
    double ratio = 1.0; // M0Eqp / M0Ed
    TCreep creep;       // set by Column_Creep
    double phi_ef = 0.0;
};
// Fills creep and phi_ef of `request` for the section (contour, fck in MPa).
TColumnCreep Column_Creep(TColumnCreep request, const TContour& contour, double fck);
