// The sky factor of one check point: the blocks cut into azimuth sectors,
// projected and united sector by sector (or in one pass), the outlines
// expanded when the walls were projected plainly, and the areas summed.
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"
#include "library/core/QelProgressCore.hpp"
#include "library/sky/SphereA.hpp"
#include "library/sky/SphereBlkDataNew.hpp"
#include "library/sky/SphereRatioBlock.hpp"

#include <cmath>
#include <utility>

namespace {

// The unit direction at angle + degrees from the point.
CQelCoord2D Ahead(const CQelCoord2D& p, double angle, double degrees)
{
    const double a = angle + degrees * SphereRatioPi() / 180;
    return CQelCoord2D(p.m_x + std::cos(a), p.m_y + std::sin(a));
}

} // namespace

std::vector<CQelBlockCubeArray> CSphereRatioBlock::DivideBlock(CQelBlockCubeArray& blocks, CQelCoord3D* point,
                                                               double angle, int step)
{
    if (point == nullptr) return {};
    const CQelCoord2D p1(point->m_x, point->m_y);
    CQelBlockCubeArray left, right;
    blocks.DivideBlock(nullptr, p1, Ahead(p1, angle, 0), left, right);
    if (step < 1) return {right, left};

    std::vector<CQelBlockCubeArray> sectors;
    // Cuts a half at every step from its start: the piece on the start's
    // side of each cut is the next sector, the remainder the last.
    auto slice = [&](CQelBlockCubeArray half, bool takeLeft) {
        for (int k = step; k < 180; k += step) {
            CQelBlockCubeArray a, b;
            half.DivideBlock(nullptr, p1, Ahead(p1, angle, k), a, b);
            sectors.push_back(takeLeft ? std::move(a) : std::move(b));
            half = takeLeft ? std::move(b) : std::move(a);
        }
        sectors.push_back(std::move(half));
    };
    slice(std::move(right), true); // from the back direction to the view direction
    slice(std::move(left), false); // from the view direction to the back
    return sectors;
}

void CSphereRatioBlock::BlockExpand()
{
    // A sector of no width never takes an azimuth in.
    if (m_AngleStep < 1) return;
    const double pi = SphereRatioPi();
    const double step = m_AngleStep * pi / 180;
    for (CSphereRatioBlockParam& block : m_Block) {
        if (!(block.CalcArea() > 0)) continue;
        const std::size_t n = block.m_pt.size();
        std::vector<int> marks(n, 0);
        for (std::size_t i = 0, prev = n - 1; i < n; prev = i++) {
            const int s = fcomp_sphereratio(block.m_pt[prev].m_AD - block.m_pt[i].m_AD);
            if (s != 0) marks[prev] = marks[i] = s;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (!((m_WallMode == 0 && marks[i] == 1) || (m_WallMode == 1 && marks[i] == -1))) continue;
            CSphereCoordD2D& p = block.m_pt[i];
            double a = p.m_AD;
            if (!std::isfinite(a)) continue;
            // Far outside one turn a subtraction would no longer change it.
            if (std::fabs(a) > 4 * pi) a = std::fmod(a, step);
            while (fcomp_sphereratio(a - step) >= 0) a -= step;
            while (fcomp_sphereratio(a) < 0) a += step;
            a -= step / 2;
            QEL_ASSERT(fcomp_sphereratio(-step / 2 - a) <= 0 && fcomp_sphereratio(a - step / 2) <= 0);
            const double h = std::cos(p.m_AE) / std::cos(a);
            if (p.m_AE >= 0 && h <= 1) {
                p.m_AE = std::acos(h);
                p.ConvertCoordXY();
            }
        }
    }
}

int CSphereRatioBlock::CalcSphereRatio(CQelProgressCore* progress, double angle, bool mirror,
                                       CQelBlockCubeArray& blocks, CQelCoord3D point, double* ratio,
                                       bool byTriangles, std::vector<int>*)
{
    CSphereA projector;
    projector.SetChkPnt(&point, angle);
    projector.m_AngleStep = m_AngleStep;
    projector.m_ProjType = CSphereA::PROJ_ORTHO;
    projector.m_bMirror = mirror;

    m_FunShape.clear();
    m_Ratio = -1.0;
    m_Block.clear();
    int code = 0;
    if (ratio != nullptr) *ratio = -1.0;

    // Every form needs a step: the sectors, the expansion and the plain
    // projection, which without one samples no wall and so sees open sky.
    if (m_AngleStep < 1) return CodeStepTooSmall;
    const bool expandAfter = ExpandsAfterwards();
    if (expandAfter) projector.m_AngleStep = 1;

    if (!byTriangles) {
        std::vector<CQelBlockCubeArray> sectors = DivideBlock(blocks, &point, angle, 0);
        CSphereBlkDataArrayNew builder;
        int wallMode = m_WallMode, step = m_AngleStep;
        if (expandAfter) {
            wallMode = -1;
            step = 1;
        }
        for (std::size_t k = 0; k < sectors.size() && code == 0; ++k)
            if (!sectors[k].empty())
                code = projector.RegistSphereRatio2(wallMode, m_bExpand, &point, sectors[k], builder);
        if (code == 0) {
            code = builder.CalcRatio(progress, step, m_Block);
            if (expandAfter) BlockExpand();
        }
    } else {
        std::vector<CQelBlockCubeArray> sectors = DivideBlock(blocks, &point, angle, m_AngleStep);
        if (progress != nullptr) progress->SetRange(static_cast<int>(sectors.size()), "");
        for (std::size_t k = 0; k < sectors.size() && code == 0; ++k) {
            CSphereRatioBlock work;
            work.Clear();
            work.m_WallMode = m_WallMode;
            work.m_bExpand = m_bExpand;
            work.m_bFunShape = m_bFunShape;
            work.m_AngleStep = m_AngleStep;
            CSphereBlkDataArrayNew builder;
            if (expandAfter) {
                work.m_WallMode = -1;
                work.m_AngleStep = 1;
            }
            if (!sectors[k].empty()) {
                code = projector.RegistSphereRatio2(work.m_WallMode, work.m_bExpand, &point, sectors[k], builder);
                if (code == 0) code = builder.CalcRatio(nullptr, m_AngleStep, work.m_Block);
                if (code == 0) {
                    if (expandAfter) {
                        work.m_WallMode = m_WallMode;
                        work.m_AngleStep = m_AngleStep;
                        work.BlockExpand();
                    }
                    // Holes are always bridged: the work result's option stays false.
                    code = builder.CalcSansya(-1, work.m_Block, work.m_AngleStep, work.m_bFunShape, work.m_bOption,
                                              m_FunShape);
                }
            }
            m_Block.insert(m_Block.end(), work.m_Block.begin(), work.m_Block.end());
            if (progress != nullptr) {
                progress->StepIt();
                CSphereBlkDataArrayNew::ShowStepText(progress);
                if (progress->CheckAbort()) code = 1;
            }
        }
    }

    if (code == 0) CalcRatio(byTriangles, -1);
    if (code == 0 && ratio != nullptr) *ratio = m_Ratio;
    return code;
}
