#pragma once
// The settings of one regulation calculation, as the library reads them, and
// the interface of the object that times check points. Whoever runs the
// calculation fills the settings and owns the calculation object.

#include "library/geometry/QelCoord.hpp"
#include "library/site/QelAreaRgl.hpp"
#include "library/site/QelHsite.hpp"
#include "library/site/QelMsite.hpp"

#include <cstdint>
#include <vector>

class CQelBaseParam;
class CQelCpntTable;

// Computes the shadow times of check points; each CalcTime leaves a time in
// milliseconds in the point's m_Time.
class CHikageTimeCalc {
public:
    virtual ~CHikageTimeCalc() = default;
    virtual bool CalcTime0(CQelCpntTable& point) = 0;
    virtual bool CalcTime1(CQelCpntTable& point) = 0;
    virtual bool SetBaseParam(CQelBaseParam& settings) = 0;
};

// A plan outline with one height.
struct CQelHeightArea {
    std::vector<CQelCoord2D> m_Area;
    float m_Height = 0.0f;
};

class CQelBaseParam {
public:
    std::vector<CQelHeightArea> m_HeightArea;
    CAreaRglArray m_RglArray;
    double m_ViewAngle = 0.0;
    CQelMSite m_MSite;
    CQelHSite m_HSite;
    CHikageTimeCalc* m_pCalc = nullptr;
    std::uint16_t m_bLocalTime = 0;
};
