#pragma once
// Outlines whose points are vertices or the centres of the arcs between them.

#include <string>
#include <vector>

#include "library/geometry/QelArc.hpp"
#include "library/geometry/QelArea.hpp"
#include "library/geometry/QelCoord.hpp"
#include "library/geometry/QelObject.hpp"

class CQelArchive2;
class CQelFileIO;

class CQelCoord3DCrsPnt : public CQelCoord3D {
public:
    enum TYPE : int {
        VERTEX = 0,
        CENTER_CCW = 1, // the arc runs counter-clockwise from the point before to the point after
        CENTER_CW = 2,  // ... clockwise
    };

    int m_CrsType = VERTEX;

    CQelCoord3DCrsPnt() = default;
    CQelCoord3DCrsPnt(const CQelCoord3D& p, int type) : CQelCoord3D(p), m_CrsType(type) {}
    CQelCoord3DCrsPnt(const CQelCoord3D& p) : CQelCoord3D(p) {}

    bool IsNearlyEqual(const CQelCoord3DCrsPnt& other) const;
    bool operator==(const CQelCoord3DCrsPnt& other) const;
    bool operator!=(const CQelCoord3DCrsPnt& other) const { return !(*this == other); }

    bool IsCenterType() const { return m_CrsType == CENTER_CCW || m_CrsType == CENTER_CW; }

    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
    bool Serialize(CQelArchive2& ar);
};

class CQelCoord3DCrsPntArray : public std::vector<CQelCoord3DCrsPnt>, public CQelObject {
public:
    CQelCoord3DCrsPntArray() = default;
    CQelCoord3DCrsPntArray(const CQelCoord3DCrsPntArray&) = default;
    CQelCoord3DCrsPntArray& operator=(const CQelCoord3DCrsPntArray&) = default;
    ~CQelCoord3DCrsPntArray() override = default;

    void InsertPoint(int Index, CQelCoord3D pt) override;
    void MovePoint(int Index, CQelCoord3D pt) override;
    void SwapCoord(int Index1, int Index2) override;
    void Append(CQelCoord3D pt) override;
    void DeletePoint(int Index) override;
    CQelCoord3D GetCoord3D(int Index) const override;
    int GetSize() const override;
    bool IsClosed() const override;
    void Clear() override;
    bool IsCenter(int Index) const override;
    bool IsCCW() const override;
    void MoveBlock(CQelCoord2D to, CQelCoord3D from) override;
    virtual void InsertCenter(int Index, CQelCoord3D pt);
    virtual void AddCenter(CQelCoord3D pt);

    // Wraps by n - 1: a closed outline repeats its first vertex last.
    int GetNextNo(int i) const;

    bool IsNearlyEqual(const CQelCoord3DCrsPntArray& other) const;
    bool operator==(const CQelCoord3DCrsPntArray& other) const;
    bool operator!=(const CQelCoord3DCrsPntArray& other) const { return !(*this == other); }

    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
    bool Serialize(CQelArchive2& ar);

    // Arcs to straight pieces: in place at a target piece length, or as a
    // new polygon at a fixed angular step.
    void ArcToPolyline(double length);
    CQelAreaCoord2D ArcToPolyline() const;

    void Reverse();
    bool IsOnline(const CQelCoord2D& p) const;
    bool GetDirection() const;
    static bool CalcCrossArcLine(CQelArc& arc, CQelCoord2D& a, CQelCoord2D& b, CQelCoord2D* out);
    static bool CalcCrossArcArc(CQelArc& arc1, CQelArc& arc2, CQelCoord2D* out);

    CQelCoord3DCrsPntArray Offset(double d) const;

    // Lists: 1 clockwise arcs over a half turn, 2 clockwise up to a half
    // turn, 3 and 4 the same for counter-clockwise arcs.
    void SeparateToPolygonAndArc(CQelAreaCoord2D& polygon, CQelAreaCoord2DArray& list1, CQelAreaCoord2DArray& list2,
                                 CQelAreaCoord2DArray& list3, CQelAreaCoord2DArray& list4) const;
    double GetArea() const;
};
