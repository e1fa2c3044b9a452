/*
 * Fits a section line to a site and fills it with what the line cuts. SetLength takes the line's
 * direction from the reference line and its span from the site's vertices, and SetLine turns the
 * offset and span into plan end points. CutBlock reads those end points, so it needs SetLength
 * first: it divides the given blocks, a thin ground slab of the site and the height areas by the
 * line. For a line across a reference line that lies on a site edge, it also adds the road's two
 * section points. DoReverse flips the line in place, and the array class stores and compares whole
 * lines.
 */
#include "library/slantline/SyasenCheckSectionLine.hpp"

#include "library/core/QelAssert.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/geometry/QelRecord.hpp"
#include "library/site/QelHsite.hpp"
#include "library/sunshadow/ObjectListAccess.hpp"
#include "library/sunshadow/QelBaseParam.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Fewer bytes than a section line holds in an archive or a record.
constexpr std::size_t kMinArchiveBytes = 64;
// The least size of one line's record, passed on by the array's LoadData.
constexpr long long kMinRecordBytes = 4 + 4 + 24 + 1 + 32 + 32 + 8;

CQelBlockCoord Vertex(double x, double y, double top, double bottom)
{
    CQelBlockCoord v(x, y);
    v.SetZH(top, nullptr);
    v.SetZL(bottom, nullptr);
    return v;
}

} // namespace

// Compares every stored field, the doubles exactly, so a line and its reversed copy are unequal.
bool CSyasenCheckSectionLine::operator==(const CSyasenCheckSectionLine& o) const
{
    return m_Line == o.m_Line && m_BaseLine == o.m_BaseLine && m_Dir == o.m_Dir && m_Offset == o.m_Offset
        && m_Blocks == o.m_Blocks && m_Min == o.m_Min && m_Max == o.m_Max && m_bReverse == o.m_bReverse
        && QelListEqual(m_Points, o.m_Points);
}

void CSyasenCheckSectionLine::SetLength(const CQelHSite& site, const CQelCoord2D* point, SECTIONLINE_DIR dir)
{
    // Without vertices the line would span the extreme doubles.
    if (site.empty()) return;
    m_Dir = dir;
    const CQelCoord2D& s = m_BaseLine.m_Beg;
    if (dir == SECTIONLINE_ACROSS) {
        m_Line.m_Cos = -m_BaseLine.m_Sin;
        m_Line.m_Sin = m_BaseLine.m_Cos;
        if (point)
            m_Offset = (point->m_x - s.m_x) * -m_Line.m_Sin + (point->m_y - s.m_y) * m_Line.m_Cos;
        else
            m_Offset = -m_BaseLine.m_Length / 2.0;
    } else {
        // Along: the line lies on the reference line itself.
        m_Line.m_Cos = m_BaseLine.m_Cos;
        m_Line.m_Sin = m_BaseLine.m_Sin;
        m_Offset = 0.0;
    }
    // The extremes make the first vertex set both ends of the span.
    m_Min = std::numeric_limits<double>::max();
    m_Max = -std::numeric_limits<double>::max();
    for (const CQelSiteTable& v : site) {
        const double t = (v.m_x - s.m_x) * m_Line.m_Cos + (v.m_y - s.m_y) * m_Line.m_Sin;
        m_Min = std::min(m_Min, t);
        m_Max = std::max(m_Max, t);
    }
    SetLine();
}

// Each end is the reference start plus t along the direction plus m_Offset along its left normal
// (-sin, cos), with t at m_Min and at m_Max; run it again after any of these change.
void CSyasenCheckSectionLine::SetLine()
{
    const CQelCoord2D& s = m_BaseLine.m_Beg;
    const double c = m_Line.m_Cos;
    const double sn = m_Line.m_Sin;
    auto at = [&](double t) {
        return CQelCoord2D(s.m_x + t * c - m_Offset * sn, s.m_y + t * sn + m_Offset * c);
    };
    m_Line.m_Beg = at(m_Min);
    m_Line.m_End = at(m_Max);
    m_Line.m_Length = length_2point(m_Line.m_Beg, m_Line.m_End);
}

// Negating direction, offset and span together means SetLine would give the same two points,
// swapped: the new m_Min is minus the old m_Max, and times the negated direction that lands on the
// old end. Each call flips the geometry whatever flag holds; flag only sets m_bReverse.
void CSyasenCheckSectionLine::DoReverse(int flag)
{
    m_bReverse = flag != 0;
    std::swap(m_Line.m_Beg, m_Line.m_End);
    std::swap(m_Min, m_Max);
    m_Line.m_Cos = -m_Line.m_Cos;
    m_Line.m_Sin = -m_Line.m_Sin;
    m_Min = -m_Min;
    m_Max = -m_Max;
    m_Offset = -m_Offset;
}

// Divides by the line through the current ends, so it follows the latest SetLength or DoReverse;
// each piece Divide returns is added.
void CSyasenCheckSectionLine::AddCut(CQelBlockCube block)
{
    const CQelCoord2D a0 = m_Line.m_Beg;
    const CQelCoord2D a1 = m_Line.m_End;
    std::vector<CQelBlockCube> pieces;
    if (block.Divide(nullptr, a0, a1, pieces, CQelBlockCube::DEL_BOT)) {
        for (const CQelBlockCube& piece : pieces) m_Blocks.AddBlock(piece);
    } else if (block.SidesOfLine(a0, a1) == CQelBlockCube::DEL_TOP) {
        // Only a block wholly left of the line: one across it that could
        // not be divided is dropped with those on the right.
        m_Blocks.AddBlock(block);
    }
}

void CSyasenCheckSectionLine::CutBlock(const CQelBaseParam& settings, const CQelBlockCubeArray& first,
                                       const CQelBlockCubeArray& second)
{
    // Replaces any earlier cut; the first list is cut, then the second.
    m_Blocks.clear();
    for (const CQelBlockCubeArray* list : {&first, &second})
        for (const CQelBlockCube& block : *list) AddCut(block);

    const CQelHSite& site = settings.m_HSite;
    {
        CQelBlockCube slab;
        // The ground slab runs from height 0 down to -0.01 over the site's vertices.
        for (const CQelSiteTable& v : site) slab.Append(Vertex(v.m_x, v.m_y, 0.0, -0.01));
        slab.SetType();
        slab.SetSyasen(true);
        slab.SetHikage(true);
        const bool bottom = slab.GetPlaneEquation(true);
        const bool top = slab.GetPlaneEquation(false);
        slab.SetMinMax();
        // A site without area has no slab to cut.
        if (bottom && top) AddCut(slab);
    }
    for (const CQelHeightArea& area : settings.m_HeightArea) {
        const double h = area.m_Height;
        CQelBlockCube block;
        // The block spans from the area's height to 0 either way: height 3 gives top 3 and bottom
        // 0, height -2 gives top 0 and bottom -2.
        for (const CQelCoord2D& p : area.m_Area) block.Append(Vertex(p.m_x, p.m_y, std::max(h, 0.0), std::min(h, 0.0)));
        block.SetSyasen(false);
        block.SetHikage(false);
        block.SetType();
        const bool bottom = block.GetPlaneEquation(true);
        const bool top = block.GetPlaneEquation(false);
        block.SetMinMax();
        if (bottom && top) AddCut(block);
    }

    m_Points.clear();
    const std::size_t n = site.size();
    const CQelCoord2D b0 = m_BaseLine.m_Beg;
    const CQelCoord2D b1 = m_BaseLine.m_End;
    const CQelCoord2D a0 = m_Line.m_Beg;
    const CQelCoord2D a1 = m_Line.m_End;
    for (std::size_t k = 0; k < n; ++k) {
        // Each edge runs from the previous vertex to this one, the first from the last vertex; u
        // measures along the edge from p, v across it, and within allows u from 0 to L with
        // fcmp5's tolerance.
        const CQelSiteTable& p = site[k == 0 ? n - 1 : k - 1];
        const CQelSiteTable& q = site[k];
        double c = 1.0, s = 0.0, L = 0.0;
        CalcCosSin(p, q, &c, &s, &L);
        auto u = [&](CQelCoord2D x) { return (x.m_x - p.m_x) * c + (x.m_y - p.m_y) * s; };
        auto v = [&](CQelCoord2D x) { return -(x.m_x - p.m_x) * s + (x.m_y - p.m_y) * c; };
        auto within = [L](double t) { return fcmp5(t) >= 0 && fcmp5(t - L) <= 0; };
        // Only an edge holding both ends of the reference line carries the road; a line along it
        // gets no points at any edge.
        if (!(fcmp5(v(b0)) == 0 && fcmp5(v(b1)) == 0 && within(u(b0)) && within(u(b1)))) continue;
        if (m_Dir != SECTIONLINE_ACROSS) continue;
        const double x1 = u(a0);
        const double x2 = u(a1);
        // Across, the line stands at right angles to that edge, so both of its ends project to the
        // same u.
        QEL_ASSERT(fcmp5(x1 - x2) == 0);
        CQelCoord2D x;
        double along = 0.0;
        // The end lying on the edge gives the point; if neither does, the search goes on to the
        // next edge.
        if (fcmp5(v(a0)) == 0 && within(x1)) {
            x = a0;
            along = x1;
        } else if (fcmp5(v(a1)) == 0 && within(x2)) {
            x = a1;
            along = x2;
        } else {
            continue;
        }
        const double h1 = p.m_roadHeight1;
        const double h2 = p.m_roadHeight2;
        // Height runs from p's first road height at p to its second at the edge's end: h1 1, h2 3,
        // L 10 and along 4 give 1.8; a zero-length edge keeps h1.
        const double z = L > 0.0 ? h1 + (h2 - h1) * along / L : h1;
        const double w = p.m_roadWidth;
        m_Points.emplace_back(x.m_x, x.m_y, z);
        // The second point lies the road width off the first along (sin, -cos) of the reference
        // line, its right normal; the first fitting edge ends the search, so at most two points
        // are kept.
        m_Points.emplace_back(x.m_x + w * m_BaseLine.m_Sin, x.m_y - w * m_BaseLine.m_Cos, z);
        return;
    }
}

bool CSyasenCheckSectionLine::LoadData(CQelFileIO& file, int* budget)
{
    std::int32_t version = 0;
    if (!QelRecordRead(file, budget, version)) return false;
    // Any version from 1000 to kRecordVersion is accepted, and the direction is cast from its
    // int32 unchecked.
    if (version < 1000 || version > kRecordVersion) return false;
    std::int32_t dir = 0;
    if (!QelRecordRead(file, budget, dir)) return false;
    m_Dir = static_cast<SECTIONLINE_DIR>(dir);
    // Fields come in SaveData's order; a failed read returns false with the fields read so far
    // already set.
    if (!QelRecordRead(file, budget, m_Offset) || !QelRecordRead(file, budget, m_Min)
        || !QelRecordRead(file, budget, m_Max) || !QelRecordRead(file, budget, m_bReverse))
        return false;
    if (!m_Line.LoadData(file, budget) || !m_BaseLine.LoadData(file, budget) || !m_Blocks.LoadData(file, budget))
        return false;
    if (version < 1002) return true;
    return QelRecordLoadList(file, budget, m_Points, 24);
}

bool CSyasenCheckSectionLine::SaveData(CQelFileIO& file) const
{
    // Always writes the current version, then the fields in LoadData's order; the chain stops at
    // the first failed write.
    return QelRecordWrite(file, static_cast<std::int32_t>(kRecordVersion))
        && QelRecordWrite(file, static_cast<std::int32_t>(m_Dir)) && QelRecordWrite(file, m_Offset)
        && QelRecordWrite(file, m_Min) && QelRecordWrite(file, m_Max) && QelRecordWrite(file, m_bReverse)
        && m_Line.SaveData(file) && m_BaseLine.SaveData(file) && m_Blocks.SaveData(file)
        && QelRecordSaveList(file, m_Points);
}

bool CSyasenCheckSectionLine::Serialize(CQelArchive2& ar)
{
    // The order here (scalars, direction, road points, then the two lines and the blocks) differs
    // from the record's and must stay as it is.
    ar.SerializeClassTag("CSyasenCheckSectionLine", 2);
    ar.Serialize(m_Offset);
    ar.Serialize(m_Min);
    ar.Serialize(m_Max);
    ar.Serialize(m_bReverse);
    // The direction passes through an int and is copied back.
    int dir = m_Dir;
    ar.Serialize(dir);
    m_Dir = static_cast<SECTIONLINE_DIR>(dir);
    if (!QelSerializeList(ar, m_Points, 24)) return false;
    if (!m_Line.Serialize(ar) || !m_BaseLine.Serialize(ar) || !m_Blocks.Serialize2(ar)) return false;
    // The archive's error state covers the scalar steps, whose results are not checked one by one.
    return ar.GetError() == 0;
}

void CSyasenCheckSectionLine::InsertPoint(int, CQelCoord3D)
{
    // Asserts: the line's ends come only from SetLength, SetLine and DoReverse.
    QEL_ASSERT(false);
}

void CSyasenCheckSectionLine::MovePoint(int, CQelCoord3D)
{
    QEL_ASSERT(false);
}

void CSyasenCheckSectionLine::SwapCoord(int, int)
{
    QEL_ASSERT(false);
}

void CSyasenCheckSectionLine::Append(CQelCoord3D)
{
    QEL_ASSERT(false);
}

void CSyasenCheckSectionLine::DeletePoint(int)
{
    QEL_ASSERT(false);
}

CQelCoord3D CSyasenCheckSectionLine::GetCoord3D(int Index) const
{
    if (Index == 0) return CQelCoord3D(m_Line.m_Beg.m_x, m_Line.m_Beg.m_y, 0.0);
    if (Index == 1) return CQelCoord3D(m_Line.m_End.m_x, m_Line.m_End.m_y, 0.0);
    // Any index but 0 or 1 asserts and then yields a default coordinate.
    QEL_ASSERT(false);
    return CQelCoord3D();
}

void CSyasenCheckSectionLine::Clear()
{
    QEL_ASSERT(false);
}

void CSyasenCheckSectionLine::MoveBlock(CQelCoord2D, CQelCoord3D)
{
    QEL_ASSERT(false);
}

CQelObject* CSyasenCheckSectionLineArray::GetElement(int Index)
{
    return qel::objlist::Element(*this, Index);
}

void CSyasenCheckSectionLineArray::AddElement(CQelObject* pObject)
{
    // The object is added as a CSyasenCheckSectionLine.
    qel::objlist::Add<CSyasenCheckSectionLine>(*this, pObject);
}

void CSyasenCheckSectionLineArray::Erase(int Index)
{
    qel::objlist::Erase(*this, Index);
}

bool CSyasenCheckSectionLineArray::operator==(const CSyasenCheckSectionLineArray& other) const
{
    return QelListEqual(*this, other);
}

bool CSyasenCheckSectionLineArray::LoadData(CQelFileIO& file, int* budget)
{
    std::int32_t version = 0;
    if (!QelRecordRead(file, budget, version)) return false;
    // Unlike a single line, the list accepts only kListVersion, 1000; each element loads with
    // kMinRecordBytes as its least size.
    if (version != CSyasenCheckSectionLine::kListVersion) return false;
    return QelRecordLoadList(file, budget, *this, kMinRecordBytes);
}

bool CSyasenCheckSectionLineArray::SaveData(CQelFileIO& file) const
{
    return QelRecordWrite(file, static_cast<std::int32_t>(CSyasenCheckSectionLine::kListVersion))
        && QelRecordSaveList(file, *this);
}

bool CSyasenCheckSectionLineArray::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSyasenCheckSectionLineArray", 2);
    // kMinArchiveBytes is passed as the least size of each line in the archive.
    return QelSerializeList(ar, *this, kMinArchiveBytes);
}
