#pragma once
// A circular arc in plan: begin, end, centre and turning sense.

#include "library/geometry/QelCoord.hpp"
#include "library/geometry/QelObject.hpp"

class CWindowPort;

// The drawing target an arc hands itself to; the library holds no
// implementation of it.
class CDrawCore {
public:
    virtual ~CDrawCore() = default;
    // The arc always arrives counter-clockwise from (x1, y1) to (x2, y2).
    virtual void DrawArc(CWindowPort* port, double cx, double cy, double cz, double r,
                         double x1, double y1, double x2, double y2) = 0;
};

class CQelArc : public CQelObject {
public:
    CQelCoord3D m_Beg;
    CQelCoord3D m_End;
    CQelCoord3D m_Center;
    bool m_bCCW = true;

    CQelArc() = default;
    CQelArc(const CQelArc&) = default;
    CQelArc& operator=(const CQelArc&) = default;
    ~CQelArc() override = default;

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
    virtual void AddCenter(CQelCoord3D pt);
    virtual void InsertCenter(int Index, CQelCoord3D pt);

    double GetRadius() const;
    double GetBegAng() const;
    double GetEndAng() const;
    void AngleNormalize(double& begAng, double& endAng) const;
    double GetAngleEx() const;
    double GetArcLength() const;
    void SetRadius(double r);
    double GetDistance(CQelCoord2D p, CQelCoord3D* foot) const;

    bool operator==(const CQelArc& other) const;
    bool operator!=(const CQelArc& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CQelArc& other) const;

    void Draw(CDrawCore* core, CWindowPort* port);
};
