#pragma once
// Places one object of the schedule library part ("VornaSoftwareAreaSchedule")
// in the current database: the writer fills the part's parameters, the
// object takes the host's defaults with those parameters, lies on the
// settings' output layer and carries the output tag.

#include <functional>

#include "ACAPinc.h"
#include "library/geometry/QelCoord.hpp"

class CQuadratureParam;

using AreaScheduleFill = std::function<GSErrCode(API_ParamOwnerType& owner, API_GetParamsType& params)>;

// The host's error of the first failing step, 0 on success; `created`
// receives the new element's GUID when given.
GSErrCode CreateAreaScheduleObject(CQuadratureParam* param, short layer, const CQelCoord2D& position,
                                   const AreaScheduleFill& fill, API_Guid* created = nullptr);
