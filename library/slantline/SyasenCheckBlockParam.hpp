#pragma once
// The record of one slant-line check by sky factor along one boundary of a
// site: the boundary's edge and geometry, the settings that shape the
// conforming building and the check points, the block lists the buildings
// are made from and into, and the check points of both calculations.

#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/geometry/CoordLine.hpp"
#include "library/geometry/QelCoord.hpp"
#include "library/slantline/PlanBuilding.hpp"
#include "library/slantline/SphereRatioParam.hpp"
#include "library/slantline/SyasenCheckBlockEdgePoint.hpp"
#include "library/slantline/SyasenCheckCalcKind.hpp"
#include "library/slantline/SyasenCheckCpntline.hpp"
#include "library/slantline/SyasenCheckSectionLine.hpp"

#include <cstdint>
#include <string>
#include <vector>

class CLineCondExArea;
class CQelArchive2;
class CQelFileIO;
class CSyasenCheck;
class CSyasenCheckGroupParam;

class CSyasenCheckRoadDistanceArray : public std::vector<double> {
public:
    // Appends the value unless an exactly equal one is held.
    void Add(double value);
    // Always true; a failure shows in the archive's error (a negative count
    // is one).
    bool Serialize(CQelArchive2& ar);
};

class CSyasenCheckBlockParam {
public:
    // How the check came about; stored as an int32, any value.
    enum DATATYPE : std::int32_t {
        DATA_AUTO = 0,
        DATA_MANUAL = 1,
        DATA_FUKUGOU_RINCHI = 2,
        DATA_SAICHIKU = 3,
    };
    using PolygonList = CSphereRatioParam::PolygonList;

    std::int32_t m_No = -1;     // position in the list; not in the binary record
    std::int32_t m_EdgeNo = 0;  // the boundary's edge; negative: none
    std::int32_t m_SubNo = -1;
    double m_ExtValue1 = 0.0;   // archive only
    double m_ExtValue2 = 0.0;
    double m_ExtRatio = 1.0;
    std::int32_t m_ExtNo = -1;
    CSyasenCheckRoadDistanceArray m_RoadDistance;
    double m_GrdHeight = 0.0;
    std::int32_t m_AreaEdgeNo = -1;
    double m_Value1 = 0.0;
    double m_Value2 = 0.0;
    double m_Value3 = 0.0;
    CSyasenCheckCalcKind m_CalcKind;
    CQelBlockCubeArray m_Block;           // basic calculation: conforming and planned blocks
    CSphereRatioParamArray m_BasicCpnt;
    CSphereRatioParamArray m_RadialCpnt;  // each point with its own blocks
    CQelBlockCubeArray m_SrcBlock;        // what the conforming building is cut from
    CQelBlockCubeArray m_SiteBlock;
    CSyasenCheckCpntlineArray m_CpntLine;
    CSyasenCheckBlockEdgePointBase m_BaseEdgePoint;
    CSyasenCheckBlockEdgePointPlan m_PlanEdgePoint;
    double m_CpntDistance = 0.0;
    double m_CpntPitch = 0.0;   // 0: half the distance
    double m_BegHeight = 0.0;
    double m_EndHeight = 0.0;
    CQelCoord2D m_BegPoint;
    CQelCoord2D m_EndPoint;
    double m_Length = 0.0;
    double m_RangeBeg = 0.0;
    double m_RangeEnd = 0.0;    // negative: the whole boundary
    bool m_bMidPoint = false;
    CQelCoord3D m_MidPoint;
    double m_UsedPitch = 0.0;
    DATATYPE m_DataType = DATA_AUTO;
    CSyasenCheckSectionLineArray m_SectionLine;

    static constexpr int kRecordVersion = 1023;
    // The smallest stored check: a version 1000 record with empty lists.
    static constexpr long long kMinRecordBytes = 28;

    CSyasenCheckBlockParam() = default;
    CSyasenCheckBlockParam(const CSyasenCheckBlockParam&) = default;
    CSyasenCheckBlockParam& operator=(const CSyasenCheckBlockParam&) = default;
    ~CSyasenCheckBlockParam() = default;

    bool operator==(const CSyasenCheckBlockParam& other) const;
    bool operator!=(const CSyasenCheckBlockParam& other) const { return !(*this == other); }

    static std::string GetDataTypeName(DATATYPE type);
    std::string GetDataTypeName() const { return GetDataTypeName(m_DataType); }

    bool Serialize(CQelArchive2& ar);
    // Writes version 1023.
    bool SaveData(CQelFileIO& file) const;
    // Versions 1000 to 1023, older layouts turned into the current fields.
    bool LoadData(CQelFileIO& file, int* budget);
    static bool SaveBlockData(CQelFileIO& file, const PolygonList& polygons);

    // ---- area edge lines (segments to a caller's list)

    // From the nearest base face left of the line through origin along
    // (c, s), straight across, to the point; from the line's foot when none.
    void CreateAreaEdgeLineDistance(CQelCoord2D origin, double c, double s, CQelCoord3D point,
                                    std::vector<CoordLine3D>& list) const;
    // From the nearest base corner behind the point; nothing when none.
    void CreateAreaEdgeLineDistanceNorthside(const CQelCoord2D& origin, double c, double s, const CQelCoord3D& point,
                                             std::vector<CoordLine3D>& list) const;
    // The segments of every check-point line while the check has basic
    // check points and no area edge; with an angle, the north-side form.
    void CreateAreaEdgeLine3(CQelCoord2D origin, double c, double s, std::vector<CoordLine3D>& list,
                             const double* angle) const;
    // Where the rays from the point towards the boundary's ends first meet
    // a base corner of the point's blocks; else the ends themselves.
    void CreateAreaEdgeLine2(const CSphereRatioParam& record, CQelCoord2D& first, CQelCoord2D& second) const;
    // Positive for a counter-clockwise outline; heights ignored.
    static double CalcArea(const std::vector<CQelCoord3DEx>& vertices);

    // ---- the conforming building

    // The blocks trimmed at the boundary's ends by the calculation kind and
    // marked as planned (plan) or conforming building. A step that needs a
    // check point is skipped without one, or with one at a ray's origin.
    CQelBlockCubeArray CreateBaseBlock(const CLineCondExArea& area, CQelBlockCubeArray blocks, bool plan,
                                       const CSphereRatioParam* point) const;
    // Whether a block can be cut: at least 3 vertices, finite coordinates
    // within kFarCoord, an area, an outline that does not cross itself and
    // planes (area, bounds and planes are recomputed here). Stored records
    // can hold blocks that fail; they are left out.
    static bool PrepareBlock(CQelBlockCube& block);
    // The block prepared, or the simple outlines of its region prepared when
    // its outline touches itself without crossing (a block has no holes);
    // none when it cannot be cut.
    static std::vector<CQelBlockCube> PrepareBlocks(const CQelBlockCube& block);
    static constexpr double kFarCoord = 1e7;
    // Finite and within kFarCoord: a value a site can hold.
    static bool IsNear(double value);
    // Whether the plan position of every vertex is near.
    static bool IsNear(const CQelBlockCube& block);
    // Whether what the check computes with is near: the boundary's ends and
    // length, the check-line distance, the check-point lengths its kinds
    // use, the middle point when there is one, and with range the range's
    // ends. A check that holds other values cannot be computed.
    bool IsInReach(bool range) const;
    // The marks read without the block model's invariant: a stored block
    // can carry both marks or neither, and is then neither kind.
    static bool IsBaseMark(const CQelBlockCube& block) { return block.AttrType() == 1; }
    static bool IsPlanMark(const CQelBlockCube& block) { return block.AttrType() == 2; }
    // Divides every block by the line p1 -> p2 and drops the side the mask
    // names, in place. A block across the line that cannot be divided is
    // dropped whatever the mask.
    static void CutBlock(std::vector<CQelBlockCube>& list, const CQelCoord2D& p1, const CQelCoord2D& p2,
                         CQelBlockCube::DELETEMASK mask);
    void DoBegHalfCut(const CLineCondExArea& area, std::vector<CQelBlockCube>& list, int i) const;
    void DoEndHalfCut(const CLineCondExArea& area, std::vector<CQelBlockCube>& list, int j) const;
    void DoBegVertCut(const CLineCondExArea& area, std::vector<CQelBlockCube>& list, int a) const;
    void DoEndVertCut(const CLineCondExArea& area, std::vector<CQelBlockCube>& list, int a) const;
    void DoHorzCut(const CLineCondExArea& area, std::vector<CQelBlockCube>& list, int a) const;
    // The first edge starting at the point; the index stays when none.
    bool SearchSiteNo(const CLineCondExArea& area, CQelCoord2D point, int* index) const;

    // ---- the planned building (mode bit 1: the check's own list, bit 2:
    // the lists of its radial check points)

    // Whether the plan blocks changed; an empty design only removes them.
    // An edge number beyond the site's edges, or a bottom zb that is not
    // finite or lies beyond kFarCoord, leaves the check as it was.
    bool CreatePlanBlock(const CLineCondExArea& area, const CQelBlockCubeArray& design, int mode, double zb,
                         const CQelBlockCubeArray& extra);
    bool CreateGroupPlanBlock(const CLineCondExArea& area, const CQelBlockCubeArray& design, int mode, double zb,
                              const CQelBlockCubeArray& extra, CSyasenCheckGroupParam* group);
    void CreatePlanBlock1(const CLineCondExArea& area, const CQelBlockCubeArray& design, double zb,
                          const CQelBlockCubeArray& extra);
    void CreatePlanBlock2(const CLineCondExArea& area, const CQelBlockCubeArray& design, double zb,
                          const CQelBlockCubeArray& extra);
    void CreateGroupPlanBlock1(const CLineCondExArea& area, const CQelBlockCubeArray& design, double zb,
                               const CQelBlockCubeArray& extra, CSyasenCheckGroupParam* group);
    void CreateGroupPlanBlock2(const CLineCondExArea& area, const CQelBlockCubeArray& design, double zb,
                               const CQelBlockCubeArray& extra, CSyasenCheckGroupParam* group);
    // Adds the plan blocks of one target that holds base blocks only. A base
    // or setback block that cannot be split into convex pieces is left out.
    void CreatePlanBlockSub(bool setback, CQelBlockCubeArray design, const CQelBlockCubeArray& setbacks,
                            CQelBlockCubeArray extra, CQelBlockCubeArray* target, double ground, double zb) const;
    // Keeps in plan what lies inside the convex Base and moves the rest to
    // out; grounded parts start at zb (those it leaves without planes go).
    static void ClipBlock(const CQelBlockCube* Base, double zb, CQelBlockCubeArray& plan, CQelBlockCubeArray& out);
    // The parts of plan over the blocks of Base; plan keeps the others.
    static CQelBlockCubeArray ClipBlock(const CQelBlockCubeArray& Base, CQelBlockCubeArray& plan, double zb);
    static void ClearPlan(CQelBlockCubeArray& list, CQelBlockCubeArray* removed);
    // Order-sensitive: the plan blocks of list against the old ones.
    static bool IsPlanBlockChanged(CQelBlockCubeArray list, const CQelBlockCubeArray& old);

    // ---- the two preparations of a check

    // The conforming building of the whole boundary with its retaining
    // walls into m_Block; with bCreateChkPnt also the check-point line and
    // the basic check points. False when the edge number names no edge of
    // the check object's site: a negative one leaves the line empty and
    // places no check point, one beyond the edges leaves the check as it
    // was; so do, when check points are asked for, a calculation type or
    // check-point kinds outside their tables (a stored check can hold them),
    // values out of reach (IsInReach) and, where walls are made, a bottom
    // that is not below the ground.
    bool CreateBlock1(const CSyasenCheck* check, double BottomHeight, bool bCreateChkPnt);
    // The radial check points over the range, each with a conforming
    // building of its own; false as CreateBlock1, and without a check object.
    bool CreateBlock2(const CSyasenCheck* check, double BottomHeight);
    void CreateBlock2(const CLineCondExArea& area, CQelBlockCubeArray blocks, bool plan);
    // The site's grounded blocks from BottomHeight up to the ground height,
    // when the site stands above the ground at an end of the boundary; none
    // for a bottom that is not below the ground.
    CQelBlockCubeArray CreateYouhekiBlock(double BottomHeight) const;
    // Whether retaining walls are made: the ground stands above the
    // boundary at one of its ends.
    bool NeedsWalls() const;
    // 0 becomes half the check-line distance, kept.
    double GetCpntPitch();

    // Calculation type 0 or 1, check-point kinds 0 to 4.
    bool HasKnownKinds() const;
    // Whether the edge number names an edge of the site.
    bool HasEdge(const CLineCondExArea& area) const;
    // Whether it lies beyond the site's edges (a negative one means no boundary).
    bool IsEdgeBeyond(const CLineCondExArea& area) const;

    // ---- the check-point line (positions along the boundary from its
    // start; 1e38 and -1e38 when unset)

    // Where the line starts and ends by the check-point kinds.
    void CreateChkPntPos(const CLineCondExArea& area, double* xmin, double* xmax) const;
    // The extent of the blocks along the boundary; blocks out of reach are
    // left out, as when the building is cut from them.
    void SetMinMax(const CLineCondExArea& area, double* min, double* max) const;
    // Lays the one check-point line of the range; none when it is unset or
    // out of reach. A corner arc is drawn about an end of the boundary only
    // where the line reaches that end, and only when it turns.
    void CalcChkPntEx(const CSyasenCheck* check, double xmin, double xmax);
    // The ground height at a position; a middle point not strictly inside
    // the boundary is left out.
    double GetHeight1(double x, const CLineCondExArea& area) const;
    // Whether a corner arc is made at the boundary's begin or end, and its
    // angles in the boundary's frame.
    bool GetBegArcParam(const CLineCondExArea& area, bool half, double* start, double* end) const;
    bool GetEndArcParam(const CLineCondExArea& area, bool half, double* start, double* end) const;

private:
    bool LoadRecord(CQelFileIO& file, int* budget);
    bool LoadOldCheckPoint(CQelFileIO& file, int* budget, int version, CSphereRatioParam& point);
    void TrimAtEnds(const CLineCondExArea& area, std::vector<CQelBlockCube>& work, const CSphereRatioParam* point) const;
    bool SetOldCalcCode(int code);
};
