#pragma once
// Measurement lines: the closed outline of a deemed site offset outward by a
// fixed distance, straight pieces joined by arcs about convex corners, with
// loops of narrow notches cut away. Stored as entries: points typed 1 (start
// of a piece after an arc, or the first entry), 2 (corner), 11 (arc centre)
// and one end marker (0, 0) of type 0 last. An arc is start, centre, end and
// runs counter-clockwise with the line's distance as radius.

#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelArea.hpp"
#include "library/geometry/QelObject.hpp"

#include <cstdint>
#include <vector>

class CClineDataPickupCore;

#pragma pack(push, 1)
struct CRS_PNT {
    int16_t type;
    float x;
    float y;
};
#pragma pack(pop)
static_assert(sizeof(CRS_PNT) == 10, "CRS_PNT is 10 bytes");

class CCrspnt : public CQelCoord2D {
public:
    static constexpr short END = 0, START = 1, CORNER = 2, CENTER = 11;

    short m_Kind = END;

    CCrspnt() = default;
    CCrspnt(double x, double y, short kind) : CQelCoord2D(x, y), m_Kind(kind) {}
    CCrspnt(const CQelCoord2D& p, short kind) : CQelCoord2D(p), m_Kind(kind) {}

    bool IsCenter() const { return m_Kind >= 10; }
    bool IsEnd() const { return m_Kind < 1; }

    bool operator==(const CCrspnt& other) const { return m_Kind == other.m_Kind && CQelCoord2D::operator==(other); }
    bool operator!=(const CCrspnt& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CCrspnt& other) const
    {
        return m_Kind == other.m_Kind && CQelCoord2D::IsNearlyEqual(other);
    }

    bool Serialize(CQelArchive2& ar);
};

// A position on a line: the point and the index of its piece's start entry.
class CClineCoord : public CQelCoord2D {
public:
    int m_No = 0;

    CClineCoord() = default;
    CClineCoord(const CQelCoord2D& p, int no) : CQelCoord2D(p), m_No(no) {}
};

class CClineData : public std::vector<CCrspnt>, public CQelObject {
public:
    double m_Distance = 0.0;
    int m_LineNo = -1;

    CClineData() = default;
    CClineData(int lineNo, double distance) : m_Distance(distance), m_LineNo(lineNo) {}
    CClineData(const CClineData&) = default;
    CClineData& operator=(const CClineData&) = default;
    ~CClineData() override = default;

    // ---- figure interface
    void InsertPoint(int Index, CQelCoord3D point) override;
    void MovePoint(int Index, CQelCoord3D point) override;
    void SwapCoord(int Index1, int Index2) override;
    void Append(CQelCoord3D point) override;
    void DeletePoint(int Index) override;
    CQelCoord3D GetCoord3D(int Index) const override;
    int GetSize() const override { return static_cast<int>(size()); }
    bool IsClosed() const override { return true; }
    void Clear() override { clear(); }
    bool IsCenter(int Index) const override;
    void MoveBlock(CQelCoord2D to, CQelCoord3D from) override;
    void AddCenter(CQelCoord3D point);

    // ---- construction
    // Rebuilds the line around a counter-clockwise outline. Outlines of
    // fewer than three distinct vertices give an empty line.
    void CreateCheckline(const CQelArea<CQelCoord2D>& outline);
    void set_checkline(const CQelArea<CQelCoord2D>& outline);
    // Cuts one loop away; true when it did.
    bool check_cline();

    // ---- queries
    double GetLength() const;
    static bool WhitchData(const CClineData& a, const CClineData& b);
    int FindChkLinePoint(const CQelCoord2D& p, double* best, CQelCoord2D* foot) const;
    int cross_checkline(double angle, const CQelCoord2D* p, const CQelCoord2D* q, CQelCoord2D* out) const;
    // *out is the crossing with the piece the result names.
    int check_cross_cline(int type, const CQelCoord2D& start, const CQelCoord2D& end, const CQelCoord2D& centre,
                          int mode, int* outType, CQelCoord2D* out) const;
    static void IncN(int backward, int max, int* previous, int* current);

    // ---- walks (point pick-up)
    int pickup_points(CClineDataPickupCore* pickup, CClineCoord from, CClineCoord to, int backward,
                      double spacing) const;
    int pickup_points1(CClineDataPickupCore* pickup, int fromIndex, const CQelCoord2D* fromPoint, int toIndex,
                       const CQelCoord2D* toPoint, double spacing) const;

    // True when the line is empty or its first end marker is its last entry.
    bool CheckData() const;
    void Dump() const;

    // ---- records
    bool Serialize(CQelArchive2& ar);
    void FromOldParam(int count, const CRS_PNT* records);
    // A new array of one record per entry (null for an empty line),
    // released with delete[].
    void GetOldParam(CRS_PNT*& records) const;

    bool IsNearlyEqual(const CClineData& other) const;
    bool operator==(const CClineData& other) const;
    bool operator!=(const CClineData& other) const { return !(*this == other); }

private:
    // The piece that starts at entry i: its end index (i + 2 for an arc).
    int PieceEnd(int i) const;
    bool IsArcAt(int i) const;
    bool HasPieceAt(int i) const;
    void AppendUnlessLast(const CCrspnt& entry);
};
