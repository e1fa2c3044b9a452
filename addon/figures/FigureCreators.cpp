// The document's shared figure creators, used by the figure list's create
// commands and by automatic areas, and the making of an automatic area's
// contour into figures through them.

#include <cmath>
#include <memory>

#include "addon/document/QuadratureParam.hpp"
#include "addon/figures/AreaArc.hpp"
#include "addon/figures/AreaArcCenter.hpp"
#include "addon/figures/AreaRectSlant.hpp"
#include "addon/figures/AreaTrapezoid.hpp"
#include "addon/figures/AreaTriangle.hpp"
#include "library/geometry/SelectList.hpp"
#include "platform/gsutil/GSUtil.hpp"

namespace {

// The points are copied in the order given; the rectangle creator relies on this to rotate its
// corner list.
CQelAreaCoord2D Polygon(std::initializer_list<CQelCoord2D> points)
{
    CQelAreaCoord2D polygon;
    polygon.assign(points.begin(), points.end());
    return polygon;
}

template <class Kind>
int AddFigure(CQuadratureParam* param, const CQelAreaCoord2D& points, COperatorTable::OPERATOR op,
              std::vector<CArea1ObjectWork>* works, int start, CItemType1Table::ITEMTYPE mark,
              CItemType2Table::ITEMTYPE numbering, short floorIndex)
{
    // An unknown floor index adds nothing and returns the bad-index code before any item number or
    // code is used.
    CFloorParam* floor = param->m_FloorParamArray.Search(floorIndex);
    if (floor == nullptr)
        return APIERR_BADINDEX;
    // The item number comes from the floor's list, for this mark and numbering style, with the
    // caller's start as the place to begin.
    const int itemNo = floor->m_Area1ObjectArray.GetStartNo(param, mark, numbering, start);
    // The new figure gets the next code (m_Area1Code + 1). The counter itself only moves after the
    // figure has succeeded, so a figure that fails uses up no code.
    auto figure = std::make_unique<Kind>(param, param->m_Area1Code + 1, mark, numbering, itemNo);
    const int err = figure->Create(param, points, floorIndex);
    // A figure whose original area is below 1 is dropped even when Create succeeded. In that case
    // err is still NoError, so the caller sees success with nothing added.
    if (err != NoError || figure->GetOrgArea(param) < 1) {
        // A part placed before a later step failed goes too: no element
        // without its figure stays in the drawing.
        if (!figure->m_ElementGuid.IsNull()) {
            std::vector<GS::Guid> placed{figure->m_ElementGuid};
            CGSUtil::GSDeleteObject(placed);
        }
        return err;
    }
    // From this point the figure is kept: param takes ownership of it, and the floor's list holds
    // the returned pointer.
    ++param->m_Area1Code;
    CArea1Object* kept = param->AddArea1(std::move(figure));
    floor->m_Area1ObjectArray.push_back(kept);
    // The sort index is rebuilt after every push, so the floor's order includes the new figure
    // before its parameters are written.
    floor->m_Area1ObjectArray.SetSortIndex();
    // The result of writing the element's parameters is what gets returned, but the figure stays
    // in both lists even if that write fails.
    const int result = kept->ChangeParam(param, true);
    // The work entry pairs the kept figure with its operator; a null works list simply skips this
    // step.
    if (works != nullptr)
        works->push_back(CArea1ObjectWork{kept, op});
    return result;
}

// The front of the reuse list, taken off it, else the caller's start.
int TakeStart(CSelectList& reuse, int start)
{
    // An empty reuse list leaves the caller's start unchanged. Otherwise the oldest freed number
    // is used first and removed, so it is never handed out twice.
    if (reuse.m_Array.empty())
        return start;
    const int front = reuse.m_Array.front();
    reuse.m_Array.erase(reuse.m_Array.begin());
    return front;
}

} // namespace

int CQuadratureParam::AddTriangle(CQelAreaCoord2D& points, COperatorTable::OPERATOR op,
                                  std::vector<CArea1ObjectWork>* works, int& start, CItemType1Table::ITEMTYPE mark,
                                  CItemType2Table::ITEMTYPE numbering, short floor)
{
    return AddFigure<CAreaTriangle>(this, points, op, works, start, mark, numbering, floor);
}

int CQuadratureParam::AddRect(CQelAreaCoord2D& points, COperatorTable::OPERATOR op,
                              std::vector<CArea1ObjectWork>* works, int& start, CItemType1Table::ITEMTYPE mark,
                              CItemType2Table::ITEMTYPE numbering, short floor)
{
    // Fewer than four corners returns NoError with nothing added.
    if (points.size() < 4)
        return NoError;
    // The first side is turned to run toward increasing x.
    const CQelCoord2D p0 = points[0], p1 = points[1], p2 = points[2], p3 = points[3];
    CQelAreaCoord2D ordered;
    // The list is rotated, never reordered, so the corners keep their cyclic order. A first side
    // whose x difference is within 1e-6 counts as vertical.
    if (std::fabs(p1.m_x - p0.m_x) <= 1e-6) {
        // For a vertical side running upward, p3→p0 becomes the first side; for one running
        // downward, p1→p2 does. A zero-length first side adds nothing and returns NoError.
        if (p0.m_y < p1.m_y)
            ordered = Polygon({p3, p0, p1, p2});
        else if (p0.m_y > p1.m_y)
            ordered = Polygon({p1, p2, p3, p0});
        else
            return NoError;
    } else if (p0.m_x < p1.m_x) {
        ordered = Polygon({p0, p1, p2, p3});
    } else {
        // A first side running toward decreasing x is replaced by the opposite side p2→p3, for
        // example from (5,0),(0,0),(0,3),(5,3) to (0,3),(5,3),(5,0),(0,0).
        ordered = Polygon({p2, p3, p0, p1});
    }
    return AddFigure<CAreaRectSlant>(this, ordered, op, works, start, mark, numbering, floor);
}

int CQuadratureParam::AddTrapezoid(CQelAreaCoord2D& points, COperatorTable::OPERATOR op,
                                   std::vector<CArea1ObjectWork>* works, int& start, CItemType1Table::ITEMTYPE mark,
                                   CItemType2Table::ITEMTYPE numbering, short floor)
{
    return AddFigure<CAreaTrapezoid>(this, points, op, works, start, mark, numbering, floor);
}

int CQuadratureParam::AddTrapezoid(CQelCoord2D& p0, CQelCoord2D& p1, CQelCoord2D& p2, CQelCoord2D& p3,
                                   COperatorTable::OPERATOR op, std::vector<CArea1ObjectWork>* works, int& start,
                                   CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering, short floor)
{
    // The four corners are packed in the order given and passed to the list form of AddTrapezoid.
    CQelAreaCoord2D points = Polygon({p0, p1, p2, p3});
    return AddTrapezoid(points, op, works, start, mark, numbering, floor);
}

int CQuadratureParam::AddArc(CQelAreaCoord2D& piece, COperatorTable::OPERATOR op,
                             std::vector<CArea1ObjectWork>* works, int& start, CItemType1Table::ITEMTYPE mark,
                             CItemType2Table::ITEMTYPE numbering, short floor)
{
    return AddFigure<CAreaArc>(this, piece, op, works, start, mark, numbering, floor);
}

int CQuadratureParam::AddArcCenter(CQelAreaCoord2D& piece, COperatorTable::OPERATOR op,
                                   std::vector<CArea1ObjectWork>* works, int& start, CItemType1Table::ITEMTYPE mark,
                                   CItemType2Table::ITEMTYPE numbering, short floor)
{
    return AddFigure<CAreaArcCenter>(this, piece, op, works, start, mark, numbering, floor);
}

int CQuadratureParam::AddPieces(const CAutoAreaPieceArray& pieces, std::vector<CArea1ObjectWork>* works,
                                CSelectList& reuse, int& start, CItemType1Table::ITEMTYPE mark,
                                CItemType2Table::ITEMTYPE numbering, short floor)
{
    // Every arc is tried; the first of their errors is kept for the end,
    // so that a later success does not hide it. An arc refused as a cancel
    // (a frame that cannot be placed) is no error. The polygon's pieces stop
    // at their first failure.
    int arcError = NoError;
    int result = NoError;
    for (const CAutoAreaPiece& piece : pieces) {
        // A reuse number is taken for every piece, even one that later fails, so a failed piece
        // uses up that number.
        int first = TakeStart(reuse, start);
        // The points are copied because the creators take a non-const list. A kind that matches no
        // case leaves err at NoError and adds nothing.
        CQelAreaCoord2D points = piece.m_Points;
        int err = NoError;
        switch (piece.m_Kind) {
        case CAutoAreaPiece::KIND_TRIANGLE:
            err = AddTriangle(points, piece.m_Operator, works, first, mark, numbering, floor);
            break;
        case CAutoAreaPiece::KIND_RECT:
            err = AddRect(points, piece.m_Operator, works, first, mark, numbering, floor);
            break;
        case CAutoAreaPiece::KIND_TRAPEZOID:
            err = AddTrapezoid(points, piece.m_Operator, works, first, mark, numbering, floor);
            break;
        case CAutoAreaPiece::KIND_ARC:
            err = AddArc(points, piece.m_Operator, works, first, mark, numbering, floor);
            break;
        case CAutoAreaPiece::KIND_ARCCENTER:
            err = AddArcCenter(points, piece.m_Operator, works, first, mark, numbering, floor);
            break;
        }
        if (!piece.m_bPolygon) {
            if (arcError == NoError && err != NoError && err != APIERR_CANCEL)
                arcError = err;
            continue;
        }
        result = err;
        if (result != NoError)
            break;
    }
    // For example, if an arc fails with error E and every polygon piece succeeds, E is returned.
    // With no arc error, the last polygon piece's result is returned.
    return arcError != NoError ? arcError : result;
}

int CQuadratureParam::DivideContour(CQelCoord3DCrsPntArray& contour, bool hole, const CAutoCutType& cut,
                                    std::vector<CArea1ObjectWork>* works, CSelectList& reuse, int& start,
                                    CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering,
                                    short floor)
{
    CAutoAreaPieceArray pieces;
    // The contour, or a hole in it, is first cut into triangle, rectangle, trapezoid and arc
    // pieces by the cut type; each piece is then placed as a figure through AddPieces.
    autoarea::ContourPieces(contour, hole, cut, pieces);
    return AddPieces(pieces, works, reuse, start, mark, numbering, floor);
}
