#pragma once
// The parabola-rectangle law of the concrete (EN 1992-1-1, table 3.1) and the
// strain plane of one curve point, shared by the cell-by-cell frame and the
// bucketed fast path so that both evaluate a cell to the same bits.
// Strains in per mille, compression positive.
#include <cmath>

struct TConcreteLaw {
    double eps_c2 = 2.0;
    double eps_cu2 = 3.5;
    double n = 2.0;
    double c = 0.428571428571428571; // 1 - eps_c2 / eps_cu2 = 3/7
};

inline TConcreteLaw Concrete_Law(double fck) {
    TConcreteLaw law;
    if (fck > 50) {
        const double base = (90 - fck) * 0.01;
        const double q = base * base * base * base;
        law.n = 1.4 + 23.4 * q;
        law.eps_c2 = 2.0 + 0.085 * std::pow(fck - 50, 0.53);
        law.eps_cu2 = 2.6 + 35 * q;
        law.c = 1 - law.eps_c2 / law.eps_cu2;
    }
    return law;
}

// The strain plane of one curve point: the neutral axis at depth xn below the
// most compressed fibre v = depth / 2.
struct TStrainPlane {
    double xn, a, b;
    bool pivot_c2; // neutral axis outside the section: the plane turns about the eps_c2 point
    double eps_c2, eps_cu2;

    TStrainPlane(double xi, double depth, const TConcreteLaw& law)
        : xn(xi * depth), a(depth / 2 - xn), b(xn - law.c * depth), pivot_c2(xn > depth),
          eps_c2(law.eps_c2), eps_cu2(law.eps_cu2) {}

    // Strain at rotated coordinate v. Monotone non-decreasing in v also in
    // floating point: each operation rounds monotonically and b, xn > 0.
    double Strain(double v) const {
        if (pivot_c2) return (v - a) * eps_c2 / b;
        return (a - v) * (-eps_cu2) / xn;
    }
    // d(strain)/dv, per mille per m.
    long double Slope() const {
        return pivot_c2 ? (long double)eps_c2 / b : (long double)eps_cu2 / xn;
    }
};
