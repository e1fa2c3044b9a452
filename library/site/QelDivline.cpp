/*
 * Implements point lists of 2D and 3D coordinates as editable figures, and arrays of them.
 * Templates in the anonymous namespace do the index-checked edits, segment moves and item-by-item
 * comparison for both list types. CDivLineArray adds lookup of a whole line or of a point near a
 * vertex or segment, adding without exact duplicates, and conversion to and from a flat record
 * form of 16-bit offsets into one shared point table.
 */
#include "library/site/QelDivline.hpp"

#include "library/geometry/QelArea.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/site/SiteText.hpp"

#include <cmath>
#include <utility>

namespace {

template <class Line>
bool ValidIndex(const Line& line, int i)
{
    return 0 <= i && i < static_cast<int>(line.size());
}

template <class Line, class Point>
void InsertAfter(Line& line, int i, const Point& p)
{
    // An index of −1 inserts at the front; for an index out of range the check below leaves the
    // line unchanged.
    QEL_ASSERT(-1 <= i && i < static_cast<int>(line.size()));
    if (i < -1 || i >= static_cast<int>(line.size())) return;
    line.insert(line.begin() + (i + 1), p);
}

template <class Line>
void Remove(Line& line, int i)
{
    QEL_ASSERT(ValidIndex(line, i));
    if (ValidIndex(line, i)) line.erase(line.begin() + i);
}

template <class Line>
void Swap(Line& line, int i, int j)
{
    // at() throws std::out_of_range for a bad index instead of swapping.
    std::swap(line.at(static_cast<size_t>(i)), line.at(static_cast<size_t>(j)));
}

template <class Line>
void MoveSegment(Line& line, int i, const CQelCoord2D* through, double d)
{
    // The segment from entry i to i + 1 is shifted through a point or by a distance with
    // CalcMoveLine; only x and y are written back, so 3D entries keep their heights. Entry i + 1
    // must exist or at() throws.
    auto& a = line.at(static_cast<size_t>(i));
    auto& b = line.at(static_cast<size_t>(i) + 1);
    CQelCoord2D pa(a.m_x, a.m_y), pb(b.m_x, b.m_y);
    if (through)
        CalcMoveLine(pa, pb, *through);
    else
        CalcMoveLine(pa, pb, d);
    a.m_x = pa.m_x;
    a.m_y = pa.m_y;
    b.m_x = pb.m_x;
    b.m_y = pb.m_y;
}

// Coordinates match when they differ by less than 2.5e-5.
bool Within(double d) { return -2.5e-5 < d && d < 2.5e-5; }

// A segment of no length counts as its point.
bool OnSegment(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& p)
{
    // u is the distance of p along the segment from a and v its distance off it; p is on the
    // segment when u lies within the tolerance of 0 to len and |v| under it. With a (0, 0) and b
    // (10, 0), p (5, 0.00001) matches and p (10.00003, 0) does not.
    const double len = length_2point(a, b);
    if (len < 1e-12) return Within(p.m_x - a.m_x) && Within(p.m_y - a.m_y);
    const double c = (b.m_x - a.m_x) / len, s = (b.m_y - a.m_y) / len;
    const double u = (p.m_x - a.m_x) * c + (p.m_y - a.m_y) * s;
    const double v = -(p.m_x - a.m_x) * s + (p.m_y - a.m_y) * c;
    return !(u <= -2.5e-5 || u - len >= 2.5e-5 || std::fabs(v) >= 2.5e-5);
}

// A count line when the counts differ, else item j under "label, j + 1".
template <class List>
void CompareItems(const char* label, const List& a, const List& b, std::vector<std::string>& lines)
{
    if (a.size() != b.size()) {
        // Differing counts give one line and no item reports; item reports are numbered from 1.
        SiteAppend(lines, "%s, 辺数, %d, %d", label, static_cast<int>(a.size()), static_cast<int>(b.size()));
        return;
    }
    for (size_t j = 0; j < a.size(); ++j)
        a[j].CompareData(SiteFormat("%s, %d", label, static_cast<int>(j + 1)).c_str(), b[j], lines);
}

} // namespace

// ---- CDivLine

void CDivLine::InsertPoint(int Index, CQelCoord3D point)
{
    // The point's z is dropped; the new point goes after Index.
    InsertAfter(*this, Index, CQelCoord2D(point.m_x, point.m_y));
}

void CDivLine::MovePoint(int Index, CQelCoord3D point)
{
    at(static_cast<size_t>(Index)) = CQelCoord2D(point.m_x, point.m_y);
}

void CDivLine::SwapCoord(int Index1, int Index2) { Swap(*this, Index1, Index2); }

void CDivLine::Append(CQelCoord3D point) { push_back(CQelCoord2D(point.m_x, point.m_y)); }

void CDivLine::DeletePoint(int Index) { Remove(*this, Index); }

CQelCoord3D CDivLine::GetCoord3D(int Index) const
{
    QEL_ASSERT(size() > 0);
    // An empty line only asserts here; at() throws for a bad index, and z is always 0.
    const CQelCoord2D& p = at(static_cast<size_t>(Index));
    return CQelCoord3D(p.m_x, p.m_y, 0);
}

CQelCoord3D CDivLine::GetFrontCoord3D() const
{
    QEL_ASSERT(size() > 0);
    // When the assert does not stop, an empty line gives a default coordinate.
    if (empty()) return CQelCoord3D();
    return CQelCoord3D(front().m_x, front().m_y, 0);
}

CQelCoord3D CDivLine::GetBackCoord3D() const
{
    QEL_ASSERT(size() > 0);
    if (empty()) return CQelCoord3D();
    return CQelCoord3D(back().m_x, back().m_y, 0);
}

void CDivLine::MoveBlock(CQelCoord2D to, CQelCoord3D from) { QelMoveBlock(*this, to, from); }

void CDivLine::MoveLine(int i, CQelCoord3D p)
{
    // Only x and y of p place the segment.
    const CQelCoord2D through(p.m_x, p.m_y);
    MoveSegment(*this, i, &through, 0);
}

void CDivLine::MoveLine(int i, double d) { MoveSegment(*this, i, nullptr, d); }

bool CDivLine::operator==(const CDivLine& other) const { return QelListEqual(*this, other); }

bool CDivLine::IsNearlyEqual(const CDivLine& other) const { return QelListNearlyEqual(*this, other); }

bool CDivLine::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CDivLine", 2);
    return QelSerializeList(ar, static_cast<std::vector<CQelCoord2D>&>(*this), 16);
}

void CDivLine::CompareData(const char* label, const CDivLine& other, std::vector<std::string>& lines) const
{
    CompareItems(label, *this, other, lines);
}

// ---- CDivLine3D

void CDivLine3D::InsertPoint(int Index, CQelCoord3D point) { InsertAfter(*this, Index, point); }

void CDivLine3D::MovePoint(int Index, CQelCoord3D point) { at(static_cast<size_t>(Index)) = point; }

void CDivLine3D::SwapCoord(int Index1, int Index2) { Swap(*this, Index1, Index2); }

void CDivLine3D::Append(CQelCoord3D point) { push_back(point); }

void CDivLine3D::DeletePoint(int Index) { Remove(*this, Index); }

CQelCoord3D CDivLine3D::GetCoord3D(int Index) const
{
    QEL_ASSERT(size() > 0);
    return at(static_cast<size_t>(Index));
}

CQelCoord3D CDivLine3D::GetFrontCoord3D() const
{
    QEL_ASSERT(size() > 0);
    return empty() ? CQelCoord3D() : front();
}

CQelCoord3D CDivLine3D::GetBackCoord3D() const
{
    QEL_ASSERT(size() > 0);
    return empty() ? CQelCoord3D() : back();
}

void CDivLine3D::MoveBlock(CQelCoord2D to, CQelCoord3D from) { QelMoveBlock(*this, to, from); }

void CDivLine3D::MoveLine(int i, CQelCoord3D p)
{
    const CQelCoord2D through(p.m_x, p.m_y);
    MoveSegment(*this, i, &through, 0);
}

void CDivLine3D::MoveLine(int i, double d) { MoveSegment(*this, i, nullptr, d); }

bool CDivLine3D::operator==(const CDivLine3D& other) const { return QelListEqual(*this, other); }

bool CDivLine3D::IsNearlyEqual(const CDivLine3D& other) const { return QelListNearlyEqual(*this, other); }

// ---- CDivLineArray

int CDivLineArray::Search(const CDivLine& line) const
{
    // Exact equality; the first match wins, −1 when none does.
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i] == line) return static_cast<int>(i);
    return -1;
}

bool CDivLineArray::Search(CQelCoord2D p, bool onSegment, int* line, int* index) const
{
    for (size_t i = 0; i < size(); ++i) {
        const CDivLine& l = (*this)[i];
        // Vertex search: the first vertex within the tolerance of p gives its line and index.
        if (!onSegment) {
            for (size_t j = 0; j < l.size(); ++j)
                if (Within(l[j].m_x - p.m_x) && Within(l[j].m_y - p.m_y)) {
                    if (line) *line = static_cast<int>(i);
                    if (index) *index = static_cast<int>(j);
                    return true;
                }
            continue;
        }
        // Segment search: the index is the segment's first vertex; a line of one point has no
        // segment and never matches here.
        for (size_t j = 0; j + 1 < l.size(); ++j)
            if (OnSegment(l[j], l[j + 1], p)) {
                // Either output pointer may be null.
                if (line) *line = static_cast<int>(i);
                if (index) *index = static_cast<int>(j);
                return true;
            }
    }
    return false;
}

bool CDivLineArray::AddDivLine(const CDivLine& line)
{
    // Only an exactly equal line counts as a duplicate; near copies are still added.
    if (Search(line) >= 0) return false;
    push_back(line);
    return true;
}

int CDivLineArray::GetPntMax() const
{
    int total = 0;
    for (const CDivLine& l : *this) total += l.GetSize();
    return total;
}

void CDivLineArray::FromOldParam(int m, const uint16_t* offsets, const XY_FPAIR* points)
{
    clear();
    if (m <= 0 || !offsets) return;
    // offsets holds m + 1 entries and line i takes the points from offsets[i] up to, not
    // including, offsets[i + 1]: m 2 and offsets {0, 3, 5} give lines of 3 and 2 points. Without
    // points each line stays empty.
    for (int i = 0; i < m; ++i) {
        CDivLine line;
        if (points)
            for (int k = offsets[i]; k < offsets[i + 1]; ++k)
                line.push_back(CQelCoord2D(points[k].x, points[k].y));
        push_back(line);
    }
}

void CDivLineArray::GetOldParam(uint16_t*& offsets, XY_FPAIR*& points) const
{
    // Both arrays come back null for an empty array or more than 0xFFFF points; otherwise they are
    // made with new[] and the caller releases them with delete[].
    offsets = nullptr;
    points = nullptr;
    if (empty()) return;
    const long long total = GetPntMax();
    // The offsets are 16-bit: a larger list cannot be written without wrapping.
    if (total > 0xFFFF) return;
    offsets = new uint16_t[size() + 1];
    // At least one point slot is made, so an array of only empty lines still gets a non-null
    // table.
    points = new XY_FPAIR[static_cast<size_t>(total) > 0 ? static_cast<size_t>(total) : 1];
    int k = 0;
    for (size_t i = 0; i < size(); ++i) {
        // Each offset is the count of points before its line, and the final one is the total, so
        // lines of 3 and 2 points give {0, 3, 5}.
        offsets[i] = static_cast<uint16_t>(k);
        for (const CQelCoord2D& p : (*this)[i])
            points[k++] = XY_FPAIR{static_cast<float>(p.m_x), static_cast<float>(p.m_y)};
    }
    offsets[size()] = static_cast<uint16_t>(k);
    const int idx = static_cast<int>(total);
    QEL_ASSERT(k == idx);
}

bool CDivLineArray::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CDivLineArray", 2);
    return QelSerializeList(ar, static_cast<std::vector<CDivLine>&>(*this), 4);
}

void CDivLineArray::CompareData(const char* label, const CDivLineArray& other, std::vector<std::string>& lines) const
{
    CompareItems(label, *this, other, lines);
}

bool CDivLineArray::operator==(const CDivLineArray& other) const { return QelListEqual(*this, other); }

bool CDivLineArray::IsNearlyEqual(const CDivLineArray& other) const { return QelListNearlyEqual(*this, other); }

bool CDivLine3DArray::operator==(const CDivLine3DArray& other) const { return QelListEqual(*this, other); }

bool CDivLine3DArray::IsNearlyEqual(const CDivLine3DArray& other) const
{
    return QelListNearlyEqual(*this, other);
}
