#pragma once
// The library's sink for debug drawings. Every drawing operation does
// nothing; the calls exist so that geometry code may hand over what it
// computes without a drawing target.

#include <vector>

#include "library/geometry/QelCoord.hpp"

// Types of the block model and of the sky-factor computation that the
// drawing operations only name.
class CQelBlockCube;
class CSphereCoordD2DArray;
class CSphereRatioBlockParam;
class CSphereRatioBlockParamArray;

class CQelDebugWindow {
public:
    short m_Window[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    int m_Value1 = 0;
    int m_Value2 = 0;
    long long m_Value3 = 0;
    long long m_Value4 = 0;
    CQelCoord2D m_Pos1;
    CQelCoord2D m_Pos2;
    bool m_bFlag = false;

    void DrawAreaSphere(short&, std::vector<CQelBlockCube>&) {}
    void DrawAreaSphere(short&, CQelBlockCube&) {}
    void DrawArea2D(short&, std::vector<CQelBlockCube>&) {}
    void DrawArea2D(short&, CQelBlockCube&) {}
    void DrawHatch2D(short&, std::vector<CQelBlockCube>&, int) {}
    void DrawLine2D(short&, CQelCoord2D&, CQelCoord2D&) {}
    void UpdateWindowSphere() {}
    void MoveTo2D(double, double, double) {}
    void LineTo2D(short&, double, double, double) {}
    void Circle2D(short&, double, double, double, int) {}
    void MoveToSphere(double, double, double) {}
    void LineToSphere(short&, double, double, double) {}
    void MarkSphere(short&, double, double, double, int) {}
    void CircleSphere(short&, double, double, double, int) {}
    void DebugAreaSphere(short&, CSphereCoordD2DArray*, std::vector<int>&, int) {}
    void DebugLineSphere(short&, CSphereCoordD2DArray*, int, int) {}
    void DebugCircleSphere(short&, CSphereCoordD2DArray*, int, int) {}
    void DrawBlkSphere(short&, CSphereRatioBlockParam*, bool, bool) {}
    void DrawBlkRGBSphere(short&, CSphereRatioBlockParam*, bool, bool) {}
    void DrawBlkRGBSphere(bool, CSphereRatioBlockParamArray&, bool) {}
    void DrawBlkRGBSphere(short&, std::vector<CQelCoord2DArray>&) {}
    void DrawBlkRGBSphere(short&, CQelCoord2DArray&) {}
    void DrawAngleLine2D(short&, CQelCoord2D&, CQelCoord2D&, CQelCoord2D&, CQelCoord2DArray&) {}
};

extern CQelDebugWindow QelDebugWindow;
