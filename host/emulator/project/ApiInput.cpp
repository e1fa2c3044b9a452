// The add-on API's interactive input: the answers come from the script of
// host::Input (tests and the main job), the feedback is recorded there.

#include "ApiAccess.hpp"
#include "Handles.hpp"
#include "Input.hpp"

#include <cmath>

using namespace host;

namespace {

Input* currentInput()
{
    Host* h = Host::current();
    return h != nullptr ? &h->input() : nullptr;
}

// The corners of a rectangle input, closed: start, then counter to the
// user's hand as the host walks them.
std::vector<API_Coord> rectangle(const API_Coord3D& start, const API_Coord3D& corner)
{
    return {{start.x, start.y}, {corner.x, start.y}, {corner.x, corner.y}, {start.x, corner.y}, {start.x, start.y}};
}

// A rectangle on the side start -> sideEnd with the depth of the point d.
std::vector<API_Coord> rotatedRectangle(const API_Coord3D& start, const API_Coord3D& sideEnd, const API_Coord3D& d)
{
    double ux = sideEnd.x - start.x, uy = sideEnd.y - start.y;
    double len = std::hypot(ux, uy);
    double nx = 0.0, ny = 0.0;
    if (len > 0.0) {
        nx = -uy / len;
        ny = ux / len;
    }
    double depth = (d.x - start.x) * nx + (d.y - start.y) * ny;
    API_Coord p1{start.x, start.y}, p2{sideEnd.x, sideEnd.y};
    API_Coord p3{p2.x + nx * depth, p2.y + ny * depth}, p4{p1.x + nx * depth, p1.y + ny * depth};
    return {p1, p2, p3, p4, p1};
}

// One click of the user into `pos`, fed to the callback on its way.
GSErrCode clickInto(const char* prompt, RubberLineInfoProc* rubber, API_Coord3D& pos)
{
    Input* in = currentInput();
    if (in == nullptr)
        return ErrNoHost;
    Input::Answer a = in->next(prompt);
    if (a.kind != Input::Answer::Click)
        return APIERR_CANCEL;
    in->feed(a, rubber);
    pos = a.click;
    return NoError;
}

} // namespace

GSErrCode ACAPI_Input_GetPoint(API_GetPointType* point, RubberLineInfoProc* rubber)
{
    return point != nullptr ? clickInto(point->prompt, rubber, point->pos) : APIERR_BADPARS;
}

GSErrCode ACAPI_Input_GetLine(API_GetLineType* line, RubberLineInfoProc* rubber)
{
    return line != nullptr ? clickInto(line->prompt, rubber, line->pos) : APIERR_BADPARS;
}

GSErrCode ACAPI_Input_GetPoly(API_GetPolyType* poly, RubberLineInfoProc* rubber)
{
    Input* in = currentInput();
    if (in == nullptr)
        return ErrNoHost;
    if (poly == nullptr)
        return APIERR_BADPARS;
    poly->nCoords = 0;
    poly->coords = nullptr;
    Input::Answer a = in->next(poly->prompt);
    std::vector<API_Coord> points;
    if (a.kind == Input::Answer::Cancel)
        return APIERR_CANCEL;
    if (a.kind == Input::Answer::Polygon) {
        points = a.polygon;
    } else if (poly->method == APIPolyGetMethod_RotRect) {
        // The side first, then the depth.
        in->feed(a, rubber);
        Input::Answer depth = in->next(poly->prompt);
        if (depth.kind != Input::Answer::Click)
            return APIERR_CANCEL;
        in->feed(depth, rubber);
        points = rotatedRectangle(poly->startCoord, a.click, depth.click);
    } else if (poly->method == APIPolyGetMethod_Rect) {
        in->feed(a, rubber);
        points = rectangle(poly->startCoord, a.click);
    } else {
        in->feed(a, rubber);
        points = {{poly->startCoord.x, poly->startCoord.y}, {a.click.x, a.click.y}};
    }
    std::vector<API_Coord> table(points.size() + 1, API_Coord{0.0, 0.0});
    for (std::size_t i = 0; i < points.size(); ++i)
        table[i + 1] = points[i];
    poly->coords = toHandle(table);
    if (poly->coords == nullptr)
        return APIERR_MEMFULL;
    poly->nCoords = static_cast<Int32>(points.size());
    return NoError;
}

GSErrCode ACAPI_Input_GetArc(API_GetArcType* arc, RubberLineInfoProc* rubber)
{
    Input* in = currentInput();
    if (in == nullptr)
        return ErrNoHost;
    if (arc == nullptr)
        return APIERR_BADPARS;
    // One click for each of origin, start and end that is not given.
    API_Coord3D* wanted[3] = {arc->origoGiven ? nullptr : &arc->origo,
                              arc->startCoordGiven ? nullptr : &arc->startCoord, &arc->endCoord};
    for (API_Coord3D* target : wanted) {
        if (target == nullptr)
            continue;
        if (GSErrCode err = clickInto(arc->prompt, rubber, *target); err != NoError)
            return err;
    }
    arc->negArc = false;
    return NoError;
}

GSErrCode ACAPI_Input_DrawRubberLine(const API_RubberLineType* line)
{
    Input* in = currentInput();
    if (in == nullptr)
        return ErrNoHost;
    if (line == nullptr)
        return APIERR_BADPARS;
    in->draw(*line);
    return NoError;
}

GSErrCode ACAPI_Input_DrawRubberArc(const API_RubberArcType* arc)
{
    Input* in = currentInput();
    if (in == nullptr)
        return ErrNoHost;
    if (arc == nullptr)
        return APIERR_BADPARS;
    in->draw(*arc);
    return NoError;
}
