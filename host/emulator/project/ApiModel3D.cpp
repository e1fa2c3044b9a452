// The add-on API's 3D model: element bodies, their components and solid
// links.

#include "ApiAccess.hpp"
#include "Model3D.hpp"

#include <algorithm>

using namespace host;

// Answers 3D model queries from the side's Model3DView, and each query first brings that view up
// to date with the project. ACAPI_Element_Get3DInfo gives an element's first and last body index.
// ACAPI_3D_GetComponent reads a body, or one of its polygons, polygon edges, edges or vertices, by
// 1-based index. Reading a body makes it the view's current body, and every other component is
// counted within that body, so a body must be read before its parts. The solid link calls add or
// remove a subtract link between a target and an operator element.
GSErrCode ACAPI_Element_Get3DInfo(const API_Elem_Head& elemHead, API_ElemInfo3D* info3D)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (info3D == nullptr)
        return APIERR_BADPARS;
    if (s->project->findElement(elemHead.guid) == nullptr)
        return APIERR_BADINDEX;
    s->model3D.update(*s->project);
    // Elements the view could not model give APIERR_NOTSUPPORTED; elements with no body range give
    // APIERR_NO3D.
    if (s->model3D.unmodelled.count(elemHead.guid) != 0)
        return APIERR_NOTSUPPORTED;
    auto it = s->model3D.ranges.find(elemHead.guid);
    if (it == s->model3D.ranges.end())
        return APIERR_NO3D;
    info3D->firstBody = it->second.first;
    info3D->lastBody = it->second.second;
    return NoError;
}

GSErrCode ACAPI_3D_GetComponent(API_Component3D* component)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (component == nullptr)
        return APIERR_BADPARS;
    Model3DView& view = s->model3D;
    view.update(*s->project);
    const Int32 index = component->header.index;
    // Indices count from 1, so 0, negative values and anything past count are rejected.
    auto inRange = [index](std::size_t count) { return index >= 1 && static_cast<std::size_t>(index) <= count; };
    if (component->header.typeID == API_3DBody) {
        if (!inRange(view.bodies.size()))
            return APIERR_BADINDEX;
        const Model3DView::Body& b = view.bodies[static_cast<std::size_t>(index) - 1];
        API_Body3D& out = component->body;
        out.polygonCount = static_cast<Int32>(b.polygons.size());
        out.polyEdgeCount = static_cast<Int32>(b.polyEdges.size());
        out.edgeCount = static_cast<Int32>(b.body.body.edges.size());
        out.vertexCount = static_cast<Int32>(b.body.body.vertices.size());
        // The 3 x 4 transformation matrix is copied row by row as 12 values.
        std::copy(b.body.tranmat, b.body.tranmat + 12, out.tranmat);
        // Only a successful body read moves the current body; a failed read leaves the previous
        // one selected.
        view.current = index;
        return NoError;
    }
    // The other components count within the body read last.
    if (view.current < 1 || static_cast<std::size_t>(view.current) > view.bodies.size())
        return APIERR_BADINDEX;
    const Model3DView::Body& b = view.bodies[static_cast<std::size_t>(view.current) - 1];
    const StoredBody& body = b.body.body;
    switch (component->header.typeID) {
    case API_3DPolygon:
        if (!inRange(b.polygons.size()))
            return APIERR_BADINDEX;
        // A polygon gives the first and last index of its edges in the body's polygon edge list.
        component->polygon.firstPolyEdge = b.polygons[static_cast<std::size_t>(index) - 1].first;
        component->polygon.lastPolyEdge = b.polygons[static_cast<std::size_t>(index) - 1].second;
        return NoError;
    case API_3DPolyEdge:
        if (!inRange(b.polyEdges.size()))
            return APIERR_BADINDEX;
        component->polyEdge.edge = b.polyEdges[static_cast<std::size_t>(index) - 1];
        return NoError;
    case API_3DEdge:
        if (!inRange(body.edges.size()))
            return APIERR_BADINDEX;
        // Edge vertex indices are narrowed from UInt32 to Int32 for the API record.
        component->edge.vertex1 = static_cast<Int32>(body.edges[static_cast<std::size_t>(index) - 1].vertex1);
        component->edge.vertex2 = static_cast<Int32>(body.edges[static_cast<std::size_t>(index) - 1].vertex2);
        return NoError;
    case API_3DVertex: {
        if (!inRange(body.vertices.size()))
            return APIERR_BADINDEX;
        const API_Coord3D& v = body.vertices[static_cast<std::size_t>(index) - 1];
        component->vertex = API_Vertex3D{v.x, v.y, v.z};
        return NoError;
    }
    default:
        return APIERR_BADPARS;
    }
}

GSErrCode ACAPI_Element_SolidLink_Create(const API_Guid& target, const API_Guid& operatorElem,
                                         API_SolidOperationID operation, GSFlags linkFlags)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    Project& p = *s->project;
    const StoredElement* t = p.findElement(target);
    const StoredElement* o = p.findElement(operatorElem);
    if (t == nullptr || o == nullptr)
        return APIERR_BADINDEX;
    // Only subtraction is accepted, and an element cannot cut itself.
    if (operation != APISolid_Subtract || target == operatorElem)
        return APIERR_BADPARS;
    // Only the target must be editable; the operator is only read here.
    if (GSErrCode err = checkEditable(*s, *t); err != NoError)
        return err;
    // A target and operator pair may be linked only once; the flags play no part in the match.
    if (std::any_of(p.solidLinks().begin(), p.solidLinks().end(),
                    [&](const SolidLink& l) { return l.target == target && l.op == operatorElem; }))
        return APIERR_LINKEXIST;
    bool cannot = false;
    // ownModel sets cannot when it cannot build the element's own model. Such an operator is
    // unsupported, and one with an empty model has no 3D.
    const Model3D opModel = ownModel(p, *o, &cannot);
    if (cannot)
        return APIERR_NOTSUPPORTED;
    if (opModel.empty())
        return APIERR_NO3D;
    // A target without 3D (a line, a zone) has nothing to cut.
    if (ownModel(p, *t, &cannot).empty() && !cannot)
        return APIERR_NO3D;
    // A link whose result the stand-in cannot model is refused rather than
    // shown wrong.
    Model3D model;
    // The target's linked model is built, and the operator is subtracted from it on a local copy
    // that is then dropped. The link is stored only when both steps succeed.
    if (!linkedModel(p, *t, model) || !subtractModel(model, opModel))
        return APIERR_NOTSUPPORTED;
    p.addSolidLink(SolidLink{target, operatorElem, linkFlags});
    return NoError;
}

GSErrCode ACAPI_Element_SolidLink_Remove(const API_Guid& target, const API_Guid& operatorElem)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    // Removal matches the exact pair; a pair that is not linked gives APIERR_LINKNOTEXIST.
    return s->project->removeSolidLink(target, operatorElem) ? NoError : APIERR_LINKNOTEXIST;
}
