// The add-on API's body builder. A body under construction is a StoredBody
// of its own; finishing copies it into the memo's morph fields.

#include "ApiAccess.hpp"
#include "Body.hpp"
#include "Handles.hpp"

#include <cstdlib>

using namespace host;

namespace host {

// Distinct materials in order of first use, compared by the overridden flag and the attribute
// index. The scan is quadratic in the number of polygons.
std::vector<API_OverriddenAttribute> StoredBody::materials() const
{
    std::vector<API_OverriddenAttribute> list;
    for (const StoredBodyPolygon& p : polygons) {
        bool known = false;
        for (const API_OverriddenAttribute& m : list)
            known = known || (m.overridden == p.material.overridden && m.attributeIndex == p.material.attributeIndex);
        if (!known)
            list.push_back(p.material);
    }
    return list;
}

} // namespace host

namespace {

StoredBody* builder(void* bodyData)
{
    // bodyData is the StoredBody made by ACAPI_Body_Create, passed around untyped.
    return static_cast<StoredBody*>(bodyData);
}

// Appends to one of the body's tables; the index is the new count.
template <class List, class Item, class Index>
GSErrCode append(void* bodyData, List StoredBody::*list, const Item& item, Index& index)
{
    StoredBody* b = builder(bodyData);
    if (b == nullptr)
        return APIERR_BADPARS;
    (b->*list).push_back(item);
    // Indices are 1-based and equal the new size, so the third vertex added gets index 3.
    index = static_cast<Index>((b->*list).size());
    return NoError;
}

// Whether the running host has memory for a body: ErrNoHost without a host.
GSErrCode roomForBody()
{
    Host* h = Host::current();
    if (h == nullptr)
        return ErrNoHost;
    // The host can refuse allocation, which the API reports as APIERR_MEMFULL.
    return h->allowAllocation() ? NoError : APIERR_MEMFULL;
}

} // namespace

GSErrCode ACAPI_Body_Create(const void*, const void*, void** bodyData)
{
    if (bodyData == nullptr)
        return APIERR_BADPARS;
    *bodyData = nullptr;
    if (GSErrCode err = roomForBody(); err != NoError)
        return err;
    *bodyData = new StoredBody;
    return NoError;
}

GSErrCode ACAPI_Body_AddVertex(void* bodyData, const API_Coord3D& coord, UInt32& index)
{
    return append(bodyData, &StoredBody::vertices, coord, index);
}

GSErrCode ACAPI_Body_AddEdge(void* bodyData, UInt32 vertex1, UInt32 vertex2, Int32& index)
{
    const StoredBody* b = builder(bodyData);
    const std::size_t n = b != nullptr ? b->vertices.size() : 0;
    // Vertex indices are 1-based, up to the number of vertices added so far. A null builder skips
    // this check and append reports APIERR_BADPARS.
    if (b != nullptr && (vertex1 == 0 || vertex2 == 0 || vertex1 > n || vertex2 > n))
        return APIERR_BADINDEX;
    return append(bodyData, &StoredBody::edges, StoredBodyEdge{vertex1, vertex2}, index);
}

GSErrCode ACAPI_Body_AddPolyNormal(void* bodyData, const API_Vector3D& normal, Int32& index)
{
    return append(bodyData, &StoredBody::normals, normal, index);
}

GSErrCode ACAPI_Body_AddPolygon(void* bodyData, const GS::Array<Int32>& edges, Int32 polyNormal,
                                const API_OverriddenAttribute& material, UInt32& index)
{
    StoredBody* b = builder(bodyData);
    if (b == nullptr)
        return APIERR_BADPARS;
    // polyNormal is a 1-based index into the normals added so far.
    if (polyNormal < 1 || static_cast<std::size_t>(polyNormal) > b->normals.size())
        return APIERR_BADINDEX;
    StoredBodyPolygon p;
    const USize count = edges.GetSize();
    for (USize k = 0; k < count; ++k) {
        const Int32 e = edges[k];
        // A separator needs a contour on each side of it.
        if (e == 0 && (k == 0 || k + 1 == count || edges[k - 1] == 0))
            return APIERR_BADPARS;
        // The sign of an edge index is ignored for the range check: both 3 and −3 need at least
        // three edges.
        if (static_cast<std::size_t>(std::llabs(e)) > b->edges.size())
            return APIERR_BADINDEX;
        p.edges.push_back(e);
    }
    // The polygon is built locally and appended only after every check passes, so a rejected call
    // leaves the builder unchanged.
    if (p.edges.empty())
        return APIERR_BADPARS;
    p.normal = polyNormal;
    p.material = material;
    b->polygons.push_back(std::move(p));
    index = static_cast<UInt32>(b->polygons.size());
    return NoError;
}

GSErrCode ACAPI_Body_Finish(void* bodyData, API_MorphBody** body, API_OverriddenAttribute*** materials)
{
    StoredBody* b = builder(bodyData);
    if (b == nullptr || body == nullptr || materials == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = roomForBody(); err != NoError)
        return err;
    // The material table is built before the body is copied, so a failed allocation returns before
    // anything is handed out. The builder itself stays alive until ACAPI_Body_Dispose.
    API_OverriddenAttribute** table = toHandle(b->materials());
    if (table == nullptr)
        return APIERR_MEMFULL;
    *body = new API_MorphBody{*b};
    *materials = table;
    return NoError;
}

GSErrCode ACAPI_Body_Dispose(void** bodyData)
{
    if (bodyData == nullptr)
        return APIERR_BADPARS;
    // Deleting a null builder does nothing. The caller's pointer is nulled so a repeat call is
    // harmless.
    delete builder(*bodyData);
    *bodyData = nullptr;
    return NoError;
}
