/*
 * Stores, compares and evaluates the sky-factor result of a check point: circular segments and
 * sectors as azimuth spans with an area, outline polygons with their triangles and segments, and
 * the result that holds the blocks, sectors and settings. Each type has two storage forms: an
 * archive form through CQelArchive2, and a versioned record form through CQelFileIO whose readers
 * take a shared byte budget pointer. When reading, the record and archive loaders reject a
 * reversed or NaN segment. CalcRatio first calls CalcBlockArea to refresh every block and segment
 * area. It then sums those areas as fractions of the unit disc and stores one minus the covered
 * part in m_Ratio.
 */
#include "library/sky/SphereRatioBlock.hpp"

#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/core/QelShims.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelRecord.hpp"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// A segment runs from its begin azimuth up; anything else (NaN included)
// would stop the area pass later, so a reader refuses it.
bool SoundSegment(const CSphereBowShapeParam& s)
{
    return s.m_endA >= s.m_begA;
}

bool SamePath(const char* a, const char* b)
{
    // Identical pointers, two nulls included, are equal; otherwise a single null differs and two
    // strings compare by content.
    if (a == b) return true;
    if (!a || !b) return false;
    return std::strcmp(a, b) == 0;
}

} // namespace

// ---- CSphereBowShapeParam

bool CSphereBowShapeParam::operator==(const CSphereBowShapeParam& other) const
{
    // Exact double comparison, so areas that differ only by rounding are unequal.
    return m_area == other.m_area && m_begA == other.m_begA && m_endA == other.m_endA;
}

double CSphereBowShapeParam::GetBowArea(int mode) const
{
    // Scales by 1e7 before ceil or floor and then scales back. For example, 0.12345671 gives
    // 0.1234568 in mode 0 and 0.1234567 in mode 1.
    if (mode == 0) return std::ceil(m_area * 10000 * 1000) / 1000 / 10000;
    if (mode == 1) return std::floor(m_area * 10000 * 1000) / 1000 / 10000;
    return m_area;
}

bool CSphereBowShapeParam::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSphereBowShapeParam", 2);
    ar.Serialize(m_begA);
    ar.Serialize(m_endA);
    ar.Serialize(m_area);
    // A reversed or NaN span fails the load even when the archive itself reports no error; stores
    // are not checked.
    if (ar.IsLoading() && !SoundSegment(*this)) return false;
    return ar.GetError() == 0;
}

bool CSphereBowShapeParam::LoadData(CQelFileIO& file, int* budget)
{
    int version = 0;
    // Only a record of exactly Version is accepted. The three fields follow in the same order
    // SaveData writes them.
    if (!QelRecordRead(file, budget, version) || version != Version) return false;
    return QelRecordRead(file, budget, m_begA) && QelRecordRead(file, budget, m_endA)
        && QelRecordRead(file, budget, m_area) && SoundSegment(*this);
}

bool CSphereBowShapeParam::SaveData(CQelFileIO& file) const
{
    return QelRecordWrite(file, Version) && QelRecordWrite(file, m_begA) && QelRecordWrite(file, m_endA)
        && QelRecordWrite(file, m_area);
}

// ---- segment and sector lists

bool CSphereBowShapeList::operator==(const CSphereBowShapeList& other) const
{
    return QelListEqual(*this, other);
}

bool CSphereBowShapeList::SerializeItems(CQelArchive2& ar)
{
    return QelSerializeList(ar, *this, 24);
}

bool CSphereBowShapeList::LoadItems(CQelFileIO& file, int* budget)
{
    return QelRecordLoadList(file, budget, *this, CSphereBowShapeParam::RecordBytes);
}

bool CSphereBowShapeList::SaveItems(CQelFileIO& file) const
{
    return QelRecordSaveList(file, *this);
}

bool CSphereBowShapeParamArray::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSphereBowShapeParamArray", 2);
    return SerializeItems(ar);
}

bool CSphereBowShapeParamArray::LoadData(CQelFileIO& file, int* budget)
{
    return LoadItems(file, budget);
}

bool CSphereBowShapeParamArray::SaveData(CQelFileIO& file) const
{
    return SaveItems(file);
}

double CSphereFunShapeParamArray::GetArea(int mode) const
{
    double sum = 0.0;
    // Each sector is rounded by mode before summing, so rounding accumulates once per sector.
    for (const CSphereBowShapeParam& s : *this) sum += s.GetFunArea(mode);
    return sum;
}

void CSphereFunShapeParamArray::AddFunShape(double begin, double end)
{
    // Only the first sector found whose end meets begin, or whose begin meets end, within 1e-6 is
    // widened; the loop returns right after it. For example, with [0, 0.5] present,
    // AddFunShape(0.5, 1.0) yields [0, 1.0].
    for (CSphereBowShapeParam& k : *this) {
        if (std::fabs(k.m_endA - begin) <= 1e-6) {
            k.m_endA = end;
            // A sector of the unit disc has half its angle as area: a span of 1.0 gives 0.5.
            k.m_area = (k.m_endA - k.m_begA) / 2;
            return;
        }
        if (std::fabs(k.m_begA - end) <= 1e-6) {
            k.m_begA = begin;
            k.m_area = (k.m_endA - k.m_begA) / 2;
            return;
        }
    }
    CSphereBowShapeParam s;
    s.m_begA = begin;
    s.m_endA = end;
    s.m_area = (end - begin) / 2;
    push_back(s);
}

bool CSphereFunShapeParamArray::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSphereFunShapeParamArray", 2);
    if (!SerializeItems(ar)) return false;
    // Pre-32 archives hold one extra double after the items; loading discards it and storing
    // writes 0.
    if (ar.GetVersion() < 32) {
        double unused = 0.0;
        ar.Serialize(unused);
    }
    return ar.GetError() == 0;
}

bool CSphereFunShapeParamArray::LoadData(CQelFileIO& file, int* budget)
{
    double unused = 0.0;
    // The record form leads with a discarded double, which SaveData writes as 0.0.
    return QelRecordRead(file, budget, unused) && LoadItems(file, budget);
}

bool CSphereFunShapeParamArray::SaveData(CQelFileIO& file) const
{
    return QelRecordWrite(file, 0.0) && SaveItems(file);
}

// ---- CSphereRatioBlockParam

bool CSphereRatioBlockParam::operator==(const CSphereRatioBlockParam& other) const
{
    // Compares m_bMerged too, although the record form does not store it.
    return m_area == other.m_area && m_bMerged == other.m_bMerged && m_pt == other.m_pt
        && m_Triangle == other.m_Triangle && m_BowShape == other.m_BowShape;
}

double CSphereRatioBlockParam::CalcArea(const CSphereCoordD2DArray& list)
{
    if (list.empty()) return 0.0;
    double sum = 0.0;
    const CSphereCoordD2D* prev = &list.back();
    for (const CSphereCoordD2D& p : list) {
        // Sums (x_i − x_prev)(y_prev + y_i) from the edge last → first onwards. For the square
        // (0,0),(0,1),(1,1),(1,0) the only nonzero term is 1·2 = 2, giving 2/(2π) = 1/π: an area
        // of 1 out of the disc's π.
        sum += (p.m_XY.m_x - prev->m_XY.m_x) * (prev->m_XY.m_y + p.m_XY.m_y);
        prev = &p;
    }
    return sum / (2 * SphereRatioPi());
}

double CSphereRatioBlockParam::CalcAreaAngle(const CSphereCoordD2DArray& list)
{
    if (list.empty()) return 0.0;
    double sum = 0.0;
    const CSphereCoordD2D* prev = &list.back();
    for (const CSphereCoordD2D& p : list) {
        // The difference is taken prev − p, the reverse of CalcArea, so here a counter-clockwise
        // run in the (m_AD, m_AE) plane is positive; the divisor is the same.
        sum += (prev->m_AD - p.m_AD) * (prev->m_AE + p.m_AE);
        prev = &p;
    }
    return sum / (2 * SphereRatioPi());
}

int CSphereRatioBlockParam::XCross(double x, double y, const CSphereCoordD2D& p1, const CSphereCoordD2D& p2,
                                   int* direction)
{
    const CQelCoord2D& a = p1.m_XY;
    const CQelCoord2D& b = p2.m_XY;
    const double dy = b.m_y - a.m_y;
    const int d = fcomp_sphereratio(dy);
    *direction = d;
    // A horizontal edge, by fcomp_sphereratio's sign of dy, never counts as a crossing and reports
    // direction 0.
    if (d == 0) return 0;
    const int e = fcomp_sphereratio(y - a.m_y);
    int r = 0;
    if (e == 0) {
        r = -1;
    } else {
        // Off p1's height, the point must lie ahead of p1 in the edge's direction and not beyond
        // p2 (g flipped so 1 means beyond); strictly between gives 1, at p2's height gives −2.
        if (e != d) return 0;
        int g = fcomp_sphereratio(y - b.m_y);
        if (e < 0) g = -g;
        if (g == 1) return 0;
        r = g == -1 ? 1 : -2;
    }
    const double dx = b.m_x - a.m_x;
    // s is the signed distance of the point from the edge line. For edge (0,0)→(0,2) and point
    // (−1,1), s = 1 = d and there is no crossing; the point (1,1) gives −1 and returns 1.
    const int s = fcomp_sphereratio(((y - a.m_y) * dx - (x - a.m_x) * dy) / _hypot(dx, dy));
    if (s == 0) return -3;
    if (s == d) return 0;
    return r;
}

bool CSphereRatioBlockParam::InBlock(const CSphereCoordD2D& point) const
{
    const int n = static_cast<int>(m_pt.size());
    if (n == 0) return false;
    const auto at = [this](int i) -> const CQelCoord2D& { return m_pt[static_cast<std::size_t>(i)].m_XY; };
    int count = 0;
    int last = 0;
    int prev = n - 1;
    for (int i = 0; i < n; ++i) {
        int d = 0;
        const int c = XCross(point.m_XY.m_x, point.m_XY.m_y, m_pt[static_cast<std::size_t>(prev)],
                             m_pt[static_cast<std::size_t>(i)], &d);
        // Only 1 is counted directly; −2 and −3 add nothing, and a vertex is judged once, as p1 of
        // its outgoing edge.
        if (c > 0) {
            ++count;
        } else if (c == -1) {
            // The direction of the last edge that was not horizontal; a full
            // turn without one leaves it open.
            for (int j = prev - 1, steps = 0; last == 0 && steps < n; --j, ++steps) {
                if (j < 0) j = n - 1;
                last = fcomp_sphereratio(at(prev).m_y - at(j).m_y);
            }
            // The vertex counts only when the edge into it ran the same way as the edge out, so a
            // ray grazing a peak or valley vertex adds nothing.
            if (last == d) ++count;
        }
        // Horizontal edges and misses leave last as it was, so it carries the direction of the
        // edge before a horizontal run.
        if (c != 0) last = d;
        prev = i;
    }
    return count % 2 == 1;
}

bool CSphereRatioBlockParam::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSphereRatioBlockParam", 2);
    ar.Serialize(m_area);
    if (ar.GetVersion() < 32) {
        // Old archives carry one more double; it is written as 0.
        double unused = 0.0;
        ar.Serialize(unused);
    }
    ar.Serialize(m_bMerged);
    // Stops before the lists once a scalar fails. Triangles exist only from archive version 2.
    if (ar.GetError() != 0) return false;
    if (!m_pt.Serialize(ar) || !m_BowShape.Serialize(ar)) return false;
    if (ar.GetVersion() >= 2 && !m_Triangle.Serialize(ar)) return false;
    return ar.GetError() == 0;
}

bool CSphereRatioBlockParam::LoadData(CQelFileIO& file, int* budget)
{
    int version = 0;
    // Accepts records 1000 to Version. Triangles are read after the points and receive m_pt.
    if (!QelRecordRead(file, budget, version) || version < 1000 || version > Version) return false;
    if (!QelRecordLoadList(file, budget, m_pt, CSphereCoordD2D::MinRecordBytes)) return false;
    int n = 0;
    if (!QelRecordReadCount(file, budget, n, CSphereTriangleData::MinRecordBytes)) return false;
    m_Triangle.resize(static_cast<std::size_t>(n));
    for (CSphereTriangleData& t : m_Triangle)
        if (!t.LoadData(file, budget, m_pt)) return false;
    if (!m_BowShape.LoadData(file, budget) || !QelRecordRead(file, budget, m_area)) return false;
    double unused = 0.0;
    // A 1000 record ends with one more double, which is discarded; 1001 does not have it.
    return version > 1000 || QelRecordRead(file, budget, unused);
}

bool CSphereRatioBlockParam::SaveData(CQelFileIO& file) const
{
    if (!QelRecordWrite(file, Version) || !QelRecordSaveList(file, m_pt)) return false;
    // Writes the 1001 layout, without the trailing double and without m_bMerged.
    return QelRecordSaveList(file, m_Triangle) && m_BowShape.SaveData(file) && QelRecordWrite(file, m_area);
}

bool CSphereRatioBlockParamArray::operator==(const CSphereRatioBlockParamArray& other) const
{
    return QelListEqual(*this, other);
}

bool CSphereRatioBlockParamArray::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSphereRatioBlockParamArray", 2);
    // The area, the mark and two list counts at least.
    return QelSerializeList(ar, *this, 17);
}

// ---- CSphereRatioBlock

bool CSphereRatioBlock::operator==(const CSphereRatioBlock& other) const
{
    return m_Mode == other.m_Mode && m_AngleStep == other.m_AngleStep && m_Block == other.m_Block
        && m_bOption == other.m_bOption && m_FunShape == other.m_FunShape && m_WallMode == other.m_WallMode
        && m_bExpand == other.m_bExpand && SamePath(m_pDumpPath, other.m_pDumpPath) && m_Ratio == other.m_Ratio
        && m_bFunShape == other.m_bFunShape;
}

void CSphereRatioBlock::Clear()
{
    m_Block.clear();
    m_FunShape.clear();
    // −1 marks a ratio not yet computed; mode, step, wall mode and flags stay.
    m_Ratio = -1.0;
}

void CSphereRatioBlock::GetTriangleData(int i, int j, CQelCoord2D* out) const
{
    const CSphereTriangleData& t = Block(i).m_Triangle[static_cast<std::size_t>(j)];
    out[0] = t.m_Pnt[0];
    out[1] = t.m_Pnt[1];
    out[2] = t.m_Pnt[2];
    // out must hold five points: the three vertices, the apex (vertex 0 when m_ApexNo is outside
    // 0..2) and the foot.
    out[3] = t.m_Pnt[t.m_ApexNo >= 0 && t.m_ApexNo <= 2 ? t.m_ApexNo : 0];
    out[4] = t.m_Foot;
}

double CSphereRatioBlock::CalcBowShapeArea(double angle)
{
    // Negative and NaN angles fail the test; both assert and give 0.
    if (!(angle >= 0)) {
        QEL_ASSERT(angle >= 0);
        return 0.0;
    }
    const double h = angle / 2;
    // Uses (t − sin t)/2 = h − sin h·cos h with h = t/2. For example, t = π gives π/2, half the
    // disc.
    return h - std::cos(h) * std::sin(h);
}

void CSphereRatioBlock::CalcBlockArea()
{
    for (CSphereRatioBlockParam& block : m_Block) {
        // Overwrites every stored area, so earlier SetBowArea values are lost.
        block.m_area = block.CalcArea();
        for (CSphereBowShapeParam& s : block.m_BowShape) {
            s.m_area = 0.0;
            // A zero span gives 0, and a reversed span asserts and stays 0.
            if (s.m_endA == s.m_begA) continue;
            if (s.m_endA > s.m_begA)
                s.m_area = CalcBowShapeArea(s.m_endA - s.m_begA);
            else
                QEL_ASSERT(s.m_endA > s.m_begA);
        }
    }
}

double CSphereRatioBlock::GetBlockArea() const
{
    double sum = 0.0;
    for (const CSphereRatioBlockParam& block : m_Block) sum += block.m_area;
    return sum;
}

double CSphereRatioBlock::GetBowShapeArea(int mode) const
{
    double sum = 0.0;
    for (const CSphereRatioBlockParam& block : m_Block)
        for (const CSphereBowShapeParam& s : block.m_BowShape) sum += s.GetBowArea(mode);
    return sum;
}

double CSphereRatioBlock::GetTriangleArea(int mode) const
{
    double sum = 0.0;
    for (const CSphereRatioBlockParam& block : m_Block) {
        // A hole left unbridged is open sky, by triangles as by areas.
        const double sign = block.m_area < 0 ? -1.0 : 1.0;
        for (const CSphereTriangleData& t : block.m_Triangle) {
            double base = 0.0, height = 0.0, area = 0.0;
            t.GetTriangleData(mode, &base, &height, &area);
            sum += sign * area;
        }
    }
    return sum;
}

void CSphereRatioBlock::CalcRatio(bool byTriangles, int mode)
{
    const double pi = SphereRatioPi();
    // Areas are refreshed first so the sums below read current values.
    CalcBlockArea();
    double covered = 0.0;
    // Block areas are already disc fractions, and the other terms are divided by π. For example,
    // block area 0.2 with segments totalling π/10 gives covered 0.3 and ratio 0.7.
    if (!byTriangles)
        covered = GetBlockArea() + GetBowShapeArea(mode) / pi;
    else if (!m_bFunShape)
        covered = GetTriangleArea(mode) / pi + GetBowShapeArea(mode) / pi;
    else
        covered = (m_FunShape.GetArea(mode) / pi - GetTriangleArea(mode) / pi) - GetBowShapeArea(mode) / pi;
    // The sector form takes the sectors' area less triangles and segments as covered.
    m_Ratio = 1 - covered;
}

bool CSphereRatioBlock::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSphereRatioBlock", 2);
    ar.Serialize(m_Ratio);
    // The three extra doubles sit between the ratio and the settings; the archive writes step
    // before mode, while the record form writes mode first.
    if (ar.GetVersion() < 32) {
        // Old archives carry three more doubles; they are written as 0.
        for (int k = 0; k < 3; ++k) {
            double unused = 0.0;
            ar.Serialize(unused);
        }
    }
    ar.Serialize(m_AngleStep);
    ar.Serialize(m_Mode);
    ar.Serialize(m_WallMode);
    ar.Serialize(m_bOption);
    ar.Serialize(m_bFunShape);
    ar.Serialize(m_bExpand);
    if (ar.GetError() != 0) return false;
    if (!m_Block.Serialize(ar) || !m_FunShape.Serialize(ar)) return false;
    return ar.GetError() == 0;
}

bool CSphereRatioBlock::LoadData(CQelFileIO& file, int* budget)
{
    int version = 0;
    if (!QelRecordRead(file, budget, version) || version < 1000 || version > Version) return false;
    if (!QelRecordLoadList(file, budget, m_Block, CSphereRatioBlockParam::MinRecordBytes)) return false;
    if (!QelRecordRead(file, budget, m_Ratio)) return false;
    // Records up to 1005 hold three discarded doubles after the ratio.
    if (version <= 1005) {
        std::array<double, 3> unused{};
        if (!QelRecordRead(file, budget, unused)) return false;
    }
    if (version >= 1001) {
        if (!QelRecordRead(file, budget, m_Mode) || !QelRecordRead(file, budget, m_AngleStep)
            || !QelRecordRead(file, budget, m_WallMode))
            return false;
    } else {
        // −1 marks settings that a 1000 record does not carry.
        m_Mode = m_AngleStep = m_WallMode = -1;
    }
    if (version < 1002) {
        m_bFunShape = false;
        // m_FunShape, m_bOption and m_bExpand keep their current values for records older than
        // 1002.
        return true;
    }
    if (!QelRecordRead(file, budget, m_bFunShape)) return false;
    if (version >= 1003 && !m_FunShape.LoadData(file, budget)) return false;
    if (version >= 1004 && !QelRecordRead(file, budget, m_bOption)) return false;
    if (version >= 1005 && !QelRecordRead(file, budget, m_bExpand)) return false;
    return true;
}

bool CSphereRatioBlock::SaveData(CQelFileIO& file) const
{
    // Always writes the Version layout, with no discarded doubles, in the order LoadData reads it.
    return QelRecordWrite(file, Version) && QelRecordSaveList(file, m_Block) && QelRecordWrite(file, m_Ratio)
        && QelRecordWrite(file, m_Mode) && QelRecordWrite(file, m_AngleStep) && QelRecordWrite(file, m_WallMode)
        && QelRecordWrite(file, m_bFunShape) && m_FunShape.SaveData(file) && QelRecordWrite(file, m_bOption)
        && QelRecordWrite(file, m_bExpand);
}

void CSphereRatioBlock::Save() const
{
    CQelFileIO file;
    // Writes only the block list, with no version, and ignores write failures; a null path or a
    // failed create writes nothing.
    if (!m_pDumpPath || !file.Create(m_pDumpPath)) return;
    QelRecordSaveList(file, m_Block);
    file.Close();
}

bool CSphereRatioBlock::Load()
{
    CQelFileIO file;
    if (!m_pDumpPath || !file.Open(m_pDumpPath)) return false;
    const long long size = file.GetFileSize();
    // The budget starts at the file size, capped at INT_MAX. The load succeeds only when the list
    // reads cleanly and the budget ends at exactly 0.
    int budget = size > INT_MAX ? INT_MAX : static_cast<int>(size);
    const bool ok = QelRecordLoadList(file, &budget, m_Block, CSphereRatioBlockParam::MinRecordBytes);
    file.Close();
    return ok && budget == 0;
}

bool CSphereRatioBlockArray::operator==(const CSphereRatioBlockArray& other) const
{
    return QelListEqual(*this, other);
}
