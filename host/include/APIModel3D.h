#pragma once
// The host's 3D model of elements as the add-on reads it: an element's
// bodies, each body's polygons, signed polygon edges, edges and vertices,
// read one component at a time; and solid links between elements.

#include "APIElements.h"

// An element's bodies: the range of body indices in the 3D model.
struct API_ElemInfo3D {
    Int32 firstBody;
    Int32 lastBody;
};

// Component kinds.
enum API_3DTypeID : Int32 {
    API_3DBody = 1,
    API_3DPolygon = 2,
    API_3DPolyEdge = 3,
    API_3DEdge = 4,
    API_3DVertex = 5
};

struct API_Component3DHead {
    API_3DTypeID typeID;
    // From 1. Polygons, polygon edges, edges and vertices count within the
    // body read last.
    Int32 index;
};

// A body: its counts and the 3 x 4 matrix that takes its vertices into the
// model, row by row (x' = m0 x + m1 y + m2 z + m3, ...).
struct API_Body3D {
    Int32 polygonCount;
    Int32 polyEdgeCount;
    Int32 edgeCount;
    Int32 vertexCount;
    double tranmat[12];
};

// A polygon: the range of its polygon edges.
struct API_Polygon3D {
    Int32 firstPolyEdge;
    Int32 lastPolyEdge;
};

// A polygon edge: an edge used forward (+), reversed (-), or 0 before the
// next contour of the polygon.
struct API_PolyEdge3D {
    Int32 edge;
};

struct API_Edge3D {
    Int32 vertex1;
    Int32 vertex2;
};

struct API_Vertex3D {
    double x;
    double y;
    double z;
};

// One component: the header names the kind and the index; the host fills
// the record of that kind.
struct API_Component3D {
    API_Component3DHead header;
    API_Body3D body;
    API_Polygon3D polygon;
    API_PolyEdge3D polyEdge;
    API_Edge3D edge;
    API_Vertex3D vertex;
};

GSErrCode ACAPI_Element_Get3DInfo(const API_Elem_Head& elemHead, API_ElemInfo3D* info3D);
GSErrCode ACAPI_3D_GetComponent(API_Component3D* component);

// Solid operations between a target and an operator element.
enum API_SolidOperationID : Int32 {
    APISolid_Subtract = 0x53535542  // 'SSUB': the operator's solid taken out of the target
};

// While the link stands the target's model shows the operation.
GSErrCode ACAPI_Element_SolidLink_Create(const API_Guid& target, const API_Guid& operatorElem,
                                         API_SolidOperationID operation, GSFlags linkFlags);
GSErrCode ACAPI_Element_SolidLink_Remove(const API_Guid& target, const API_Guid& operatorElem);
