#pragma once
// The regulation site: a counter-clockwise polygon of site rows (edge i runs
// from vertex i to vertex i+1, the last back to vertex 0; roads lie right of
// their edges), its zoning values, the roads that govern it, and the road
// strips and crossings derived from its road edges. Strips and crossings are
// derived data: after the outline or the edge data change, the owner
// rebuilds them with ResetRoadCrossData.

#include "library/geometry/QelArea.hpp"
#include "library/geometry/QelObject.hpp"
#include "library/site/QelSiteCross.hpp"
#include "library/site/QelSiteRoad.hpp"
#include "library/site/QelSiteTable.hpp"

#include <cstdint>
#include <string>
#include <vector>

class CXYtemp2;

#pragma pack(push, 1)
struct SITECELL {
    float far;      // floor-area ratio
    float coverage; // building coverage ratio
    float area;
};
struct MTG_CELL {
    int16_t deemedNo;
    float deemedWidth;
    int16_t farRoadNo;
    float farRoadWidth;
    float relaxWidth;
};
#pragma pack(pop)
static_assert(sizeof(SITECELL) == 12, "SITECELL is 12 bytes");
static_assert(sizeof(MTG_CELL) == 16, "MTG_CELL is 16 bytes");

// The old outline head: bounds, vertex count and a field the site ignores.
using SITEAREA = SITESAREATag;

class CQelHSite : public CQelArea<CQelSiteTable>, public CQelObject {
public:
    float m_far = 0.0f;
    float m_coverage = 0.0f;
    short m_deemedNo = 0;          // deemed road's edge, -1 none
    float m_deemedWidth = 0.0f;
    short m_farRoadNo = 0;         // edge of the road that sets the floor-area ratio, -1 none
    float m_farRoadWidth = 0.0f;   // its width with the specified-road increment
    float m_relaxWidth = 0.0f;     // that increment, -1 none
    float m_specLimit = 70.0f;     // specified-road distance limit
    CSiteRoad m_Road;
    CSiteCross m_Cross;

    CQelHSite() = default;
    // One adjacent-land row per point; area and bounds not computed.
    explicit CQelHSite(const std::vector<CQelCoord2D>& points);
    CQelHSite(const CQelHSite&) = default;
    CQelHSite& operator=(const CQelHSite&) = default;
    ~CQelHSite() override = default;

    // Empties rows, strips and crossings; values back to their defaults,
    // the area 0; the bounds stay.
    void Init();

    // ---- point editing (vertex numbers)
    int GetSize() const override { return static_cast<int>(size()); }
    bool IsClosed() const override { return true; }
    CQelCoord3D GetCoord3D(int Index) const override;
    CQelCoord3D GetFrontCoord3D() const override;
    CQelCoord3D GetBackCoord3D() const override;
    void Clear() override { clear(); }
    // Splits edge Index at the point; a road keeps a continuous height.
    void InsertPoint(int Index, CQelCoord3D point) override;
    void MovePoint(int Index, CQelCoord3D point) override;
    void MoveBlock(CQelCoord2D to, CQelCoord3D from) override;
    // Merges the edges at vertex Index into the previous one.
    void DeletePoint(int Index) override;
    void Append(CQelCoord3D point) override;
    void SwapCoord(int Index1, int Index2) override;
    void MoveLine(int i, CQelCoord3D p);
    void MoveLine(int i, double d);

    // ---- edge queries and checks
    bool IsRoad(int Idx) const;
    bool IsRinchi(int Idx) const;
    bool IsSumikiri(int Idx) const;
    // A corner cut needs a road on either side.
    bool CheckEnableCut(int i) const;
    bool CheckEnableCut(const std::vector<int>& edges) const;
    // Resets the corner cuts beside an edge that is no road.
    void CheckSumikiri(int i);
    // The first failing edge's code: SetFlag's 1 to 3, or 4 for a corner
    // cut without roads on both sides; 0 when all are valid.
    int CheckError(bool bCheckOnly);
    // Marks the frontage runs (0x100) of road and corner-cut edges.
    void CheckRoadWidth();
    // Picks the deemed road and the floor-area-ratio road among the frontage.
    void CalcSiteMaxRoad();
    // Road height at p along edge i; 0 for an edge that is not in the site.
    double ChangeHeight(const CQelCoord2D& p, int i) const;
    // Bisector directions at the start and end of edge i against the
    // nearest edges that are no corner cuts.
    void CalcBegHalfCutAngle(int i, double* c, double* s) const;
    void CalcEndHalfCutAngle(int i, double* c, double* s) const;

    // ---- outline helpers on site rows
    double get_pointangle(int i) const;
    // -1 convex, 1 reflex, 0 within pi/20 of straight.
    int check_point0(int i) const;
    int get_roadflag(int i, int* start, int* end) const;
    int check_side(int i, const CQelCoord2D& p) const;
    int check_sideline(int i, const CQelCoord2D& p) const;

    // ---- road strips
    CSiteRoad CalcRoadData();
    CQelCoord2D CalcRoadDataPrev(int i, const CQelCoord2D& o1, const CQelCoord2D& o2, const CXYtemp2& outer,
                                 int cls) const;
    CQelCoord2D CalcRoadDataNext(int j, const CQelCoord2D& o1, const CQelCoord2D& o2, const CXYtemp2& outer,
                                 int cls) const;
    static void calc_roadline2(const CQelCoord2D* p1, const CQelCoord2D* p2, CQelCoord2D* q1, CQelCoord2D* q2,
                               double w);
    void ChangeRoadStatus(CSiteRoadTable* strip, int shape) const;
    // -1 when the edge's m_optno designates no strip.
    int GetRoadShape(int edge) const;

    // ---- crossings
    CSiteCross SetCrossRoad(CSiteRoad& strips) const;
    int CheckNewCross(const CSiteRoadTable& a, const CSiteRoadTable& b) const;
    void SetRoadHeight();
    void ResetRoadCrossData();
    void ResetCrossData();
    int SCrossTargetNo(int edge) const;
    CSiteCrossTable* SCrossTarget(int edge);
    double CalcRelAngle(int SiteNo, int reverse) const;

    // ---- records
    bool Serialize2(CQelArchive2& ar);
    static bool Serialize(CQelArchive2& ar, int, void* object, void*);
    void FromOldParam(const XY_FPAIR* points, const SITECELL& cell, const SITEAREA& area, const LCONDITION* edges,
                      const MTG_CELL& mtg);
    // A new array of one record per edge (null for an empty site), which
    // the caller releases with delete[].
    void GetOldLineCond(LCONDITION*& out) const;
    SITECELL GetOldSiteInf() const;
    MTG_CELL GetOldSiteMtg() const;

    void CompareData(const CQelHSite& other, std::vector<std::string>& out) const;
    bool operator==(const CQelHSite& other) const;
    bool operator!=(const CQelHSite& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CQelHSite& other) const;

private:
    int Next(int i) const { return GetNextNo(i + 1); }
    int Prev(int i) const { return GetNextNo(i - 1); }
    CQelCoord2D Vertex(int i) const { return at(static_cast<size_t>(i)); }
    const CQelSiteTable& Row(int i) const { return at(static_cast<size_t>(i)); }
    CQelSiteTable& Row(int i) { return at(static_cast<size_t>(i)); }
    bool IsVertexNo(int i) const { return 0 <= i && i < GetSize(); }
    void ResetToRinchi(CQelSiteTable& row) const;
    void CalcHalfCutAngle(int i, bool atEnd, double* c, double* s) const;
    CQelCoord2D OuterCorner(int from, int to, const CQelCoord2D& o1, const CQelCoord2D& o2, const CXYtemp2& outer,
                            const CQelCoord2D& square) const;
};

class CQelHSiteArray : public CQelObjectVector<CQelHSite> {
public:
    CQelHSiteArray() = default;
    CQelHSiteArray(const CQelHSiteArray&) = default;
    CQelHSiteArray& operator=(const CQelHSiteArray&) = default;
    ~CQelHSiteArray() override = default;

    bool operator==(const CQelHSiteArray& other) const;
    bool operator!=(const CQelHSiteArray& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CQelHSiteArray& other) const;
};
