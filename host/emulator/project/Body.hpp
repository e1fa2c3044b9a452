#pragma once
// A morph's shape as the host keeps it: vertices, edges between them, polygon
// normals and polygons of signed edges (0 before each hole), every index
// counting from 1.

#include "ACAPinc.h"

#include <vector>

namespace host {

struct StoredBodyEdge {
    UInt32 vertex1 = 0;
    UInt32 vertex2 = 0;
};

struct StoredBodyPolygon {
    std::vector<Int32> edges;
    Int32 normal = 0;
    API_OverriddenAttribute material{};
};

struct StoredBody {
    std::vector<API_Coord3D> vertices;
    std::vector<StoredBodyEdge> edges;
    std::vector<API_Vector3D> normals;
    std::vector<StoredBodyPolygon> polygons;

    // The materials of the polygons, each once, in order of first use.
    std::vector<API_OverriddenAttribute> materials() const;
};

// A body of an element's 3D model with the 3 x 4 matrix, row by row, that
// takes its vertices into the model.
struct ModelBody {
    StoredBody body;
    double tranmat[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
};

using Model3D = std::vector<ModelBody>;

} // namespace host

// What a memo's morph body points to.
struct API_MorphBody {
    host::StoredBody body;
};
