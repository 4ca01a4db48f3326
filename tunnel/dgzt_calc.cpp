// dgzt: shield attitude, the arithmetic behind the window.
#include "tunnel/dgzt_calc.h"

#include "core/finite.h"
#include "core/numbers.h"

#include <cmath>
#include <utility>

namespace dgzt_calc {
namespace {

// Heads every result block that Compute returns.
const std::string kTitle = "——————盾构机姿态解算——————";

// Collinear or coincident reference points span no plane; the angle at point 1 below
// 1e-12 rad counts as none.
bool Collinear(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
               double Y3, double Z3) {
    const double ax = X2 - X1, ay = Y2 - Y1, az = Z2 - Z1;
    const double bx = X3 - X1, by = Y3 - Y1, bz = Z3 - Z1;
    // |a×b|² divided by |a|²|b|² is sin² of the angle at point 1, so the 1e-24 factor is (1e-12)².
    // Coincident points make both sides 0 and count as collinear. For (0,0,0), (1,0,0),
    // (2,1e-13,0): nn = 1e-26 ≤ 4e-24.
    const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const double nn = nx * nx + ny * ny + nz * nz;
    const double scale = (ax * ax + ay * ay + az * az) * (bx * bx + by * by + bz * bz);
    // Overflowing coordinates are left to the check for non-finite values.
    return std::isfinite(nn) && std::isfinite(scale) && nn <= 1e-24 * scale;
}

} // namespace

std::string_view MessageOf(Fault fault) {
    switch (fault) {
    case Fault::NotFinite:
        // This window has always named bad data along with overflow.
        return "数据有误或过大，无法计算，请检查输入";
    case Fault::Collinear:
        return "三个参考点共线或重合，无法确定参考面，请检查输入";
    case Fault::SameXY:
        return "参考点2与参考点3的X坐标或Y坐标相同，无法确定参考面，请检查输入";
    case Fault::Vertical:
        return "参考面与Z轴平行，无法计算，请检查输入";
    case Fault::NotSquare:
        return "方程组的系数矩阵有误！";
    case Fault::SizeMismatch:
        return "方程组的系数矩阵与常数项大小不符！";
    case Fault::NotUnique:
        return "方程组解不唯一";
    }
    return "";
}

// Gaussian elimination with column pivoting on 1-based indices, overwriting A and B. The strict >
// keeps the earlier row on ties. X grows when it is shorter than n.
std::optional<Fault> MajorInColGuass(Matrix &A, Vector &B, Vector &X) {
    if (A.Rows() != A.Cols())
        return Fault::NotSquare;
    if (B.Size() != A.Rows())
        return Fault::SizeMismatch;
    const int n = A.Rows();
    if (n == 0)
        return Fault::NotUnique;

    for (int k = 1; k <= n - 1; ++k) {
        int p = k;
        for (int i = k + 1; i <= n; ++i)
            if (std::fabs(A(i, k)) > std::fabs(A(k, k)))
                p = i;
        if (p > k) {
            for (int j = k; j <= n; ++j)
                std::swap(A(k, j), A(p, j));
            std::swap(B(k), B(p));
        }
        // Only an exact zero pivot is refused.
        if (A(k, k) == 0)
            return Fault::NotUnique;
        for (int i = k + 1; i <= n; ++i) {
            const double l = A(i, k) / A(k, k);
            for (int j = k; j <= n; ++j)
                A(i, j) = A(i, j) - A(k, j) * l;
            B(i) = B(i) - B(k) * l;
        }
    }
    // The loop stops at n − 1, so the last pivot is checked here.
    if (A(n, n) == 0)
        return Fault::NotUnique;

    if (X.Size() < n)
        X.Resize(n);
    X(n) = B(n) / A(n, n);
    // Back substitution from row n − 1 upward, using the X values already found.
    for (int i = n - 1; i >= 1; --i) {
        double s = 0;
        for (int j = n; j >= i + 1; --j)
            s = X(j) * A(i, j) + s;
        X(i) = (B(i) - s) / A(i, i);
    }
    return std::nullopt;
}

Outcome<Attitude> Compute(const Inputs &in) {
    const double X1 = core::ParseNumber(in.Text2[0]);
    const double X2 = core::ParseNumber(in.Text2[1]);
    const double X3 = core::ParseNumber(in.Text2[2]);
    const double Y1 = core::ParseNumber(in.Text2[3]);
    const double Y2 = core::ParseNumber(in.Text2[4]);
    const double Y3 = core::ParseNumber(in.Text2[5]);
    const double Z1 = core::ParseNumber(in.Text2[6]);
    const double Z2 = core::ParseNumber(in.Text2[7]);
    const double Z3 = core::ParseNumber(in.Text2[8]);
    const double d1 = core::ParseNumber(in.Text3[0]);
    const double d2 = core::ParseNumber(in.Text3[1]);
    const double d3 = core::ParseNumber(in.Text3[2]);
    const double h = core::ParseNumber(in.Text4);
    // All thirteen fields must be finite before any geometry is done.
    if (!core::AllFinite({X1, X2, X3, Y1, Y2, Y3, Z1, Z2, Z3, d1, d2, d3, h}))
        return Fault::NotFinite;
    if (Collinear(X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3))
        return Fault::Collinear;
    // The plane's normal (a, b, 1) is solved through the slopes between points 2 and 3.
    if (Y3 == Y2 || X3 == X2)
        return Fault::SameXY;

    const int n = 3;
    Matrix A(n, n);
    Vector B(n);
    Vector X(n);

    // Subtracting the sphere equations |P − Pi|² = di² of point 1 from those of points 3 and 2
    // cancels the squared unknowns. What remains are these two linear rows: 2(P3 − P1)·P = d1² −
    // d3² + |P3|² − |P1|², and likewise for point 2.
    A(1, 1) = 2 * (X3 - X1);
    A(1, 2) = 2 * (Y3 - Y1);
    A(1, 3) = 2 * (Z3 - Z1);
    A(2, 1) = 2 * (X2 - X1);
    A(2, 2) = 2 * (Y2 - Y1);
    A(2, 3) = 2 * (Z2 - Z1);
    B(1) = d1 * d1 - d3 * d3 + X3 * X3 - X1 * X1 + Y3 * Y3 - Y1 * Y1 + Z3 * Z3 - Z1 * Z1;
    B(2) = d1 * d1 - d2 * d2 + X2 * X2 - X1 * X1 + Y2 * Y2 - Y1 * Y1 + Z2 * Z2 - Z1 * Z1;

    const double G = (Y2 - Y1) / (Y3 - Y2);
    const double r = (X2 - X1) / (X3 - X2);
    const double aDen = (X2 - X1) - (X3 - X2) * G;
    const double bDen = (Y2 - Y1) - (Y3 - Y2) * r;
    // A plane that contains the Z direction has no normal of the form (a, b, 1).
    if (aDen == 0 || bDen == 0)
        return Fault::Vertical;
    // Solves a(X2−X1) + b(Y2−Y1) = −(Z2−Z1) and a(X3−X2) + b(Y3−Y2) = −(Z3−Z2). Each unknown is
    // eliminated by scaling the second equation by G or r.
    const double a = ((Z3 - Z2) * G - (Z2 - Z1)) / aDen;
    const double b = ((Z3 - Z2) * r - (Z2 - Z1)) / bDen;
    A(3, 1) = a;
    A(3, 2) = b;
    A(3, 3) = 1;
    B(3) = a * X1 + b * Y1 + Z1;
    // Row 3 is the reference plane through point 1, shifted by h along its unit normal. That
    // normal's Z component is positive, so a positive h moves the plane towards higher Z.
    B(3) = B(3) + std::sqrt(a * a + b * b + 1) * h;

    // Steep slopes can overflow a, b or the right-hand side, so the system is checked before
    // solving.
    for (int i = 1; i <= n; ++i) {
        if (!std::isfinite(B(i)))
            return Fault::NotFinite;
        for (int j = 1; j <= n; ++j)
            if (!std::isfinite(A(i, j)))
                return Fault::NotFinite;
    }

    if (const std::optional<Fault> fault = MajorInColGuass(A, B, X))
        return *fault;
    if (!core::AllFinite({X(1), X(2), X(3)}))
        return Fault::NotFinite;

    // Uses CRLF line endings. X, Y and Z follow each other through kMask, two spaces apart.
    std::string block = kTitle + "\r\n\r\n盾首(尾)中心坐标：\r\n X         Y         Z\r\n";
    for (int i = 1; i <= n; ++i)
        block += core::FormatMask(X(i), kMask) + "  ";
    block += "\r\n";
    return Attitude{block};
}

} // namespace dgzt_calc
