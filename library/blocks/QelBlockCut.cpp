// Convex cutting of a block, the single-block cuts, and the line cuts of
// block lists.

#include <cmath>

#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/geometry/Vctfile.hpp"

namespace {

const CQelCoord2D& Plan(const CQelBlockCoord& v)
{
    return v;
}

// A block the division could not split that still lies on both sides of
// the line (an outline crossing itself, a stale stored area) belongs to
// neither side: the line cuts leave it out.
bool Across(const CQelBlockCube& block, const CQelCoord2D& p1, const CQelCoord2D& p2)
{
    return block.SidesOfLine(p1, p2) == (CQelBlockCube::DEL_TOP | CQelBlockCube::DEL_BOT);
}

// Divide, but an outline that meets itself, lies across the line and
// cannot be divided (a division passing a point of the line twice) is
// taken apart and its simple outlines divided: pieces gets their pieces,
// or the outline whole when it lies on one side, without those of the mask
// side, and the answer is true. An outline that never meets itself fails
// as Divide fails, as does one whose parts a loop crossing itself spoils.
bool DivideWhole(CQelBlockCube& block, const CPrfPlanParam* prof, const CQelCoord2D& p1, const CQelCoord2D& p2,
                 std::vector<CQelBlockCube>& pieces, CQelBlockCube::DELETEMASK mask, bool seenFromP1 = false)
{
    if (block.Divide(prof, p1, p2, pieces, mask, seenFromP1)) return true;
    if (!Across(block, p1, p2) || !block.MeetsItself()) return false;
    std::vector<CQelBlockCube> parts = block.SimpleOutlines();
    if (parts.empty()) return false;
    for (CQelBlockCube& part : parts) {
        if (part.Divide(prof, p1, p2, pieces, mask, seenFromP1)) continue;
        if (!Across(part, p1, p2) && part.WhitchSide(p1, p2) != mask) pieces.push_back(part);
    }
    return true;
}

} // namespace

std::vector<int> CQelBlockCube::IsOukata() const
{
    std::vector<int> reflex;
    const int n = GetSize();
    for (int i = 0; i < n; ++i) {
        const CQelBlockCoord& h = m_Coord[static_cast<size_t>(PrevPos(i))];
        const CQelBlockCoord& v = m_Coord[static_cast<size_t>(i)];
        const CQelBlockCoord& j = m_Coord[static_cast<size_t>(NextPos(i))];
        const double g = (v.m_x - h.m_x) * (j.m_y - v.m_y) - (v.m_y - h.m_y) * (j.m_x - v.m_x);
        if (fcmp6(g) < 0) reflex.push_back(i);
    }
    return reflex;
}

std::vector<int> CQelBlockCube::CutBlockSearchNearistPoint(const CPrfPlanParam*, int r) const
{
    std::vector<int> candidates;
    const int n = GetSize();
    if (r < 0 || r >= n) return candidates;
    const int prev = PrevPos(r), next = NextPos(r);
    const CQelBlockCoord& at = m_Coord[static_cast<size_t>(r)];
    double c = 1.0, s = 0.0;
    CalcCosSin(m_Coord[static_cast<size_t>(prev)], at, &c, &s, nullptr);
    auto angle = [&](int k) {
        const double dx = m_Coord[static_cast<size_t>(k)].m_x - at.m_x;
        const double dy = m_Coord[static_cast<size_t>(k)].m_y - at.m_y;
        return std::atan2(-dx * s + dy * c, dx * c + dy * s);
    };
    const double ref = angle(next);
    for (int k = 0; k < n; ++k) {
        if (k == prev || k == r || k == next) continue;
        if (angle(k) > ref) candidates.push_back(k);
    }
    return candidates;
}

bool CQelBlockCube::CutBlock(const CPrfPlanParam* prof, std::vector<CQelBlockCube>& pieces, int depth) const
{
    CheckPlaneParameter();
    // Chords cannot split an outline that meets itself: a spike stayed in
    // a convex piece, touching corners found no chord. Its simple outlines
    // are cut instead; the pieces a chord leaves never meet themselves.
    if (depth == 0 && MeetsItself()) {
        std::vector<CQelBlockCube> sub;
        const std::vector<CQelBlockCube> parts = SimpleOutlines();
        if (parts.empty()) return false;
        for (const CQelBlockCube& part : parts)
            if (!part.CutBlock(prof, sub, depth + 1)) return false;
        pieces.insert(pieces.end(), sub.begin(), sub.end());
        return true;
    }
    const std::vector<int> reflex = IsOukata();
    if (reflex.empty()) {
        if (GetSize() < 3) return false;
        pieces.push_back(*this);
        return true;
    }
    for (int r : reflex) {
        for (int c : CutBlockSearchNearistPoint(prof, r)) {
            CQelBlockCube first = *this, second = *this;
            first.m_Coord.clear();
            second.m_Coord.clear();
            for (int k = r; k != c; k = NextPos(k)) first.Append(m_Coord[static_cast<size_t>(k)]);
            const CQelBlockCoord& end = m_Coord[static_cast<size_t>(c)];
            if (!(Plan(end) == Plan(first.m_Coord.back())) && !(Plan(end) == Plan(first.m_Coord.front())))
                first.Append(end);
            for (int k = c;; k = NextPos(k)) {
                second.Append(m_Coord[static_cast<size_t>(k)]);
                if (k == r) break;
            }
            if (!first.CheckCross2() || !second.CheckCross2()) continue;
            if (first.CalcArea() <= 0 || second.CalcArea() <= 0) continue;
            first.SetMinMax();
            second.SetMinMax();
            // Each side has fewer vertices than this block, so the search ends.
            std::vector<CQelBlockCube> sub;
            if (first.CutBlock(prof, sub, depth + 1) && second.CutBlock(prof, sub, depth + 1)) {
                pieces.insert(pieces.end(), sub.begin(), sub.end());
                return true;
            }
        }
    }
    return false;
}

int CQelBlockCube::CutBlockSearchNextPoint(const CPrfPlanParam* prof, int r, CQelBlockCoord& point) const
{
    const int n = GetSize();
    if (r < 0 || r >= n) return -1;
    const int prev = PrevPos(r), next = NextPos(r);
    const CQelBlockCoord& at = m_Coord[static_cast<size_t>(r)];
    double m = 1.0, o = 0.0;
    CalcCosSin(at, m_Coord[static_cast<size_t>(next)], &m, &o, nullptr);
    const double dx = m_Coord[static_cast<size_t>(prev)].m_x - at.m_x;
    const double dy = m_Coord[static_cast<size_t>(prev)].m_y - at.m_y;
    const double w = dx * m + dy * o;
    const double A = std::sqrt(dx * dx + dy * dy);
    const double B = w / A / 2;
    const double C = std::sqrt(B + 0.5), D = std::sqrt(0.5 - B);
    // The outgoing direction turned by 180 degrees less half the corner.
    const double E = -m * C - D * o, F = -C * o + m * D;
    const CPrfPlanItem* item = prof ? prof->GetCurProf(PpNo()) : nullptr;

    int result = -1;
    double best = 0.0;
    for (int step = 0, j = r; step < n; ++step, j = NextPos(j)) {
        const int g = NextPos(j);
        const CQelBlockCoord& vj = m_Coord[static_cast<size_t>(j)];
        const CQelBlockCoord& vg = m_Coord[static_cast<size_t>(g)];
        const double O = (vj.m_x - at.m_x) * E + (vj.m_y - at.m_y) * F;
        const double N = -F * (vj.m_x - at.m_x) + E * (vj.m_y - at.m_y);
        const double W = (vg.m_x - at.m_x) * E + (vg.m_y - at.m_y) * F;
        const double V = -F * (vg.m_x - at.m_x) + E * (vg.m_y - at.m_y);
        if (std::fabs(N) <= 1e-6 && std::fabs(V) <= 1e-6) {
            point = O < W ? vj : vg;
            result = O < W ? j : g;
            best = O < W ? O : W;
        } else if ((V > 0 && N <= 0) || (V >= 0 && N < 0)) {
            const double Y = (V * O - N * W) / (V - N);
            if (Y > 0 && (result == -1 || Y < best)) {
                point.m_x = at.m_x + Y * E;
                point.m_y = at.m_y + Y * F;
                result = g;
                best = Y;
                double t;
                if (std::fabs(vg.m_x - vj.m_x) >= std::fabs(vg.m_y - vj.m_y))
                    t = (point.m_x - vj.m_x) / (vg.m_x - vj.m_x);
                else
                    t = (point.m_y - vj.m_y) / (vg.m_y - vj.m_y);
                point.SetZH(vj.m_z + (vg.m_z - vj.m_z) * t, item);
                point.SetZL(vj.m_zL + (vg.m_zL - vj.m_zL) * t, item);
            }
        }
    }
    return result;
}

bool CQelBlockCube::CutCrossLine(const CPrfPlanParam* prof, const CQelBlockCube* other,
                                 std::vector<CQelBlockCube>& pieces)
{
    CheckPlaneParameter();
    CQelCoord3D b, e;
    if (!LineEquatinFromPlanes(PlaneA(false), PlaneB(false), PlaneC(false), PlaneD(false), other->PlaneA(false),
                               other->PlaneB(false), other->PlaneC(false), other->PlaneD(false), &b, &e))
        return false;
    return Divide(prof, CQelCoord2D(b.m_x, b.m_y), CQelCoord2D(e.m_x, e.m_y), pieces, static_cast<DELETEMASK>(0));
}

CQelBlockCoord CQelBlockCube::SSBCutZ2(CQelBlockCoord p, CQelBlockCoord q)
{
    CQelBlockCoord v;
    // A level edge never reaches height 0 at a single point: keep its start.
    if (q.m_z == p.m_z) {
        v.m_x = p.m_x;
        v.m_y = p.m_y;
        return v;
    }
    v.m_x = p.m_x - p.m_z * (q.m_x - p.m_x) / (q.m_z - p.m_z);
    v.m_y = p.m_y - p.m_z * (q.m_y - p.m_y) / (q.m_z - p.m_z);
    v.m_z = 0.0;
    v.m_FlrH = 0;
    return v;
}

void CQelBlockCube::Append(const CQelBlockCoord& vertex)
{
    m_Coord.push_back(vertex);
}

// ---- line cuts of lists

void CQelBlockCubeArray::CutBlock(const CPrfPlanParam* prof, const CQelCoord2D& p1, const CQelCoord2D& p2,
                                  CQelBlockCube::DELETEMASK mask, CQelBlockCubeArray* removed)
{
    int i = 0;
    while (i < Size()) {
        CQelBlockCube& block = (*this)[static_cast<size_t>(i)];
        std::vector<CQelBlockCube> pieces;
        if (!removed) {
            if (block.GetSize() < 3) {
                Erase(i);
                continue;
            }
            if (!DivideWhole(block, prof, p1, p2, pieces, mask)) {
                if (Across(block, p1, p2) || block.WhitchSide(p1, p2) == mask)
                    Erase(i);
                else
                    ++i;
                continue;
            }
            Erase(i);
            // Each at the same place: they stand in reverse order.
            for (const CQelBlockCube& piece : pieces) InsertBlock(piece, i);
            i += static_cast<int>(pieces.size());
            continue;
        }
        if (!DivideWhole(block, prof, p1, p2, pieces, static_cast<CQelBlockCube::DELETEMASK>(0))) {
            if (Across(block, p1, p2)) {
                Erase(i);
            } else if (block.WhitchSide(p1, p2) == mask) {
                removed->AddBlock(block);
                Erase(i);
            } else {
                ++i;
            }
            continue;
        }
        Erase(i);
        for (const CQelBlockCube& piece : pieces) {
            if (piece.WhitchSide(p1, p2) == mask) {
                removed->AddBlock(piece);
            } else {
                InsertBlock(piece, i);
                ++i;
            }
        }
    }
}

namespace {

// The list that receives a block of the given side; a block on the line
// has no side.
CQelBlockCubeArray* SideList(CQelBlockCube::DELETEMASK side, CQelBlockCubeArray& left, CQelBlockCubeArray& right)
{
    if (side == CQelBlockCube::DEL_TOP) return &left;
    if (side == CQelBlockCube::DEL_BOT) return &right;
    QEL_ASSERT(side == CQelBlockCube::DEL_TOP || side == CQelBlockCube::DEL_BOT);
    return nullptr;
}

int SideBits(CQelBlockCube::DELETEMASK side, int leftBits, int rightBits)
{
    if (side == CQelBlockCube::DEL_TOP) return leftBits;
    if (side == CQelBlockCube::DEL_BOT) return rightBits;
    QEL_ASSERT(side == CQelBlockCube::DEL_TOP || side == CQelBlockCube::DEL_BOT);
    return 0;
}

} // namespace

void CQelBlockCubeArray::DivideBlock(const CPrfPlanParam* prof, const CQelCoord2D& p1, const CQelCoord2D& p2,
                                     CQelBlockCubeArray& left, CQelBlockCubeArray& right, bool seenFromP1) const
{
    left.Clear();
    right.Clear();
    for (const CQelBlockCube& original : *this) {
        CQelBlockCube block = original;
        std::vector<CQelBlockCube> pieces;
        if (!DivideWhole(block, prof, p1, p2, pieces, static_cast<CQelBlockCube::DELETEMASK>(0), seenFromP1)) {
            if (Across(block, p1, p2)) continue;
            pieces = {block};
        }
        for (const CQelBlockCube& piece : pieces)
            if (CQelBlockCubeArray* list = SideList(piece.WhitchSide(p1, p2), left, right)) list->AddBlock(piece);
    }
}

void CQelBlockCubeArray::DivideBlock(const CPrfPlanParam* prof, const CQelCoord2D& p1, const CQelCoord2D& p2,
                                     int leftBits, int rightBits)
{
    int i = 0;
    while (i < Size()) {
        CQelBlockCube& block = (*this)[static_cast<size_t>(i)];
        std::vector<CQelBlockCube> pieces;
        if (!DivideWhole(block, prof, p1, p2, pieces, static_cast<CQelBlockCube::DELETEMASK>(0))) {
            if (!Across(block, p1, p2)) block.m_Work |= SideBits(block.WhitchSide(p1, p2), leftBits, rightBits);
            ++i;
            continue;
        }
        Erase(i);
        for (CQelBlockCube& piece : pieces) {
            piece.m_Work |= SideBits(piece.WhitchSide(p1, p2), leftBits, rightBits);
            InsertBlock(piece, i);
            ++i;
        }
    }
}
