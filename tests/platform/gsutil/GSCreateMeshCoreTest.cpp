// The grid mesh builder: outline and level lines of a whole grid and of an
// outline of grid nodes, the mesh's settings and the failures.

#include "platform/gsutil/GSCreateMeshCore.hpp"

#include "host/emulator/project/Model3D.hpp"
#include "library/brep/QelBrep.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/userdata/MyUserData.hpp"
#include "support/ProjectFixture.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using platformtest::ProjectFixture;
using Node = std::pair<int, int>;

// Nodes 2 m apart along x and 1 m along y; a height that tells the node.
class Grid : public CGSCreateMeshCore {
public:
    Grid(int columns, int rows) : m_Columns(columns), m_Rows(rows) {}
    int GetColumnCount() const override { return m_Columns; }
    int GetRowCount() const override { return m_Rows; }
    // The height encodes the node, so outline and level-line heights can be checked. For example,
    // node (3, 2) is at (6, 2, 13.02).
    CQelCoord3D GetGridPoint(int i, int j) const override { return CQelCoord3D(2.0 * i, 1.0 * j, 10 + i + 0.01 * j); }

    // This inverts GetGridPoint by rounding: x 6.0 gives 6/2+0.5 = 3.5, which truncates to column
    // 3, and y 2.0 gives row 2.
    static Node NodeOf(double x, double y) { return {static_cast<int>(x / 2.0 + 0.5), static_cast<int>(y + 0.5)}; }

private:
    int m_Columns;
    int m_Rows;
};

class GridMesh : public ProjectFixture {
protected:
    GridMesh()
    {
        // A set type and version make the tag writable; the unset `bad` tag in HostErrorsPassUp is
        // refused.
        tag.m_DataType = CMyUserDataCore::TYPE_QUADRATURE;
        tag.m_DataVersion = 1;
    }

    const host::StoredElement* lastMesh()
    {
        // The last mesh listed is taken as the one just created; nullptr means none was made.
        auto all = project().elements(API_MeshID);
        return all.empty() ? nullptr : project().element(all.back());
    }

    static std::vector<Node> Outline(const host::StoredElement& m)
    {
        std::vector<Node> nodes;
        // Index 0 is skipped: the coordinate table is used from 1, as pends {0, n} with n + 1
        // entries shows. Each outline height must match the node's encoded height.
        for (size_t k = 1; k < m.memo.coords.size(); ++k) {
            nodes.push_back(Grid::NodeOf(m.memo.coords[k].x, m.memo.coords[k].y));
            EXPECT_DOUBLE_EQ(m.memo.meshPolyZ[k], 10 + nodes.back().first + 0.01 * nodes.back().second);
        }
        return nodes;
    }

    // The level lines of a mesh as lists of nodes.
    static std::vector<std::vector<Node>> Levels(const host::StoredElement& m)
    {
        std::vector<std::vector<Node>> lines;
        size_t from = 0;
        // Each entry is the exclusive end index of one line in meshLevelCoords; the next line
        // starts where the previous one ended.
        for (Int32 end : m.memo.meshLevelEnds) {
            lines.emplace_back();
            for (size_t k = from; k < static_cast<size_t>(end); ++k)
                lines.back().push_back(Grid::NodeOf(m.memo.meshLevelCoords[k].x, m.memo.meshLevelCoords[k].y));
            from = static_cast<size_t>(end);
        }
        return lines;
    }

    static std::vector<std::vector<Node>> Nodes(const std::vector<CGSCreateMeshCore::LevelLine>& lines)
    {
        std::vector<std::vector<Node>> out;
        for (const auto& line : lines) {
            out.emplace_back();
            // Only x and y are used to identify nodes; the heights are ignored here.
            for (const CQelCoord3D& p : line) out.back().push_back(Grid::NodeOf(p.m_x, p.m_y));
        }
        return out;
    }

    CMyUserData tag;
};

TEST_F(GridMesh, WholeGridCounts)
{
    struct Case {
        int columns, rows;
        size_t coords, levelPoints, lines;
    };
    // The outline passes every border node once and closes: 2·(columns+rows)+1 gives 7 for 2x1 and
    // 13 for 3x3. Level lines are the inner columns and rows: 3x3 has columns 1 and 2 and rows 1
    // and 2 of 4 nodes each, giving 16 points and 4 lines. 4x2 has three columns of 3 and one row
    // of 5. A 1x1 grid has no inner lines.
    for (const Case& c : {Case{2, 1, 7, 2, 1}, Case{1, 1, 5, 0, 0}, Case{3, 3, 13, 16, 4}, Case{4, 2, 13, 3 * 3 + 1 * 5, 4},
                          Case{1, 5, 13, 4 * 2, 4}}) {
        Grid grid(c.columns, c.rows);
        ASSERT_EQ(grid.DoCreate(0, 0, &tag, false), NoError) << c.columns << "x" << c.rows;
        const host::StoredElement& m = *lastMesh();
        EXPECT_EQ(m.elem.mesh.poly.nCoords, static_cast<Int32>(c.coords));
        EXPECT_EQ(m.memo.coords.size(), c.coords + 1);
        // One contour: it starts at 0 and ends after the last outline point.
        EXPECT_EQ(m.memo.pends, (std::vector<Int32>{0, static_cast<Int32>(c.coords)}));
        EXPECT_EQ(m.memo.meshLevelCoords.size(), c.levelPoints);
        EXPECT_EQ(m.memo.meshLevelEnds.size(), c.lines);
        EXPECT_EQ(m.elem.mesh.levelLines.nCoords, static_cast<Int32>(c.levelPoints));
        // The outline runs round the grid's border, closed.
        std::vector<Node> outline = Outline(m);
        EXPECT_EQ(outline.front(), outline.back());
        for (const Node& n : outline)
            EXPECT_TRUE(n.first == 0 || n.second == 0 || n.first == c.columns || n.second == c.rows);
    }
}

TEST_F(GridMesh, TwoByOneGridOutlineLevelLineAndSettings)
{
    project().addStory(1, 3.5, "2F");
    ASSERT_TRUE(project().setCurrentStory(1));
    Grid grid(2, 1);
    // With the last argument true, the mesh is observed and carries the tag read back below;
    // HostErrorsPassUp shows a failed tag write leaving it unobserved.
    ASSERT_EQ(grid.DoCreate(0, 0, &tag, true), NoError);
    const host::StoredElement& m = *lastMesh();
    EXPECT_EQ(Outline(m), (std::vector<Node>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 0}}));
    EXPECT_EQ(Levels(m), (std::vector<std::vector<Node>>{{{1, 0}, {1, 1}}}));
    // The second point of the only line is node (1, 1): 10 + 1 + 0.01 = 11.01.
    EXPECT_DOUBLE_EQ(m.memo.meshLevelCoords[1].z, 11.01);
    // Absolute heights go in unchanged: the mesh stands at height 0.
    EXPECT_EQ(m.elem.header.floorInd, 1);
    // The level is minus the story's height of 3.5, so the stored absolute heights keep their
    // values.
    EXPECT_DOUBLE_EQ(m.elem.mesh.level, -3.5);
    EXPECT_EQ(m.elem.mesh.meshKind, 3);
    EXPECT_EQ(m.elem.mesh.skirtLevel, 0.0);
    EXPECT_TRUE(m.observed);
    CMyUserData read;
    ASSERT_EQ(read.GetUserData(&m.elem.header), NoError);
    EXPECT_EQ(read.m_DataType, CMyUserDataCore::TYPE_QUADRATURE);
}

TEST_F(GridMesh, MaterialAndLayerZeroKeepTheDefaults)
{
    API_Element defaults = project().defaults(API_MeshID);
    defaults.mesh.topMat = {false, 4};
    defaults.mesh.botMat = {false, 4};
    project().setDefaults(defaults);
    const short other = layer("Terrain");
    Grid grid(1, 1);
    // Material 0 and layer 0 keep the default material 4, not overridden, and the default layer.
    ASSERT_EQ(grid.DoCreate(0, 0, &tag, false), NoError);
    EXPECT_EQ(lastMesh()->elem.mesh.topMat.attributeIndex, 4);
    EXPECT_FALSE(lastMesh()->elem.mesh.topMat.overridden);
    EXPECT_EQ(lastMesh()->elem.header.layer, defaults.header.layer);

    // A non-zero material overrides the top, side and bottom alike, and a non-zero layer is used
    // as given.
    ASSERT_EQ(grid.DoCreate(9, other, &tag, false), NoError);
    const host::StoredElement& m = *lastMesh();
    EXPECT_EQ(m.elem.header.layer, other);
    for (const API_OverriddenAttribute& a : {m.elem.mesh.topMat, m.elem.mesh.sideMat, m.elem.mesh.botMat}) {
        EXPECT_TRUE(a.overridden);
        EXPECT_EQ(a.attributeIndex, 9);
    }
}

TEST_F(GridMesh, RectangleOutlineLevelLinesAndMesh)
{
    Grid grid(5, 4);
    const BLOCKtag rect{{0, 0}, {3, 0}, {3, 2}, {0, 2}, {0, 0}};
    // Inside the 3x2 rectangle, columns 1 and 2 run over rows 0–2 and row 1 runs over columns 0–3;
    // border columns and rows give no lines.
    const std::vector<std::vector<Node>> expected{
        {{1, 0}, {1, 1}, {1, 2}}, {{2, 0}, {2, 1}, {2, 2}}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}};
    EXPECT_EQ(Nodes(grid.GetLevelLines(rect)), expected);

    project().addStory(2, 6.0, "3F");
    // DoCreate2 takes its story and mesh kind from these members: story 2 at 6.0 gives level -6.0.
    grid.m_Story = 2;
    grid.m_MeshKind = 1;
    ASSERT_EQ(grid.DoCreate2(rect, 0, 0, &tag, false), NoError);
    const host::StoredElement& m = *lastMesh();
    EXPECT_EQ(Outline(m), (std::vector<Node>{{0, 0}, {3, 0}, {3, 2}, {0, 2}, {0, 0}}));
    EXPECT_EQ(Levels(m), expected);
    EXPECT_EQ(m.elem.header.floorInd, 2);
    EXPECT_DOUBLE_EQ(m.elem.mesh.level, -6.0);
    EXPECT_EQ(m.elem.mesh.meshKind, 1);
}

TEST_F(GridMesh, ColumnEnteringTheOutlineTwiceGivesTwoLines)
{
    // A U open to the right: column 3 crosses both arms.
    Grid grid(4, 7);
    // Column 3 lies inside rows 0–2 and rows 5–7 but in the gap between, so it yields two lines
    // and not one line across the gap.
    const BLOCKtag u{{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 5}, {4, 5}, {4, 7}, {0, 7}, {0, 0}};
    std::vector<std::vector<Node>> column3;
    for (const auto& line : Nodes(grid.GetLevelLines(u)))
        if (line.front().first == 3 && line.back().first == 3) column3.push_back(line);
    EXPECT_EQ(column3, (std::vector<std::vector<Node>>{{{3, 0}, {3, 1}, {3, 2}}, {{3, 5}, {3, 6}, {3, 7}}}));
}

TEST_F(GridMesh, LineLeavingTheOutlineBetweenNodesEndsAtItsLastInsideNode)
{
    // The slanted side leaves column 2 between rows 2 and 3.
    Grid grid(4, 4);
    // The side from (4,1) to (1,3) crosses x = 2 at y = 1 + 2·(2/3) ≈ 2.33, so the line stops at
    // row 2.
    const BLOCKtag cut{{0, 0}, {4, 0}, {4, 1}, {1, 3}, {0, 3}, {0, 0}};
    std::vector<std::vector<Node>> column2;
    for (const auto& line : Nodes(grid.GetLevelLines(cut)))
        if (line.front().first == 2 && line.back().first == 2) column2.push_back(line);
    EXPECT_EQ(column2, (std::vector<std::vector<Node>>{{{2, 0}, {2, 1}, {2, 2}}}));
}

TEST_F(GridMesh, DegenerateInputCreatesNothing)
{
    Grid empty(0, 3);
    EXPECT_EQ(empty.DoCreate(0, 0, &tag, false), APIERR_BADPARS);
    Grid grid(3, 3);
    EXPECT_EQ(grid.DoCreate(0, 0, nullptr, false), APIERR_BADPARS);
    // Each of these outlines is refused: empty, too short, not closed, beyond the 3-column grid at
    // x = 4, or at a negative x.
    for (const BLOCKtag& outline : {BLOCKtag{}, BLOCKtag{{0, 0}, {1, 0}, {0, 0}},
                                    BLOCKtag{{0, 0}, {2, 0}, {2, 2}, {0, 2}},             // not closed
                                    BLOCKtag{{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}},     // leaves the grid
                                    BLOCKtag{{-1, 0}, {2, 0}, {2, 2}, {-1, 2}, {-1, 0}}}) {
        EXPECT_EQ(grid.DoCreate2(outline, 0, 0, &tag, false), APIERR_BADPARS);
    }
    // The level-line query also returns nothing for an outline that leaves the grid.
    EXPECT_TRUE(grid.GetLevelLines(BLOCKtag{{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}}).empty());
    EXPECT_EQ(lastMesh(), nullptr);
}

TEST_F(GridMesh, HostErrorsPassUp)
{
    Grid grid(2, 2);
    const short locked = layer("Locked", APILay_Locked);
    // The locked layer's error comes back unchanged and no mesh is left.
    EXPECT_EQ(grid.DoCreate(0, locked, &tag, false), APIERR_LOCKEDLAY);
    EXPECT_EQ(lastMesh(), nullptr);

    // A tag that cannot be written leaves the mesh in place.
    CMyUserData bad;
    // The tag write fails after the mesh exists, so the mesh stays but is not observed.
    EXPECT_EQ(grid.DoCreate(0, 0, &bad, true), APIERR_BADPARS);
    ASSERT_NE(lastMesh(), nullptr);
    EXPECT_FALSE(lastMesh()->observed);
}

TEST_F(GridMesh, TablesThatCannotBeHadCreateNothing)
{
    Grid grid(3, 2);
    for (int skip = 1; skip <= 5; ++skip) {
        // Each of the first five allocations is made to fail in turn; all five end in
        // APIERR_MEMFULL, and -1 turns the failing off.
        h.failAllocation(skip);
        EXPECT_EQ(grid.DoCreate(0, 0, &tag, false), APIERR_MEMFULL) << skip;
        h.failAllocation(-1);
    }
    EXPECT_EQ(lastMesh(), nullptr);
}

// A 2 x 2 grid 1 m apart, flat at 1 m but for its centre node.
class Peak : public CGSCreateMeshCore {
public:
    int GetColumnCount() const override { return 2; }
    int GetRowCount() const override { return 2; }
    // Only the centre node (1, 1) rises to 5; the eight other nodes are at 1.
    CQelCoord3D GetGridPoint(int i, int j) const override { return CQelCoord3D(i, j, i == 1 && j == 1 ? 5.0 : 1.0); }
};

TEST_F(GridMesh, TheMeshSurfacePassesThroughItsLevelLines)
{
    Peak peak;
    ASSERT_EQ(peak.DoCreate(0, 0, &tag, false), NoError);
    const host::StoredElement& m = *lastMesh();
    // Column 1 and row 1 each run through 3 nodes, giving 6 level points.
    ASSERT_EQ(m.memo.meshLevelCoords.size(), 6u);
    API_Guid g = m.elem.header.guid;
    API_Box3D box{};
    ASSERT_EQ(ACAPI_Database(APIDb_CalcBoundsID, &g, &box), NoError);
    EXPECT_DOUBLE_EQ(box.zMax, 5.0);
    // The body reaches up to the peak at 5 and down to 0.
    EXPECT_DOUBLE_EQ(box.zMin, 0.0);

    // Every point of a level line is a corner of the body at its height.
    host::Model3D model;
    ASSERT_TRUE(host::linkedModel(project(), m, model));
    ASSERT_EQ(model.size(), 1u);
    EXPECT_TRUE(host::isClosedBody(model.front().body));
    for (const API_Coord3D& p : m.memo.meshLevelCoords) {
        const auto& vs = model.front().body.vertices;
        EXPECT_TRUE(std::any_of(vs.begin(), vs.end(), [&](const API_Coord3D& v) {
            // Exact equality is used because the points are taken directly from grid points, with
            // no arithmetic between them.
            return v.x == p.x && v.y == p.y && v.z == p.z;
        })) << p.x << " " << p.y;
    }

    // Cut at 2 m: the peak is left.
    std::vector<CQelBrep> breps;
    // The cut at 2 keeps only the part above it; all remaining vertices lie between 2 and the peak
    // at 5.
    ASSERT_EQ(CGSUtil::CutZ(g, 2.0, 1, breps), NoError);
    double zMin = 1e9, zMax = -1e9;
    std::size_t vertices = 0;
    for (const CQelBrep& b : breps)
        for (const CQelCoord3D& p : b.m_Vertex) {
            zMin = std::min(zMin, p.m_z);
            zMax = std::max(zMax, p.m_z);
            ++vertices;
        }
    ASSERT_GT(vertices, 0u);
    EXPECT_DOUBLE_EQ(zMin, 2.0);
    EXPECT_DOUBLE_EQ(zMax, 5.0);
}

} // namespace
