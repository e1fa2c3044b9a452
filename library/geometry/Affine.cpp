/*
 * Builds 2D and 3D affine matrices in place by appending steps. Each step edits columns across
 * every row, so it acts after the steps already in the matrix. Conv multiplies the point as a row
 * vector by the matrix.
 */
#include "library/geometry/Affine.hpp"

#include <cmath>

namespace {

// Appends the rotation of the column pair (i, j): i' = i·c − j·s, j' = i·s + j·c.
template <int N>
void RotateColumns(double (&m)[N][N], int i, int j, double c, double s)
{
    // Every row changes, the translation row included, so earlier translations are rotated as
    // well.
    for (int r = 0; r < N; ++r) {
        double a = m[r][i];
        double b = m[r][j];
        m[r][i] = a * c - b * s;
        m[r][j] = a * s + b * c;
    }
}

template <int N>
void Identity(double (&m)[N][N])
{
    for (int r = 0; r < N; ++r)
        for (int k = 0; k < N; ++k) m[r][k] = r == k ? 1.0 : 0.0;
}

} // namespace

// ---- CAffine

void CAffine::Init()
{
    Identity(m_Matrix);
}

void CAffine::Trans(double a, double b)
{
    for (auto& row : m_Matrix) {
        // Adding the last column times the offset makes the shift act after the earlier steps. On
        // the identity only the last row changes: Trans(3, 4) makes it (3, 4, 1), and Conv then
        // maps (1, 1) to (4, 5).
        row[0] += row[2] * a;
        row[1] += row[2] * b;
    }
}

void CAffine::Rotate(double t)
{
    Rotate2(std::cos(t), std::sin(t));
}

void CAffine::Rotate2(double c, double s)
{
    // Angle 90°, so c = 0 and s = 1, applied to the identity: the rows become (0, 1) and (−1, 0),
    // and Conv maps (1, 0) to (0, 1), a counterclockwise turn.
    RotateColumns(m_Matrix, 0, 1, c, s);
}

void CAffine::Scale(double a, double b)
{
    for (auto& row : m_Matrix) {
        row[0] *= a;
        row[1] *= b;
    }
}

void CAffine::Shear(double a, double b)
{
    for (auto& row : m_Matrix) {
        // Both new values need the old x and y, so both are saved first.
        double x = row[0];
        double y = row[1];
        row[0] = x + a * y;
        row[1] = y + b * x;
    }
}

CQelCoord2D CAffine::Conv(CQelCoord2D p) const
{
    const auto& m = m_Matrix;
    // The third column is never read.
    return CQelCoord2D(p.m_x * m[0][0] + p.m_y * m[1][0] + m[2][0], p.m_x * m[0][1] + p.m_y * m[1][1] + m[2][1]);
}

void CAffine::DConv(CQelCoord2D& p) const
{
    p = Conv(p);
}

void CAffine::DConv(double* x, double* y) const
{
    CQelCoord2D r = Conv(CQelCoord2D(*x, *y));
    *x = r.m_x;
    *y = r.m_y;
}

// ---- CAffine3D

void CAffine3D::Init()
{
    Identity(m_Matrix);
}

void CAffine3D::Trans(double a, double b, double c)
{
    for (auto& row : m_Matrix) {
        row[0] += row[3] * a;
        row[1] += row[3] * b;
        row[2] += row[3] * c;
    }
}

void CAffine3D::RotateZ(double c, double s)
{
    RotateColumns(m_Matrix, 0, 1, c, s);
}

void CAffine3D::RotateX(double c, double s)
{
    RotateColumns(m_Matrix, 1, 2, c, s);
}

void CAffine3D::RotateY(double c, double s)
{
    // The column pair (2, 0) gives z' = z·c − x·s and x' = z·s + x·c.
    RotateColumns(m_Matrix, 2, 0, c, s);
}

void CAffine3D::RotateZ(double t)
{
    RotateZ(std::cos(t), std::sin(t));
}

void CAffine3D::RotateX(double t)
{
    RotateX(std::cos(t), std::sin(t));
}

void CAffine3D::RotateY2(double t)
{
    RotateY(std::cos(t), std::sin(t));
}

CQelCoord3D CAffine3D::Conv(CQelCoord3D p) const
{
    const auto& m = m_Matrix;
    return CQelCoord3D(p.m_x * m[0][0] + p.m_y * m[1][0] + p.m_z * m[2][0] + m[3][0],
                       p.m_x * m[0][1] + p.m_y * m[1][1] + p.m_z * m[2][1] + m[3][1],
                       p.m_x * m[0][2] + p.m_y * m[1][2] + p.m_z * m[2][2] + m[3][2]);
}
