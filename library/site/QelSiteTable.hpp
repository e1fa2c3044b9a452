#pragma once
// One vertex of a site with the regulation data of the edge that starts
// there, and the edge's old flat record.

#include "library/geometry/QelCoord.hpp"

#include <cstdint>
#include <string>
#include <vector>

class CQelArchive2;

#pragma pack(push, 1)
struct LCONDITION {
    int16_t cond;
    int16_t optno;
    float adjHeight;
    float roadWidth;
    float roadHeight1;
    float roadHeight2;
    float specDist;
    float relax1;
    float relax2;
};
#pragma pack(pop)
static_assert(sizeof(LCONDITION) == 32, "LCONDITION is 32 bytes");

class CQelSiteTable : public CQelCoord2D {
public:
    // The kind of an edge as SetFlag takes it.
    enum TYPE {
        TYPE_RINCHI = 0,   // adjacent land
        TYPE_ROAD = 1,
        TYPE_SUMIKIRI = 2, // corner cut
    };

    // COND bits.
    enum : short {
        COND_ROAD = 0x0001,
        COND_HEIGHT1 = 0x0002,
        COND_HEIGHT2 = 0x0004,
        COND_RELAX1 = 0x0008,
        COND_RELAX2 = 0x0010,
        COND_SPECIFIED = 0x0020,
        COND_FRONTAGE = 0x0100,
        COND_SUMIKIRI = 0x0200,
    };

    short m_cond = 0;
    short m_optno = -1;
    float m_adjHeight = 0.0f;
    float m_roadWidth = 0.0f;
    float m_roadHeight1 = 0.0f;
    float m_roadHeight2 = 0.0f;
    float m_specDist = 70.0f;
    float m_relax1 = 0.0f;
    float m_relax2 = 0.0f;

    CQelSiteTable() = default;
    CQelSiteTable(const CQelCoord2D& p) : CQelCoord2D(p) {}
    CQelSiteTable(const CQelSiteTable&) = default;
    CQelSiteTable& operator=(const CQelSiteTable&) = default;

    bool IsRoad() const { return (m_cond & COND_ROAD) != 0; }
    bool IsSumikiri() const { return (m_cond & COND_SUMIKIRI) != 0; }
    bool IsRinchi() const { return !IsRoad() && !IsSumikiri(); }
    TYPE GetType() const;

    // Validates the edge as the given kind and, unless bCheckOnly, normalises
    // its values and COND word. 0 accepted; 1 road width not positive; 2 the
    // specified-road increment needs 6 <= width < 12; 3 negative distance.
    // Nothing changes when an error is returned.
    int SetFlag(TYPE type, double limit, bool bCheckOnly);

    double GetAdoptRoadWidth(bool bRoadOnly) const;
    LCONDITION GetOldLineCond() const;
    // Back to the edge's values, the point untouched.
    void FromOldLineCond(const LCONDITION& cond);

    bool Serialize(CQelArchive2& ar);

    void CompareData(const char* prefix, const CQelSiteTable& other, std::vector<std::string>& out) const;

    bool operator==(const CQelSiteTable& other) const;
    bool operator!=(const CQelSiteTable& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CQelSiteTable& other) const;

private:
    void SetRelaxFlags();
};
