#pragma once
// Small fixtures of the slant-line tests: edge-condition lists along an
// outline, and marked blocks.

#include "blocks/BlockFixtures.hpp"
#include "library/blocks/QelBlockCube.hpp"
#include "library/slantline/LineCondExArea.hpp"
#include "library/slantline/SyasenCheck.hpp"
#include "library/slantline/SyasenCheckBlockParamArray.hpp"

#include <cmath>
#include <vector>

namespace slanttest {

// One edge per point, each running to the next point.
inline CLineCondExArea Outline(const std::vector<CQelCoord2D>& points)
{
    CLineCondExArea list;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CQelCoord2D a = points[i];
        const CQelCoord2D b = points[(i + 1) % points.size()];
        CLineCondEx e;
        e.m_StartPt = a;
        e.m_Length = std::hypot(b.m_x - a.m_x, b.m_y - a.m_y);
        e.m_Cos = (b.m_x - a.m_x) / e.m_Length;
        e.m_Sin = (b.m_y - a.m_y) / e.m_Length;
        list.push_back(e);
    }
    return list;
}

// A block of the conforming (base) or the planned building.
inline CQelBlockCube Marked(CQelBlockCube b, bool base)
{
    if (base)
        b.SetBaseBlock();
    else
        b.SetPlanBlock();
    return b;
}

// The site 20 x 10 with the boundary along its first edge.
inline CSyasenCheck RectSite()
{
    CSyasenCheck check;
    check.m_LineCondExArea = Outline({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    return check;
}

// A check of that boundary, its line 16 away, the blocks running on at both
// ends, over a building 3..12 x 2..8 of height 10.
inline CSyasenCheckBlockParam FirstEdgeCheck()
{
    CSyasenCheckBlockParam c;
    c.m_EdgeNo = 0;
    c.m_BegPoint = {0, 0};
    c.m_EndPoint = {20, 0};
    c.m_Length = 20;
    c.m_CpntDistance = 16;
    c.m_CalcKind.m_BegBlockType = c.m_CalcKind.m_EndBlockType = 1;
    c.m_SrcBlock.AddBlock(blockfix::Block({{3, 2, 10}, {12, 2, 10}, {12, 8, 10}, {3, 8, 10}}));
    return c;
}

// A list of checks stored as a block of the block files, and read back.
class CheckListFile : public ::testing::Test {
protected:
    std::filesystem::path path = testfiles::ScratchPath(".blk");

    testfiles::Bytes Save(CSyasenCheckBlockParamArray list)
    {
        CQelFileIO file;
        EXPECT_TRUE(file.Create(path.c_str()));
        EXPECT_TRUE(CSyasenCheckBlockParamArray::SaveData(file, &list, nullptr));
        file.Close();
        return testfiles::ReadAll(path);
    }

    bool Read(const testfiles::Bytes& bytes, CSyasenCheckBlockParamArray& list)
    {
        testfiles::WriteAll(path, bytes);
        CQelFileIO file;
        EXPECT_TRUE(file.Open(path.c_str()));
        const bool ok = CSyasenCheckBlockParamArray::ReadData(file, static_cast<int>(bytes.size()), &list, nullptr);
        file.Close();
        return ok;
    }
};

} // namespace slanttest
