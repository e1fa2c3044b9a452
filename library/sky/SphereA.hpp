#pragma once
// The projector of one check point onto the sky chart: the eye frame (origin
// at the check point in plan, x along the view direction, y to its left,
// heights above the eye), four chart projections, the projection of block
// walls and face edges sampled at the azimuth steps, and the sun's place on
// the chart.

#include "library/geometry/Affine.hpp"
#include "library/geometry/QelCoord.hpp"
#include "library/sky/SphereCoordD2D.hpp"

#include <cstdint>
#include <vector>

class CQelAreaCoord3D;
class CQelBaseParam;
class CQelBlockCoord;
class CQelBlockCube;
class CQelBlockCubeArray;
class CSphereBlkDataArrayNew;
class CSunConst;

// One sample of a wall in the expanded projection.
class CSphereAWork {
public:
    enum KIND { KIND_NORMAL = 0, KIND_STEP = 1, KIND_CENTER = 2 };

    CQelCoord3DEx m_Pos;    // eye-frame plan position, top and bottom above the eye
    std::int32_t m_Kind = 0; // KIND
    double m_AD = 0.0;      // azimuth in degrees
    double m_AE = 0.0;      // elevation in radians (not used by the samplers)

    CSphereAWork() = default;
    CSphereAWork(const CQelCoord3DEx& pos, double ad, int kind) : m_Pos(pos), m_Kind(kind), m_AD(ad) {}
    CSphereAWork(const CSphereAWork&) = default;
    CSphereAWork& operator=(const CSphereAWork&) = default;
};

class CSphereA {
public:
    enum PROJTYPE { PROJ_STEREO = 0, PROJ_ORTHO = 1, PROJ_EQUIDISTANT = 2, PROJ_EQUALAREA = 3 };

    CAffine m_Affine;    // world -> eye frame
    CAffine m_AffineInv; // eye frame -> world
    std::int32_t m_AngleStep = 0; // azimuth sector width, whole degrees
    std::int32_t m_ProjType = -1; // PROJTYPE; -1 unset
    bool m_bMirror = false;
    bool m_bChkPnt = false;
    // Walls take vertices on their chords where other outlines pass between
    // or cross them (RegistSphereRatio2).
    bool m_bBendChords = true;
    CQelCoord3D m_ChkPnt;

    CSphereA() = default;
    CSphereA(const CSphereA&) = default;
    CSphereA& operator=(const CSphereA&) = default;
    virtual ~CSphereA() = default;

    // Sets the eye frame at the point looking along angle (radians); a null
    // point only marks the eye as unset.
    void SetChkPnt(const CQelCoord3D* point, double angle);

    static double asqrt(double v);
    // Chart radius of elevation h: 1 on the horizon, 0 at the zenith.
    double CalcRadius(double h) const;

    // Azimuth and elevation of the point's source point; points behind the
    // eye continue the half of the chart named by side (+1 or -1).
    void SphereGetAngle(int side, CSphereCoordD2D* p) const;
    // The angles, then the chart position.
    void SphereAPos(int side, CSphereCoordD2D* p) const;

    // Where the eye ray at azimuth angle (degrees) meets the line through p1
    // and p2 (eye-frame plan points); heights 0. When the line runs along the
    // ray without a crossing being defined, *defined is set false and the
    // eye is returned.
    CQelCoord3DEx CalcSphereCoord(int unused, CQelCoord2D p1, CQelCoord2D p2, double angle,
                                  bool* defined = nullptr) const;

    // The sun's chart position at the clock time (hours); false, the point
    // untouched, while the sun is not above the horizon or has no direction
    // on the chart (at a pole).
    bool CalcSunPosition(const CQelBaseParam& param, const CSunConst& sun, double time, CQelCoord2D* pos) const;

    // ---- plain wall projection

    // One closed outline of the wall b1 -> b2 (eye frame, heights above the
    // eye): bottom edge forward, top edge back. 1 when two or more points
    // were appended, else 0.
    int CalcSide(CQelBlockCoord b1, CQelBlockCoord b2, int side, int mode, bool expand,
                 CSphereCoordD2DArray& out) const;
    // Samples of the line p1 -> p2 at the multiples of s degrees between the
    // azimuths a1 and a2; empty for s <= 0 and for a line through the eye.
    std::vector<CQelCoord3DEx> InsertAnglePoint(int unused, CSphereCoordD2D p1, CSphereCoordD2D p2, double a1,
                                                double a2, int s) const;
    // The edge e1 -> e2 of a face as an open polyline.
    bool CalcSideArea(CQelCoord3D e1, CQelCoord3D e2, int side, CSphereCoordD2DArray& out) const;

    // ---- expanded wall projection

    // Lowers the top (which 0) or raises the bottom (which 1) by the point's
    // offset from the middle of its azimuth sector. False, nothing changed,
    // without a positive step.
    bool Expand(CQelCoord3DEx& pos, int which) const;
    static void AddAngle(std::vector<CSphereAWork>& list, double angle, bool rising);
    // The work list of a wall from azimuth a1 to a2 (degrees); empty without
    // a positive step and for a line through the eye.
    std::vector<CSphereAWork> InsertAnglePointExpand0(int unused, CSphereCoordD2D p1, CSphereCoordD2D p2, double a1,
                                                      double a2, int mode, int step) const;
    bool CalcSideExpand0(CQelBlockCoord b1, CQelBlockCoord b2, int side, int mode, CSphereCoordD2DArray& out) const;
    bool CalcSideExpand0Area(CQelCoord3D e1, CQelCoord3D e2, int side, CSphereCoordD2DArray& out) const;

    // ---- blocks and faces registered in the outline union

    // One outline per wall of the block, as the eye sees it.
    std::vector<CSphereCoordD2DArray> GetSphereBlock(CQelBlockCube block, int mode, bool expand) const;
    // The outline of a face lying wholly on one side of the view axis.
    std::vector<CSphereCoordD2DArray> GetSphereBlockArea(CQelAreaCoord3D face) const;
    CSphereCoordD2DArray GetSphereArea(CQelAreaCoord3D face, int unused1, bool unused2) const;
    // Registers each block's walls, united, as one face of the builder; the
    // first code other than 0 ends it.
    int RegistSphereRatio2(int mode, bool expand, CQelCoord3D* unused, CQelBlockCubeArray& blocks,
                           CSphereBlkDataArrayNew& builder) const;
    // Unites the outlines of one volume and adds the union as one face: 0,
    // or the code of the crossing step or of the walk (4).
    int RegistSphereRatioCommon(std::vector<CSphereCoordD2DArray>& outlines, CSphereBlkDataArrayNew& builder) const;
    int RegistSphereRatioFace(int mode, bool expand, CQelCoord3D* unused, CQelAreaCoord3D& face,
                              CSphereBlkDataArrayNew& builder) const;

private:
    // The wall outlines of each piece of the block above the eye.
    std::vector<std::vector<CSphereCoordD2DArray>> GetSphereBlockPieces(CQelBlockCube block, int mode,
                                                                        bool expand) const;
    // The crossing of CalcSphereCoord; false where none is defined. With
    // check set, the cases that only a caller's error can reach assert.
    static bool CrossEyeRay(CQelCoord2D a, CQelCoord2D b, double angle, bool check, CQelCoord3DEx* out);
    // That crossing with the wall e1 -> e2 strictly between its ends: a line
    // a rounding off a ray (a cut along a ray through an eye a hair from a
    // face, a wall seen end-on) meets it anywhere along it, even behind the
    // eye.
    static bool CrossWithin(CQelCoord2D e1, CQelCoord2D e2, double angle, CQelCoord3DEx* out);
    bool CanProject(const CQelCoord2D& e1, const CQelCoord2D& e2) const;
    // A projected point of an eye-frame source point.
    CSphereCoordD2D Project(int side, double x, double y, double z, std::uint8_t type) const;
};
