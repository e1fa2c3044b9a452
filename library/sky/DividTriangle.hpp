#pragma once
// One triangle of a projected outline polygon on the sky chart: its corners,
// the apex opposite the longest side and the foot of the height, with base,
// height and area exact or rounded for tabulated figures; a list of them;
// and the triangulation of an outline.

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

// One candidate diagonal of the right-turn search.
struct _DividTriangleWork {
    std::int32_t Index = 0;
    double Angle = 0.0;  // at the chart centre, from the turning vertex
    double Length = 0.0; // of the candidate from the chart centre
};

// Cuts one closed outline of the chart (the chart positions of the attached
// points) into triangles that tile it.
class CDividTriangle {
public:
    CSphereCoordD2DArray* m_pPt = nullptr; // not owned
    CSphereTriangleDataArray m_Triangle;
    // The triangles of some area that the mode left out of m_Triangle.
    CSphereTriangleDataArray m_Sliver;
    // The area of every triangle cut, the slivers left out of m_Triangle
    // included: a sound cut sums to the outline's own area.
    double m_CutArea = 0.0;

    CDividTriangle() = default;
    virtual ~CDividTriangle() = default;

    // Appends the triangles of the attached outline; false when it cannot be
    // cut (the triangles made before the failure stay).
    bool Do(int mode);
    int GetSize() const { return static_cast<int>(m_Triangle.size()); }
    CSphereTriangleData* GetTriangle(int i) { return &m_Triangle[static_cast<std::size_t>(i)]; }

    double CalcArea(const std::vector<int>& list) const;
    bool Divid(int mode, std::vector<int>& list, int depth);
    bool SearchIndex2(std::vector<int> list, int i, std::vector<int>& part1, std::vector<int>& part2) const;
    int SearchIndex(std::vector<int> list, int a, int b, int c, std::vector<int>& part1,
                    std::vector<int>& part2) const;
    bool CheckIndex(std::vector<int> list, int a, int b, std::vector<int>& part1, std::vector<int>& part2) const;
    // Where the first edge that the segment a-b crosses starts; -1 for none
    // (and for a segment of no length).
    int CheckCross(const std::vector<int>& list, int a, int b) const;
    int CheckInnerLine(const std::vector<int>& list, int k) const;
    bool CheckPoint2(const std::vector<int>& list, int k) const;
    void EraseNeedleShape(std::vector<int>& list) const;
    bool CreateTriangle(int mode, std::vector<int>& list);
    bool CreateTriangle2(int mode, std::vector<int>& list);

private:
    const CQelCoord2D& P(const std::vector<int>& list, int k) const;
    void Keep(int mode, CSphereTriangleData& triangle);
};
