// Agreement with the plain loops: every curve within 1e-9 relative, and the
// results file's fields printed alike, on the example sections.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "bench/bench_tables.h"
#include "files/unt_pliki.h"

namespace {

// The results file's fields that differ, and of those the ones not within
// rounding of a half (|x·100 - round(x·100) ± 0.5| > 1e-6 for either side).
struct TResultsDiff {
    // fields counts the numbers in the program's results text. differ counts the positions where
    // the two printed values are unequal. differ_not_half counts those unequal ones whose exact
    // value is not a half at the second decimal.
    long fields = 0, differ = 0, differ_not_half = 0;
};

// Turns decimal commas into points and brackets and semicolons into spaces, then keeps each word
// that parses completely as a number. For example, "12,5;" gives 12.5, while a word such as "kN"
// leaves strtod's end at its start and is dropped.
std::vector<double> Printed_Numbers(const std::string& text) {
    std::vector<double> v;
    std::string s = text;
    for (char& c : s)
        if (c == ',') c = '.';
    for (char& c : s)
        if (c == '[' || c == ']' || c == ';') c = ' ';
    std::istringstream in(s);
    std::string word;
    while (in >> word) { // the header's words are skipped
        char* end = nullptr;
        const double x = std::strtod(word.c_str(), &end);
        if (end != word.c_str() && *end == '\0') v.push_back(x);
    }
    return v;
}

TResultsDiff Compare_Results(const TTabRamka& frames, plain::TPlainFrames& pf) {
    std::ostringstream a, b;
    Write_MN_Results(a, frames);
    std::vector<const std::vector<TCurvePoint>*> curves;
    for (const auto& f : pf)
        curves.push_back(&f->curve);
    Write_MN_Curves(b, curves);
    TResultsDiff r;
    // Identical texts need no number-by-number walk: every field agrees, so differ stays 0.
    if (a.str() == b.str()) {
        r.fields = long(Printed_Numbers(a.str()).size());
        return r;
    }
    const std::vector<double> va = Printed_Numbers(a.str()), vb = Printed_Numbers(b.str());
    r.fields = long(va.size());
    // If the two counts disagree, or are not three numbers for each point of each frame, positions
    // cannot be paired, so every field is counted as differing.
    if (va.size() != vb.size() || va.size() != std::size_t(frame_count) * curve_points * 3) {
        r.differ = r.differ_not_half = r.fields;
        return r;
    }
    // fi walks the printed numbers in step with pf's frames and points, taking Mx, then My, then N
    // of each point.
    std::size_t fi = 0;
    for (const auto& f : pf) {
        for (const TCurvePoint& p : f->curve) {
            const double exact[3] = {p.Mx, p.My, p.N};
            for (double x : exact) {
                if (va[fi] != vb[fi]) {
                    ++r.differ;
                    // h is the fractional part of x·100 minus 0.5. For x = 1.235, x·100 is about
                    // 123.49999999999999, so h ≈ -1e-14 and the difference counts as the rounding
                    // of a half. For x = 1.2, h is near ±0.5, so it counts in differ_not_half.
                    const double h = std::fabs(x * 100 - std::floor(x * 100)) - 0.5;
                    if (std::fabs(h) > 1e-6) ++r.differ_not_half;
                }
                ++fi;
            }
        }
    }
    return r;
}

} // namespace

// Pairs the program's and the plain loops' values of N, Mx and My at each of the curve_points
// points of each of the frame_count frames; both tables must hold at least that many.
TAgreement Compare_Curves(const TTabRamka& frames, const plain::TPlainFrames& pf) {
    TAgreement a;
    for (int k = 0; k < frame_count; ++k) {
        for (int i = 0; i < curve_points; ++i) {
            const TCurvePoint& f = frames[std::size_t(k)]->curve[std::size_t(i)];
            const TCurvePoint& p = pf[std::size_t(k)]->curve[std::size_t(i)];
            a.Add(f.N, p.N);
            a.Add(f.Mx, p.Mx);
            a.Add(f.My, p.My);
        }
    }
    return a;
}

void Examples_Agreement(int threads) {
    std::printf("\n== agreement with the plain loops, examples/ at grid 50 x 100 ==\n");
    std::printf("  %-18s %4s %10s %10s %8s %7s %7s %8s %8s %7s\n", "section", "fck", "worst rel",
                "worst abs", "fields", "differ", "no half", "plain", "program", "ratio");
    const char* names[] = {"default.txt", "column_4_bars.txt", "t_beam.txt", "hollow_box.txt"};
    for (const char* name : names) {
        const std::string path = std::string(SKORVA_SOURCE_DIR) + "/examples/" + name;
        TDataFile data;
        try {
            data = Load_Data_File(path, false);
        } catch (const std::exception& e) {
            std::printf("  %-24s (not read: %s)\n", name, e.what());
            continue;
        }
        // The empty fck keeps the file's own value and "70" replaces it, so each example is
        // compared at its own fck and at 70.
        for (const char* fck : {"", "70"}) {
            TDataTexts texts = data.texts;
            if (*fck) texts.fck = fck;
            TGlobal g;
            Fill_Model(g, texts, data.contour);
            TTabRamka frames;
            // Each side runs once: because every value starts at HUGE_VAL, Stop_Into's minimum
            // stores that single run's seconds. Assigning a fresh TTimer restarts both clocks for
            // the plain run.
            double fw = HUGE_VAL, fc = HUGE_VAL, pw = HUGE_VAL, pc = HUGE_VAL;
            TTimer t;
            Compute(g, frames, threads);
            t.Stop_Into(fw, fc);
            t = TTimer{};
            plain::TPlainFrames pf = plain::Compute_All(g, threads);
            t.Stop_Into(pw, pc);
            const TAgreement a = Compare_Curves(frames, pf);
            const TResultsDiff d = Compare_Results(frames, pf);
            std::printf("  %-18s %4s %10.2g %10.2g %8ld %7ld %7ld %8.3f %8.3f %6.0fx%s\n", name,
                        texts.fck.c_str(), a.worst_rel, a.worst_abs, d.fields, d.differ,
                        d.differ_not_half, pc, fc, pc / fc,
                        a.Within() ? "" : "   OUTSIDE TOLERANCE");
            std::fflush(stdout);
        }
    }
    std::printf(
        "  (results file: fields printed differently, and of those the ones whose exact "
        "value is not\n"
        "   within 1e-6 of a half at the printed two decimals; plain and program: processor seconds"
        "\n   of the 360 frames)\n");
}
