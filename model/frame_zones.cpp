// One plane's zones among the buckets and their sums: the constant zone and
// the parabola (fck <= 50) from the running sums, the cells of the boundary
// buckets one by one.
#include "model/frame_fast_steps.h"

#include <algorithm>
#include <cstring>

TZones Find_Zones(const TBuckets& b, const TStrainPlane& plane, double eps_top) {
    const std::int32_t m = b.Nonempty();
    const double* const lmin = b.lmin.data();
    const double* const lmax = b.lmax.data();
    TZones zn;
    std::int32_t z = b.First_From(plane.a);
    while (z > 0 && plane.Strain(lmax[z - 1]) >= 0)
        --z;
    while (z < m && plane.Strain(lmax[z]) < 0)
        ++z;
    const double v_top = double(plane.a + (long double)eps_top / plane.Slope());
    std::int32_t h = std::max(z, b.First_From(v_top));
    while (h > z && plane.Strain(lmin[h - 1]) > eps_top)
        --h;
    while (h < m && !(plane.Strain(lmin[h]) > eps_top))
        ++h;
    zn.z = z;
    zn.h = h;
    return zn;
}

TStressSums Constant_Zone_Sums(const TBuckets& b, std::int32_t h, long double f) {
    const TPrefix& hi = b.prefix[std::size_t(b.Nonempty())];
    const TPrefix& lo = b.prefix[std::size_t(h)];
    TStressSums s;
    s.N = double((hi.p[0] - lo.p[0]) * f);
    s.Mx = double((hi.q[0] - lo.q[0]) * f);
    s.My = double((hi.r[0] - lo.r[0]) * f);
    return s;
}

bool Parabola_Usable(const TBuckets& b, const TZones& zones, const TStrainPlane& plane) {
    return zones.h - zones.z > 2 && plane.Slope() * b.width <= 0.5L;
}

TStressSums Parabola_Sums(const TBuckets& b, std::int32_t from, std::int32_t to,
                          const TStrainPlane& plane, long double f) {
    // Parabola of the strain e = e0 + beta·v (e0 the strain at v = 0):
    // stress / (1000 fcd) = e - e²/4 = C0 + C1 v + C2 v².
    const long double beta = plane.Slope();
    const long double e0 = -beta * plane.a;
    const long double C0 = e0 - e0 * e0 / 4;
    const long double C1 = beta * (1 - e0 / 2);
    const long double C2 = -beta * beta / 4;
    const TPrefix& lo = b.prefix[std::size_t(from)];
    const TPrefix& hi = b.prefix[std::size_t(to)];
    TStressSums s;
    s.N = double(f *
                 (C0 * (hi.p[0] - lo.p[0]) + C1 * (hi.p[1] - lo.p[1]) + C2 * (hi.p[2] - lo.p[2])));
    s.Mx = double(f *
                  (C0 * (hi.q[0] - lo.q[0]) + C1 * (hi.q[1] - lo.q[1]) + C2 * (hi.q[2] - lo.q[2])));
    s.My = double(f *
                  (C0 * (hi.r[0] - lo.r[0]) + C1 * (hi.r[1] - lo.r[1]) + C2 * (hi.r[2] - lo.r[2])));
    return s;
}

namespace {

// fck <= 50: the sorted cells from i0 on, four at a time on a processor
// with AVX2, as many fours as [i0, i1) holds; returns where they end (the
// rest is Sorted_Cell_Sums' loop). Each cell's strain and stress are formed
// as TStrainPlane::Strain and TStressLaw form them, lane by lane with the
// same roundings (eps / 2 as eps · 0.5, the same value), and the sums are
// taken cell after cell in order: the same bits as that loop, with four
// divisions in one instruction.
__attribute__((target("avx2"))) std::int64_t
Low_Strength_Cell_Sums_In_Quads(const TBuckets& b, std::int64_t i0, std::int64_t i1,
                                const TStressLaw& stress, const TStrainPlane& plane, double* sums) {
    typedef double Quad __attribute__((vector_size(32)));
    // pivot_c2: (v - a) · eps_c2 / b; otherwise (a - v) · (-eps_cu2) / xn
    const bool pivot = plane.pivot_c2;
    const double e = pivot ? plane.eps_c2 : -plane.eps_cu2, d = pivot ? plane.b : plane.xn;
    const double f = stress.fcd, f_top = 1000 * stress.fcd;
    Quad S, C, A, E, D, fcd, top, zero, one, two, half, thousand;
    for (int l = 0; l < 4; ++l) {
        S[l] = b.sin_phi;
        C[l] = b.cos_phi;
        A[l] = plane.a;
        E[l] = e;
        D[l] = d;
        fcd[l] = f;
        top[l] = f_top;
        zero[l] = 0.0;
        one[l] = 1.0;
        two[l] = 2.0;
        half[l] = 0.5;
        thousand[l] = 1000.0;
    }
    double sN = sums[0], sMx = sums[1], sMy = sums[2];
    const double* const sx = b.sx.data();
    const double* const sy = b.sy.data();
    std::int64_t i = i0;
    for (; i + 4 <= i1; i += 4) {
        Quad X, Y;
        std::memcpy(&X, sx + i, sizeof X);
        std::memcpy(&Y, sy + i, sizeof Y);
        const Quad V = -X * S + Y * C;
        const Quad eps = (pivot ? V - A : A - V) * E / D;
        const Quad t = one - eps * half;
        const Quad parabola = (one - t * t) * thousand * fcd;
        const Quad sigma = eps < zero ? zero : (eps > two ? top : parabola);
        const Quad sx_ = sigma * X, sy_ = sigma * Y;
        for (int l = 0; l < 4; ++l) {
            sN += sigma[l];
            sMx += sx_[l];
            sMy += sy_[l];
        }
    }
    sums[0] = sN;
    sums[1] = sMx;
    sums[2] = sMy;
    return i;
}

} // namespace

TStressSums Sorted_Cell_Sums(const TBuckets& b, std::int64_t i0, std::int64_t i1,
                             const TStressLaw& stress, const TStrainPlane& plane) {
    double sums[3] = {0, 0, 0};
    std::int64_t i = i0;
    if (stress.low_strength && !b.by_grid && __builtin_cpu_supports("avx2"))
        i = Low_Strength_Cell_Sums_In_Quads(b, i0, i1, stress, plane, sums);
    for (; i < i1; ++i) {
        const double x = b.X(i), y = b.Y(i);
        const double sigma = stress(plane.Strain(b.V(x, y)));
        sums[0] += sigma;
        sums[1] += sigma * x;
        sums[2] += sigma * y;
    }
    TStressSums s;
    s.N = sums[0];
    s.Mx = sums[1];
    s.My = sums[2];
    return s;
}

TStressSums Cell_Sums(const TBuckets& b, std::int32_t from, std::int32_t to,
                      const TStressLaw& stress, const TStrainPlane& plane) {
    if (from >= to) return TStressSums{};
    return Sorted_Cell_Sums(b, b.first_cell[std::size_t(from)], b.first_cell[std::size_t(to)],
                            stress, plane);
}
