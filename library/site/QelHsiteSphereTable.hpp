#pragma once
// The legacy per-edge record of the sky-factor check: kept only to be stored
// and compared.

#include "library/geometry/QelCoord.hpp"
#include "library/slantline/SyasenCheckCalcFlag.hpp"

class CQelArchive2;
class CLineCondExCondition;

class CQelHsiteSphereTable {
public:
    double m_ValueA[4] = {};
    CQelCoord2D m_Point[4];
    double m_ValueB[3] = {};
    CSyasenCheckCalcFlag m_CheckFlag;
    short m_Code[2] = {};
    double m_ValueC[8] = {};
    double m_ValueD = 0.0;
    int m_ValueE = 0;

    CQelHsiteSphereTable() = default;

    // Nothing below version 20; the condition's m_Mode3 travels here below
    // version 30; E and D from version 25. Always true: a failed transfer
    // shows in the archive's error code.
    bool Serialize(CQelArchive2& ar, CLineCondExCondition& cond);

    bool operator==(const CQelHsiteSphereTable& other) const;
    bool operator!=(const CQelHsiteSphereTable& other) const { return !(*this == other); }
};
