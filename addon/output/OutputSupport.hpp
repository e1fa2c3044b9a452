#pragma once
// Pieces the outputs share: the element record an automatic area's figures
// make for a schedule, and the tag of the outputs' elements.

#include "UniString.hpp"
#include "addon/areas/Area2Object.hpp"
#include "addon/document/FloorParam.hpp"
#include "platform/userdata/MyUserData.hpp"

class CQuadratureParam;

// The area's figures on the story as a transient element record (mode 3):
// each with its operator in the area, by ascending sort index, equal
// indices in the order the story lists them.
CArea2ObjectFloor MakeAutoAreaRecord(CQuadratureParam* param, const CFloorParam& floor,
                                     const CAutoAreaParam& area);

// The tag every element the outputs place carries, by which they find and
// remove their earlier output.
CMyUserData OutputTag();
