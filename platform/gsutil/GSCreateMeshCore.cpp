// The grid mesh builder: the mesh record, its outline and level lines.

#include "platform/gsutil/GSCreateMeshCore.hpp"

#include "library/core/QelAssert.hpp"
#include "library/geometry/QelAreaCoord3D.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/userdata/MyUserData.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// Releases the memo's handles however the build ends.
struct MemoGuard {
    // Holds a reference, so it disposes the very memo that the build fills, on every return path,
    // including after a failed allocation.
    API_ElementMemo& memo;
    ~MemoGuard() { ACAPI_DisposeElemMemoHdls(&memo); }
};

// Record counts for the memo tables, kept wide so that BuildMesh can reject counts above Int32
// before narrowing them.
struct MeshCounts {
    std::int64_t coords = 0;
    std::int64_t levelPoints = 0;
    std::int64_t levelLines = 0;
};

// A cleared table of that many records, at least one; null when it cannot
// be had, also when its size does not fit a handle.
template <class T>
T** ClearedTable(std::int64_t records)
{
    // Zero records still get one, so a mesh without level lines still gets a one-record table.
    if (records < 1) records = 1;
    // Rejects a byte size above int: for 8-byte double records the bound is 268435455 records.
    if (records > std::numeric_limits<int>::max() / static_cast<std::int64_t>(sizeof(T))) return nullptr;
    return reinterpret_cast<T**>(CGSUtil::BMhAllClear(static_cast<int>(records * static_cast<std::int64_t>(sizeof(T)))));
}

// The common build: defaults, settings, the five memo tables, the filling,
// creation, tag and observer. A null story keeps the default story.
GSErrCode BuildMesh(const MeshCounts& n, const short* story, short meshKind, short material, short layer,
                    CMyUserDataCore* tag, bool observe,
                    const std::function<void(API_Element&, API_ElementMemo&)>& fill)
{
    if (tag == nullptr) return APIERR_BADPARS;
    if (n.coords > std::numeric_limits<Int32>::max() || n.levelPoints > std::numeric_limits<Int32>::max() ||
        n.levelLines > std::numeric_limits<Int32>::max())
        return APIERR_MEMFULL;

    API_Element elem;
    std::memset(&elem, 0, sizeof elem);
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof memo);
    MemoGuard guard{memo};
    elem.header.typeID = API_MeshID;
    GSErrCode err = ACAPI_Element_GetDefaults(&elem, nullptr);
    if (err == NoError) err = ACAPI_Element_GetDefaults(&elem, &memo);
    // The default memo's tables make way for the mesh's own.
    ACAPI_DisposeElemMemoHdls(&memo);
    if (err != NoError) return err;

    // A zero layer, and below it a zero material, keeps the default.
    if (layer != 0) elem.header.layer = layer;
    if (story != nullptr) elem.header.floorInd = *story;
    // The grid's heights are absolute: the mesh stands at height 0.
    elem.mesh.level = 0.0 - CGSUtil::GetFlrLevel(elem.header.floorInd);
    elem.mesh.meshKind = meshKind;
    elem.mesh.skirtLevel = 0.0;
    if (material != 0) {
        elem.mesh.topMat = {true, material};
        elem.mesh.sideMat = {true, material};
        elem.mesh.botMat = {true, material};
    }
    // The outline is one closed polygon without arcs, so pends gets one end, at nCoords.
    elem.mesh.poly.nCoords = static_cast<Int32>(n.coords);
    elem.mesh.poly.nSubPolys = 1;
    elem.mesh.poly.nArcs = 0;
    elem.mesh.levelLines.nCoords = static_cast<Int32>(n.levelPoints);
    elem.mesh.levelLines.nSubLines = static_cast<Int32>(n.levelLines);

    // The outline tables have one more record than coordinates because they are indexed from 1;
    // index 0 stays cleared.
    memo.coords = ClearedTable<API_Coord>(n.coords + 1);
    memo.meshPolyZ = ClearedTable<double>(n.coords + 1);
    memo.pends = ClearedTable<Int32>(2);
    memo.meshLevelCoords = ClearedTable<API_Coord3D>(n.levelPoints);
    memo.meshLevelEnds = ClearedTable<Int32>(n.levelLines);
    // Any failed table gives APIERR_MEMFULL, and the guard releases the tables already made.
    if (memo.coords == nullptr || memo.meshPolyZ == nullptr || memo.pends == nullptr ||
        memo.meshLevelCoords == nullptr || memo.meshLevelEnds == nullptr)
        return APIERR_MEMFULL;
    (*memo.pends)[0] = 0;
    (*memo.pends)[1] = elem.mesh.poly.nCoords;

    fill(elem, memo);

    // The tag and the observer come after creation because they use the created header and its
    // guid; a failed tag skips the observer.
    err = ACAPI_Element_Create(&elem, &memo);
    if (err != NoError) return err;
    err = tag->SetUserData(&elem.header);
    if (err == NoError && observe) err = ACAPI_Element_AttachObserver(elem.header.guid, 0);
    return err;
}

// OnOutline is a node within the 1e-5 tolerance of the outline.
enum NodeState { Outside, Inside, OnOutline };

// One level line along a grid line: from the node before the first inside
// node up to the next node on the outline. A line that leaves the outline
// between nodes ends at its last inside node.
void ScanLine(int startFrom, int startTo, int lowest, int highest, const std::function<NodeState(int)>& state,
              const std::function<CQelCoord3D(int)>& point, std::vector<CGSCreateMeshCore::LevelLine>& lines)
{
    int k = startFrom;
    while (k <= startTo) {
        if (state(k) != Inside) {
            ++k;
            continue;
        }
        CGSCreateMeshCore::LevelLine run;
        // The node before is taken whatever its state, as long as it is not below lowest.
        if (k - 1 >= lowest) run.push_back(point(k - 1));
        run.push_back(point(k));
        int last = k;
        for (int m = k + 1; m <= highest; ++m) {
            const NodeState s = state(m);
            // An outside node ends the line without joining it; an outline node joins the line and
            // ends it.
            if (s == Outside) break;
            run.push_back(point(m));
            last = m;
            if (s == OnOutline) break;
        }
        // Lines of fewer than three nodes are dropped. Example with states Outline, Inside,
        // Inside, Outline, Outside at nodes 0 to 4: the scan stops at 1, takes 0, 1, 2 and 3,
        // keeps the four points, and resumes at 4.
        if (run.size() >= 3) lines.push_back(std::move(run));
        k = last + 1;
    }
}

} // namespace

// Node indices run from 0 up to and including GetColumnCount() and GetRowCount().
bool CGSCreateMeshCore::HoldsNode(int column, int row) const
{
    return column >= 0 && row >= 0 && column <= GetColumnCount() && row <= GetRowCount();
}

GSErrCode CGSCreateMeshCore::DoCreate(short material, short layer, CMyUserDataCore* tag, bool observe)
{
    const std::int64_t C = GetColumnCount();
    const std::int64_t R = GetRowCount();
    // The grid needs at least one column and one row.
    if (C < 1 || R < 1) return APIERR_BADPARS;
    MeshCounts n;
    // Example: C 2 and R 3 give 11 outline coordinates (ten border nodes plus the closing repeat),
    // 1·4 + 2·3 = 10 level points, and 3 level lines, one per inner grid line.
    n.coords = 2 * (C + R) + 1;
    n.levelPoints = (C - 1) * (R + 1) + (R - 1) * (C + 1);
    n.levelLines = C + R - 2;
    // The mesh covers the whole grid on the default story, with level lines along every inner grid
    // line.
    return BuildMesh(n, nullptr, m_MeshKind, material, layer, tag, observe, [&](API_Element& elem, API_ElementMemo& memo) {
        const int columns = static_cast<int>(C), rows = static_cast<int>(R);
        Int32 CoordsSize = 0;
        auto put = [&](int i, int j) {
            const CQelCoord3D p = GetGridPoint(i, j);
            ++CoordsSize;
            (*memo.coords)[CoordsSize] = API_Coord{p.m_x, p.m_y};
            (*memo.meshPolyZ)[CoordsSize] = p.m_z;
        };
        // Along row 0, up the last column, back along the last row, down column 0.
        for (int i = 0; i < columns; ++i) put(i, 0);
        for (int j = 0; j < rows; ++j) put(columns, j);
        for (int i = columns; i >= 1; --i) put(i, rows);
        for (int j = rows; j >= 1; --j) put(0, j);
        // The first coordinate is repeated at the end to close the polygon, which makes 2·(C+R)+1
        // coordinates.
        ++CoordsSize;
        (*memo.coords)[CoordsSize] = (*memo.coords)[1];
        (*memo.meshPolyZ)[CoordsSize] = (*memo.meshPolyZ)[1];
        QEL_ASSERT(CoordsSize == elem.mesh.poly.nCoords);

        // The counter is reused for the level coordinates, which are indexed from 0.
        CoordsSize = 0;
        Int32 Lines = 0;
        auto level = [&](int i, int j) {
            const CQelCoord3D p = GetGridPoint(i, j);
            (*memo.meshLevelCoords)[CoordsSize++] = API_Coord3D{p.m_x, p.m_y, p.m_z};
        };
        // Each inner column gives a line of R+1 nodes, then each inner row gives one of C+1 nodes;
        // each stored end is the running coordinate count.
        for (int i = 1; i < columns; ++i) {
            for (int j = 0; j <= rows; ++j) level(i, j);
            (*memo.meshLevelEnds)[Lines++] = CoordsSize;
        }
        for (int j = 1; j < rows; ++j) {
            for (int i = 0; i <= columns; ++i) level(i, j);
            (*memo.meshLevelEnds)[Lines++] = CoordsSize;
        }
        QEL_ASSERT(CoordsSize == elem.mesh.levelLines.nCoords);
        QEL_ASSERT(Lines == elem.mesh.levelLines.nSubLines);
    });
}

// Returns level lines as point lists over the nodes of the closed outline's bounding box. The
// result is empty for an empty outline or when any node lies off the grid.
std::vector<CGSCreateMeshCore::LevelLine> CGSCreateMeshCore::GetLevelLines(const BLOCKtag& outline) const
{
    std::vector<LevelLine> lines;
    if (outline.empty()) return lines;
    int iMin = outline.front().first, iMax = iMin;
    int jMin = outline.front().second, jMax = jMin;
    for (const auto& [i, j] : outline) {
        if (!HoldsNode(i, j)) return lines;
        iMin = std::min(iMin, i);
        iMax = std::max(iMax, i);
        jMin = std::min(jMin, j);
        jMax = std::max(jMax, j);
    }

    CQelAreaCoord3D area;
    // The closing repeat is left out of the area.
    for (size_t k = 0; k + 1 < outline.size(); ++k)
        area.push_back(GetGridPoint(outline[k].first, outline[k].second));
    area.SetMaxMin();
    area.SetArea();

    auto state = [&](int i, int j) {
        const CQelCoord3D p = GetGridPoint(i, j);
        // InArea's 1 means inside and -1 means on the outline within 1e-5; anything else counts as
        // outside.
        const int in = area.InArea(CQelCoord2D(p.m_x, p.m_y), 1e-5, 1e-5);
        return in == 1 ? Inside : in == -1 ? OnOutline : Outside;
    };
    // Columns strictly inside the box are scanned over the box's full row range.
    for (int i = iMin + 1; i <= iMax - 1; ++i)
        ScanLine(
            jMin, jMax, jMin, jMax, [&](int j) { return state(i, j); }, [&](int j) { return GetGridPoint(i, j); },
            lines);
    // Every row of the box is scanned, its edge rows included; a line may start only at an inner
    // column but may extend to the box's edge columns.
    for (int j = jMin; j <= jMax; ++j)
        ScanLine(
            iMin + 1, iMax - 1, iMin, iMax, [&](int i) { return state(i, j); },
            [&](int i) { return GetGridPoint(i, j); }, lines);
    return lines;
}

// The size checks compare counts with handle sizes, which are unsigned.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"

GSErrCode CGSCreateMeshCore::DoCreate2(const BLOCKtag& outline, short material, short layer, CMyUserDataCore* tag,
                                       bool observe)
{
    // The outline must be closed, with the first node repeated last, and hold at least four
    // entries.
    if (outline.size() < 4 || outline.front() != outline.back()) return APIERR_BADPARS;
    for (const auto& [i, j] : outline)
        if (!HoldsNode(i, j)) return APIERR_BADPARS;

    const std::vector<LevelLine> lines = GetLevelLines(outline);
    MeshCounts n;
    // The closing repeat is counted, so the coordinate count matches the closed outline's size.
    n.coords = static_cast<std::int64_t>(outline.size());
    for (const LevelLine& line : lines) n.levelPoints += static_cast<std::int64_t>(line.size());
    n.levelLines = static_cast<std::int64_t>(lines.size());
    // Unlike DoCreate, this places the mesh on m_Story.
    return BuildMesh(n, &m_Story, m_MeshKind, material, layer, tag, observe, [&](API_Element& elem, API_ElementMemo& memo) {
        Int32 CoordsSize = 0;
        for (const auto& [i, j] : outline) {
            // These checks keep each write inside its handle; the outline's tables hold one record
            // more than its size.
            QEL_ASSERT(1 < BMGetHandleSize ((GSHandle)memo.pends ) / sizeof (**memo.pends ));
            QEL_ASSERT(CoordsSize + 1 < BMGetHandleSize ((GSHandle)memo.coords ) / sizeof (**memo.coords ));
            QEL_ASSERT(CoordsSize + 1 < BMGetHandleSize ((GSHandle)memo.meshPolyZ) / sizeof (**memo.meshPolyZ));
            const CQelCoord3D p = GetGridPoint(i, j);
            ++CoordsSize;
            (*memo.coords)[CoordsSize] = API_Coord{p.m_x, p.m_y};
            (*memo.meshPolyZ)[CoordsSize] = p.m_z;
        }
        QEL_ASSERT(CoordsSize == elem.mesh.poly.nCoords);

        CoordsSize = 0;
        Int32 Lines = 0;
        for (const LevelLine& line : lines) {
            for (const CQelCoord3D& p : line) {
                QEL_ASSERT(CoordsSize < BMGetHandleSize ((GSHandle)memo.meshLevelCoords) / sizeof (**memo.meshLevelCoords));
                (*memo.meshLevelCoords)[CoordsSize++] = API_Coord3D{p.m_x, p.m_y, p.m_z};
            }
            QEL_ASSERT(Lines < BMGetHandleSize ((GSHandle)memo.meshLevelEnds) / sizeof (**memo.meshLevelEnds));
            (*memo.meshLevelEnds)[Lines++] = CoordsSize;
        }
        QEL_ASSERT(CoordsSize == elem.mesh.levelLines.nCoords);
        QEL_ASSERT(Lines == elem.mesh.levelLines.nSubLines);
    });
}

#pragma GCC diagnostic pop
