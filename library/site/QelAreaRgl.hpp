#pragma once
// Shadow-regulation zones: the regulation times and measuring height of one
// zone, the zone as a polygon, the zones around a site with the zone that
// governs a point, and the division lines of their boundaries.

#include "library/geometry/QelArea.hpp"
#include "library/site/QelDivline.hpp"
#include "library/site/QelHsite.hpp"
#include "library/site/SiteAreaList.hpp"
#include "library/sunshadow/QelVcell.hpp"

#include <cstdint>
#include <string>
#include <vector>

// The caller's calculation rectangle.
struct CRglCalcArea {
    double m_Left = 0;
    double m_Bottom = 0;
    double m_Right = 0;
    double m_Top = 0;
};

#pragma pack(push, 1)
struct RGL_ARY {
    VCELLTag time1;
    VCELLTag time2;
    float height;
};
#pragma pack(pop)
static_assert(sizeof(RGL_ARY) == 24, "RGL_ARY is 24 bytes");

class CRglTable {
public:
    CVcellTime2 m_Time1;
    CVcellTime2 m_Time2;
    double m_Height = 300.0;
    double m_GroundHeight = 0.0;

    // 24 h 00 min and 300 m: nothing regulated.
    CRglTable();
    CRglTable(const CRglTable&) = default;
    CRglTable& operator=(const CRglTable&) = default;

    bool GetFlag() const;

    // Both directions normalise an unset height (300 above the ground) to
    // 300 and 0 once the times went through.
    bool Serialize(CQelArchive2& ar);
    bool operator==(const CRglTable& other) const;
    bool operator!=(const CRglTable& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CRglTable& other) const;
    void CompareData(const char* label, const CRglTable& other, std::vector<std::string>& lines) const;
};

class CAreaRgl : public CQelAreaCoord2D {
public:
    CRglTable m_Rgl;

    CAreaRgl() = default;
    CAreaRgl(const CAreaRgl&) = default;
    CAreaRgl& operator=(const CAreaRgl&) = default;
    ~CAreaRgl() override = default;

    // The zone becomes the calculation rectangle; area and table stay.
    void copy_carea_data(const CRglCalcArea& area);

    bool Serialize(CQelArchive2& ar);
    bool operator==(const CAreaRgl& other) const;
    bool operator!=(const CAreaRgl& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CAreaRgl& other) const;
    void CompareData(const char* label, const CAreaRgl& other, std::vector<std::string>& lines) const;

    RGL_ARY GetOldTbl() const;
    unsigned short GetOldFlg() const { return m_Rgl.GetFlag() ? 1 : 0; }
};

class CAreaRglArray : public CSiteAreaList<CAreaRgl> {
public:
    CAreaRglArray() = default;
    CAreaRglArray(const CAreaRglArray&) = default;
    CAreaRglArray& operator=(const CAreaRglArray&) = default;
    ~CAreaRglArray() override = default;

    bool default_regulate_data(const CQelHSite& site, const CRglCalcArea& area);
    bool IsRglSet() const;
    int GetRegArea2(const CQelCoord2D& p) const;
    double GetRegHeight2(const CQelCoord2D& p) const;
    // Index of the zone that governs p; *flag whether it is regulated.
    int check_regulate(const CQelHSite& site, const CQelCoord2D& p, int* flag) const;

    bool Serialize2(CQelArchive2& ar);
    static bool Serialize(CQelArchive2& ar, int, void* object, void*);
    void CompareData(const CAreaRglArray& other, std::vector<std::string>& lines) const;

    // The flag array is not read: times and height decide.
    void FromOldParam(int count, const RGL_ARY* tbl, const unsigned short* flags, const SITESAREATag* area,
                      const XY_FPAIR* pool);
    // Four new arrays (null for an empty list) released with delete[].
    void GetOldParam(RGL_ARY*& tbl, unsigned short*& flags, SITESAREATag*& area, XY_FPAIR*& pool) const;
};

class CRglLineArray : public CDivLineArray {
public:
    CRglLineArray() = default;
    CRglLineArray(const CRglLineArray&) = default;
    CRglLineArray& operator=(const CRglLineArray&) = default;
    ~CRglLineArray() override = default;

    bool Serialize2(CQelArchive2& ar);
    static bool Serialize(CQelArchive2& ar, int, void* object, void*);
};
