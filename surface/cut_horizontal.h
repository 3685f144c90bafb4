#pragma once
// Horizontal cut: the Mx-My contour of the surface at one axial force N.
//
// Every frame's capacity curve is cut at N (Cut_Curve_At);
// frames whose curve ends below N (N_top < N) are then repaired with the point
// of one neighbouring frame that does reach it, so the contour stays closed.
// The design load is judged by eye against the contour; nothing here computes
// a ratio (skorva-cli check does, in surface/check.h).
//
// Units: kN, kNm, compression positive.
#include <string>
#include <string_view>
#include <vector>

#include "model/unt_struktury.h"
#include "text/skorva_error.h"

// Refusal of a cut force outside the admissible range. The window shows its
// message in a plain message box (not through the application's error
// handler); the command line prints it and exits 1. Its wording: the text of
// pair 39 ("Nieprawidłowa wartość siły." / "Force value out of range."), a
// line break, then "Nmin = %8.2f; Nmax = %8.2f" with the admissible limits
// Nmin + 20 and Nmax - 20 (decimal comma).
class Cut_Range_Error : public Skorva_Error {
public:
    // Nmin, Nmax: the extremes of the surface, kN.
    Cut_Range_Error(double Nmin, double Nmax);
};

// Margin kept free at both ends of the N range of the surface, kN.
constexpr double cut_N_margin = 20.0;
// What the force edit means when its text is not a number, kN.
constexpr double default_cut_N = 1200.0;

struct THorizontalCut {
    double cut_N = 0.0; // kN
    // Point i of the contour: the cut of frame i after the repair.
    TTabPunkt points;
    // Per frame: the curve segment (cut_index .. cut_index + 1) that holds the
    // cut, as found by Cut_At_N; the 3-D drawing draws the meridian up to it.
    std::vector<int> cut_index;
    // Frame whose point the frames below N took, or -1 when nothing was
    // repaired (no neighbouring pair straddles N).
    int repair_frame = -1;
};

// The force edit read leniently: a text that is not a number (decimal comma)
// gives 1200.
double Read_Cut_Force(std::string_view text);

// Nmin + 20 < N <= Nmax - 20. NaN is never admissible.
bool Cut_Force_Admissible(double N, double Nmin, double Nmax);

// The horizontal cut at N over the computed frames of a surface whose
// extremes are Nmin, Nmax. When N is not admissible it raises Cut_Range_Error
// before anything is computed. Otherwise it cuts every frame at N, repairs the
// points of the frames that do not reach N and returns the contour; the
// frames are only read. The caller stores result.cut_N as the model's cut_N.
THorizontalCut Cut_Horizontal(const TTabRamka& frames, double Nmin, double Nmax, double N);

// The repair on its own, over the frames' N_top and their cut points at N:
// among the neighbouring pairs (i, i + 1), i = 0 .. n - 2, one straddles N when
// one N_top lies strictly below N and the other strictly above. With e = i + 1
// of the last straddling pair, every frame whose N_top < N takes the point of
// frame e (e's own point as cut, before any repair). The pair of the last and
// the first frame is not examined. Returns e, or -1 when no pair straddles N.
int Repair_Cut_Points(const std::vector<double>& N_top, double N, TTabPunkt& points);
