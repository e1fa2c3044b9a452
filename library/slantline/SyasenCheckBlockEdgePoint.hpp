#pragma once
// Edge lines of a building's blocks and the points placed along them: at a
// spacing no larger than a pitch, or at a fixed number of equal divisions.
// The conforming building's set spaces by pitch; the planned building's set
// divides, by default marking just the two ends of every line.

#include "library/geometry/CoordLine.hpp"
#include "library/geometry/QelCoord.hpp"

#include <cstddef>
#include <vector>

class CQelArchive2;
class CQelFileIO;

class CSyasenCheckBlockEdgePoint {
public:
    double m_Pitch = 1.0;       // metres, when not dividing
    int m_nDivide = 2;          // points per line, both ends included, when dividing
    bool m_bDivide = false;
    CoordLine3DArray m_Line;
    std::vector<CQelCoord3D> m_Points; // derived from the above by CalcPoint

    static constexpr int kRecordVersion = 1001;
    // Parts of one line at the most: a damaged pitch or division count must
    // not make a line take all memory. Far above any real edge (a 1 km edge
    // at a 1 cm pitch), so that no part of a real line is longer than the
    // pitch. Fuzzing builds reach the same caps at a hundredth of the work.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    static constexpr int kMaxParts = 1000;
#else
    static constexpr int kMaxParts = 100000;
#endif
    // Points of a whole set at the most, whatever its number of lines: two
    // lines at the most parts.
    static constexpr std::size_t kMaxPoints = 2 * (kMaxParts + 1);
    // Lines with a coordinate beyond this (metres, or not finite) come from
    // damaged records and get no points: their points would not be finite.
    static constexpr double kMaxCoord = 1e7;

    CSyasenCheckBlockEdgePoint() = default;
    CSyasenCheckBlockEdgePoint(const CSyasenCheckBlockEdgePoint&) = default;
    CSyasenCheckBlockEdgePoint& operator=(const CSyasenCheckBlockEdgePoint&) = default;
    virtual ~CSyasenCheckBlockEdgePoint() = default;

    bool operator==(const CSyasenCheckBlockEdgePoint& other) const;
    bool operator!=(const CSyasenCheckBlockEdgePoint& other) const { return !(*this == other); }

    // Places the points of every line anew, each point once. A line gets at
    // least its two ends (also one without plan length, or with a division
    // count below 2) and at most kMaxParts parts; the lines from the one
    // that would pass kMaxPoints on get none.
    void CalcPoint();
    // Appends the point unless an equal one (2.5e-5 per axis) is present.
    void AddPoint(CQelCoord3D point);

    // Versions 1000 and 1001; the points are placed anew after a read.
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
    // The points are not part of it and stay as they are on loading.
    bool Serialize(CQelArchive2& ar);
};

class CSyasenCheckBlockEdgePointBase : public CSyasenCheckBlockEdgePoint {
public:
    using CSyasenCheckBlockEdgePoint::operator=;
    CSyasenCheckBlockEdgePointBase() = default;
};

class CSyasenCheckBlockEdgePointPlan : public CSyasenCheckBlockEdgePoint {
public:
    using CSyasenCheckBlockEdgePoint::operator=;
    CSyasenCheckBlockEdgePointPlan() { m_bDivide = true; }
};
