#pragma once
// Straight segments: the plan segment with its direction and length kept
// beside its ends, the segment with 3D ends as a two-point figure, and the
// list of those.

#include "library/geometry/QelCoord.hpp"
#include "library/geometry/QelObject.hpp"

class CQelArchive2;
class CQelFileIO;

class CoordLine2D {
public:
    CQelCoord2D m_Beg;
    CQelCoord2D m_End;
    double m_Cos = 1.0;
    double m_Sin = 0.0;
    double m_Length = 0.0;

    CoordLine2D() = default;
    CoordLine2D(double begX, double begY, double endX, double endY);
    CoordLine2D(CQelCoord2D beg, CQelCoord2D end);
    CoordLine2D(const CoordLine2D&) = default;
    CoordLine2D& operator=(const CoordLine2D&) = default;
    virtual ~CoordLine2D() {}

    // Derives direction and length from the ends; a line whose ends coincide
    // gets direction (1, 0) and length 0.
    void SetCosSin();
    // Moves the line sideways, to the left of its direction for d > 0.
    void SetDistance(double d);

    double GetLocalCoordX(CQelCoord2D p) const;
    // Signed distance from the line, positive on the left.
    double GetLocalCoordY(CQelCoord2D p) const;

    bool IsOnLine(CQelCoord2D p, const double* tol) const;
    // True when p lies across the span strictly closer than *limit; then
    // *limit becomes that distance, so repeated calls narrow a search.
    bool CheckRange(CQelCoord2D p, double* limit) const;

    bool operator==(const CoordLine2D& other) const;
    bool IsNearlyEqual(const CoordLine2D& other) const;

    // The record holds the ends only; direction and length are derived
    // once both ends were read.
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
    // The archive keeps direction and length as they are.
    bool Serialize(CQelArchive2& ar);
};

class CoordLine3D : public CoordLine2D, public CQelObject {
public:
    CQelCoord3D m_Beg3D;
    CQelCoord3D m_End3D;

    CoordLine3D() = default;
    CoordLine3D(const CoordLine3D&) = default;
    CoordLine3D& operator=(const CoordLine3D&) = default;

    bool operator==(const CoordLine3D& other) const;
    bool IsNearlyEqual(const CoordLine3D& other) const;

    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
    // Stored only from archive version 9 on.
    bool Serialize(CQelArchive2& ar);

    // A line has exactly two points: every edit is unsupported.
    virtual void InsertPoint(int Index, CQelCoord2D point);
    virtual void MovePoint(int Index, CQelCoord2D point);
    void SwapCoord(int Index1, int Index2) override;
    virtual void Append(CQelCoord2D point);
    void DeletePoint(int Index) override;
    CQelCoord3D GetCoord3D(int Index) const override;
    int GetSize() const override { return 2; }
    bool IsClosed() const override { return false; }
    void Clear() override;
    void InsertPoint(int Index, CQelCoord3D point) override;
    void MovePoint(int Index, CQelCoord3D point) override;
    void Append(CQelCoord3D point) override;
    void MoveBlock(CQelCoord2D to, CQelCoord3D from) override;
};

class CoordLine3DArray : public CQelObjectVector<CoordLine3D> {
public:
    using CQelObjectVector<CoordLine3D>::CQelObjectVector;

    bool operator==(const CoordLine3DArray& other) const;
    bool IsNearlyEqual(const CoordLine3DArray& other) const;

    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
    bool Serialize(CQelArchive2& ar);
};
