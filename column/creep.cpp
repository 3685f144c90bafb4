/*
 * Computes a section's creep coefficient and effective creep ratio. Column_Creep derives h0 from
 * the contour and fcm from fck. Creep_Coefficient checks its inputs and records each intermediate
 * factor in TCreep. Effective_Creep_Ratio then scales phi_inf by the moment ratio.
 */
#include "column/creep.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "column/standard_section.h"
#include "text/num_text.h"
#include "text/skorva_error.h"

namespace {

std::string Text(double value) {
    return num_text::Format_General(value);
}

void Check_Positive(const char* name, double value) {
    // NaN fails value > 0.0 and is caught by the first test; infinity is caught by the second.
    if (!(value > 0.0) || !std::isfinite(value))
        throw Skorva_Error(Err::creep_input_outside, {name, Text(value), "(0; inf)"});
}

// The cement's exponent of B.9.
double Cement_Alpha(TCement cement) {
    switch (cement) {
    case TCement::S:
        return -1.0;
    case TCement::N:
        return 0.0;
    case TCement::R:
        return 1.0;
    }
    return 0.0;
}

} // namespace

TCement Cement_From_Text(std::string_view text) {
    if (text == "S" || text == "s") return TCement::S;
    if (text == "N" || text == "n") return TCement::N;
    if (text == "R" || text == "r") return TCement::R;
    throw Skorva_Error(Err::creep_cement_class, {std::string(text)});
}

const char* Cement_Name(TCement cement) {
    switch (cement) {
    case TCement::S:
        return "S";
    case TCement::N:
        return "N";
    case TCement::R:
        return "R";
    }
    return "?";
}

double Mean_Strength(double fck) {
    return fck + 8.0;
}

TCreep Creep_Coefficient(const TCreepInput& in) {
    // The range is written negated so that a NaN humidity throws too; RH = 100 is allowed and
    // makes drying zero.
    if (!(in.RH > 0.0 && in.RH <= 100.0))
        throw Skorva_Error(Err::creep_input_outside, {"RH", Text(in.RH), "(0; 100] %"});
    Check_Positive("t0", in.t0);
    Check_Positive("h0", in.h0);
    Check_Positive("fcm", in.fcm);
    TCreep c;
    c.input = in;
    const double drying = (1.0 - in.RH / 100.0) / (0.1 * std::cbrt(in.h0));
    if (in.fcm <= 35.0) {
        c.phi_RH = 1.0 + drying;
    } else {
        // Example: fck 30 gives fcm 38, alpha_1 = (35/38)^0.7 ≈ 0.944 and alpha_2 ≈ 0.984; for fcm
        // <= 35 both stay 1 in the result.
        c.alpha_1 = std::pow(35.0 / in.fcm, 0.7);
        c.alpha_2 = std::pow(35.0 / in.fcm, 0.2);
        c.phi_RH = (1.0 + drying * c.alpha_1) * c.alpha_2;
    }
    c.beta_fcm = 16.8 / std::sqrt(in.fcm);
    // Class N makes the power 1, so t0 stays as given. Class R at t0 = 28 gives 28 × (9/56.5 + 1)
    // ≈ 32.5 days. The 0.5-day floor applies after this adjustment.
    c.t0_adjusted = std::max(
        0.5, in.t0 * std::pow(9.0 / (2.0 + std::pow(in.t0, 1.2)) + 1.0, Cement_Alpha(in.cement)));
    c.beta_t0 = 1.0 / (0.1 + std::pow(c.t0_adjusted, 0.20));
    c.phi_inf = c.phi_RH * c.beta_fcm * c.beta_t0;
    return c;
}

double Notional_Size(const TContour& contour) {
    const TContourMeasures m = Contour_Measures(contour);
    // A solid 0.4 × 0.4 m square gives 2 × 0.16 / 1.6 = 0.2 m, so 200 mm. A zero perimeter makes
    // h0 non-finite, and Creep_Coefficient then rejects it.
    return 2.0 * m.area / m.outer_perimeter * 1000.0; // m -> mm
}

double Effective_Creep_Ratio(const TCreep& creep, double ratio) {
    if (!(ratio >= 0.0) || !std::isfinite(ratio))
        throw Skorva_Error(Err::creep_input_outside, {"M0Eqp / M0Ed", Text(ratio), "[0; inf)"});
    return creep.phi_inf * ratio;
}

TColumnCreep Column_Creep(TColumnCreep request, const TContour& contour, double fck) {
    TCreepInput in;
    in.RH = request.RH;
    in.t0 = request.t0;
    in.cement = request.cement;
    in.h0 = Notional_Size(contour);
    in.fcm = Mean_Strength(fck);
    // creep must be set before phi_ef, since Effective_Creep_Ratio reads creep.phi_inf.
    request.creep = Creep_Coefficient(in);
    request.phi_ef = Effective_Creep_Ratio(request.creep, request.ratio);
    return request;
}
