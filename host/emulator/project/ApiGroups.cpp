// The add-on API's element groups.

#include "ApiAccess.hpp"

using namespace host;

GSErrCode ACAPI_ElementGroup_Create(const GS::Array<API_Guid>& elements, API_Guid* group)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (elements.IsEmpty())
        return APIERR_BADPARS;
    // Every guid is checked before any element changes, so an unknown one returns BADINDEX and no
    // element is regrouped.
    for (const API_Guid& guid : elements)
        if (s->project->findElement(guid) == nullptr)
            return APIERR_BADINDEX;
    // One new guid is shared by every listed element, and each element is touched after its header
    // changes.
    const API_Guid id = GSGuid2APIGuid(Host::current()->nextGuid());
    for (const API_Guid& guid : elements) {
        StoredElement* e = s->project->element(guid);
        e->elem.header.groupGuid = id;
        s->project->touch(*e);
    }
    if (group != nullptr)
        *group = id;
    return NoError;
}
