#pragma once
// A block: a vertical prism over a closed plan outline whose vertices carry
// top and bottom heights; its top and bottom are planes through them.
// Outline indices wrap around, and the outline never repeats its first
// vertex at its end. Heights are metres.

#include "library/blocks/QelBlockCoord.hpp"
#include "library/blocks/QelBlockRecord.hpp"
#include "library/blocks/QelPrfPlan.hpp"
#include "library/geometry/QelObject.hpp"

#include <vector>

class CQelArchive2;
class CQelFileIO;
class CQelHSite;
class CQelAreaCoord2D;
class CQelAreaCoord3D;
class CQelBlockCubeArray;

// The display selection: switches 2..10 (1-based positions) pick the
// categories of blocks shown; non-zero is on.
struct CBlockSelectParam {
    int m_Item[10] = {};

    int& Switch(int position) { return m_Item[position - 1]; }
    int Switch(int position) const { return m_Item[position - 1]; }
};

class CQelBlockCube : public CQelObject {
public:
    // Sides of a directed line whose pieces a division drops.
    enum DELETEMASK { DEL_TOP = 1, DEL_BOT = 2 };

    // Error bits of the last validity check.
    enum ERRORBIT {
        ERR_BOTTOM_ABOVE_TOP = 1,
        ERR_PLANE = 2,
        ERR_SAME_POINT = 4,
        ERR_CROSS = 8,
        ERR_OUTSIDE_SITE = 0x10
    };

    static constexpr int RecordVersion = 1002;

    int m_Work = 0;
    CQelBlockCoordArray m_Coord;
    int m_ErrBits = 0;
    CPrfPlanParam* m_pPrfPlanParam = nullptr; // not owned
    double m_TopPlane[4] = {};
    double m_BotPlane[4] = {};
    double m_XMax = 0.0;
    double m_XMin = 0.0;
    double m_YMax = 0.0;
    double m_YMin = 0.0;
    double m_Menseki = 0.0;
    short m_PpNo = 0;
    bool m_bMark = false;
    bool m_bTyuku = false;
    bool m_bTopSlope = false;
    bool m_bBotSlope = false;
    bool m_bShow = true;
    bool m_bError = false;
    bool m_bHikage = true;
    bool m_bSyasen = true;

    CQelBlockCube() = default;
    CQelBlockCube(const CQelBlockCube&) = default;
    CQelBlockCube& operator=(const CQelBlockCube&) = default;
    ~CQelBlockCube() override = default;

    // ---- derived values

    // Area, counter-clockwise order and bounds.
    void SetMinMax();
    double CalcArea() const;
    static double CalcArea(const std::vector<CQelBlockCoord>& outline);
    // The top (false) or bottom (true) plane through the vertices; false,
    // with a zero plane, when the outline encloses no area.
    bool GetPlaneEquation(bool bottom);
    // Whether a block of three or more vertices has both planes; a block
    // without them is a broken precondition (asserted).
    bool CheckPlaneParameter() const;
    double PlaneA(bool bottom) const { return Plane(bottom)[0]; }
    double PlaneB(bool bottom) const { return Plane(bottom)[1]; }
    double PlaneC(bool bottom) const { return Plane(bottom)[2]; }
    double PlaneD(bool bottom) const { return Plane(bottom)[3]; }
    void SetType();
    void SetType(bool raised);
    void CheckSlope();
    void SetTopSlope(bool on);
    void SetBotSlope(bool on);
    double ZMax() const;
    bool IsTyuku() const { return m_bTyuku; }
    int KeisyaMode() const { return (m_bTopSlope ? 1 : 0) | (m_bBotSlope ? 2 : 0); }
    int AttrType() const { return (m_bSyasen ? 1 : 0) | (m_bHikage ? 2 : 0); }

    // ---- accessors

    bool IsMark() const { return m_bMark; }
    void SetMark(bool on) { m_bMark = on; }
    bool IsShow() const { return m_bShow; }
    void SetShow(bool on) { m_bShow = on; }
    bool IsError() const { return m_bError; }
    void SetError(bool on) { m_bError = on; }
    bool IsTopSlope() const { return m_bTopSlope; }
    bool IsBotSlope() const { return m_bBotSlope; }
    bool IsHikage() const { return m_bHikage; }
    void SetHikage(bool on) { m_bHikage = on; }
    bool IsSyasen() const { return m_bSyasen; }
    void SetSyasen(bool on) { m_bSyasen = on; }
    double XMin() const { return m_XMin; }
    double XMax() const { return m_XMax; }
    double YMin() const { return m_YMin; }
    double YMax() const { return m_YMax; }
    void SetXMin(double v) { m_XMin = v; }
    void SetXMax(double v) { m_XMax = v; }
    void SetYMin(double v) { m_YMin = v; }
    void SetYMax(double v) { m_YMax = v; }
    double Cx() const { return (m_XMin + m_XMax) / 2; }
    double Cy() const { return (m_YMin + m_YMax) / 2; }
    double Wx() const { return m_XMax - m_XMin; }
    double Wy() const { return m_YMax - m_YMin; }
    double Menseki() const { return m_Menseki; }
    int PpNo() const { return m_PpNo; }
    void SetWork(int work) { m_Work = work; }
    int GetErrorBits() const { return m_ErrBits; }

    void SetBaseBlock()
    {
        m_bSyasen = true;
        m_bHikage = false;
    }
    void SetPlanBlock()
    {
        m_bHikage = true;
        m_bSyasen = false;
    }
    bool IsBaseBlock() const;
    bool IsPlanBlock() const;

    // ---- outline housekeeping

    void Erase(int PntNo);
    int NextPos(int i) const;
    int GetNextNo(int i) const;
    int PrevPos(int i) const;

    // ---- the figure interface

    void InsertPoint(int Index, CQelCoord3D point) override;
    void MovePoint(int Index, CQelCoord3D point) override;
    void SwapCoord(int Index1, int Index2) override;
    void Append(CQelCoord3D point) override;
    void DeletePoint(int Index) override;
    CQelCoord3D GetCoord3D(int Index) const override;
    CQelCoord3D GetFrontCoord3D() const override;
    CQelCoord3D GetBackCoord3D() const override;
    int GetSize() const override { return static_cast<int>(m_Coord.size()); }
    bool IsClosed() const override { return true; }
    // Zeroes the planes and removes the vertices; everything else stays.
    void Clear() override;
    void MoveBlock(CQelCoord2D to, CQelCoord3D from) override;

    // ---- outline and height edits

    void MoveLine(int i, CQelCoord3D p);
    void MoveLine(int i, double distance);
    void MoveFaceZ(double dz);
    void MoveFaceZL(double dz);
    void InsertCoord(const CPrfPlanItem* profile, int i, CQelBlockCoord v);
    void SetCoord(int i, const CQelBlockCoord& v);
    void SetX(int i, double x);
    void SetY(int i, double y);
    double Check_CalcZH(const CQelCoord2D& p) const;
    double Check_CalcZL(const CQelCoord2D& p) const;
    double GetSlopeZH(CQelCoord2D p) const;

    void SetZH(const CPrfPlanParam* table, double z);
    double ZH() const;
    void SetFlrH(const CPrfPlanParam* table, int floor);
    int FlrH() const;
    void SetOffH(double offset);
    double OffH() const;
    void SetZL(const CPrfPlanParam* table, double z);
    double ZL() const;
    void SetFlrL(const CPrfPlanParam* table, int floor);
    int FlrL() const;
    void SetOffL(double offset);
    double OffL() const;
    // mode -1 stores the number; 0 keeps the heights; 1 keeps the floors.
    void SetPpNo(const CPrfPlanParam* table, int number, int mode);

    // ---- records

    bool Serialize(CQelArchive2& ar);
    bool LoadData(CQelFileIO& io, int* budget);
    bool SaveData(CQelFileIO& io) const;
    BldIndexTag OldIndex() const;

    // ---- comparisons, display selection, polygons

    bool operator==(const CQelBlockCube& other) const;
    bool operator!=(const CQelBlockCube& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CQelBlockCube& other) const;

    bool Select_CheckBuildType(const CBlockSelectParam* select) const;
    bool Select_CheckMode(const CBlockSelectParam* select) const;
    void Select_SetShow(const CBlockSelectParam* select);

    CQelAreaCoord2D ToArea2D() const;
    CQelAreaCoord3D ToArea() const;
    void FromArea(const CQelAreaCoord2D& area);

    // ---- plan division

    // With seenFromP1 a piece counts as of no area only against its
    // distance from p1 (a view from p1 along cuts through it), not against
    // a fixed area.
    bool Divide(const CPrfPlanParam* prof, CQelCoord2D p1, CQelCoord2D p2, std::vector<CQelBlockCube>& pieces,
                DELETEMASK mask, bool seenFromP1 = false);
    void DividSub(std::vector<CQelBlockCoord>& coord, std::vector<double> xpos, std::vector<CQelBlockCube>& pieces,
                  bool* divided);
    static int DividSearch(const std::vector<CQelBlockCoord>& coord, double x);
    static void DivideAddXpos(std::vector<double>& xpos, double x);
    void Replace(const std::vector<CQelBlockCoord>& list);
    void EraseSamePoint();
    DELETEMASK WhitchSide(CQelCoord2D p1, CQelCoord2D p2) const;
    // The sides of the line that hold vertices (DEL_TOP, DEL_BOT, both or
    // none); unlike WhitchSide it accepts a block lying on both sides.
    int SidesOfLine(CQelCoord2D p1, CQelCoord2D p2) const;
    bool DeleteOnLine();

    // ---- cuts at a height, by slant-line planes and by a plane
    // The block itself stays as it is (CutSlopeOneBlock excepted); heights
    // set by a cut go through SetZH/SetZL with the block's profile.

    // Splits along the line where the top (bottom) plane meets height z;
    // out is emptied first, then holds the pieces not dropped.
    void CutTopSlope(const CPrfPlanParam* prf, double z, std::vector<CQelBlockCube>& out, bool bDelUpper,
                     bool bDelLower) const;
    void CutBotSlope(const CPrfPlanParam* prf, double z, std::vector<CQelBlockCube>& out, bool bDelUpper,
                     bool bDelLower) const;
    // Upper and lower parts at z, of the last piece first.
    std::vector<CQelBlockCube> CutBlock(const CPrfPlanParam* prf, double z, bool bDelUpper, bool bDelLower) const;
    std::vector<CQelBlockCube> GetCutHorzPlane(const CPrfPlanParam* prf, bool bDelUpper, bool bDelLower,
                                               double z) const;
    std::vector<CQelBlockCube> CutPlaneBlock(const CPrfPlanParam* prf, double z, int bDelUpper, int bDelLower) const;
    // Tops onto the plane through three points, or onto two planes meeting
    // along pts[0] -> pts[3] for four; optional negative bottom and cap.
    std::vector<CQelBlockCube> CutSyasenSlope(const CPrfPlanParam* prf, const std::vector<CQelCoord3D>& pts,
                                              double zBottom, double zCap, double zCapBase) const;
    void CutSlopeOneBlock(const CPrfPlanItem* item, const std::vector<CQelCoord3D>& pts, double zBottom);
    // Appends the part below (above) the plane a x + b y + c z + d = 0;
    // blocks already in out are cut too.
    void CutByPlane1(const CPrfPlanParam* prf, double a, double b, double c, double d, bool bKeepBelow,
                     std::vector<CQelBlockCube>& out) const;
    // Pieces of the split along the line where the plane meets the top
    // (bottom) surface; nothing when the surface is not split.
    void CutByPlane2(const CPrfPlanParam* prf, double a, double b, double c, double d, bool bTop,
                     std::vector<CQelBlockCube>& out) const;

    // ---- validity checks and crossing tests

    bool CheckBlock3(const CQelHSite* site, bool always);
    int Check_block_status();
    int Check_PlaneStat();
    int Check_ChukuBlock() const;
    bool Check_SBlockChkPlane(bool bottom, double a, double b, double c, double d) const;
    static double Check_CalcZ(const CQelCoord2D& p, double a, double b, double c, double d);
    bool IsPlaneEuqationSet(bool bottom) const;
    void SetTopPlaneParam(double a, double b, double c, double d);
    void SetBotPlaneParam(double a, double b, double c, double d);
    bool CheckSameCoord() const;
    void CheckSamePoint() const;
    bool CheckCross() const;
    bool CheckCross(const CQelCoord2D& p1, const CQelCoord2D& p2, int start, int unused) const;
    static bool IsLineCrossed(const CQelCoord2D& p1, const CQelCoord2D& p2, const CQelCoord2D& q1,
                              const CQelCoord2D& q2, CQelCoord2D* unused = nullptr);
    bool CheckCross2() const;
    // Whether the outline meets itself: a point repeated (within the
    // outline tolerance) or edges that touch or cross.
    bool MeetsItself() const;
    // The simple outlines of the region the outline encloses, with the
    // block's heights: the block itself when its outline never meets
    // itself; none when a loop crosses itself, turns against the outline
    // outside every other loop (a figure-eight) or lies within another (a
    // region covered twice). A block has no holes: a courtyard comes back
    // as the pieces around it.
    std::vector<CQelBlockCube> SimpleOutlines() const;
    bool CheckCross2(const CQelCoord2D& p1, const CQelCoord2D& p2, int i1, int i2) const;
    static bool IsLineCrossed2(const CQelCoord2D& p1, const CQelCoord2D& p2, const CQelCoord2D& q1,
                               const CQelCoord2D& q2, CQelCoord2D* unused = nullptr);
    static bool CalCrossPoint(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                              double* x, double* y);
    // A null site is not looked at: there is nothing to leave.
    bool CheckInSite(const CQelHSite* site) const;
    // The same against a site outline given by its points in order.
    bool CheckInSite(const std::vector<CQelCoord2D>& site) const;
    bool CheckInSiteSyasenBlock(const CQelHSite* site) const;
    bool CheckInSiteSyasenBlock(const std::vector<CQelCoord2D>& site) const;
    bool IsInsideBlock(const CQelBlockCube& other) const;

    // ---- convex cuts and single-block cuts

    // Vertices where the outline turns clockwise.
    std::vector<int> IsOukata() const;
    // Vertices seen from reflex vertex r inside its corner.
    std::vector<int> CutBlockSearchNearistPoint(const CPrfPlanParam* prof, int r) const;
    // Convex pieces by chords between vertices; pieces untouched on failure.
    // An outline that meets itself is cut as its simple outlines.
    bool CutBlock(const CPrfPlanParam* prof, std::vector<CQelBlockCube>& pieces, int depth) const;
    // Where the inner bisector of reflex vertex r first meets the outline.
    int CutBlockSearchNextPoint(const CPrfPlanParam* prof, int r, CQelBlockCoord& point) const;
    bool CutCrossLine(const CPrfPlanParam* prof, const CQelBlockCube* other, std::vector<CQelBlockCube>& pieces);
    static CQelBlockCoord SSBCutZ2(CQelBlockCoord p, CQelBlockCoord q);
    // A copy of the whole vertex; planes, bounds and area stay.
    void Append(const CQelBlockCoord& vertex);

    // ---- merging, plan tests and height clipping

    // Takes the tops of a block standing exactly on this one.
    bool MergeBlock(const CQelBlockCube& upper);
    // 1 inside, 0 outside, -1 on the outline within 1e-5.
    int InArea(const CQelCoord2D& point) const;
    static bool OnLinePoint(const CQelCoord2D& p, const CQelCoord2D& a, const CQelCoord2D& b);
    // Within the cutter's plan, removes (SubBlock) or lowers (SubBlock2) the
    // parts of the list rising above the cutter's top.
    bool SubBlock(CQelBlockCubeArray& list, const CQelBlockCube& cutter) const;
    bool SubBlock2(CQelBlockCubeArray& list, const CQelBlockCube& cutter) const;
    CQelBlockCubeArray SolidSubBlock(const CQelBlockCubeArray& others) const;
    CQelBlockCubeArray SolidSubBlock2(const CQelBlockCubeArray& others) const;

private:
    const double* Plane(bool bottom) const { return bottom ? m_BotPlane : m_TopPlane; }
    double* Plane(bool bottom) { return bottom ? m_BotPlane : m_TopPlane; }
    const CPrfPlanItem* CurrentProfile() const;
    // Heights of a vertex placed in plan by an edit, from the planes.
    void PlaceOnPlanes(CQelBlockCoord& v) const;
    bool SetStoredPlanes(bool recompute);
    bool FlatFace(bool bottom) const;
    template <class T>
    T FaceValue(bool bottom, T CQelBlockCoord::*member) const;
    void SetFaceZ(bool bottom, const CPrfPlanParam* table, double z);
    void SetFaceFlr(bool bottom, const CPrfPlanParam* table, int floor);
    void SetFaceOff(bool bottom, double offset);
    bool VerticesInSite(const std::vector<CQelCoord2D>& site) const;

    struct DivideState {
        bool divided = false;
        bool broken = false;
        bool seenFromP1 = false;
    };
    void DividSub(std::vector<CQelBlockCoord>& coord, std::vector<double> xpos, std::vector<CQelBlockCube>& pieces,
                  DivideState& state);
    // DividSub on the part of the outline at the positions run, in order.
    void DividRun(const std::vector<CQelBlockCoord>& coord, const std::vector<int>& run, std::vector<double> xpos,
                  std::vector<CQelBlockCube>& pieces, DivideState& state);
    bool AppendPiece(const std::vector<CQelBlockCoord>& list, bool eraseSame, std::vector<CQelBlockCube>& pieces,
                     DivideState& state) const;
};

// Whether the edge from vertex i (off the line, or on it) is cut where it
// crosses the line: the nearest vertices off the line around it lie on
// opposite sides.
bool DividCheck(const std::vector<CQelBlockCoord>& coord, int i);
