#include "library/slantline/SyasenCheckBlockEdgePoint.hpp"

#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelRecord.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace {

constexpr double kSameTol = 2.5e-5; // the point equality of CQelCoord3D

// The points placed so far, by grid cell of twice the equality tolerance: a
// point closer than it on every axis lies in the same or a neighbouring
// cell (the double width absorbs the rounding of the cell numbers), so
// a new point is compared with a few points, not with every one. Only
// finite points come here.
class PointIndex {
public:
    explicit PointIndex(std::vector<CQelCoord3D>& points) : m_Points(points) {}

    void Add(const CQelCoord3D& p)
    {
        const Cell cell = CellOf(p);
        for (double dx : {-1.0, 0.0, 1.0})
            for (double dy : {-1.0, 0.0, 1.0})
                for (double dz : {-1.0, 0.0, 1.0}) {
                    auto it = m_Cells.find(Cell{cell[0] + dx, cell[1] + dy, cell[2] + dz});
                    if (it == m_Cells.end()) continue;
                    for (std::size_t i : it->second)
                        if (m_Points[i] == p) return;
                }
        m_Cells[cell].push_back(m_Points.size());
        m_Points.push_back(p);
    }

private:
    using Cell = std::array<double, 3>;
    struct CellHash {
        std::size_t operator()(const Cell& c) const
        {
            std::size_t h = 0;
            for (double v : c) h = h * 1000003u ^ std::hash<double>()(v + 0.0); // -0 as 0
            return h;
        }
    };
    static Cell CellOf(const CQelCoord3D& p)
    {
        constexpr double size = 2 * kSameTol;
        return {std::floor(p.m_x / size), std::floor(p.m_y / size), std::floor(p.m_z / size)};
    }

    std::vector<CQelCoord3D>& m_Points;
    std::unordered_map<Cell, std::vector<std::size_t>, CellHash> m_Cells;
};

// The number of parts of a line, kept within 1 and the cap: n below 1 has
// no point positions, and NaN (a damaged pitch) gives the ends alone.
int PartCount(double n)
{
    if (!(n >= 1.0)) return 1;
    return n > CSyasenCheckBlockEdgePoint::kMaxParts ? CSyasenCheckBlockEdgePoint::kMaxParts : static_cast<int>(n);
}

bool Usable(const CQelCoord3D& p)
{
    constexpr double far = CSyasenCheckBlockEdgePoint::kMaxCoord;
    return std::fabs(p.m_x) <= far && std::fabs(p.m_y) <= far && std::fabs(p.m_z) <= far;
}

} // namespace

bool CSyasenCheckBlockEdgePoint::operator==(const CSyasenCheckBlockEdgePoint& other) const
{
    return m_Pitch == other.m_Pitch && m_nDivide == other.m_nDivide && m_bDivide == other.m_bDivide
        && m_Line == other.m_Line && m_Points == other.m_Points;
}

void CSyasenCheckBlockEdgePoint::CalcPoint()
{
    m_Points.clear();
    PointIndex index(m_Points);
    std::size_t placed = 0;
    for (const CoordLine3D& line : m_Line) {
        const CQelCoord3D& s = line.m_Beg3D;
        const CQelCoord3D& e = line.m_End3D;
        if (!Usable(s) || !Usable(e)) continue;
        const double dx = e.m_x - s.m_x;
        const double dy = e.m_y - s.m_y;
        const double dz = e.m_z - s.m_z;
        const double len = std::hypot(dx, dy);
        double parts = 0.0;
        if (m_bDivide) {
            parts = static_cast<double>(m_nDivide) - 1.0;
        } else {
            parts = std::trunc(len / m_Pitch);
            if (len - parts * m_Pitch >= kSameTol) parts += 1.0;
        }
        // A line whose ends are the same point places that point alone: all
        // its parts' points are that point.
        if (s.m_x == e.m_x && s.m_y == e.m_y && s.m_z == e.m_z) {
            index.Add(s);
            continue;
        }
        const int n = PartCount(parts);
        placed += static_cast<std::size_t>(n) + 1;
        if (placed > kMaxPoints) break;
        for (int j = 0; j <= n; ++j) {
            // A line without plan length stands upright: only its height moves.
            const double along = len > 0.0 ? j * len / n : 0.0;
            const double x = len > 0.0 ? s.m_x + along * dx / len : s.m_x;
            const double y = len > 0.0 ? s.m_y + along * dy / len : s.m_y;
            index.Add(CQelCoord3D(x, y, s.m_z + j * dz / n));
        }
    }
}

void CSyasenCheckBlockEdgePoint::AddPoint(CQelCoord3D point)
{
    for (const CQelCoord3D& p : m_Points)
        if (p == point) return;
    m_Points.push_back(point);
}

bool CSyasenCheckBlockEdgePoint::LoadData(CQelFileIO& file, int* budget)
{
    std::int32_t version = 0;
    if (!QelRecordRead(file, budget, version)) return false;
    if (version != 1000 && version != 1001) return false;
    if (!QelRecordRead(file, budget, m_Pitch)) return false;
    if (!m_Line.LoadData(file, budget)) return false;
    if (version >= 1001) {
        if (!QelRecordRead(file, budget, m_nDivide)) return false;
        if (!QelRecordRead(file, budget, m_bDivide)) return false;
    }
    CalcPoint();
    return true;
}

bool CSyasenCheckBlockEdgePoint::SaveData(CQelFileIO& file) const
{
    return QelRecordWrite(file, static_cast<std::int32_t>(kRecordVersion)) && QelRecordWrite(file, m_Pitch)
        && m_Line.SaveData(file) && QelRecordWrite(file, m_nDivide) && QelRecordWrite(file, m_bDivide);
}

bool CSyasenCheckBlockEdgePoint::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSyasenCheckBlockEdgePoint", 2);
    ar.Serialize(m_Pitch);
    ar.Serialize(m_nDivide);
    ar.Serialize(m_bDivide);
    if (!m_Line.Serialize(ar)) return false;
    return ar.GetError() == 0;
}
