#pragma once
// The 3D model of the stand-in's elements: the bodies each element type
// gives (slab prism, mesh, morph body, wall box, curtain-wall panels), and
// the subtraction of a convex operator that solid links ask for.

#include "Body.hpp"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace host {

class Project;
struct StoredElement;

// The element's model from its own settings, no solid link applied: the
// driver's model when set, else the one of its type. Empty for elements
// without a model and for settings that give no solid; empty with `cannot`
// set for an element whose 3D the stand-in cannot model (a mesh whose top is
// not one plane and has a hole, or whose outline crosses itself).
Model3D ownModel(const Project& project, const StoredElement& element, bool* cannot = nullptr);

// The model with every solid link in force whose target the element is.
// False, with an empty model, when the element or a link cannot be
// modelled.
bool linkedModel(const Project& project, const StoredElement& element, Model3D& model);

// Takes every body of the operator out of the target's bodies. The result's
// bodies are in model coordinates (identity matrix). The stand-in models
// operators whose bodies are closed convex solids, and cuts whose faces and
// caps stay simple; anything else answers false with the reason and leaves
// the target as it was.
bool subtractModel(Model3D& target, const Model3D& op, std::string* why = nullptr);

// The box of the model's vertices in model coordinates; false when empty.
bool modelBounds(const Model3D& model, API_Box3D& box);

// The volume the model's bodies enclose (faces counter-clockwise seen from
// outside count positive).
double modelVolume(const Model3D& model);

// Whether every edge of the body is used once each way.
bool isClosedBody(const StoredBody& body);

// The body's vertex in model coordinates.
API_Coord3D toModel(const ModelBody& body, const API_Coord3D& p);

// The 3D model as the add-on reads it: the bodies of every element in
// creation order, built again when the project has changed since, and the
// body read last, within which the other components count.
struct Model3DView {
    struct Body {
        ModelBody body;
        std::vector<Int32> polyEdges;          // of all polygons, in order
        std::vector<std::pair<Int32, Int32>> polygons;  // first and last polygon edge
    };
    std::uint64_t project = 0;  // the serial of the project built from
    std::uint64_t revision = 0;
    std::vector<Body> bodies;
    std::map<API_Guid, std::pair<Int32, Int32>> ranges;  // first and last body
    std::set<API_Guid> unmodelled;  // elements whose 3D the stand-in cannot model
    Int32 current = 0;

    // Builds the view again when the project changed or is another one.
    void update(const Project& p);
};

} // namespace host
