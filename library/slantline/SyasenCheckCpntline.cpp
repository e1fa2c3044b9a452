#include "library/slantline/SyasenCheckCpntline.hpp"

#include "library/core/QelAssert.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/geometry/QelRecord.hpp"
#include "library/sunshadow/ObjectListAccess.hpp"

#include <algorithm>
#include <cmath>

namespace {

// An empty line stores its count alone.
constexpr std::size_t kMinLineBytes = 4;

// The spreading places at most kMaxPoints points.
bool IsFull(const CSphereRatioParamArray& points)
{
    return static_cast<int>(points.size()) >= CSyasenCheckCpntlineArray::kMaxPoints;
}

// A point joins the list unless it repeats the first or the last one.
void AddCheckPoint(CSphereRatioParamArray& points, const CQelCoord3D& p)
{
    if (IsFull(points)) return;
    if (!points.empty() && (points.front().GetPoint() == p || points.back().GetPoint() == p)) return;
    points.emplace_back().SetPoint(p);
}

// The even spacing of a length that is not larger than the pitch; the
// largest spacing so far is kept in *used.
double Spacing(double length, double pitch, double* used)
{
    double n = std::trunc(length / pitch);
    if (____fcmp(length - n * pitch) != 0) n += 1.0;
    if (!(n >= 1.0)) n = 1.0;
    n = std::min(n, static_cast<double>(CSyasenCheckCpntlineArray::kMaxParts));
    const double spacing = length / n;
    if (spacing > *used) *used = spacing;
    return spacing;
}

CQelArc ArcAt(const CQelCoord3DCrsPntArray& line, std::size_t centre)
{
    CQelArc arc;
    arc.m_Beg = line[centre - 1];
    arc.m_Center = line[centre];
    arc.m_End = line[centre + 1];
    arc.m_bCCW = line[centre].m_CrsType == CQelCoord3DCrsPnt::CENTER_CCW;
    return arc;
}

// A damaged record can hold coordinates that are no numbers: such a line has
// no length nor arc angles to place points by.
bool IsFiniteLine(const CQelCoord3DCrsPntArray& line)
{
    return std::all_of(line.begin(), line.end(), [](const CQelCoord3DCrsPnt& p) {
        return std::isfinite(p.m_x) && std::isfinite(p.m_y) && std::isfinite(p.m_z);
    });
}

// An arc whose begin or end lies on its centre, or that ends where it
// begins, has no angle to turn through (its angles alone would make the
// latter a whole turn): it adds nothing, and its end point closes a
// straight piece.
bool IsEmptyArc(const CQelArc& arc)
{
    const CQelCoord2D centre(arc.m_Center.m_x, arc.m_Center.m_y);
    const CQelCoord2D beg(arc.m_Beg.m_x, arc.m_Beg.m_y);
    const CQelCoord2D end(arc.m_End.m_x, arc.m_End.m_y);
    if (fcmp6(length_2point(beg, centre)) <= 0 || fcmp6(length_2point(end, centre)) <= 0) return true;
    if (fcmp6(length_2point(beg, end)) <= 0) return true;
    const double length = arc.GetArcLength();
    return !std::isfinite(length) || fcmp6(length) <= 0;
}

// Walks the pieces of a line as the spreading does: each straight piece
// from the previous point, each arc from it about its centre; an empty arc
// moves the walk on by its centre only. The walk ends when done says so.
template <class Straight, class Curved, class Done>
void WalkPieces(const CQelCoord3DCrsPntArray& line, Straight straight, Curved curved, Done done)
{
    if (line.empty()) return;
    CQelCoord3D prev = line[0];
    std::size_t k = 1;
    while (k < line.size() && !done()) {
        const CQelCoord3DCrsPnt& point = line[k];
        if (!point.IsCenterType()) {
            if (straight(prev, point)) prev = point;
            ++k;
            continue;
        }
        // A centre without the arc's end point closes nothing.
        if (k + 1 >= line.size()) break;
        CQelArc arc = ArcAt(line, k);
        arc.m_Beg = prev;
        if (IsEmptyArc(arc)) {
            ++k;
            continue;
        }
        curved(arc);
        prev = line[k + 1];
        k += 2;
    }
}

double LineLength(const CQelCoord3DCrsPntArray& line)
{
    double length = 0.0;
    WalkPieces(
        line,
        [&length](const CQelCoord3D& from, const CQelCoord3D& to) {
            length += length_2point(from, to);
            return true;
        },
        [&length](const CQelArc& arc) { length += arc.GetArcLength(); }, [] { return false; });
    return length;
}

} // namespace

CQelObject* CSyasenCheckCpntlineArray::GetElement(int Index)
{
    return qel::objlist::Element(*this, Index);
}

void CSyasenCheckCpntlineArray::AddElement(CQelObject* pObject)
{
    qel::objlist::Add<CQelCoord3DCrsPntArray>(*this, pObject);
}

void CSyasenCheckCpntlineArray::Erase(int Index)
{
    qel::objlist::Erase(*this, Index);
}

bool CSyasenCheckCpntlineArray::operator==(const CSyasenCheckCpntlineArray& other) const
{
    return QelListEqual(*this, other);
}

bool CSyasenCheckCpntlineArray::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSyasenCheckCpntlineArray", 2);
    return QelSerializeList(ar, static_cast<std::vector<CQelCoord3DCrsPntArray>&>(*this), kMinLineBytes);
}

bool CSyasenCheckCpntlineArray::LoadData(CQelFileIO& file, int* budget)
{
    return QelRecordLoadList(file, budget, *this, static_cast<long long>(kMinLineBytes));
}

bool CSyasenCheckCpntlineArray::SaveData(CQelFileIO& file) const
{
    return QelRecordSaveList(file, *this);
}

void CSyasenCheckCpntlineArray::CreateCheckPoint(bool bWholeLine, double* pPitch, CSphereRatioParamArray& points) const
{
    points.clear();
    if (empty() || !pPitch || !(*pPitch > 0.0)) return;
    const double wanted = *pPitch;
    *pPitch = 0.0;
    // Room for the points at once: a point is a large record, and growing
    // the list step by step copies every one of them again.
    double expected = 0.0;
    for (const CQelCoord3DCrsPntArray& line : *this)
        if (IsFiniteLine(line)) expected += LineLength(line) / wanted + static_cast<double>(line.size()) + 1.0;
    if (!(expected < kMaxPoints)) expected = kMaxPoints;
    points.reserve(static_cast<std::size_t>(expected));
    for (const CQelCoord3DCrsPntArray& line : *this) {
        // At the cap nothing more is placed: the walk ends there.
        if (IsFull(points)) break;
        if (!IsFiniteLine(line)) continue;
        const double lineSpacing = bWholeLine ? Spacing(LineLength(line), wanted, pPitch) : 0.0;
        double offset = 0.0;
        WalkPieces(
            line,
            [&](const CQelCoord3D& from, const CQelCoord3D& to) {
                double spacing = lineSpacing;
                if (!bWholeLine) {
                    offset = 0.0;
                    const double length = length_2point(from, to);
                    // Too short a piece produces nothing; the previous point stays.
                    if (fcmp6(length) <= 0) return false;
                    spacing = Spacing(length, wanted, pPitch);
                }
                CreateChkPntLineType(from, to, spacing, &offset, points);
                return true;
            },
            [&](const CQelArc& arc) {
                double spacing = lineSpacing;
                if (!bWholeLine) {
                    offset = 0.0;
                    spacing = Spacing(arc.GetArcLength(), wanted, pPitch);
                }
                CreateChkPntArcType(arc, spacing, &offset, points);
            },
            [&points] { return IsFull(points); });
    }
}

void CSyasenCheckCpntlineArray::CreateChkPntLineType(CQelCoord3D from, CQelCoord3D to, double pitch, double* pOffset,
                                                     CSphereRatioParamArray& points)
{
    double c = 1.0, s = 0.0, length = 0.0;
    CalcCosSin(from, to, &c, &s, &length);
    const double o = *pOffset;
    double t = o;
    // Bounded, so that no spacing or offset can keep the walk going.
    for (int k = 0; k <= kMaxParts + 1; ++k) {
        t = o + k * pitch;
        if (!std::isfinite(t) || fcmp6(t - length) > 0 || IsFull(points)) break;
        const double share = length > 0.0 ? t / length : 0.0;
        AddCheckPoint(points, CQelCoord3D(from.m_x + t * c, from.m_y + t * s, from.m_z + share * (to.m_z - from.m_z)));
        if (!(pitch > 0.0)) {
            t = length + 1.0;
            break;
        }
    }
    *pOffset = pitch > 0.0 ? std::fmod(t - length, pitch) : 0.0;
}

void CSyasenCheckCpntlineArray::CreateChkPntArcType(const CQelArc& arc, double pitch, double* pOffset,
                                                    CSphereRatioParamArray& points)
{
    double a0 = arc.GetBegAng();
    double a1 = arc.GetEndAng();
    arc.AngleNormalize(a0, a1);
    const double r = arc.GetRadius();
    const double o = *pOffset;
    const double sense = arc.m_bCCW ? 1.0 : -1.0;
    double theta = a0;
    for (int k = 0; k <= kMaxParts + 1; ++k) {
        theta = a0 + sense * (o + k * pitch) / r;
        if (!std::isfinite(theta) || fcmp6(sense * (theta - a1)) > 0 || IsFull(points)) break;
        AddCheckPoint(points, CQelCoord3D(arc.m_Center.m_x + r * std::cos(theta), arc.m_Center.m_y + r * std::sin(theta),
                                          arc.m_Center.m_z));
        if (!(pitch > 0.0)) {
            theta = a1 + sense;
            break;
        }
    }
    *pOffset = pitch > 0.0 ? std::fmod(sense * (theta - a1) * r, pitch) : 0.0;
}
