#pragma once
// Pieces the outputs share: the element record an automatic area's figures
// make for a schedule.

#include "UniString.hpp"
#include "addon/areas/Area2Object.hpp"
#include "addon/document/FloorParam.hpp"

class CQuadratureParam;

// The area's figures on the story as a transient element record (mode 3):
// each with its operator in the area, by ascending sort index, equal
// indices in the order the story lists them.
CArea2ObjectFloor MakeAutoAreaRecord(CQuadratureParam* param, const CFloorParam& floor,
                                     const CAutoAreaParam& area);
