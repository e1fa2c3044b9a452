#pragma once
// The slant-line condition of one site edge: the edge's regulation data as
// the site keeps them at its start vertex, the building setbacks along it,
// its check flags and settings, and its plan geometry. Answers the
// regulation arithmetic of the edge (road width and its relaxation, the
// reach of twice the width, setbacks by use district, adjacent-land and
// road heights with the relief for a ground 1 m or more above them).
//
// The site outline runs counter-clockwise: the site lies left of the edge,
// the road right of it.

#include "library/geometry/QelCoord.hpp"
#include "library/slantline/LineCondExCondition.hpp"
#include "library/slantline/SyasenCheckCalcFlag.hpp"

#include <cstdint>

class CAreaUsg;
class CQelArchive2;
class CQelFileIO;
class CQelHSite;

class CLineCondEx {
public:
    // COND bits.
    enum : std::int16_t {
        COND_ROAD = 0x0001,
        COND_SUMIKIRI = 0x0200,
    };

    // The edge data of the site's vertex row, in its order and widths.
    std::int16_t COND = 0;
    std::int16_t optno = 0; // the edge's road strip
    float m_RinchiHeight = 0.0f;
    float m_RoadWidth = 0.0f;
    float m_RoadHeight1 = 0.0f; // at the start
    float m_RoadHeight2 = 0.0f; // at the end
    float m_TokuteiDistance = 0.0f;
    float m_KanwaWidth1 = 0.0f;
    float m_KanwaWidth2 = 0.0f;

    // Setbacks in effect (use-district categories 3 and above, then 0 to 2)
    // and the two pairs they are taken from.
    double m_BldBack1 = 0.0;
    double m_BldBack2 = 0.0;
    double m_BldBackA1 = 0.0;
    double m_BldBackA2 = 0.0;
    double m_BldBackB1 = 0.0;
    double m_BldBackB2 = 0.0;

    CSyasenCheckCalcFlag m_CalcFlag;

    CQelCoord2D m_StartPt;
    // On a corner cut: where its neighbours end when it is disregarded.
    CQelCoord2D m_CornerPt;
    CQelCoord2D m_NextBegPt;
    CQelCoord2D m_PrevEndPt;
    double m_Cos = 0.0;
    double m_Sin = 0.0;
    double m_Length = 0.0;

    bool m_bOption1 = false;
    bool m_bOption2 = false;
    std::int32_t m_OptionValue = 1;

    CLineCondExCondition m_Condition;

    static constexpr int kRecordVersion = 1002;
    static constexpr int kRecordBytes = 268;
    static constexpr int kHeaderlessBytes = 258;

    CLineCondEx() = default;
    CLineCondEx(const CLineCondEx&) = default;
    CLineCondEx& operator=(const CLineCondEx&) = default;
    virtual ~CLineCondEx() = default;

    bool operator==(const CLineCondEx& other) const;
    bool operator!=(const CLineCondEx& other) const { return !(*this == other); }

    // Pair B and the options are stored below version 20 only (below
    // version 7 the options as one int: 1 when both are set).
    bool Serialize(CQelArchive2& ar);
    // Versions 1000 to 1002, or the headerless form of old list records.
    // The condition is not part of the record.
    bool LoadData(CQelFileIO& file, int* budget, bool headerless = false);
    bool SaveData(CQelFileIO& file) const;

    // The setbacks in effect from the pairs and the flags.
    void SetBldBack();

    bool IsSumikiri() const { return (COND & COND_SUMIKIRI) != 0; }
    bool IsRoad() const { return !IsSumikiri() && (COND & COND_ROAD) != 0; }
    bool IsRinchi() const { return !IsSumikiri() && (COND & COND_ROAD) == 0; }

    // Widths on the 2.5e-5 grid; 0 when the road bit is clear.
    double GetRoadWidth() const;
    double GetRoadOnlyWidth() const;
    double _2A_and_35() const;
    double _3A_and_35() const;

    double GetBldDistance(const CAreaUsg& area) const;
    double GetRinchiAdoptiveDistance(const CAreaUsg& area) const;

    // Heights with the relief for a difference of 1 m or more.
    double GetRinchiHeight(double z) const;
    double GetRoadHeight(double z, CQelCoord2D p) const;
    // Where along the edge the road lies exactly 1 m below z.
    bool CalKanwaPosition(double z, int* flags, CQelCoord3D* p) const;
    bool CalKanwaPosition2(double z, double* t) const;

    // 0 to 3: bit 2 the start, bit 1 the end runs on. The strip is taken by
    // a bounds-tested access (std::out_of_range); a crossing number that
    // designates no crossing leaves the strip's own shape bit.
    int GetRoadShape(const CQelHSite& site) const;

    // The point across the road from the edge's start.
    CQelCoord2D CalcRoadLineParam(bool roadOnly) const;
};
