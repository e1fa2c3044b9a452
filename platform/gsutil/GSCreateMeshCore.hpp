#pragma once
// CGSCreateMeshCore: a mesh element over a grid of 3D points, whose level
// lines are the grid lines inside it, so that the mesh surface follows the
// grid's heights. A derived builder supplies the grid: nodes (i, j) with
// 0 <= i <= columns and 0 <= j <= rows, heights absolute in metres.

#include "ACAPinc.h"
#include "library/geometry/QelCoord.hpp"

#include <utility>
#include <vector>

class CMyUserDataCore;

// An outline of grid nodes (column, row) in outline order; the last pair
// repeats the first.
using BLOCKtag = std::vector<std::pair<int, int>>;

class CGSCreateMeshCore {
public:
    using LevelLine = std::vector<CQelCoord3D>;

    CGSCreateMeshCore() = default;
    // A copy takes neither member over: a derived builder sets both itself.
    CGSCreateMeshCore(const CGSCreateMeshCore&) {}
    CGSCreateMeshCore& operator=(const CGSCreateMeshCore&) { return *this; }
    virtual ~CGSCreateMeshCore() = default;

    virtual int GetColumnCount() const = 0;
    virtual int GetRowCount() const = 0;
    virtual CQelCoord3D GetGridPoint(int column, int row) const = 0;

    // A mesh over the whole grid on the default story. Material and layer 0
    // keep the defaults. A grid of no column or row, or no tag, gives
    // APIERR_BADPARS; tables that cannot be had APIERR_MEMFULL; nothing is
    // created then.
    GSErrCode DoCreate(short material, short layer, CMyUserDataCore* tag, bool observe);
    // The grid lines inside the outline, column lines first, each from the
    // outline to the outline; none for an outline the grid does not hold.
    std::vector<LevelLine> GetLevelLines(const BLOCKtag& outline) const;
    // A mesh over the outline on m_Story. An outline of fewer than three
    // nodes, not closed or leaving the grid gives APIERR_BADPARS.
    GSErrCode DoCreate2(const BLOCKtag& outline, short material, short layer, CMyUserDataCore* tag, bool observe);

    short m_MeshKind = 3;
    short m_Story = 0;

private:
    bool HoldsNode(int column, int row) const;
};
