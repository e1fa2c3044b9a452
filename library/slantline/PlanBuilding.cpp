/*
 * Compares, stores and converts planned-building outlines. Each vertex keeps a plan position with
 * top and bottom heights, a plan stores its flag and vertex list, and conversion to a block copies
 * every vertex with both heights.
 */
#include "library/slantline/PlanBuilding.hpp"

#include "library/geometry/QelRecord.hpp"

#include <cmath>

bool CPlanBuildingParam::operator==(const CPlanBuildingParam& o) const
{
    // Bottom heights match within 2.5e-5; the rest of the comparison is CQelCoord3D's own
    // equality.
    return static_cast<const CQelCoord3D&>(m_Point) == static_cast<const CQelCoord3D&>(o.m_Point)
        && std::fabs(m_Point.m_zL - o.m_Point.m_zL) < 2.5e-5;
}

void CPlanBuildingParam::CutDiv(double t, const CPlanBuildingParam* a, const CPlanBuildingParam* b)
{
    // The interpolation is linear in t: a z of 3 and b z of 7 at t 0.25 give 4, t 0 yields a and t
    // 1 yields b.
    m_Point.m_z = a->m_Point.m_z + t * (b->m_Point.m_z - a->m_Point.m_z);
    m_Point.m_zL = a->m_Point.m_zL + t * (b->m_Point.m_zL - a->m_Point.m_zL);
}

bool CPlanBuildingParam::LoadData(CQelFileIO& file, int* budget)
{
    return m_Point.LoadData(file, budget);
}

bool CPlanBuildingParam::SaveData(CQelFileIO& file) const
{
    return m_Point.SaveData(file);
}

bool CPlanBuildingParamArray::operator==(const CPlanBuildingParamArray& other) const
{
    return QelListEqual(*this, other);
}

bool CPlanBuilding::operator==(const CPlanBuilding& o) const
{
    // m_PlanNo counts here even though LoadData leaves it unchanged, so a reloaded plan equals its
    // source only when both hold the same number.
    return m_bPlanFlag == o.m_bPlanFlag && m_PlanParam == o.m_PlanParam && m_PlanNo == o.m_PlanNo;
}

bool CPlanBuilding::LoadData(CQelFileIO& file, int* budget)
{
    // The && short-circuits, so a failed flag read skips the list.
    return QelRecordRead(file, budget, m_bPlanFlag) && QelRecordLoadList(file, budget, m_PlanParam, 32);
}

bool CPlanBuilding::SaveData(CQelFileIO& file) const
{
    return QelRecordWrite(file, m_bPlanFlag) && QelRecordSaveList(file, m_PlanParam);
}

CPlanBuilding CPlanBuilding::FromQelBlock(const CQelBlockCube* block)
{
    // block is dereferenced, so it must be non-null; the new plan's flag stays false and its
    // m_PlanNo stays -1.
    CPlanBuilding plan;
    for (const CQelBlockCoord& v : block->m_Coord)
        plan.m_PlanParam.emplace_back(CQelCoord3DEx(v.m_x, v.m_y, v.m_z, v.m_zL));
    return plan;
}

CQelBlockCube CPlanBuilding::ToQelBlock() const
{
    CQelBlockCube block;
    for (const CPlanBuildingParam& p : m_PlanParam) {
        CQelBlockCoord v(p.m_Point.m_x, p.m_Point.m_y);
        v.SetZH(p.m_Point.m_z, nullptr);
        v.SetZL(p.m_Point.m_zL, nullptr);
        block.Append(v);
    }
    // An empty plan yields a block with none of these settings applied.
    if (!m_PlanParam.empty()) {
        block.SetType();
        block.SetPpNo(nullptr, 0, -1);
        block.SetMark(false);
        block.SetSyasen(false);
        block.SetHikage(false);
    }
    return block;
}

bool CPlanBuildingArray::operator==(const CPlanBuildingArray& other) const
{
    return QelListEqual(*this, other);
}
