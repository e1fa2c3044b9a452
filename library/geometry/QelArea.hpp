#pragma once
// Closed polygons: the template over a vertex type with its stored area and
// plan bounds, the plane polygon with its list, and their triangulation.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/geometry/QelCoord.hpp"
#include "library/geometry/QelObject.hpp"
#include "library/geometry/calcrspnt.hpp"

class CQelFileIO;

// The old flat area record: bounds (maximum before minimum), vertex count and
// the index of the first point in a companion XY_FPAIR array.
#pragma pack(push, 1)
struct SITESAREATag {
    float maxx;
    float minx;
    float maxy;
    float miny;
    int16_t count;
    int16_t first;
};
#pragma pack(pop)
static_assert(sizeof(SITESAREATag) == 20, "SITESAREATag is 20 bytes");

namespace qel_area_detail {

inline double Pi() { return std::atan2(0.0, -1.0); }

} // namespace qel_area_detail

// Moves every point of a figure in plan by to - from; heights stay.
template <class Range>
void QelMoveBlock(Range& points, const CQelCoord2D& to, const CQelCoord3D& from)
{
    const double dx = to.m_x - from.m_x;
    const double dy = to.m_y - from.m_y;
    for (auto& p : points) {
        p.m_x += dx;
        p.m_y += dy;
    }
}

// Same length and every pair at the same index agreeing by same(a, b).
template <class List, class Same>
bool QelSameElements(const List& a, const List& b, Same same)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

template <class T>
class CQelArea : public std::vector<T> {
public:
    double m_Area = 0.0;
    double m_MinX = 0.0;
    double m_MaxX = 0.0;
    double m_MinY = 0.0;
    double m_MaxY = 0.0;

    CQelArea() = default;
    CQelArea(const CQelArea&) = default;
    CQelArea& operator=(const CQelArea&) = default;
    virtual ~CQelArea() = default;

    // Signed shoelace area: positive for counter-clockwise order.
    double Area() const
    {
        if (this->empty()) return 0.0;
        double sum = 0.0;
        const T* prev = &this->back();
        for (const T& cur : *this) {
            sum += (prev->m_x - cur.m_x) * (prev->m_y + cur.m_y);
            prev = &cur;
        }
        return sum * 0.5;
    }

    // Makes the order counter-clockwise and stores the absolute area.
    double SetArea()
    {
        const double a = Area();
        m_Area = a;
        if (a < 0) {
            std::reverse(this->begin(), this->end());
            m_Area = -a;
        }
        return m_Area;
    }

    void SetMaxMin()
    {
        m_MinX = m_MinY = DBL_MAX;
        m_MaxX = m_MaxY = -DBL_MAX;
        if (this->empty()) return;
        m_MinX = m_MaxX = this->front().m_x;
        m_MinY = m_MaxY = this->front().m_y;
        for (const T& v : *this) {
            m_MinX = std::min(m_MinX, v.m_x);
            m_MaxX = std::max(m_MaxX, v.m_x);
            m_MinY = std::min(m_MinY, v.m_y);
            m_MaxY = std::max(m_MaxY, v.m_y);
        }
    }

    // 1 inside, -1 on the outline within tol2, 0 outside; relies on the
    // stored bounds. tol1 plays no part.
    int InArea(CQelCoord2D p, double tol1, double tol2) const
    {
        (void)tol1;
        const int n = static_cast<int>(this->size());
        if (n < 3 || !InBounds(p, tol2)) return 0;
        int count = 0;
        for (int k = 0; k < n; ++k)
            if (EdgeTest(p, k, tol2, count)) return -1;
        return (count % 2) ? 1 : 0;
    }

    // InArea when only some edges can touch the point or cross the ray from
    // it: edges(test) calls test(k) for each of them (by the index of its
    // end) until one returns true.
    template <class Edges>
    int InAreaAmong(CQelCoord2D p, double tol2, Edges edges) const
    {
        if (this->size() < 3 || !InBounds(p, tol2)) return 0;
        int count = 0;
        bool on = false;
        edges([&](int k) { return on = EdgeTest(p, k, tol2, count); });
        return on ? -1 : (count % 2) ? 1 : 0;
    }

    int GetNextNo(int i) const
    {
        const int n = static_cast<int>(this->size());
        if (i < 0) i += n;
        if (i >= n) i -= n;
        return i;
    }

    // Inner angle at vertex i, in [0, 2pi).
    double get_pointangle2(int i) const
    {
        const int n = static_cast<int>(this->size());
        const int next = i == n - 1 ? 0 : i + 1;
        const int prev = i == 0 ? n - 1 : i - 1;
        return arc_radian1(Plan(this->at(next)), Plan(this->at(prev)), Plan(this->at(i)));
    }

    int check_pointtype2(int i) const
    {
        const double a = get_pointangle2(i);
        const double pi = qel_area_detail::Pi();
        if (a - 3 * pi / 2 > 1e-5) return 4;
        if (a - 3 * pi / 2 > -1e-5) return 3;
        if (a - pi > 1e-5) return 2;
        if (a - pi > -1e-5) return 1;
        if (a - pi / 2 > 1e-5) return 0;
        if (a - pi / 2 > -1e-5) return -1;
        return -2;
    }

    bool operator==(const CQelArea& other) const
    {
        if (!SameVertices(other)) return false;
        for (auto [x, y] : StoredPairs(other))
            if (std::fabs(x - y) > 1e-5) return false;
        return true;
    }
    bool operator!=(const CQelArea& other) const { return !(*this == other); }

    bool IsNearlyEqual(const CQelArea& other) const
    {
        if (!SameVertices(other)) return false;
        for (auto [x, y] : StoredPairs(other))
            if (fcmpNearly(x - y) != 0) return false;
        return true;
    }

    bool Serialize(CQelArchive2& ar)
    {
        // Each vertex takes at least one 8-byte coordinate.
        if (!QelSerializeList(ar, static_cast<std::vector<T>&>(*this), 8)) return false;
        ar.Serialize(m_Area);
        ar.Serialize(m_MinX);
        ar.Serialize(m_MaxX);
        ar.Serialize(m_MinY);
        ar.Serialize(m_MaxY);
        return ar.GetError() == 0;
    }

    void GetOldDef(SITESAREATag& tag) const
    {
        tag.maxx = static_cast<float>(m_MaxX);
        tag.minx = static_cast<float>(m_MinX);
        tag.maxy = static_cast<float>(m_MaxY);
        tag.miny = static_cast<float>(m_MinY);
        tag.count = static_cast<int16_t>(this->size());
    }

    // One line per differing plan coordinate, or one line for differing
    // vertex counts ("辺数": number of sides).
    void CompareData(const char* label, const CQelArea& other, std::vector<std::string>& lines) const
    {
        if (this->size() != other.size()) {
            lines.push_back(std::string(label) + ", 辺数, " + std::to_string(this->size()) + ", "
                            + std::to_string(other.size()));
            return;
        }
        for (size_t i = 0; i < this->size(); ++i) {
            const std::string sub = std::string(label) + ", " + std::to_string(i + 1);
            (*this)[i].CompareData(sub.c_str(), other[i], lines);
        }
    }

protected:
    static CQelCoord2D Plan(const T& v) { return CQelCoord2D(v.m_x, v.m_y); }

private:
    bool SameVertices(const CQelArea& other) const
    {
        if (this->size() != other.size()) return false;
        for (size_t i = 0; i < this->size(); ++i)
            if ((*this)[i] != other[i]) return false;
        return true;
    }

    std::vector<std::pair<double, double>> StoredPairs(const CQelArea& o) const
    {
        return {{m_MinX, o.m_MinX}, {m_MaxX, o.m_MaxX}, {m_MinY, o.m_MinY}, {m_MaxY, o.m_MaxY}, {m_Area, o.m_Area}};
    }

    bool InBounds(const CQelCoord2D& p, double tol2) const
    {
        const double c = 0.1 * tol2;
        return !(p.m_y < m_MinY - c || p.m_y > m_MaxY + c || p.m_x < m_MinX - c || p.m_x > m_MaxX + c);
    }

    // The edge that ends at vertex curIdx: true when the point lies on it
    // within tol2, else its crossing of the ray from the point added.
    bool EdgeTest(const CQelCoord2D& p, int curIdx, double tol2, int& count) const
    {
        const int n = static_cast<int>(this->size());
        const double c = 0.1 * tol2;
        const int prevIdx = curIdx == 0 ? n - 1 : curIdx - 1;
        const CQelCoord2D prev = Plan((*this)[prevIdx]);
        const CQelCoord2D cur = Plan((*this)[curIdx]);
        // A zero-length edge has no direction; its neighbours carry the test.
        if (prev.m_x == cur.m_x && prev.m_y == cur.m_y) return false;
        double cs = 0, sn = 0, len = 0;
        CalcCosSin(prev, cur, &cs, &sn, &len);
        const double along = (p.m_x - prev.m_x) * cs + (p.m_y - prev.m_y) * sn;
        const double side = -(p.m_x - prev.m_x) * sn + (p.m_y - prev.m_y) * cs;
        double dist;
        if (along < 0)
            dist = std::sqrt(along * along + side * side);
        else if (along >= len)
            dist = std::sqrt((along - len) * (along - len) + side * side);
        else
            dist = std::fabs(side);
        if (dist <= tol2) return true;

        int dir = 0;
        CQelCoord2D a = prev, b = cur;
        const int kind = XCross3(p, a, b, dir, c);
        if (kind == 1) {
            if (SignOf(side, c) != dir) ++count;
        } else if (kind == -1) {
            int v = prevIdx;
            int w = 0;
            for (int guard = 0; guard < n; ++guard) {
                const int before = v == 0 ? n - 1 : v - 1;
                w = SignOf((*this)[v].m_y - (*this)[before].m_y, c);
                if (w != 0) break;
                v = before;
            }
            if (w == dir && SignOf(prev.m_x - p.m_x, c) == -1) ++count;
        }
        return false;
    }
};

class CQelAreaCoord2DArray;

class CQelAreaCoord2D : public CQelArea<CQelCoord2D>, public CQelObject {
public:
    CQelAreaCoord2D() = default;
    CQelAreaCoord2D(const CQelAreaCoord2D&) = default;
    CQelAreaCoord2D& operator=(const CQelAreaCoord2D&) = default;
    ~CQelAreaCoord2D() override = default;

    int GetSize() const override;
    bool IsClosed() const override;
    CQelCoord3D GetCoord3D(int Index) const override;
    CQelCoord3D GetFrontCoord3D() const override;
    CQelCoord3D GetBackCoord3D() const override;
    void Append(CQelCoord3D pt) override;
    void Clear() override;
    void InsertPoint(int Index, CQelCoord3D pt) override;
    void MovePoint(int Index, CQelCoord3D pt) override;
    void MoveBlock(CQelCoord2D to, CQelCoord3D from) override;
    void DeletePoint(int Index) override;
    void SwapCoord(int Index1, int Index2) override;

    void MoveLine(int i, CQelCoord3D p);
    void MoveLine(int i, double d);
    bool DeleteOnLine();
    bool IsOnline(const CQelCoord2D& p) const;
    double GetArcArea() const;
    double GetArcCenterArea() const;

    bool LoadData(CQelFileIO& file);
    bool SaveData(CQelFileIO& file) const;

    // Triangulation of a simple counter-clockwise polygon.
    std::vector<int> IsOukata() const;
    std::vector<int> CutBlockSearchNearistPoint(int k) const;
    bool CheckCross2() const;
    bool CheckCross2(const CQelCoord2D& p1, const CQelCoord2D& p2, int a, int) const;
    static bool IsLineCrossed2(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& c,
                               const CQelCoord2D& d, CQelCoord2D* crossing = nullptr);
    bool Triangulate(CQelAreaCoord2DArray& out) const;
    bool TriangulateOld(CQelAreaCoord2DArray& out) const;
};

class CQelAreaCoord2DArray : public CQelObjectVector<CQelAreaCoord2D> {
public:
    CQelAreaCoord2DArray() = default;
    CQelAreaCoord2DArray(const CQelAreaCoord2DArray&) = default;
    CQelAreaCoord2DArray& operator=(const CQelAreaCoord2DArray&) = default;
    ~CQelAreaCoord2DArray() override = default;

    double GetArea() const;
    bool IsOnline(const CQelCoord2D& p) const;
    bool operator==(const CQelAreaCoord2DArray& other) const;
    bool operator!=(const CQelAreaCoord2DArray& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CQelAreaCoord2DArray& other) const;

    bool LoadData(CQelFileIO& file);
    bool SaveData(CQelFileIO& file) const;
    bool Serialize(CQelArchive2& ar);
};
