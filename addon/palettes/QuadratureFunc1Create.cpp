// The figure list palette's create commands: each figure of a series is one
// undoable command, repeated until an input is cancelled or a step fails.

#include "addon/palettes/QuadratureFunc1.hpp"

#include "addon/figures/AreaArc.hpp"
#include "addon/figures/AreaArc3Point.hpp"
#include "addon/figures/AreaArcCenter.hpp"
#include "addon/figures/AreaCircle.hpp"
#include "addon/figures/AreaEllipse.hpp"
#include "addon/figures/AreaRectSlant.hpp"
#include "addon/figures/AreaTrapezoid.hpp"
#include "addon/figures/AreaTriangle.hpp"
#include "platform/gsutil/GSUtil.hpp"

#include <memory>

namespace {

// Title given to every undoable create step of this palette.
const GS::UniChar* const kTitleCreate = u"ソルカ[求積図形作成]";

} // namespace

// Runs one figure per undoable command until a command returns an error. make receives start by
// reference, so a number it looks up is the number the next figure starts from. The list refill,
// the start field and the shown number are updated only after make succeeds.
template <class Make>
GSErrCode CQuadratureFunc1::CreateSeries(short dialId, Make make)
{
    // Read from the dialog once; the series never reads the field again.
    int start = GetStartNo0(dialId);
    GSErrCode err = NoError;
    // Kept across all figures of the series and handed to each refill.
    ShownList shown;
    do {
        err = ACAPI_CallUndoableCommand(kTitleCreate, [&]() -> GSErrCode {
            if (GSErrCode result = make(start); result != NoError)
                return result;
            RefillAfterAdding(dialId, shown);
            // The field shows two past the number used: a figure numbered 5 leaves 7 in it, while
            // start itself stays 5 for the next lookup.
            DGSetItemValLong(dialId, ITEM_STARTNO, start + 2);
            ShowNo(dialId);
            return NoError;
        });
    } while (err == NoError);
    // The loop stops only on an error, so the result is never NoError; a cancelled input ends the
    // series with the input's own code.
    return err;
}

// The shared creators: with the number looked up first (the series' start
// moves to the figure's number), or alone (the creator finds the number and
// the series keeps its start). One input serves the series when asked.
template <class Trace>
GSErrCode CQuadratureFunc1::CreateShared(short dialId, Creator add, bool lookUp, bool oneInput)
{
    // Fetched once for the whole series, and only when numbers are looked up here.
    CFloorParam* floor = lookUp ? GetActFloor() : nullptr;
    // Built once. When oneInput is set, every figure reuses it; otherwise each figure gets the
    // fresh ownInput.
    Trace seriesInput;
    return CreateSeries(dialId, [&](int& start) -> GSErrCode {
        Trace ownInput;
        Trace& trace = oneInput ? seriesInput : ownInput;
        // A failed or cancelled input ends the series before anything is numbered or added.
        if (GSErrCode err = trace.Trace(); err != NoError)
            return err;
        if (lookUp) {
            // A missing story record is found only after the input is taken, and it ends the
            // series with APIERR_GENERAL.
            if (floor == nullptr)
                return APIERR_GENERAL;
            // Replaces start with the number found from it for the current mark type and numbering
            // style.
            start = floor->m_Area1ObjectArray.GetStartNo(m_pParam, m_pParam->m_ItemType1, m_pParam->m_ItemType2,
                                                         start);
        }
        return (m_pParam->*add)(trace, COperatorTable::OPERATOR_NONE, nullptr, start, m_pParam->m_ItemType1,
                                m_pParam->m_ItemType2, CGSUtil::GetActStory());
    });
}

// Kinds placed here directly: no test for a nil area.
template <class Kind, class Trace>
GSErrCode CQuadratureFunc1::CreateDirect(short dialId)
{
    // The story record and the story number are taken once for the whole series.
    CFloorParam* floor = GetActFloor();
    const short story = CGSUtil::GetActStory();
    return CreateSeries(dialId, [&](int& start) -> GSErrCode {
        Trace trace;
        if (GSErrCode err = trace.Trace(); err != NoError)
            return err;
        if (floor == nullptr)
            return APIERR_GENERAL;
        start = floor->m_Area1ObjectArray.GetStartNo(m_pParam, m_pParam->m_ItemType1, m_pParam->m_ItemType2, start);
        // The area code is advanced before Create, so a figure that fails still uses up its code.
        auto figure = std::make_unique<Kind>(m_pParam, ++m_pParam->m_Area1Code, m_pParam->m_ItemType1,
                                             m_pParam->m_ItemType2, start);
        if (int err = figure->Create(m_pParam, trace, story); err != NoError) {
            // No part stays in the drawing without its figure.
            if (!figure->m_ElementGuid.IsNull()) {
                std::vector<GS::Guid> placed{figure->m_ElementGuid};
                CGSUtil::GSDeleteObject(placed);
            }
            return err;
        }
        // m_pParam takes ownership of the figure; the returned pointer is what the story's list
        // keeps.
        CArea1Object* placed = m_pParam->AddArea1(std::move(figure));
        floor->m_Area1ObjectArray.push_back(placed);
        // Recomputed after the push so the new figure also gets a sort index.
        floor->m_Area1ObjectArray.SetSortIndex();
        // A failure here ends the series, with the figure already in the document and in the story
        // list.
        return placed->ChangeParam(m_pParam, true);
    });
}

GSErrCode CQuadratureFunc1::DoCreateTriangle(short dialId)
{
    // Triangle numbers are looked up here, with a fresh input for each figure.
    return CreateShared<CAreaTriangleTrace>(dialId, &CQuadratureParam::AddTriangle, true, false);
}

GSErrCode CQuadratureFunc1::DoCreateRect(short dialId)
{
    return CreateShared<CAreaRectTrace>(dialId, &CQuadratureParam::AddRect, true, false);
}

GSErrCode CQuadratureFunc1::DoCreateRectSlant(short dialId)
{
    return CreateDirect<CAreaRectSlant, CAreaRectSlantTrace>(dialId);
}

// Unlike the triangle and rectangle, the trapezoid leaves the number to its creator and keeps one
// input for the whole series.
GSErrCode CQuadratureFunc1::DoCreateTrapezoid(short dialId)
{
    return CreateShared<CAreaTrapezoidTrace>(dialId, &CQuadratureParam::AddTrapezoid, false, true);
}

GSErrCode CQuadratureFunc1::DoCreateCircle(short dialId)
{
    return CreateDirect<CAreaCircle, CAreaCircleTrace>(dialId);
}

GSErrCode CQuadratureFunc1::DoCreateEllipse(short dialId)
{
    return CreateDirect<CAreaEllipse, CAreaEllipseTrace>(dialId);
}

// Numbering is left to the creator, with a fresh input for each arc.
GSErrCode CQuadratureFunc1::DoCreateArc(short dialId)
{
    return CreateShared<CAreaArcTrace>(dialId, &CQuadratureParam::AddArc, false, false);
}

GSErrCode CQuadratureFunc1::DoCreateArc3Point(short dialId)
{
    return CreateDirect<CAreaArc3Point, CAreaArc3PointTrace>(dialId);
}

GSErrCode CQuadratureFunc1::DoCreateArcCenter(short dialId)
{
    return CreateDirect<CAreaArcCenter, CAreaArcCenterTrace>(dialId);
}
