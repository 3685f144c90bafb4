/*
 * Computes a member's effective length. Effective_Length checks the length and both end
 * flexibilities, raises any k below min_flexibility, and applies the braced or the sway formula.
 * Effective_Lengths runs it once for each direction.
 */
#include "column/effective_length.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "text/num_text.h"
#include "text/skorva_error.h"

namespace {

// k / (a + k), 1 for a pinned end (k infinite).
double Flexibility_Term(double k, double a) {
    // An infinite k is handled apart because inf / (a + inf) would give NaN.
    return std::isinf(k) ? 1.0 : k / (a + k);
}

void Check_Flexibility(const char* name, double k) {
    if (!(k >= 0.0)) // negative or NaN; +infinity is a pinned end
        throw Skorva_Error(Err::l0_flexibility_invalid, {name, num_text::Format_General(k)});
}

} // namespace

double Braced_Length(double l, double k1, double k2) {
    // With both ends at k = 0.1, each term is 0.1 / 0.55 ≈ 0.182, so l0 ≈ 0.591 l; with both ends
    // at 0, l0 = 0.5 l.
    return 0.5 * l *
           std::sqrt((1.0 + Flexibility_Term(k1, 0.45)) * (1.0 + Flexibility_Term(k2, 0.45)));
}

double Sway_Length(double l, double k1, double k2) {
    // 10 k1 k2 / (k1 + k2): 10 k of the other end when one is pinned, 0 when
    // both are fixed.
    double joint = 0.0;
    if (std::isinf(k1))
        joint = 10.0 * k2;
    else if (std::isinf(k2))
        joint = 10.0 * k1;
    else if (k1 + k2 > 0.0)
        joint = 10.0 * k1 * k2 / (k1 + k2);
    // At k1 = k2 = 0.1 the joint term is 0.5, so a ≈ 1.225 and b ≈ 1.190, giving l0 ≈ 1.225 l.
    const double a = std::sqrt(1.0 + joint);
    const double b = (1.0 + Flexibility_Term(k1, 1.0)) * (1.0 + Flexibility_Term(k2, 1.0));
    return l * std::max(a, b);
}

TEffectiveLength Effective_Length(double l, double k1, double k2, bool sway) {
    if (!(l > 0.0) || !std::isfinite(l))
        throw Skorva_Error(Err::column_length_invalid, {num_text::Format_General(l)});
    Check_Flexibility("k1", k1);
    Check_Flexibility("k2", k2);
    // This test uses the k as given. std::max leaves infinity unchanged, so a pinned end reaches
    // the formulas as it is.
    if (sway && std::isinf(k1) && std::isinf(k2)) throw Skorva_Error(Err::l0_sway_mechanism);
    TEffectiveLength r;
    r.l = l, r.k1 = k1, r.k2 = k2, r.sway = sway;
    r.k1_used = std::max(k1, min_flexibility);
    r.k2_used = std::max(k2, min_flexibility);
    r.l0 = sway ? Sway_Length(l, r.k1_used, r.k2_used) : Braced_Length(l, r.k1_used, r.k2_used);
    return r;
}

std::array<TEffectiveLength, 2> Effective_Lengths(double l, std::array<double, 2> kx,
                                                  std::array<double, 2> ky, bool sway) {
    return {Effective_Length(l, kx[0], kx[1], sway), Effective_Length(l, ky[0], ky[1], sway)};
}
