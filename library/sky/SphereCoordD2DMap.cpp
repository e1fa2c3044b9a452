// The sky map of one check point: the walls of the blocks above the eye on
// the chart, the regions they cover, picking, annotations and the visible
// top corners.
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/sky/SphereA.hpp"
#include "library/sky/SphereBlkDataNew.hpp"
#include "library/sky/SphereCoordD2D.hpp"
#include "library/sky/SphereRatioBlock.hpp"
#include "library/sunshadow/QelBaseParam.hpp"
#include "library/sunshadow/SphereAngleParam.hpp"

#include <cmath>

namespace {

// An azimuth far outside a few turns first loses its whole turns, so that
// the reductions by one turn end.
double NearTurn(double a)
{
    const double turn = 2 * SphereRatioPi();
    // fmod keeps the sign and leaves less than one turn, so 100 becomes about 5.75; values within
    // four turns pass unchanged.
    return std::fabs(a) > 4 * turn ? std::fmod(a, turn) : a;
}

} // namespace

void CSphereCoordD2DArrayArray::SetSphereCoord(CQelBaseParam& param, CQelBlockCubeArray& blocks, CQelCoord3D* point,
                                               bool mirror)
{
    // Both lists are emptied first, so a null point leaves an empty map.
    clear();
    m_BlockArea.clear();
    if (point == nullptr) return;

    CSphereA projector;
    projector.m_AngleStep = 10;
    projector.m_ProjType = CSphereA::PROJ_ORTHO;
    projector.m_bMirror = mirror;
    projector.SetChkPnt(point, param.m_ViewAngle);

    CQelBlockCubeArray high;
    for (const CQelBlockCube& block : blocks)
        if (block.ZMax() > point->m_z) high.AddBlock(block);
    std::vector<CQelBlockCubeArray> halves = CSphereRatioBlock::DivideBlock(high, point, param.m_ViewAngle, 0);

    CSphereBlkDataArrayNew work;
    int code = 0;
    // The walk stops at the first nonzero code from registration, and the regions and walls
    // gathered before it stay.
    for (std::size_t h = 0; h < halves.size() && code == 0; ++h) {
        for (std::size_t k = 0; k < halves[h].size() && code == 0; ++k) {
            const CQelBlockCube& piece = halves[h][k];
            CQelBlockCubeArray one;
            one.push_back(piece);
            // Only the faces this piece adds, from this index on, become its regions.
            const std::size_t before = work.m_PolyArea.size();
            code = projector.RegistSphereRatio2(-1, false, point, one, work);
            // A sloped top cut at the eye into several parts registers each.
            for (std::size_t f = before; code == 0 && f < work.m_PolyArea.size(); ++f) {
                CQelAreaCoord2D region;
                for (const CSpherePolyAreaFlag& entry : work.m_PolyArea[f])
                    region.push_back(SphereAnglePoint(work.m_PolyCoord[static_cast<std::size_t>(entry.m_Idx)]));
                region.SetMaxMin();
                region.SetArea();
                m_BlockArea.push_back(region);
            }
            for (const CSphereCoordD2DArray& wall : projector.GetSphereBlock(piece, -1, false)) push_back(wall);
        }
    }
}

bool CSphereCoordD2DArrayArray::SearchPoint(CWindowPort*, CQelCoord2D pick, double tolerance, CQelCoord3D& point,
                                            bool unrotated, double angle, CSphereAngleParam* param) const
{
    // Only a strictly nearer point is accepted, so a point exactly at the tolerance is missed and
    // a tie keeps the earlier one.
    double best = tolerance;
    bool found = false;
    const double c = std::cos(angle), s = std::sin(angle);
    for (const CSphereCoordD2DArray& outline : *this) {
        for (const CSphereCoordD2D& p : outline) {
            CQelCoord2D at = p.m_XY;
            // Turns the chart position counter-clockwise by angle about the disc centre.
            if (!unrotated) at = CQelCoord2D(p.m_XY.m_x * c - p.m_XY.m_y * s, p.m_XY.m_x * s + p.m_XY.m_y * c);
            const double d = std::hypot(at.m_x - pick.m_x, at.m_y - pick.m_y);
            if (!(d < best)) continue;
            found = true;
            best = d;
            if (param == nullptr) continue;
            const CQelCoord3D& src = p.m_SrcPt;
            param->m_Valid = true;
            // The annotation is rewritten at each nearer point, so it ends with the nearest; the
            // eye-frame point is turned by the same angle and moved to the eye.
            param->m_Point.m_x = src.m_x * c - src.m_y * s + point.m_x;
            param->m_Point.m_y = src.m_x * s + src.m_y * c + point.m_y;
            param->m_Point.m_z = src.m_z + point.m_z;
            // Direction is pi/2 minus the azimuth, so azimuth 0 gives pi/2.
            param->m_Direction = SphereRatioPi() / 2 - p.m_AD;
            param->m_Elevation = p.m_AE;
        }
    }
    return found;
}

bool CSphereCoordD2DArrayArray::SearchPoint(CQelCoord2D& angles, CSphereCoordD2D& found) const
{
    for (const CSphereCoordD2DArray& outline : *this)
        for (const CSphereCoordD2D& p : outline)
            if (std::fabs(p.m_AD - angles.m_x) <= 1e-6 && std::fabs(p.m_AE - angles.m_y) <= 1e-6) {
                found = p;
                return true;
            }
    return false;
}

void CSphereCoordD2DArrayArray::SetAngleParam(CSphereAngleParamArray* list, CQelCoord3D& point, double c, double s,
                                              CQelCoord3D world) const
{
    if (list == nullptr) return;
    const double dx = world.m_x - point.m_x, dy = world.m_y - point.m_y;
    // Turns the offset from the eye by the inverse of the turn given by c and s: with c 0 and s 1,
    // offset (1, 0) becomes (0, -1).
    const CQelCoord3D q(dx * c + dy * s, -dx * s + dy * c, world.m_z - point.m_z);
    const CSphereCoordD2D* hit = nullptr;
    for (const CSphereCoordD2DArray& outline : *this) {
        // Each axis must match the stored eye-frame point within 1e-4, and the first match ends
        // both loops.
        for (const CSphereCoordD2D& p : outline)
            if (std::fabs(p.m_SrcPt.m_x - q.m_x) <= 1e-4 && std::fabs(p.m_SrcPt.m_y - q.m_y) <= 1e-4
                && std::fabs(p.m_SrcPt.m_z - q.m_z) <= 1e-4) {
                hit = &p;
                break;
            }
        if (hit != nullptr) break;
    }
    // A world point that is not among the projected points leaves the list untouched.
    if (hit == nullptr) return;

    const double pi = SphereRatioPi();
    CSphereAngleParam param;
    param.m_Valid = true;
    param.m_Point = world;
    param.m_Direction = NearTurn(pi / 2 - hit->m_AD);
    param.m_Elevation = hit->m_AE;
    while (param.m_Direction < -1e-6) param.m_Direction += 2 * pi;
    while (param.m_Direction >= 2 * pi - 1e-6) param.m_Direction -= 2 * pi;
    // Direction is wrapped into [-1e-6, 2pi - 1e-6) before the list toggles it: azimuth pi gives
    // -pi/2, which is stored as 3pi/2.
    list->SetAngleParam(param);
}

bool CSphereCoordD2DArrayArray::IsInArea(CQelCoord2D& angles) const
{
    for (const CQelAreaCoord2D& region : m_BlockArea)
        if (region.InArea(angles, 1e-7, 1e-7) == 1) return true;
    return false;
}

void CSphereCoordD2DArrayArray::AddAngleParam(CSphereCoordD2DArray& list, std::vector<double>& keys,
                                              CSphereCoordD2D& point, double key)
{
    const double pi = SphereRatioPi();
    // A finite azimuth is reduced into [-pi, pi), so 3pi/2 becomes -pi/2; a non-finite one is not
    // touched.
    if (std::isfinite(point.m_AD)) {
        point.m_AD = NearTurn(point.m_AD);
        while (point.m_AD >= pi) point.m_AD -= 2 * pi;
        while (point.m_AD < -pi) point.m_AD += 2 * pi;
    }
    const double a = point.m_AD;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const double b = list[k].m_AD;
        // Azimuths one turn apart within 1e-6 count as the same.
        if (std::fabs(b - a) > 1e-6 && std::fabs(b - (a + 2 * pi)) > 1e-6 && std::fabs(b - (a - 2 * pi)) > 1e-6)
            continue;
        // A match is replaced only when the new point is higher by more than 1e-6, and either way
        // nothing is added.
        if (list[k].m_AE < point.m_AE - 1e-6) {
            list[k] = point;
            keys[k] = key;
        }
        return;
    }
    // The new point goes before the first key lower by more than 1e-6, so keys descend and
    // near-equal keys keep arrival order: keys 3 and 1 take 2 between them.
    std::size_t at = 0;
    while (at < keys.size() && !(keys[at] < key - 1e-6)) ++at;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), point);
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), key);
}

CSphereCoordD2DArray CSphereCoordD2DArrayArray::SearchAngleParam(CSphereAngleParamArray*)
{
    CSphereCoordD2DArray candidates;
    std::vector<double> keys;
    for (CSphereCoordD2DArray& outline : *this) {
        const std::size_t n = outline.size();
        for (std::size_t j = 0; j < n; ++j) {
            CSphereCoordD2D& p = outline[j];
            // Points at zero elevation within 1e-6, or of a type other than 1, are skipped.
            if (std::fabs(p.m_AE) <= 1e-6 || p.m_Type != 1) continue;
            const CSphereCoordD2D& prev = outline[j == 0 ? n - 1 : j - 1];
            const CSphereCoordD2D& next = outline[j + 1 == n ? 0 : j + 1];
            // Inside a rising run of azimuths: no corner.
            if (prev.m_AD < p.m_AD - 1e-6 && p.m_AD < next.m_AD - 1e-6) continue;
            CQelCoord2D at = SphereAnglePoint(p);
            // A corner strictly inside any piece's region is skipped.
            if (IsInArea(at)) continue;
            // The key is the azimuth as read here, before AddAngleParam reduces the point in
            // place, so the outline's own point changes too.
            AddAngleParam(candidates, keys, p, p.m_AD);
        }
    }
    return candidates;
}
