#pragma once
// The sky-factor result of one check point: the outline polygons that the
// projected buildings cover on the sky chart with their triangles and the
// circular segments along the horizon, the sectors of the boundary-line
// form, the settings it was computed with and the sky factor itself.

#include "library/sky/DividTriangle.hpp"
#include "library/sky/SphereCoordD2D.hpp"

#include <cstdint>
#include <vector>

class CQelArchive2;
class CQelBlockCube;
class CQelBlockCubeArray;
class CQelFileIO;
class CQelProgressCore;
class CSphereA;
class CSphereRatioBlockParamArray;

// A circular segment, or a sector, of the unit disc between two azimuths.
class CSphereBowShapeParam {
public:
    double m_begA = 0.0;
    double m_endA = 0.0;
    double m_area = 0.0;

    static constexpr int Version = 1000;
    static constexpr int RecordBytes = 28;

    CSphereBowShapeParam() = default;
    CSphereBowShapeParam(const CSphereBowShapeParam&) = default;
    CSphereBowShapeParam& operator=(const CSphereBowShapeParam&) = default;
    virtual ~CSphereBowShapeParam() = default;

    bool operator==(const CSphereBowShapeParam& other) const;
    bool operator!=(const CSphereBowShapeParam& other) const { return !(*this == other); }

    void SetBowArea(double area) { m_area = area; }
    void SetFunArea(double area) { m_area = area; }
    // mode 0 rounded up, 1 rounded down to 1e-7; any other mode exact.
    double GetBowArea(int mode) const;
    double GetFunArea(int mode) const { return GetBowArea(mode); }

    bool Serialize(CQelArchive2& ar);
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
};

// What the segment and the sector lists share.
class CSphereBowShapeList : public std::vector<CSphereBowShapeParam> {
public:
    bool operator==(const CSphereBowShapeList& other) const;
    bool operator!=(const CSphereBowShapeList& other) const { return !(*this == other); }

protected:
    bool SerializeItems(CQelArchive2& ar);
    bool LoadItems(CQelFileIO& file, int* budget);
    bool SaveItems(CQelFileIO& file) const;
};

class CSphereBowShapeParamArray : public CSphereBowShapeList {
public:
    bool Serialize(CQelArchive2& ar);
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
};

class CSphereFunShapeParamArray : public CSphereBowShapeList {
public:
    double GetArea(int mode) const;
    // Joins the sector to the first one it touches, else appends it.
    void AddFunShape(double begin, double end);

    bool Serialize(CQelArchive2& ar);
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
};

// One outline polygon of a result.
class CSphereRatioBlockParam {
public:
    CSphereCoordD2DArray m_pt;
    CSphereTriangleDataArray m_Triangle;
    CSphereBowShapeParamArray m_BowShape;
    double m_area = -1.0;
    bool m_bMerged = false;

    static constexpr int Version = 1001;
    static constexpr int MinRecordBytes = 24; // an empty polygon

    CSphereRatioBlockParam() = default;
    CSphereRatioBlockParam(const CSphereRatioBlockParam&) = default;
    CSphereRatioBlockParam& operator=(const CSphereRatioBlockParam&) = default;
    virtual ~CSphereRatioBlockParam() = default;

    bool operator==(const CSphereRatioBlockParam& other) const;
    bool operator!=(const CSphereRatioBlockParam& other) const { return !(*this == other); }

    CSphereCoordD2D GetBlockData(int i) const { return m_pt[static_cast<std::size_t>(i)]; }

    // Signed area of the chart positions as a fraction of the disc,
    // positive for a clockwise run on the chart.
    static double CalcArea(const CSphereCoordD2DArray& list);
    double CalcArea() const { return CalcArea(m_pt); }
    static double CalcAreaAngle(const CSphereCoordD2DArray& list);

    // Crossing of the ray from (x, y) towards -x with the edge p1 -> p2:
    // 0 none, 1 between the ends, -1 through p1, -2 through p2, -3 on it.
    static int XCross(double x, double y, const CSphereCoordD2D& p1, const CSphereCoordD2D& p2, int* direction);
    bool InBlock(const CSphereCoordD2D& point) const;

    // ---- clean-up (in place). The outline runs counter-clockwise in the
    // angle plane, so horizon edges run toward increasing azimuth.

    // Removes every horizon vertex between two horizon neighbours.
    void DeleteHorzPoint();
    // The same, keeping sector boundaries of the step (degrees), azimuths
    // shared with a raised vertex and turns of the azimuth; then SetBowShape.
    void DeleteHorzPoint(int step);
    bool IsExistSameADPoint(double a) const;
    // Removes the middle one of three vertices on one azimuth.
    void DeleteVertPoint();
    // mode 0 compares angles, 1 chart positions; keepEdges keeps a point
    // on the least or greatest azimuth over one the same on the chart.
    void DeleteSamePoint(int mode, bool keepEdges = false);
    void DeleteParallelPoint(int mode);
    // Removes spikes that run out and straight back, on the chart / in the
    // angle plane.
    void DeleteNeedleShape();
    void DeleteNeedleShape2();
    // A horizon vertex at azimuth a in the first horizon edge that spans it;
    // its chart position stays unset until ConvertCoordXY.
    bool InsertXCoord(double a);
    void InsertXCoord();
    // One circular segment per horizon edge.
    void SetBowShape();
    void CheckAngle() const;
    void ConvertCoordXY();
    bool IsExist(const CSphereCoordD2D& pt) const;
    bool CheckNearPoint(int a, int m, int b) const;
    int CheckNearPoint(int a, int b) const;
    void CheckCoordXY() const {}

    // ---- crossing repair: chords of the chart that cross get vertices of
    // the angle-plane edge they cross.

    // At most this many vertices per vertex the outline had are inserted by
    // one repair; beyond it the repair stops.
    static constexpr int MaxCrossInsertsPerVertex = 8;
    // With passedEndsOnly an edge takes the azimuth of a crossing edge's end
    // only where its chord passes that end (as between two outlines: a sky
    // piece of the boundary-line form runs along several).
    void CheckCross(bool passedEndsOnly = false);
    // Repairs against the tested edge ia -> ib (read afresh from the
    // outline; the two points are not used after insertions).
    void CheckCross(CSphereCoordD2D& a, CSphereCoordD2D& b, int ia, int ib);
    // The start of the first edge the chord a-b crosses, skipping both
    // edges at vertex skip; -1 when none.
    int CheckCross(CSphereCoordD2D a, CSphereCoordD2D b, int skip) const;

    // ---- division by a line of the angle plane

    // Appends the pieces on either side of the line p1 -> p2; false, nothing
    // appended, when the outline is not divided (or the line is too close
    // to a vertex to divide it soundly).
    bool Divide(CQelCoord2D p1, CQelCoord2D p2, CSphereRatioBlockParamArray& result) const;
    // Splits a piece in the line frame at its two lowest line positions;
    // false on a piece whose positions cannot be told apart.
    bool DividSub(CSphereCoordD2DArray& points, std::vector<double> xpos, CSphereRatioBlockParamArray& result,
                  bool* done) const;
    static int DividSearch(const CSphereCoordD2DArray& points, double x);
    static void DivideAddXpos(std::vector<double>& list, double x);

    bool Serialize(CQelArchive2& ar);
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;

private:
    void CheckCrossEdge(int ia, int ib, int* budget, bool passedEndsOnly = false);
};

// Chord tests of the crossing repair and of the crossing query.
bool IsLineCrossed(double ax, double ay, double bx, double by, double px, double py, double qx, double qy,
                   double* unused1, double* unused2);
double ElevationAngle(const CSphereCoordD2D& p, const CSphereCoordD2D& q, double azimuth);
bool CheckCross3(CSphereCoordD2D a, double ux, double uy, double length, CSphereCoordD2D p, CSphereCoordD2D q);
// The elevation at the azimuth of the edge's chord on the chart; false on a
// horizon edge (an arc) and where the ray meets the chord off the chart.
bool ChordElevation(const CSphereCoordD2D& p1, const CSphereCoordD2D& p2, double azimuth, double* elevation);
// Whether the elevation lies strictly between the edge's chord on the chart
// and the edge in the angle plane at the azimuth: a point there is passed
// by the chord, which crosses the outline it belongs to.
bool ChordPassesElevation(const CSphereCoordD2D& p1, const CSphereCoordD2D& p2, double azimuth, double elevation);

class CSphereRatioBlockParamArray : public std::vector<CSphereRatioBlockParam> {
public:
    using std::vector<CSphereRatioBlockParam>::vector;

    bool operator==(const CSphereRatioBlockParamArray& other) const;
    bool operator!=(const CSphereRatioBlockParamArray& other) const { return !(*this == other); }

    bool Serialize(CQelArchive2& ar);
};

class CSphereRatioBlock {
public:
    CSphereRatioBlockParamArray m_Block;
    double m_Ratio = -1.0;
    CSphereFunShapeParamArray m_FunShape;
    std::int32_t m_AngleStep = 10;
    std::int32_t m_Mode = 1;
    std::int32_t m_WallMode = 2;
    bool m_bOption = false;
    bool m_bFunShape = false;
    bool m_bExpand = false;
    const char* m_pDumpPath = DefaultDumpPath;

    static constexpr const char* DefaultDumpPath = "c:\\天空率debug.dat";
    static constexpr int Version = 1006;
    // CalcSphereRatio refuses a step below 1 degree (an old record's -1):
    // sectors and expansion would not end, and walls would not be sampled.
    static constexpr int CodeStepTooSmall = 7;
    // CalcSphereRatio refuses a view direction or a check point that is not
    // a finite number, a block of fewer than three vertices or with a
    // coordinate that is not, and a block whose outline crosses itself,
    // loops in a figure-eight or within itself: none can be projected or
    // cut (an outline that only touches itself is the region it encloses).
    static constexpr int CodeBadInput = 8;
    // The outlines gave a sky factor below 0 or above 1: they do not measure
    // the sky seen, and no figure is better than a wrong one.
    static constexpr int CodeNoShare = 9;
    // The triangles of an outline do not sum to its area (they overlap or
    // leave gaps): the per-sector forms refuse rather than count them.
    static constexpr int CodeTrianglesOffArea = 10;
    // The boundary-line form cut a sector into a sky piece that runs the
    // wrong way round, or met a line that no piece holds: it refuses rather
    // than drop that sky or cover.
    static constexpr int CodeSkyOffSector = 11;
    // Expanding afterwards, a moved outline reached into a hole of its
    // sector (the sky seen between outlines, which is not moved): the
    // per-sector forms cannot tell the sky left there and refuse.
    static constexpr int CodeMovedIntoHole = 12;
    // An invariant of the computation failed (a QEL_ASSERT) on these
    // blocks: CalcSphereRatio refuses instead of stopping the host, with
    // the assertion handler in place before put back.
    static constexpr int CodeInvariantFailed = 13;
    static constexpr int EmptyRecordBytes = 43;

    CSphereRatioBlock() = default;
    CSphereRatioBlock(const CSphereRatioBlock&) = default;
    CSphereRatioBlock& operator=(const CSphereRatioBlock&) = default;
    virtual ~CSphereRatioBlock() = default;

    bool operator==(const CSphereRatioBlock& other) const;
    bool operator!=(const CSphereRatioBlock& other) const { return !(*this == other); }

    // Drops the blocks and sectors and the ratio; the settings stay.
    void Clear();

    double GetRatio() const { return m_Ratio; }
    int BlockSize() const { return static_cast<int>(m_Block.size()); }
    int BlockSize(int i) const { return static_cast<int>(Block(i).m_pt.size()); }
    CSphereCoordD2D GetBlockData(int i, int j) const { return Block(i).GetBlockData(j); }
    int GetTriangleSize(int i) const { return static_cast<int>(Block(i).m_Triangle.size()); }
    void GetTriangleData(int i, int j, CQelCoord2D* out) const;
    int GetBowShapeSize(int i) const { return static_cast<int>(Block(i).m_BowShape.size()); }
    CSphereBowShapeParam GetBowShape(int i, int j) const { return Block(i).m_BowShape[static_cast<std::size_t>(j)]; }
    int GetFunShapeSize() const { return static_cast<int>(m_FunShape.size()); }
    CSphereBowShapeParam GetFunShape(int j) const { return m_FunShape[static_cast<std::size_t>(j)]; }

    // Area of the circular segment of the unit disc with central angle t.
    static double CalcBowShapeArea(double angle);
    void CalcBlockArea();
    double GetBlockArea() const;
    double GetBowShapeArea(int mode) const;
    double GetTriangleArea(int mode) const;
    double GetFunShapeArea(int mode) const { return m_FunShape.GetArea(mode); }
    void CalcRatio(bool byTriangles, int mode);

    // ---- the calculation

    // The sky factor of the check point (world metres, its height the eye's)
    // looking along angle (radians), in one pass by areas or sector by sector
    // by triangles: 0, 1 cancelled, 4, 5, 6 from the union and the split,
    // CodeStepTooSmall, CodeBadInput, CodeNoShare, CodeTrianglesOffArea or
    // CodeSkyOffSector from the split, CodeMovedIntoHole, or
    // CodeInvariantFailed. *ratio gets m_Ratio on 0, else -1.
    // The progress object may be null.
    int CalcSphereRatio(CQelProgressCore* progress, double angle, bool mirror, CQelBlockCubeArray& blocks,
                        CQelCoord3D point, double* ratio, bool byTriangles, std::vector<int>* unused);
    // The blocks cut in plan into azimuth sectors of step degrees around the
    // point, in increasing azimuth from angle - 180 to angle + 180 degrees;
    // the two half-planes, right first, for a step below 1; none without a
    // point. Blocks a hair beside the point are cut in a plan magnified
    // about it, so that the cuts keep their points apart.
    static std::vector<CQelBlockCubeArray> DivideBlock(CQelBlockCubeArray& blocks, CQelCoord3D* point, double angle,
                                                       int step);
    // The block's convex pieces (CQelBlockCube::CutBlock), cut in the plan
    // magnified about the point as DivideBlock cuts; false, pieces
    // untouched, where the block does not split.
    static bool CutConvex(const CQelBlockCube& block, const CQelCoord2D& point, std::vector<CQelBlockCube>& pieces);
    // Lowers the tops (wall mode 0) or raises the bottoms (1) of the
    // enclosing blocks by each vertex's offset from the middle of its sector.
    // Does nothing with a step below 1.
    void BlockExpand();

    bool Serialize(CQelArchive2& ar);
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;

    // The developer's dump of the blocks at m_pDumpPath.
    void Save() const;
    bool Load();

private:
    const CSphereRatioBlockParam& Block(int i) const { return m_Block[static_cast<std::size_t>(i)]; }
    // Wall mode 0 or 1 without expanding while projecting: project plainly at
    // 1 degree and expand the finished outlines.
    bool ExpandsAfterwards() const { return !m_bExpand && (m_WallMode == 0 || m_WallMode == 1); }
    // One sector of the per-sector forms, computed into work.
    int CalcSector(const CSphereA& projector, CQelCoord3D& point, CQelBlockCubeArray& sector, CSphereRatioBlock& work);
    // CalcSphereRatio's computation, where a failed invariant may throw.
    int Calc(CQelProgressCore* progress, double angle, bool mirror, CQelBlockCubeArray& blocks, CQelCoord3D point,
             double* ratio, bool byTriangles);
};

class CSphereRatioBlockArray : public std::vector<CSphereRatioBlock> {
public:
    bool operator==(const CSphereRatioBlockArray& other) const;
    bool operator!=(const CSphereRatioBlockArray& other) const { return !(*this == other); }
};
