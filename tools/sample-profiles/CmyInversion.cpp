// Newton inversion of a printing condition at fixed black.
#include "CmyInversion.h"

#include <algorithm>
#include <cmath>

namespace orv::SampleProfiles {

namespace {

// Searches for the cyan, magenta and yellow that print a target colour. Each round prints the best
// amounts so far, measures how each ink shifts Lab, solves a 3x3 linear system for the correction
// and tries ever shorter parts of it. The best amounts are replaced only by closer ones, so the
// returned distance is at most that of the start. Black is carried along unchanged from the start.
constexpr int kMaxSteps = 40;
constexpr double kDerivativeStep = 1e-4;
constexpr double kGoodEnough = 1e-3;

std::array<double, 3> Difference(const cmsCIELab& a, const cmsCIELab& b)
{
    return {a.L - b.L, a.a - b.a, a.b - b.b};
}

double Length(const std::array<double, 3>& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

double Determinant(const std::array<std::array<double, 3>, 3>& m)
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Solves jacobian * x = rhs by Cramer's rule; false when the system is (nearly) singular.
bool Solve(const std::array<std::array<double, 3>, 3>& jacobian, const std::array<double, 3>& rhs,
           std::array<double, 3>& x)
{
    const double det = Determinant(jacobian);
    // Dividing by a determinant this small would blow the correction up; x is left as it was.
    if (std::fabs(det) < 1e-12)
        return false;
    for (int column = 0; column < 3; ++column) {
        auto replaced = jacobian;
        for (int row = 0; row < 3; ++row)
            replaced[row][column] = rhs[row];
        x[column] = Determinant(replaced) / det;
    }
    return true;
}

} // namespace

Inversion SolveCmy(const PrintFunction& print, const cmsCIELab& target, const Cmyk& start)
{
    Inversion best{start, Length(Difference(print(start), target))};
    for (int step = 0; step < kMaxSteps && best.deltaE > kGoodEnough; ++step) {
        const cmsCIELab printed = print(best.cmyk);
        std::array<std::array<double, 3>, 3> jacobian{};
        for (int ink = 0; ink < 3; ++ink) {
            Cmyk moved = best.cmyk;
            // Step inwards at the upper end, so the amounts stay printable.
            const double h = moved[ink] + kDerivativeStep <= 1.0 ? kDerivativeStep : -kDerivativeStep;
            // With an ink at 1.0, h is -0.0001 and the trial amount 0.9999; dividing the change by
            // the signed h still gives the right slope.
            moved[ink] += h;
            const std::array<double, 3> change = Difference(print(moved), printed);
            for (int row = 0; row < 3; ++row)
                jacobian[row][ink] = change[row] / h;
        }
        std::array<double, 3> correction{};
        if (!Solve(jacobian, Difference(target, printed), correction))
            break;
        // Halve the step until it brings the colour closer.
        bool improved = false;
        // Eight tries at most, from 1 down to 1/128, each measured from the same best amounts.
        for (double scale = 1.0; scale > 1.0 / 256 && !improved; scale /= 2) {
            Cmyk next = best.cmyk;
            for (int ink = 0; ink < 3; ++ink)
                next[ink] = std::clamp(next[ink] + scale * correction[ink], 0.0, 1.0);
            const double deltaE = Length(Difference(print(next), target));
            if (deltaE < best.deltaE) {
                best = {next, deltaE};
                improved = true;
            }
        }
        // With the best amounts unchanged, another round would repeat the same tries.
        if (!improved)
            break;
    }
    return best;
}

} // namespace orv::SampleProfiles
