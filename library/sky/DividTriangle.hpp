#pragma once
// One triangle of a projected outline polygon on the sky chart: its corners,
// the apex opposite the longest side and the foot of the height, with base,
// height and area exact or rounded for tabulated figures; and a list of them.

#include "library/geometry/QelCoord.hpp"

#include <cstdint>
#include <vector>

class CQelArchive2;
class CQelFileIO;
class CSphereCoordD2DArray;

class CSphereTriangleData {
public:
    CQelCoord2D m_Pnt[3];
    std::int32_t m_ApexNo = 0;
    CQelCoord2D m_Foot;
    // Carried for the layout of old records only.
    double m_Reserve0 = 0.0;
    double m_Reserve1 = 0.0;
    double m_Reserve2 = 0.0;
    std::int32_t m_Reserve3 = 0;

    static constexpr int Version = 1004;
    static constexpr int RecordBytes = 72;
    static constexpr int MinRecordBytes = 44; // a version 1001 record

    CSphereTriangleData() = default;
    CSphereTriangleData(const CSphereTriangleData&) = default;
    CSphereTriangleData& operator=(const CSphereTriangleData&) = default;
    virtual ~CSphereTriangleData() = default;

    bool operator==(const CSphereTriangleData& other) const;
    bool operator!=(const CSphereTriangleData& other) const { return !(*this == other); }

    // Sets the apex and the foot; returns Heron's product (the squared area).
    double SetTriangleParam();
    // mode -1 exact, 0 rounded up, 1 rounded down; any other: area 0.
    void GetTriangleData(int mode, double* base, double* height, double* area) const;

    bool Serialize(CQelArchive2& ar);
    // The oldest versions name their corners by index into the vertices.
    bool LoadData(CQelFileIO& file, int* budget, const CSphereCoordD2DArray& vertices);
    bool SaveData(CQelFileIO& file) const;
};

class CSphereTriangleDataArray : public std::vector<CSphereTriangleData> {
public:
    using std::vector<CSphereTriangleData>::vector;

    bool operator==(const CSphereTriangleDataArray& other) const;
    bool operator!=(const CSphereTriangleDataArray& other) const { return !(*this == other); }

    bool Serialize(CQelArchive2& ar);
};
