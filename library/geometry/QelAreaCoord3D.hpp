/*
 * Declares the planar outline type, which adds plane coefficients and a tag to the generic closed
 * area of 3D points, and the arrays that hold several outlines. CalcPlaneEquation fills the
 * coefficients, and the methods that place points, query the plane, merge or build transforms read
 * them.
 */
#pragma once
// A closed polygon of 3D points lying in one plane.

#include "library/geometry/QelArea.hpp"

class CAffine3D;
class CQelAreaCoord3DArray;

class CQelAreaCoord3D : public CQelArea<CQelCoord3D>, public CQelObject {
public:
    // Unit normal (a, b, c) and constant d: a*x + b*y + c*z + d = 0.
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    int tag = 0;

    CQelAreaCoord3D() = default;
    CQelAreaCoord3D(const CQelAreaCoord3D&) = default;
    CQelAreaCoord3D& operator=(const CQelAreaCoord3D&) = default;
    ~CQelAreaCoord3D() override = default;

    int GetSize() const override;
    bool IsClosed() const override;
    CQelCoord3D GetCoord3D(int Index) const override;
    CQelCoord3D GetFrontCoord3D() const override;
    CQelCoord3D GetBackCoord3D() const override;
    void Append(CQelCoord3D pt) override;
    void Clear() override;
    void InsertPoint(int Index, CQelCoord3D pt) override;
    void MovePoint(int Index, CQelCoord3D pt) override;
    void MoveZ(int Index, double z) override;
    void MoveBlock(CQelCoord2D to, CQelCoord3D from) override;
    void DeletePoint(int Index) override;
    void SwapCoord(int Index1, int Index2) override;

    // Returns false and zeroes a, b, c, d when the points enclose no area; it has to be called
    // again after the points change.
    bool CalcPlaneEquation();
    // Recomputes the plane from the points rather than reading the stored one.
    bool GetPlaneEquation();
    CQelVector3D GetVector() const;
    double GetDistance(const CQelCoord3D& p) const;
    double CalcZ(const CQelCoord2D& p) const;
    static double Check_CalcZ(double x, double y, double a, double b, double c, double d);
    bool IsSamePlane(const CQelAreaCoord3D& other) const;

    void MoveLine(int i, CQelCoord3D p);
    bool Merge(const CQelAreaCoord3D& other);
    // Appends triangles to out without clearing it; on failure, out keeps whatever was already
    // appended.
    bool Triangulate(CQelAreaCoord3DArray& out) const;
    void GetAffine(CAffine3D* toLocal, CAffine3D* toWorld) const;
};

// Outlines held as a list, such as the pieces Triangulate produces.
class CQelAreaCoord3DArray : public CQelObjectVector<CQelAreaCoord3D> {
public:
    CQelAreaCoord3DArray() = default;
    CQelAreaCoord3DArray(const CQelAreaCoord3DArray&) = default;
    CQelAreaCoord3DArray& operator=(const CQelAreaCoord3DArray&) = default;
    ~CQelAreaCoord3DArray() override = default;

    double GetArea() const;
    bool operator==(const CQelAreaCoord3DArray& other) const;
    bool operator!=(const CQelAreaCoord3DArray& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CQelAreaCoord3DArray& other) const;
};

// A list of outline lists, such as the contour lists of several polygons.
class CQelAreaCoord3DArrayArray : public std::vector<CQelAreaCoord3DArray> {};
