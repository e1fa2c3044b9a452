#pragma once
// The host's body builder: the shape of a morph made vertex by vertex, edge
// by edge and polygon by polygon, then finished into an element memo. All
// indices it hands out count from 1.

#include "APIElements.h"
#include "GSArray.hpp"

struct API_Vector3D {
    double x;
    double y;
    double z;
};

// Starts a body; both options may be null. *bodyData stays null when the
// host cannot start one.
GSErrCode ACAPI_Body_Create(const void* options1, const void* options2, void** bodyData);
GSErrCode ACAPI_Body_AddVertex(void* bodyData, const API_Coord3D& coord, UInt32& index);
GSErrCode ACAPI_Body_AddEdge(void* bodyData, UInt32 vertex1, UInt32 vertex2, Int32& index);
GSErrCode ACAPI_Body_AddPolyNormal(void* bodyData, const API_Vector3D& normal, Int32& index);
// edges: signed edge indices (negative: the edge reversed), 0 before each
// hole.
GSErrCode ACAPI_Body_AddPolygon(void* bodyData, const GS::Array<Int32>& edges, Int32 polyNormal,
                                const API_OverriddenAttribute& material, UInt32& index);
// The finished body and its material table, for a memo's morph fields.
GSErrCode ACAPI_Body_Finish(void* bodyData, API_MorphBody** body, API_OverriddenAttribute*** materials);
GSErrCode ACAPI_Body_Dispose(void** bodyData);
