#pragma once
// Points, vectors and the tolerant three-way comparisons every geometric test
// of the library rests on. Plan units are metres, angles radians.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

class CQelArchive2;
class CQelFileIO;

// Tolerant comparisons of a difference: 0 inside the band, else 1 or -1.
// ____fcmp leaves its bound out of the zero band; the others include it.
// A NaN difference gives 0 from ____fcmp and -1 from the others.
inline int ____fcmp(double x)
{
    if (x >= 2.5e-5) return 1;
    if (x <= -2.5e-5) return -1;
    return 0;
}

int fcmpNearly(double x);

inline int fcmp5(double x)
{
    if (std::fabs(x) <= 1e-5) return 0;
    return x > 0 ? 1 : -1;
}

inline int fcmp6(double x)
{
    if (std::fabs(x) <= 1e-6) return 0;
    return x > 0 ? 1 : -1;
}

inline int fcmp9(double x)
{
    if (std::fabs(x) <= 1e-9) return 0;
    return x > 0 ? 1 : -1;
}

class CQelCoord2D {
public:
    double m_x = 0.0;
    double m_y = 0.0;

    CQelCoord2D() = default;
    CQelCoord2D(double x, double y) : m_x(x), m_y(y) {}

    bool operator==(const CQelCoord2D& other) const;
    bool IsNearlyEqual(const CQelCoord2D& other) const;

    double GetLength(const CQelCoord2D& other) const;
    CQelCoord2D GetCoord(CQelCoord2D other, double t) const;

    // Raw record x, y[, z[, zL]] without version, read against *budget.
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
    bool Serialize(CQelArchive2& ar);


    // Appends one line per differing axis (exact comparison, NaN differs).
    void CompareData(const char* label, const CQelCoord2D& other, std::vector<std::string>& report) const;
};

class CQelCoord3D : public CQelCoord2D {
public:
    double m_z = 0.0;

    CQelCoord3D() = default;
    CQelCoord3D(double x, double y, double z) : CQelCoord2D(x, y), m_z(z) {}

    bool operator==(const CQelCoord3D& other) const;
    bool IsNearlyEqual(const CQelCoord3D& other) const;

    double GetLength(const CQelCoord3D& other) const;
    CQelCoord3D GetCoord(CQelCoord3D other, double t) const;
    double CalcNaiseki(const CQelCoord3D& other) const;

    // Raw record x, y[, z[, zL]] without version, read against *budget.
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
    bool Serialize(CQelArchive2& ar);

};

// A vertex with a top height (m_z) and a bottom height (m_zL).
class CQelCoord3DEx : public CQelCoord3D {
public:
    double m_zL = 0.0;

    CQelCoord3DEx() = default;
    CQelCoord3DEx(double x, double y, double z, double zL) : CQelCoord3D(x, y, z), m_zL(zL) {}

    bool operator==(const CQelCoord3DEx& other) const;
    bool IsNearlyEqual(const CQelCoord3DEx& other) const;

    double GetZ(bool bLow) const { return bLow ? m_zL : m_z; }

    // Raw record x, y[, z[, zL]] without version, read against *budget.
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
    bool Serialize(CQelArchive2& ar);

};

// A free vector; deliberately not a point.
class CQelVector3D {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    CQelVector3D() = default;
    CQelVector3D(const CQelCoord3D& p) : x(p.m_x), y(p.m_y), z(p.m_z) {}
    CQelVector3D(double vx, double vy, double vz) : x(vx), y(vy), z(vz) {}

    bool IsNearlyEqual(const CQelVector3D& other) const;

    double GetLength() const;
    // False, and the vector unchanged, when its length is exactly 0.
    bool Normalize();
    double CalcNaiseki(const CQelVector3D& other) const;

    CQelVector3D operator*(double t) const;
    CQelVector3D operator+(const CQelVector3D& other) const;
    CQelVector3D operator-(const CQelVector3D& other) const;
    CQelVector3D& operator+=(const CQelVector3D& other);
    CQelVector3D& operator-=(const CQelVector3D& other);
};

// A list of plan points that never takes a point equal to one it holds.
class CQelCoord2DArray : public std::vector<CQelCoord2D> {
public:
    using std::vector<CQelCoord2D>::vector;

    // The index of the first equal point, else of the appended copy.
    int Add(const CQelCoord2D& p);
};

// Element-wise comparisons of two lists of equal length.
template <class List>
bool QelListEqual(const List& a, const List& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x == y; });
}

template <class List>
bool QelListNearlyEqual(const List& a, const List& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.IsNearlyEqual(y); });
}
