#pragma once
// Element groups: elements that the user selects and moves as one.

#include "APIElements.h"

// Makes one group of the elements; `group` receives its GUID when given.
GSErrCode ACAPI_ElementGroup_Create(const GS::Array<API_Guid>& elements, API_Guid* group = nullptr);
