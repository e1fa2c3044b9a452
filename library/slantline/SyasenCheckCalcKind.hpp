#pragma once
// How one slant-line check by sky factor is calculated: basic or radial,
// how the check-point line begins and ends, and the cut and reach of the
// conforming building at either end of the boundary.

#include <string>

class CQelArchive2;
class CQelFileIO;

class CSyasenCheckCalcKind {
public:
    int m_CalcType = 0;         // 0 basic, 1 radial
    int m_BegCpntType = 0;      // 0 blocks' reach, 1 boundary, 2 given length, 3 arc, 4 half arc
    int m_EndCpntType = 0;
    double m_BegCpntLength = 0.0;
    double m_EndCpntLength = 0.0;
    int m_BegCutType = 0;       // 0 none, 1 half, 2 vertical, 3 extension
    int m_EndCutType = 0;
    int m_BegBlockType = 0;     // 0 boundary, 1 extended, 2 unlimited (old), 3 given length, 4 per point
    int m_EndBlockType = 0;
    double m_BegBlockLength = 0.0;
    double m_EndBlockLength = 0.0;
    bool m_bCpntDivide = true;  // space the check points over each whole line
    bool m_bOption = true;

    static constexpr int kRecordVersion = 1001;

    // The spacing flag counts only while this kind's line ends in an arc
    // (check-point kind 3 or more), so the comparison is one-sided there.
    bool operator==(const CSyasenCheckCalcKind& other) const;
    bool operator!=(const CSyasenCheckCalcKind& other) const { return !(*this == other); }

    bool Serialize(CQelArchive2& ar);

    // Versions 1000 and 1001, and the oldest layout without a version
    // (recognised by a first int32 below 1000, which is then re-read as the
    // calculation type).
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;

    std::string GetCalcTypeInfo() const;
    std::string GetBaseBlockInfo() const;
    std::string GetCpntInfo() const;
};
