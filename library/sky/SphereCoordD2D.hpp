#pragma once
// A point of the sky chart (the orthographic unit disc seen from a check
// point): its azimuth and elevation, its chart position, the eye-frame point
// it was projected from and two marks; and an ordered list of them.

#include "library/geometry/QelCoord.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

class CQelArchive2;
class CQelFileIO;

class CSphereCoordD2D {
public:
    CQelCoord2D m_XY;
    double m_AD = 0.0;
    double m_AE = 0.0;
    std::int32_t m_Tag = 0;
    CQelCoord3D m_SrcPt;
    std::uint8_t m_Type = 1;

    static constexpr int Version = 1002;
    static constexpr int MinRecordBytes = 20; // a version 1000 record

    CSphereCoordD2D() = default;
    CSphereCoordD2D(double x, double y, double ad, double ae, int tag) : m_XY(x, y), m_AD(ad), m_AE(ae), m_Tag(tag) {}
    CSphereCoordD2D(const CSphereCoordD2D&) = default;
    CSphereCoordD2D& operator=(const CSphereCoordD2D&) = default;
    virtual ~CSphereCoordD2D() = default;

    bool operator==(const CSphereCoordD2D& other) const;
    bool operator!=(const CSphereCoordD2D& other) const { return !(*this == other); }

    // The chart position from the angles.
    void ConvertCoordXY();

    bool Serialize(CQelArchive2& ar);
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
};

class CSphereCoordD2DArray : public std::vector<CSphereCoordD2D> {
public:
    using std::vector<CSphereCoordD2D>::vector;

    bool operator==(const CSphereCoordD2DArray& other) const;
    bool operator!=(const CSphereCoordD2DArray& other) const { return !(*this == other); }

    // Signed shoelace area of the chart positions, counter-clockwise positive.
    double CalcArea() const;

    bool Serialize(CQelArchive2& ar);
};

// pi as the sky-factor code computes it.
inline double SphereRatioPi()
{
    return std::atan2(0.0, -1.0);
}

// The point of the angle plane: azimuth as x, elevation as y.
inline CQelCoord2D SphereAnglePoint(const CSphereCoordD2D& p)
{
    return CQelCoord2D(p.m_AD, p.m_AE);
}

// Three-way sign with the sky-factor tolerance of 1e-6.
inline int fcomp_sphereratio(double v)
{
    if (v <= 1e-6 && v >= -1e-6) return 0;
    return v > 0 ? 1 : -1;
}
