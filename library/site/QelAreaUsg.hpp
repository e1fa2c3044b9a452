#pragma once
// Use districts: the zoning data of one district, the district as a polygon,
// the districts of a site with the site values they give, and the division
// lines of their boundaries.

#include "library/geometry/QelArea.hpp"
#include "library/site/QelDivline.hpp"
#include "library/site/QelHsite.hpp"
#include "library/site/SiteAreaList.hpp"

#include <cstdint>
#include <string>
#include <vector>

class CAreaRglArray;

// One entry of the caller's default table.
struct CUsgDefaultItem {
    std::string m_Name;
    uint16_t m_Extra1 = 0;
    double m_RoadFactor = 0;
    double m_RoadSlope = 0;
    double m_RinchiSlope = 0;
    double m_RinchiHeight = 0;
    int m_ZemCode = 0;
};

// Defaults by code list (0 old, 1 current) and code; the caller fills it.
struct CUsgDefaultTable {
    std::vector<CUsgDefaultItem> m_Lists[2];

    // Null for a list or code the table does not hold.
    const CUsgDefaultItem* Find(int newList, int code) const;
};

#pragma pack(push, 1)
struct SITEUSG {
    int8_t usage;
    int8_t newList;
};
struct SITEPARM {
    uint16_t extra1;
    uint16_t extra2;
    float roadFactor;
    float roadSlope;
    float rinchiSlope;
    float rinchiHeight;
};
#pragma pack(pop)
static_assert(sizeof(SITEUSG) == 2, "SITEUSG is 2 bytes");
static_assert(sizeof(SITEPARM) == 20, "SITEPARM is 20 bytes");

class CUsgTable {
public:
    int8_t m_Usage = 14;
    int8_t m_NewList = 1;
    float m_Capacity = 0;
    float m_CalcCapacity = 0;
    float m_Coverage = 0;
    uint16_t m_Extra1 = 0;
    uint16_t m_Extra2 = 0;
    float m_RoadFactor = 0;
    float m_RoadSlope = 0;
    float m_RinchiSlope = 0;
    float m_RinchiHeight = 0;

    // Usage category 0..6 (codes outside the current list's 0..16 map to
    // themselves).
    int GetUsageCode() const;
    void calc_usage_capacity(double width);
    // 1: no coverage ratio, 2: no floor-area ratio.
    int check_usage_data(double width);
    std::string GetUsgName(const CUsgDefaultTable& table) const;
    int GetZemCode(const CUsgDefaultTable& table) const;

    // Zoning values by category and code.
    double GetAbsHeight() const;
    double GetRoadSlope(int Flag) const;
    double GetRoadSlope1() const { return m_RoadSlope; }
    double GetRoadSlope2() const;
    double GetRinchiHeight() const;
    double GetRinchiSlope() const;
    double GetNorthHeight() const;
    double GetNorthSlope(const CAreaRglArray& zones) const;
    bool Get56_4Mode() const;

    bool Serialize(CQelArchive2& ar);
    bool operator==(const CUsgTable& other) const;
    bool operator!=(const CUsgTable& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CUsgTable& other) const;
    void CompareData(const char* label, const CUsgTable& other, std::vector<std::string>& lines) const;

private:
    // The current-list code, or -1 for the old list and codes outside 0..16.
    int CurrentCode() const;
};

class CAreaUsg : public CQelAreaCoord2D {
public:
    CUsgTable m_Usg;

    CAreaUsg() = default;
    // The whole site, with its stored area and bounds.
    explicit CAreaUsg(const CQelHSite& site);
    CAreaUsg(const CAreaUsg&) = default;
    CAreaUsg& operator=(const CAreaUsg&) = default;
    ~CAreaUsg() override = default;

    bool Serialize(CQelArchive2& ar);
    bool operator==(const CAreaUsg& other) const;
    bool operator!=(const CAreaUsg& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CAreaUsg& other) const;
    void CompareData(const char* label, const CAreaUsg& other, std::vector<std::string>& lines) const;

    SITEUSG GetOldUsg() const;
    float GetOldCap() const;
    SITECELL GetOldInf() const;
    SITEPARM GetOldParm() const;
};

class CAreaUsgArray : public CSiteAreaList<CAreaUsg> {
public:
    CAreaUsgArray() = default;
    CAreaUsgArray(const CAreaUsgArray&) = default;
    CAreaUsgArray& operator=(const CAreaUsgArray&) = default;
    ~CAreaUsgArray() override = default;

    // One district over the whole site with the site's own ratios; false
    // for a site without vertices or a table without the default entry.
    bool default_usage_data(const CQelHSite& site, const CUsgDefaultTable& table);
    void UsageCapacity(const CQelHSite& site);
    int CheckUsageData(const CQelHSite& site, int index);
    void CalcSitedata(CQelHSite& site) const;
    double CalKenpeiArea() const;
    double CalKentikuArea() const;
    void ResetSitearea(CQelHSite& site);
    void Separate_site_data(CQelHSite& site);
    // Index of the district that governs p; *category its usage category.
    int check_usage(const CQelHSite& site, const CQelCoord2D& p, int* category) const;
    bool IsOldUsg() const;
    // Road slant-line application distance; an index outside throws
    // std::out_of_range.
    double get_darealen(int index, double ratio) const;

    bool Serialize2(CQelArchive2& ar);
    static bool Serialize(CQelArchive2& ar, int, void* object, void*);
    void CompareData(const CAreaUsgArray& other, std::vector<std::string>& lines) const;

    void FromOldParam(int count, const SITEUSG* usg, const float* cap, const SITECELL* cell,
                      const SITESAREATag* area, const SITEPARM* parm, const XY_FPAIR* pool);
    // Six new arrays (null for an empty list) released with delete[].
    void GetOldParam(SITEUSG*& usg, float*& cap, SITECELL*& cell, SITESAREATag*& area, SITEPARM*& parm,
                     XY_FPAIR*& pool) const;
};

class CUsgLineArray : public CDivLineArray {
public:
    CUsgLineArray() = default;
    CUsgLineArray(const CUsgLineArray&) = default;
    CUsgLineArray& operator=(const CUsgLineArray&) = default;
    ~CUsgLineArray() override = default;

    bool Serialize2(CQelArchive2& ar);
    static bool Serialize(CQelArchive2& ar, int, void* object, void*);
};
