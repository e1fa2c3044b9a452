#pragma once
// A point of the sky chart (the orthographic unit disc seen from a check
// point): its azimuth and elevation, its chart position, the eye-frame point
// it was projected from and two marks; and an ordered list of them.

#include "library/geometry/QelArea.hpp"
#include "library/geometry/QelCoord.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

class CQelArchive2;
class CQelBaseParam;
class CQelBlockCubeArray;
class CQelFileIO;
class CSphereAngleParam;
class CSphereAngleParamArray;
// The window of a display layer outside the library.
class CWindowPort;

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

// The sky map of one check point: the projected outline of every side wall
// of every block piece above the eye, in registration order, and per piece
// the region it covers in the angle plane (x azimuth, y elevation,
// counter-clockwise, bounds and area set).
class CSphereCoordD2DArrayArray : public std::vector<CSphereCoordD2DArray> {
public:
    std::vector<CQelAreaCoord2D> m_BlockArea;

    // Rebuilds the map from the blocks whose top lies above the point, seen
    // along the settings' view direction.
    void SetSphereCoord(CQelBaseParam& param, CQelBlockCubeArray& blocks, CQelCoord3D* point, bool mirror);
    // The projected point nearest the chart position, closer than the
    // tolerance; its chart position turned by angle unless unrotated. Fills
    // the annotation, when given, with the point's world position and angles.
    bool SearchPoint(CWindowPort* port, CQelCoord2D pick, double tolerance, CQelCoord3D& point, bool unrotated,
                     double angle, CSphereAngleParam* param) const;
    // The first projected point at the angles (x azimuth, y elevation).
    bool SearchPoint(CQelCoord2D& angles, CSphereCoordD2D& found) const;
    // Toggles the annotation of the world point in the list, when the point
    // was projected; c and s are the cosine and sine of the view direction.
    void SetAngleParam(CSphereAngleParamArray* list, CQelCoord3D& point, double c, double s, CQelCoord3D world) const;
    // Strictly inside a piece's region.
    bool IsInArea(CQelCoord2D& angles) const;
    // Keeps the point as the candidate of its azimuth (reduced in place into
    // [-pi, pi)) when it is the highest there; keys fall along the list.
    static void AddAngleParam(CSphereCoordD2DArray& list, std::vector<double>& keys, CSphereCoordD2D& point,
                              double key);
    // The visible top corners of the blocks, one per azimuth.
    CSphereCoordD2DArray SearchAngleParam(CSphereAngleParamArray* unused);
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
