#include "library/slantline/SyasenCheckBlockEdgePoint.hpp"

#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelRecord.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr double kSameTol = 2.5e-5; // the point equality of CQelCoord3D

// The points placed so far, by grid cell of four times the equality
// tolerance: a point closer than the tolerance on every axis lies in a cell
// that the band of the tolerance (a little widened, to absorb the rounding
// of the cell numbers) around the new point touches, at most two a side, so
// a new point is compared with the few points of at most eight cells. Only
// usable points come here, whose cell numbers fit 64 bits. The cells are an
// open-addressing table and the points of a cell are chained by their
// indices, so that placing a point allocates nothing of its own.
class PointIndex {
public:
    explicit PointIndex(std::vector<CQelCoord3D>& points) : m_Points(points) {}

    // Places a point that the caller knows to be unlike every placed one;
    // it joins the grid only when a later point needs the grid.
    void Append(const CQelCoord3D& p) { m_Points.push_back(p); }

    void Add(const CQelCoord3D& p)
    {
        for (; m_Indexed < m_Points.size(); ++m_Indexed) Insert(m_Indexed);
        const Cell lo = CellOf(p.m_x - kReach, p.m_y - kReach, p.m_z - kReach);
        const Cell hi = CellOf(p.m_x + kReach, p.m_y + kReach, p.m_z + kReach);
        if (!m_Slots.empty())
            for (std::int64_t x = lo.x; x <= hi.x; ++x)
                for (std::int64_t y = lo.y; y <= hi.y; ++y)
                    for (std::int64_t z = lo.z; z <= hi.z; ++z) {
                        const Slot& slot = m_Slots[Find(Cell{x, y, z})];
                        for (std::size_t i = slot.last; i != kNone; i = m_Next[i])
                            if (m_Points[i] == p) return;
                    }
        m_Points.push_back(p);
        Insert(m_Indexed++);
    }

private:
    void Insert(std::size_t index)
    {
        if (2 * (m_Used + 1) > m_Slots.size()) Grow();
        const CQelCoord3D& p = m_Points[index];
        const Cell cell = CellOf(p.m_x, p.m_y, p.m_z);
        Slot& slot = m_Slots[Find(cell)];
        if (slot.last == kNone) {
            slot.cell = cell;
            ++m_Used;
        }
        m_Next.push_back(slot.last); // points join in order: this is m_Next[index]
        slot.last = index;
    }

    static constexpr double kSize = 4 * kSameTol;
    static constexpr double kReach = kSameTol * 1.001;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    struct Cell {
        std::int64_t x = 0, y = 0, z = 0;
        bool operator==(const Cell&) const = default;
    };
    struct Slot {
        Cell cell;
        std::size_t last = kNone; // the cell's last point; none: a free slot
    };

    static Cell CellOf(double x, double y, double z)
    {
        return {static_cast<std::int64_t>(std::floor(x / kSize)), static_cast<std::int64_t>(std::floor(y / kSize)),
                static_cast<std::int64_t>(std::floor(z / kSize))};
    }
    static std::size_t Hash(const Cell& c)
    {
        std::uint64_t h = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15u;
        h = (h ^ (h >> 29) ^ static_cast<std::uint64_t>(c.y)) * 0xBF58476D1CE4E5B9u;
        h = (h ^ (h >> 31) ^ static_cast<std::uint64_t>(c.z)) * 0x94D049BB133111EBu;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
    // The cell's slot, or the free slot where it would go.
    std::size_t Find(const Cell& c) const
    {
        const std::size_t mask = m_Slots.size() - 1;
        std::size_t i = Hash(c) & mask;
        while (m_Slots[i].last != kNone && !(m_Slots[i].cell == c)) i = (i + 1) & mask;
        return i;
    }
    void Grow()
    {
        std::vector<Slot> old = std::move(m_Slots);
        m_Slots.assign(old.empty() ? 16 : 2 * old.size(), Slot{});
        for (const Slot& s : old)
            if (s.last != kNone) m_Slots[Find(s.cell)] = s;
    }

    std::vector<CQelCoord3D>& m_Points;
    std::vector<std::size_t> m_Next; // per point, the point before it in its cell
    std::vector<Slot> m_Slots;       // a power of two, at most half used
    std::size_t m_Used = 0;
    std::size_t m_Indexed = 0; // the points before it are in the grid
};

// The box of the points placed so far, each side widened by twice the
// tolerance: a line outside it, whose own points lie apart, places points
// unlike every one before without asking the grid.
struct PlacedBox {
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    double hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};

    void Add(const CQelCoord3D& p)
    {
        const double v[3] = {p.m_x, p.m_y, p.m_z};
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], v[a]);
            hi[a] = std::max(hi[a], v[a]);
        }
    }
    bool Meets(const CQelCoord3D& s, const CQelCoord3D& e) const
    {
        const double a0[3] = {s.m_x, s.m_y, s.m_z}, a1[3] = {e.m_x, e.m_y, e.m_z};
        for (int a = 0; a < 3; ++a)
            if (std::max(a0[a], a1[a]) < lo[a] - 2 * kSameTol || std::min(a0[a], a1[a]) > hi[a] + 2 * kSameTol)
                return false;
        return true;
    }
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
    PlacedBox box;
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
            box.Add(s);
            continue;
        }
        const int n = PartCount(parts);
        placed += static_cast<std::size_t>(n) + 1;
        if (placed > kMaxPoints) break;
        // Steps of twice the tolerance on some axis keep the line's own
        // points apart (the rounding of a usable coordinate is far below it).
        const double step = std::max({std::fabs(dx), std::fabs(dy), std::fabs(dz)}) / n;
        const bool apart = step >= 2 * kSameTol && !box.Meets(s, e);
        for (int j = 0; j <= n; ++j) {
            // A line without plan length stands upright: only its height moves.
            const double along = len > 0.0 ? j * len / n : 0.0;
            const double x = len > 0.0 ? s.m_x + along * dx / len : s.m_x;
            const double y = len > 0.0 ? s.m_y + along * dy / len : s.m_y;
            const CQelCoord3D p(x, y, s.m_z + j * dz / n);
            if (apart)
                index.Append(p);
            else
                index.Add(p);
        }
        box.Add(s);
        box.Add(e);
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
