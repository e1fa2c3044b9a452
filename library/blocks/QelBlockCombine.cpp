// Combining neighbouring blocks that share a run of outline vertices, the
// union of a list by its boundary edges, and stacking blocks.

#include "library/blocks/QelBlockCombine.hpp"

#include <algorithm>
#include <cmath>

#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/blocks/QelBlockEdge.hpp"
#include "library/geometry/QelArea.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/walls/QelAreaToWall.hpp"

namespace {

// There is no range check; i must be a valid vertex index of b.
const CQelBlockCoord& At(const CQelBlockCube& b, int i)
{
    return b.m_Coord[static_cast<size_t>(i)];
}

bool Coincide(const CQelBlockCube& A, int a, const CQelBlockCube& B, int b)
{
    return At(A, a).IsSameCoord2(nullptr, At(B, b));
}

// Every top and bottom of block lies on the planes of other within 0.001.
bool OnPlanesOf(const CQelBlockCube& block, const CQelBlockCube& other)
{
    return block.Check_SBlockChkPlane(false, other.PlaneA(false), other.PlaneB(false), other.PlaneC(false),
                                      other.PlaneD(false))
        && block.Check_SBlockChkPlane(true, other.PlaneA(true), other.PlaneB(true), other.PlaneC(true),
                                      other.PlaneD(true));
}

// The area of the chain taken as a closed polygon. CombineBlock compares this figure for the two
// sides of a shared run.
double ChainArea(const std::vector<CQelCoord2D>& chain)
{
    CQelArea<CQelCoord2D> area;
    area.assign(chain.begin(), chain.end());
    return area.Area();
}

// Called once the outline of out is complete; the block is stamped with SetPpNo(table, 0, -1) and
// left unmarked.
void Finish(const CPrfPlanParam* table, CQelBlockCube* out)
{
    out->SetType();
    out->SetPpNo(table, 0, -1);
    out->SetMark(false);
}

} // namespace

// Looks for a vertex match while allowing up to two extra vertices on either side. B is tried
// first at its two previous positions (B is walked backwards), then A at its two next positions.
// The matching index is written back: if a = 5 matches B's PrevPos(PrevPos(b)), that index
// replaces b and a stays 5.
bool CheckCombineBlock(const CQelBlockCube& A, int& a, const CQelBlockCube& B, int& b)
{
    if (Coincide(A, a, B, b)) return true;
    const int b1 = B.PrevPos(b), b2 = B.PrevPos(b1);
    if (Coincide(A, a, B, b1)) {
        b = b1;
        return true;
    }
    if (Coincide(A, a, B, b2)) {
        b = b2;
        return true;
    }
    const int a1 = A.NextPos(a), a2 = A.NextPos(a1);
    if (Coincide(A, a1, B, b)) {
        a = a1;
        return true;
    }
    if (Coincide(A, a2, B, b)) {
        a = a2;
        return true;
    }
    return false;
}

bool CheckCombineSameCoord(const CQelCoord3DEx& p, const CQelCoord3DEx& q)
{
    // All four components, including the bottom height m_zL, must agree within 0.001.
    return std::fabs(p.m_x - q.m_x) <= 0.001 && std::fabs(p.m_y - q.m_y) <= 0.001 && std::fabs(p.m_z - q.m_z) <= 0.001
        && std::fabs(p.m_zL - q.m_zL) <= 0.001;
}

void CQelBlockCubeArray::CombineBlockSub(const CPrfPlanParam* table, CQelBlockCube& A, const CQelBlockCube& B) const
{
    const CPrfPlanItem* item = table ? table->GetCurProf(A.PpNo()) : nullptr;
    // GetSize is read on every pass, because insertions make A grow while it is being walked.
    for (int i = 0; i < A.GetSize(); ++i) {
        for (const CQelBlockCoord& v : B.m_Coord) {
            // Fetched inside the inner loop because InsertCoord may reallocate A's vertices and
            // invalidate an earlier reference.
            const CQelBlockCoord& from = At(A, i);
            double c, s, len;
            CalcCosSin(from, At(A, A.NextPos(i)), &c, &s, &len);
            const double dx = v.m_x - from.m_x, dy = v.m_y - from.m_y;
            const double along = dx * c + dy * s;
            const double across = -dx * s + dy * c;
            // Strictly inside the edge, which then ends at the new vertex.
            if (-2.5e-5 < across && across < 2.5e-5 && along > 2.5e-5 && along - len < -2.5e-5)
                A.InsertCoord(item, i, v);
        }
    }
}

// A and B arrive by value, so the vertex insertions below never touch the caller's blocks.
bool CQelBlockCubeArray::CombineBlock(const CPrfPlanParam* table, CQelBlockCube A, CQelBlockCube B,
                                      CQelBlockCube* out) const
{
    // Blocks with different PpNo values are never merged.
    if (A.PpNo() != B.PpNo()) return false;
    // Two blocks that touch along two separate runs enclose a hole that no
    // single outline can keep: their union must have the area of both.
    const double total = A.CalcArea() + B.CalcArea();
    const auto keepsArea = [total](const CQelBlockCube& u) {
        // The tolerance is relative: a total area of 200 allows a difference of 2e-7.
        return std::fabs(u.CalcArea() - total) <= 1e-9 * std::max(1.0, std::fabs(total));
    };
    // Each block gets the other's vertices that lie on its edges, so a shared stretch has matching
    // vertices on both outlines.
    CombineBlockSub(table, A, B);
    CombineBlockSub(table, B, A);
    const int nA = A.GetSize(), nB = B.GetSize();
    for (int i = 0; i < nA; ++i) {
        for (int k = 0; k < nB; ++k) {
            if (!Coincide(A, i, B, k)) continue;
            // Walk the shared run: forwards on A, backwards on B.
            int ia = i, kb = k, n = 0;
            std::vector<CQelCoord2D> PA, PB;
            // Moves forward on A and backward on B while CheckCombineBlock still finds a pair,
            // possibly skipping a vertex or two.
            while (CheckCombineBlock(A, ia, B, kb)) {
                PA.push_back(At(A, ia));
                PB.push_back(At(B, kb));
                ia = A.NextPos(ia);
                kb = B.PrevPos(kb);
                ++n;
                // A run as long as a whole outline means one block's outline lies entirely on the
                // other's.
                if (n == nA || n == nB) {
                    // The two sides of the run must enclose the same area; otherwise the matched
                    // vertices do not trace the same chain.
                    if (std::fabs(ChainArea(PA) - ChainArea(PB)) > 1e-9) return false;
                    out->m_Coord.clear();
                    if (n == nA) {
                        // A lies wholly on B's outline.
                        const int last = B.NextPos(kb);
                        for (int e = k;; e = B.NextPos(e)) {
                            out->Append(At(B, e));
                            if (e == last) break;
                        }
                    } else {
                        const int last = i;
                        for (int d = A.PrevPos(ia);; d = A.NextPos(d)) {
                            out->Append(At(A, d));
                            if (d == last) break;
                        }
                    }
                    if (!keepsArea(*out)) return false;
                    Finish(table, out);
                    return true;
                }
            }
            // The walk stopped one step past the run, so both indices step back to its last
            // matched pair.
            ia = A.PrevPos(ia);
            kb = B.NextPos(kb);

            // The other end of the run.
            int p = i, q = k;
            // Walks back from the starting pair using exact matches only, with a guard of nA steps
            // in case every vertex matches.
            for (int guard = 0; guard < nA && Coincide(A, p, B, q); ++guard) {
                p = A.PrevPos(p);
                q = B.NextPos(q);
            }
            // Undoes the last failed step, leaving p and q as the run's first matched pair.
            p = A.NextPos(p);
            q = B.PrevPos(q);
            // Touching in one point only.
            if (At(A, ia).IsSameCoord2(nullptr, At(A, p))) continue;

            out->m_Coord.clear();
            auto take = [out](const CQelBlockCoord& src) {
                // Skips a vertex equal to the one just taken, where the two outlines meet.
                if (!out->m_Coord.empty() && out->m_Coord.back() == src) return;
                CQelBlockCoord v(src.m_x, src.m_y);
                v.SetZH(src.m_z, nullptr);
                v.SetZL(src.m_zL, nullptr);
                out->m_Coord.push_back(v);
            };
            // A's unshared part runs from the run's end ia up to its start p. B's unshared part
            // then runs from q, which matches p, up to kb, which matches ia, and this closes the
            // outline.
            for (int d = ia; d != p; d = A.NextPos(d)) take(At(A, d));
            for (int e = q; e != kb; e = B.NextPos(e)) take(At(B, e));
            out->EraseSamePoint();
            // The merged outline is rejected if CheckSameCoord or CheckCross fails; otherwise
            // DeleteOnLine runs and the block must still have three vertices and keep the total
            // area.
            if (!out->CheckSameCoord() || !out->CheckCross()) return false;
            out->DeleteOnLine();
            if (out->GetSize() < 3 || !keepsArea(*out)) return false;
            Finish(table, out);
            return true;
        }
    }
    return false;
}

void CQelBlockCubeArray::CombineBlock(const CPrfPlanParam* table)
{
    // Plane equations are computed first because OnPlanesOf reads them for every pair.
    for (CQelBlockCube& block : *this) {
        block.GetPlaneEquation(false);
        block.GetPlaneEquation(true);
    }
    // Passes repeat until one pass merges nothing, since a merged block may now merge with others.
    for (bool merged = true; merged;) {
        merged = false;
        for (int a = Size() - 1; a >= 1; --a) {
            for (int b = a - 1; b >= 0; --b) {
                // The references are taken afresh for each pair because Erase shifts the blocks.
                const CQelBlockCube& A = (*this)[static_cast<size_t>(a)];
                const CQelBlockCube& B = (*this)[static_cast<size_t>(b)];
                if (!OnPlanesOf(A, B)) continue;
                CQelBlockCube out;
                if (!CombineBlock(table, A, B, &out)) continue;
                Erase(a);
                --a;
                // With a table, the heights of the merged outline are set again through the
                // profile item for its PpNo.
                if (table) {
                    const CPrfPlanItem* item = table->GetCurProf(out.PpNo());
                    for (CQelBlockCoord& v : out.m_Coord) {
                        v.SetZH(v.m_z, item);
                        v.SetZL(v.m_zL, item);
                    }
                }
                // The merged outline replaces block b; block a was erased above.
                BuildOverWrite(b, out.m_Coord);
                merged = true;
                // Go on with b = a - 1 for the new a.
                b = a;
            }
        }
    }
}

void CQelBlockCubeArray::CombineBlock(const CPrfPlanParam* table, std::vector<CQelBlockCube>& blocks) const
{
    // CheckSamePoint runs on this list, not on blocks.
    CheckSamePoint();
    for (int a = static_cast<int>(blocks.size()) - 1; a >= 1; --a) {
        for (int b = a - 1; b >= 0; --b) {
            CQelBlockCube out;
            // Each block a merges into at most one block below it, the first that accepts, and
            // there is no repeat pass. The merged block b can still be merged again when a reaches
            // b.
            if (!CombineBlock(table, blocks[static_cast<size_t>(a)], blocks[static_cast<size_t>(b)], &out)) continue;
            blocks.erase(blocks.begin() + a);
            blocks[static_cast<size_t>(b)].Replace(out.m_Coord);
            blocks[static_cast<size_t>(b)].SetMinMax();
            break;
        }
    }
}

void CQelBlockCubeArray::AddCombineWork(std::vector<std::vector<CQelBlockCube>>& groups,
                                        const CQelBlockCube& block) const
{
    for (std::vector<CQelBlockCube>& group : groups) {
        // A block joins the first group whose first block lies on its planes; otherwise it starts
        // a new group.
        if (!group.empty() && OnPlanesOf(group.front(), block)) {
            group.push_back(block);
            return;
        }
    }
    groups.push_back({block});
}

void CQelBlockCubeArray::CombineBlock2(const CPrfPlanParam*)
{
    CQelAreaToWall walls;
    for (const CQelBlockCube& block : *this) {
        const int n = block.GetSize();
        // Every edge of every block is added, each running from the previous vertex to vertex i.
        for (int i = 0; i < n; ++i) walls.AddLine(At(block, block.PrevPos(i)), At(block, i));
    }
    CQelCoord2DArray points;
    CQelBlockEdgeArray edges;
    for (const CQelWallLine& line : walls.m_Line) {
        // Only edges not marked m_bShared are kept; they make up the outer boundary of the union.
        if (line.m_bShared) continue;
        const int s = points.Add(line.m_Beg);
        const int e = points.Add(line.m_End);
        edges.Add(s, e);
    }
    CQelBlockCubeArray result;
    while (!edges.empty()) {
        std::vector<int> loop = {edges.front().m_Start, edges.front().m_End};
        edges.erase(edges.begin());
        for (bool closed = false; !closed;) {
            // Searches for an edge that continues the chain from its last point.
            const int k = edges.Search(loop.back());
            // A chain that cannot go on: leave the list as it is.
            if (k < 0) return;
            if (edges[static_cast<size_t>(k)].m_End == loop.front())
                closed = true;
            else
                loop.push_back(edges[static_cast<size_t>(k)].m_End);
            edges.erase(edges.begin() + k);
        }
        const CQelBlockCube& first = front();
        CQelBlockCube block;
        for (int index : loop) {
            const CQelCoord2D& p = points[static_cast<size_t>(index)];
            CQelBlockCoord v(p.m_x, p.m_y);
            // Every new block takes its heights from the list's first block, whatever block the
            // edge came from.
            v.SetZH2(first.Check_CalcZH(p));
            v.SetZL2(first.Check_CalcZL(p));
            block.m_Coord.push_back(v);
        }
        block.GetPlaneEquation(false);
        block.GetPlaneEquation(true);
        result.AddBlock(block);
        // Fewer than three edges left cannot close another outline, so the edges still in the list
        // are dropped.
        if (edges.size() < 3) break;
    }
    *this = result;
}

// Stacking: this block absorbs upper when both have the same vertex count and, vertex by vertex in
// the same order, equal x and y and this block's top equal to upper's bottom, as judged by
// ____fcmp of each difference.
bool CQelBlockCube::MergeBlock(const CQelBlockCube& upper)
{
    if (m_Coord.size() != upper.m_Coord.size()) return false;
    for (size_t j = 0; j < m_Coord.size(); ++j) {
        const CQelBlockCoord &v = m_Coord[j], &u = upper.m_Coord[j];
        if (____fcmp(v.m_x - u.m_x) != 0 || ____fcmp(v.m_y - u.m_y) != 0 || ____fcmp(v.m_z - u.m_zL) != 0)
            return false;
    }
    // Only the top values are taken from upper; this block's bottom heights stay as they are.
    for (size_t j = 0; j < m_Coord.size(); ++j) {
        m_Coord[j].m_z = upper.m_Coord[j].m_z;
        m_Coord[j].m_FlrH = upper.m_Coord[j].m_FlrH;
        m_Coord[j].m_OffH = upper.m_Coord[j].m_OffH;
    }
    return true;
}

bool CQelBlockCubeArray::MergeBlock(const CQelBlockCube& block)
{
    // The block is stacked onto the first block of the list that accepts it; the return is false
    // when none does.
    for (CQelBlockCube& b : *this)
        if (b.MergeBlock(block)) return true;
    return false;
}
