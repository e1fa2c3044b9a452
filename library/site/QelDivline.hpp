#pragma once
// Division lines: open polylines drawn across a site to split it into use
// districts or shadow-regulation zones, in plan and with heights, and their
// lists with point search, stored forms and comparison reports.

#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelFlatPoint.hpp"
#include "library/geometry/QelObject.hpp"

#include <cstdint>
#include <string>
#include <vector>

class CDivLine : public std::vector<CQelCoord2D>, public CQelObject {
public:
    CDivLine() = default;
    CDivLine(const CDivLine&) = default;
    CDivLine& operator=(const CDivLine&) = default;
    ~CDivLine() override = default;

    void InsertPoint(int Index, CQelCoord3D point) override;
    void MovePoint(int Index, CQelCoord3D point) override;
    void SwapCoord(int Index1, int Index2) override;
    void Append(CQelCoord3D point) override;
    void DeletePoint(int Index) override;
    CQelCoord3D GetCoord3D(int Index) const override;
    CQelCoord3D GetFrontCoord3D() const override;
    CQelCoord3D GetBackCoord3D() const override;
    int GetSize() const override { return static_cast<int>(size()); }
    bool IsClosed() const override { return false; }
    void Clear() override { clear(); }
    void MoveBlock(CQelCoord2D to, CQelCoord3D from) override;

    // Moves segment i (points i and i + 1) sideways.
    void MoveLine(int i, CQelCoord3D p);
    void MoveLine(int i, double d);

    bool operator==(const CDivLine& other) const;
    bool operator!=(const CDivLine& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CDivLine& other) const;

    bool Serialize(CQelArchive2& ar);
    void CompareData(const char* label, const CDivLine& other, std::vector<std::string>& lines) const;
};

class CDivLine3D : public std::vector<CQelCoord3D>, public CQelObject {
public:
    CDivLine3D() = default;
    CDivLine3D(const CDivLine3D&) = default;
    CDivLine3D& operator=(const CDivLine3D&) = default;
    ~CDivLine3D() override = default;

    void InsertPoint(int Index, CQelCoord3D point) override;
    void MovePoint(int Index, CQelCoord3D point) override;
    void SwapCoord(int Index1, int Index2) override;
    void Append(CQelCoord3D point) override;
    void DeletePoint(int Index) override;
    CQelCoord3D GetCoord3D(int Index) const override;
    CQelCoord3D GetFrontCoord3D() const override;
    CQelCoord3D GetBackCoord3D() const override;
    int GetSize() const override { return static_cast<int>(size()); }
    bool IsClosed() const override { return false; }
    void Clear() override { clear(); }
    void MoveBlock(CQelCoord2D to, CQelCoord3D from) override;

    void MoveLine(int i, CQelCoord3D p);
    void MoveLine(int i, double d);

    bool operator==(const CDivLine3D& other) const;
    bool operator!=(const CDivLine3D& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CDivLine3D& other) const;
};

class CDivLineArray : public CQelObjectVector<CDivLine> {
public:
    CDivLineArray() = default;
    CDivLineArray(const CDivLineArray&) = default;
    CDivLineArray& operator=(const CDivLineArray&) = default;
    ~CDivLineArray() override = default;

    // Index of the first equal line, or -1.
    int Search(const CDivLine& line) const;
    // The first line with a vertex at p (onSegment false) or a segment
    // through p (true), within 2.5e-5; outputs written only on true.
    bool Search(CQelCoord2D p, bool onSegment, int* line, int* index) const;
    bool AddDivLine(const CDivLine& line);
    int GetPntMax() const;

    // offsets holds m + 1 running totals into points.
    void FromOldParam(int m, const uint16_t* offsets, const XY_FPAIR* points);
    // New arrays the caller releases with delete[]; both null for an empty
    // list, and for more points than the 16-bit offsets can address.
    void GetOldParam(uint16_t*& offsets, XY_FPAIR*& points) const;

    bool Serialize(CQelArchive2& ar);
    void CompareData(const char* label, const CDivLineArray& other, std::vector<std::string>& lines) const;

    bool operator==(const CDivLineArray& other) const;
    bool operator!=(const CDivLineArray& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CDivLineArray& other) const;
};

class CDivLine3DArray : public CQelObjectVector<CDivLine3D> {
public:
    CDivLine3DArray() = default;
    CDivLine3DArray(const CDivLine3DArray&) = default;
    CDivLine3DArray& operator=(const CDivLine3DArray&) = default;
    ~CDivLine3DArray() override = default;

    bool operator==(const CDivLine3DArray& other) const;
    bool operator!=(const CDivLine3DArray& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CDivLine3DArray& other) const;
};
