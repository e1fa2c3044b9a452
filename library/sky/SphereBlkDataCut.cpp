// Duplicate-line cutting: a run that two chains share from a common start
// or to a common end is kept on one of them only.
#include "library/core/QelAssert.hpp"
#include "library/sky/SphereBlkDataNew.hpp"

// Holds only when CalcCrossPoint, run over the pool for a-b against c-d through AnglePoint,
// returns a non-empty list ending in n; both walks pass the far point of the second segment as n.
bool CSphereBlkDataArrayNew::OnSegment(int a, int b, int c, int d, int n)
{
    const std::vector<int> r = ::CalcCrossPoint(&m_PolyCoord, AnglePoint(a), AnglePoint(b), AnglePoint(c), AnglePoint(d));
    return !r.empty() && r.back() == n;
}

bool CSphereBlkDataArrayNew::CutDupLineFront(CSphereBlkDataLineArray* pSrcLine, CSphereBlkDataLineArray* pDstLine,
                                             CSphereBlkDataLineArray* pRun)
{
    // The walk edits both chains in place and gathers the shared points into the run, so a caller
    // that rejects the run must put the chains back.
    QEL_ASSERT(pSrcLine ->front() == pDstLine ->front());
    CSphereBlkDataLineArray& S = *pSrcLine;
    CSphereBlkDataLineArray& O = *pDstLine;
    pRun->push_back(S.front());
    while (S.size() >= 2 && O.size() >= 2) {
        // A point listed twice in a row makes no segment: step over it.
        if (S[0] == S[1]) {
            S.erase(S.begin());
            continue;
        }
        if (O[0] == O[1]) {
            O.erase(O.begin());
            continue;
        }
        // Each pass that adds one point to the run drops one leading point from both chains, so a
        // run of k points shortens each chain by k-1 points plus any skipped repeats.
        if (OnSegment(S[0], S[1], O[0], O[1], O[1])) {
            pRun->push_back(O[1]);
        } else if (OnSegment(O[0], O[1], S[0], S[1], S[1])) {
            pRun->push_back(S[1]);
        } else {
            break;
        }
        S.erase(S.begin());
        O.erase(O.begin());
    }
    // Only the start point in the run means no segment was shared.
    return pRun->size() >= 2;
}

bool CSphereBlkDataArrayNew::CutDupLineBack(CSphereBlkDataLineArray* pSrcLine, CSphereBlkDataLineArray* pDstLine,
                                            CSphereBlkDataLineArray* pRun)
{
    QEL_ASSERT(pSrcLine ->back() == pDstLine ->back());
    CSphereBlkDataLineArray& S = *pSrcLine;
    CSphereBlkDataLineArray& O = *pDstLine;
    pRun->push_back(S.back());
    while (S.size() >= 2 && O.size() >= 2) {
        const int a = S[S.size() - 1], b = S[S.size() - 2];
        const int c = O[O.size() - 1], d = O[O.size() - 2];
        if (a == b) {
            S.pop_back();
            continue;
        }
        if (c == d) {
            O.pop_back();
            continue;
        }
        // Unlike the front walk, only the chain whose point joined the run loses its last point,
        // and the run is gathered from the shared end inward.
        if (OnSegment(a, b, c, d, d)) {
            pRun->push_back(d);
            O.pop_back();
        } else if (OnSegment(c, d, a, b, b)) {
            pRun->push_back(b);
            S.pop_back();
        } else {
            break;
        }
    }
    return pRun->size() >= 2;
}

int CSphereBlkDataArrayNew::CutDupLine()
{
    CSphereBlkDataLineArrayArray& chains = m_LineArray;
    // A cut counts only when the later chain gives up points; one that only
    // reshuffles the earlier chain is undone, so that the cutting ends.
    auto tryPairs = [&](std::size_t i, bool front) {
        // The group is i plus each later non-empty chain sharing its front (or back); i alone
        // gives 0.
        std::vector<std::size_t> group{i};
        for (std::size_t j = i + 1; j < chains.size(); ++j) {
            if (chains[j].empty() || chains[i].empty()) continue;
            if (front ? chains[j].front() == chains[i].front() : chains[j].back() == chains[i].back())
                group.push_back(j);
        }
        if (group.size() < 2) return 0; // 0: no group
        for (std::size_t x = 0; x < group.size(); ++x) {
            for (std::size_t y = x + 1; y < group.size(); ++y) {
                CSphereBlkDataLineArray& earlier = chains[group[x]];
                CSphereBlkDataLineArray& later = chains[group[y]];
                const CSphereBlkDataLineArray keepEarlier = earlier, keepLater = later;
                CSphereBlkDataLineArray run;
                // The copies let a rejected pair be restored exactly, since both walks cut in
                // place.
                const bool cut = front ? CutDupLineFront(&earlier, &later, &run) : CutDupLineBack(&earlier, &later, &run);
                if (cut && later.size() < keepLater.size()) {
                    // The run goes back onto the earlier chain only, reversed at the back because
                    // that walk gathered it inward.
                    if (front) earlier.insert(earlier.begin(), run.begin(), run.end());
                    else earlier.insert(earlier.end(), run.rbegin(), run.rend());
                    return 2; // cut
                }
                earlier = keepEarlier;
                later = keepLater;
            }
        }
        return 1; // a group, no cut
    };
    std::size_t i = 0;
    while (i < chains.size()) {
        // A kept cut changes the chains, so i is tried again; the back is tried only when no later
        // chain shares i's front.
        const int front = tryPairs(i, true);
        if (front == 2) continue;
        if (front == 0 && tryPairs(i, false) == 2) continue;
        ++i;
    }
    // Always 0; the result is m_LineArray itself.
    return 0;
}
