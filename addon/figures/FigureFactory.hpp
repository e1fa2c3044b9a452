#pragma once
// The one place that turns a stored figure type into an empty figure of its
// kind (code 0, no mark, no number): the document's figure lists read
// through it once the add-on has installed it.

#include <memory>

#include "addon/areas/Area1Object.hpp"

// Null for a type that names no kind. Types 2 and 3 are rectangles.
std::unique_ptr<CArea1Object> MakeFigure(CQuadratureParam* param, CArea1Object::TYPE type);
// Installs MakeFigure as the figure lists' factory.
void InstallFigureFactory();
