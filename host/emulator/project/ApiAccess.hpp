#pragma once
// How the add-on API's functions reach the running host's project side.

#include "../Host.hpp"
#include "ProjectSide.hpp"

namespace host {

// The project side of the running host; null without one.
inline ProjectSide* currentSide()
{
    Host* h = Host::current();
    return h != nullptr ? &h->side() : nullptr;
}

// Why the element cannot be changed by the add-on: a hidden or locked layer,
// or in teamwork a member other than this one holds it. NoError when it can.
GSErrCode checkEditable(ProjectSide& side, const StoredElement& element);

} // namespace host
