/*
 * Implements the plane polygon CQelAreaCoord2D, its array and their two storage forms. The polygon
 * is a vector of plan vertices that is also a CQelObject, so editing calls map onto the vector,
 * with GetCoord3D wrapping indices by GetNextNo and giving zero height. Its own operations shift
 * an edge, drop vertices lying on the line through their neighbours, test whether a point lies on
 * the outline, and measure the arc sector and segment held in the first three vertices. Records
 * read through CQelFileIO begin with version 1000 and a count checked against the bytes left; the
 * array's Serialize writes the archive form with class tags and each polygon's stored area and
 * bounds.
 */
#include "library/geometry/QelArea.hpp"

#include <cstdio>

#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelRecord.hpp"


namespace {

using qel_area_detail::Pi;

// Bytes left in a file open for reading.
unsigned long long Remaining(CQelFileIO& file)
{
    // A position past the end counts as nothing left rather than wrapping the unsigned difference.
    const unsigned size = file.GetFileSize();
    const unsigned pos = file.GetFilePosition();
    return pos <= size ? size - pos : 0;
}

constexpr int kRecordVersion = 1000;

// Version 1000 and the count of the elements that follow, at least
// elementBytes each: a count the file cannot hold is refused before anything
// is sized by it. These reads run against no budget.
bool ReadVersionAndCount(CQelFileIO& file, int& count, unsigned elementBytes)
{
    int version = 0;
    if (!file.Read(&version, sizeof version) || version != kRecordVersion) return false;
    if (!file.Read(&count, sizeof count) || count < 0) return false;
    // The product is 64-bit, so a large count cannot overflow: 1000 vertices at 16 bytes need
    // 16000 bytes left.
    return static_cast<unsigned long long>(count) * elementBytes <= Remaining(file);
}

template <class List>
bool SaveVersionAndList(CQelFileIO& file, const List& list)
{
    // The list is written only when the version write succeeded.
    return QelRecordWrite(file, kRecordVersion) && QelRecordSaveList(file, list);
}

} // namespace

// ---------------------------------------------------------------------------
// Object interface

int CQelAreaCoord2D::GetSize() const { return static_cast<int>(size()); }

bool CQelAreaCoord2D::IsClosed() const { return true; }

CQelCoord3D CQelAreaCoord2D::GetCoord3D(int Index) const
{
    QEL_ASSERT(size() > 0);
    // The index wraps once by the size, so for three vertices -1 gives vertex 2 and 3 gives vertex
    // 0; further out, at() throws.
    const CQelCoord2D& v = at(static_cast<size_t>(GetNextNo(Index)));
    return CQelCoord3D(v.m_x, v.m_y, 0.0);
}

CQelCoord3D CQelAreaCoord2D::GetFrontCoord3D() const
{
    QEL_ASSERT(size() > 0);
    const CQelCoord2D& v = at(0);
    return CQelCoord3D(v.m_x, v.m_y, 0.0);
}

CQelCoord3D CQelAreaCoord2D::GetBackCoord3D() const
{
    QEL_ASSERT(size() > 0);
    const CQelCoord2D& v = at(size() - 1);
    return CQelCoord3D(v.m_x, v.m_y, 0.0);
}

void CQelAreaCoord2D::Append(CQelCoord3D pt) { push_back(CQelCoord2D(pt.m_x, pt.m_y)); }

void CQelAreaCoord2D::Clear() { clear(); }

void CQelAreaCoord2D::InsertPoint(int Index, CQelCoord3D pt)
{
    // Outside -1 .. n-1 the point goes to the nearer end.
    const int pos = std::clamp(Index + 1, 0, static_cast<int>(size()));
    // Index names the vertex to insert after: -1 puts the point first and n - 1 puts it last.
    insert(begin() + pos, CQelCoord2D(pt.m_x, pt.m_y));
}

void CQelAreaCoord2D::MovePoint(int Index, CQelCoord3D pt)
{
    CQelCoord2D& v = at(static_cast<size_t>(Index));
    v.m_x = pt.m_x;
    v.m_y = pt.m_y;
}

void CQelAreaCoord2D::MoveBlock(CQelCoord2D to, CQelCoord3D from) { QelMoveBlock(*this, to, from); }

void CQelAreaCoord2D::DeletePoint(int Index)
{
    // Out-of-range indices are ignored here, while MovePoint and SwapCoord go through at(), which
    // throws.
    if (Index < 0 || Index >= static_cast<int>(size())) return;
    erase(begin() + Index);
}

void CQelAreaCoord2D::SwapCoord(int Index1, int Index2)
{
    std::swap(at(static_cast<size_t>(Index1)), at(static_cast<size_t>(Index2)));
}

// ---------------------------------------------------------------------------
// Own operations

void CQelAreaCoord2D::MoveLine(int i, CQelCoord3D p)
{
    CQelCoord2D& a = at(static_cast<size_t>(i));
    // Edge i runs from vertex i to the next, wrapping, so i = n - 1 moves the closing edge.
    CQelCoord2D& b = at(static_cast<size_t>(GetNextNo(i + 1)));
    CQelCoord2D through(p.m_x, p.m_y);
    CalcMoveLine(a, b, through);
}

void CQelAreaCoord2D::MoveLine(int i, double d)
{
    CQelCoord2D& a = at(static_cast<size_t>(i));
    CQelCoord2D& b = at(static_cast<size_t>(GetNextNo(i + 1)));
    CalcMoveLine(a, b, d);
}

bool CQelAreaCoord2D::DeleteOnLine()
{
    bool removed = false;
    size_t i = 0;
    // Size and neighbours are recomputed each pass because an erase shrinks the polygon and moves
    // the following vertex into slot i; i advances only when nothing was removed.
    while (i < size()) {
        const size_t n = size();
        const size_t prev = i == 0 ? n - 1 : i - 1;
        const size_t next = i == n - 1 ? 0 : i + 1;
        const CQelCoord2D& vp = (*this)[prev];
        const CQelCoord2D& vn = (*this)[next];
        const CQelCoord2D& vi = (*this)[i];
        const double len = std::sqrt((vn.m_x - vp.m_x) * (vn.m_x - vp.m_x) + (vn.m_y - vp.m_y) * (vn.m_y - vp.m_y));
        int cls = 0; // coinciding neighbours leave no line: the vertex goes
        if (len != 0.0) {
            const double ux = (vn.m_x - vp.m_x) / len;
            const double uy = (vn.m_y - vp.m_y) / len;
            // d is the signed distance of vertex i from the line through its neighbours; a result
            // of 0 from ____fcmp removes the vertex. For neighbours (0,0) and (1,0), vertex
            // (0.5,0) gives d = 0 and goes.
            const double d = -(vi.m_x - vp.m_x) * uy + (vi.m_y - vp.m_y) * ux;
            cls = ____fcmp(d);
        }
        if (cls == 0) {
            erase(begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

bool CQelAreaCoord2D::IsOnline(const CQelCoord2D& p) const
{
    if (empty()) return false;
    // Starting from the last vertex makes the first edge the closing one, so all n edges are
    // tried.
    const CQelCoord2D* prev = &back();
    for (const CQelCoord2D& cur : *this) {
        const CQelCoord2D& a = *prev;
        prev = &cur;
        if (a.m_x == cur.m_x && a.m_y == cur.m_y) continue; // no direction; neighbours decide
        double cs = 0, sn = 0, len = 0;
        CalcCosSin(a, cur, &cs, &sn, &len);
        const double along = (p.m_x - a.m_x) * cs + (p.m_y - a.m_y) * sn;
        const double side = -(p.m_x - a.m_x) * sn + (p.m_y - a.m_y) * cs;
        // The point must lie within the edge's length and on its line as fcmp5 judges: for edge
        // (0,0)–(4,0), point (2,0) gives along 2 and side 0, and matches.
        if (fcmp5(along) >= 0 && fcmp5(along - len) <= 0 && fcmp5(side) == 0) return true;
    }
    return false;
}

namespace {

// Radius and counter-clockwise sweep in degrees of the arc held as centre,
// start and end in the first three vertices.
void ArcOfPiece(const CQelAreaCoord2D& piece, double& r, double& deg)
{
    const CQelCoord2D& c = piece.at(0);
    const CQelCoord2D& s = piece.at(1);
    const CQelCoord2D& e = piece.at(2);
    // The radius comes from the centre and the start point only.
    CalcCosSin(c, s, nullptr, nullptr, &r);
    const double a1 = std::atan2(s.m_y - c.m_y, s.m_x - c.m_x);
    double a2 = std::atan2(e.m_y - c.m_y, e.m_x - c.m_x);
    // The sweep runs counter-clockwise from start to end: a start at 90° and an end at 0° give
    // 270°.
    if (a1 > a2) a2 += 2 * Pi();
    deg = (a2 - a1) * 180.0 / Pi();
}

} // namespace

double CQelAreaCoord2D::GetArcArea() const
{
    double r = 0, deg = 0;
    ArcOfPiece(*this, r, deg);
    // Sector area r²π·deg/360: r = 2 and 90° give π.
    return r * r * Pi() * deg / 360.0;
}

double CQelAreaCoord2D::GetArcCenterArea() const
{
    double r = 0, deg = 0;
    ArcOfPiece(*this, r, deg);
    // Sweeps of 180° or more yield 0 here.
    if (deg >= 180.0) return 0.0;
    const double h = deg * Pi() / 180.0 / 2.0;
    // Sector minus the triangle of centre and both ends, with base 2r·sin(h) and height r·cos(h):
    // r = 1 at 90° gives π/4 − 1/2 ≈ 0.285.
    return r * r * Pi() * deg / 360.0 - (2 * r * std::sin(h)) * (r * std::cos(h)) / 2.0;
}

// ---------------------------------------------------------------------------
// Records

bool CQelAreaCoord2D::LoadData(CQelFileIO& file)
{
    int count = 0;
    // At least 16 bytes must remain for each vertex counted.
    if (!ReadVersionAndCount(file, count, 16)) return false;
    // An empty record leaves the polygon as it was rather than clearing it.
    if (count == 0) return true;
    resize(static_cast<size_t>(count));
    for (CQelCoord2D& v : *this) {
        int budget = 16; // each point has a budget of its own
        if (!v.LoadData(file, &budget)) return false;
    }
    return true;
}

bool CQelAreaCoord2D::SaveData(CQelFileIO& file) const { return SaveVersionAndList(file, *this); }

// ---------------------------------------------------------------------------
// The list

double CQelAreaCoord2DArray::GetArea() const
{
    double sum = 0.0;
    // Sums the stored areas, not the vertices, so a polygon adds whatever its last SetArea left.
    for (const CQelAreaCoord2D& a : *this) sum += a.m_Area;
    return sum;
}

bool CQelAreaCoord2DArray::IsOnline(const CQelCoord2D& p) const
{
    for (const CQelAreaCoord2D& a : *this)
        if (a.IsOnline(p)) return true;
    return false;
}

bool CQelAreaCoord2DArray::operator==(const CQelAreaCoord2DArray& other) const
{
    // Polygons must match in count and order; the same polygons in another order compare unequal.
    return QelSameElements(*this, other, [](const CQelAreaCoord2D& a, const CQelAreaCoord2D& b) { return a == b; });
}

bool CQelAreaCoord2DArray::IsNearlyEqual(const CQelAreaCoord2DArray& other) const
{
    return QelSameElements(*this, other,
                           [](const CQelAreaCoord2D& a, const CQelAreaCoord2D& b) { return a.IsNearlyEqual(b); });
}

bool CQelAreaCoord2DArray::LoadData(CQelFileIO& file)
{
    int count = 0;
    // Each polygon record holds at least its version and count.
    if (!ReadVersionAndCount(file, count, 8)) return false;
    if (count == 0) return true;
    // As for one polygon, an empty record leaves the list as it was.
    resize(static_cast<size_t>(count));
    for (CQelAreaCoord2D& a : *this)
        if (!a.LoadData(file)) return false;
    return true;
}

bool CQelAreaCoord2DArray::SaveData(CQelFileIO& file) const { return SaveVersionAndList(file, *this); }

bool CQelAreaCoord2DArray::Serialize(CQelArchive2& ar)
{
    // The list has always written its tag twice.
    ar.SerializeClassTag("CQelAreaCoord2DArray", 2);
    ar.SerializeClassTag("CQelAreaCoord2DArray", 2);
    // A polygon takes at least its count and five doubles.
    return QelSerializeList(ar, static_cast<std::vector<CQelAreaCoord2D>&>(*this), 44,
                            [&ar](CQelAreaCoord2D& a) { return a.CQelArea<CQelCoord2D>::Serialize(ar); });
}
