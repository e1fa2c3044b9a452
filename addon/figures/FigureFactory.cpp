/*
 * Maps each stored figure type to a new, empty figure of its kind; the figure lists call this once
 * InstallFigureFactory has registered it. Every figure is created with code 0, no mark or
 * numbering style, and item number -1.
 */
#include "addon/figures/FigureFactory.hpp"

#include "addon/figures/AreaRectSlant.hpp"
#include "addon/figures/AreaTrapezoid.hpp"
#include "addon/figures/AreaTriangle.hpp"
#include "addon/figures/AreaArc.hpp"
#include "addon/figures/AreaArc3Point.hpp"
#include "addon/figures/AreaArcCenter.hpp"
#include "addon/figures/AreaCircle.hpp"
#include "addon/figures/AreaEllipse.hpp"

namespace {

// The "none" mark and the "none" style shared by every empty figure.
constexpr CItemType1Table::ITEMTYPE kNoMark = CItemType1Table::ITEMTYPE_NONE;
constexpr CItemType2Table::ITEMTYPE kNoStyle = CItemType2Table::ITEMTYPE_NONE;

} // namespace

std::unique_ptr<CArea1Object> MakeFigure(CQuadratureParam* param, CArea1Object::TYPE type)
{
    switch (type) {
    case CArea1Object::TYPE_TRIANGLE:
        return std::make_unique<CAreaTriangle>(param, 0, kNoMark, kNoStyle, -1);
    case CArea1Object::TYPE_ARC3POINT:
        return std::make_unique<CAreaArc3Point>(param, 0, kNoMark, kNoStyle, -1);
    case CArea1Object::TYPE_ARCCENTER:
        return std::make_unique<CAreaArcCenter>(param, 0, kNoMark, kNoStyle, -1);
    case CArea1Object::TYPE_ARC:
        return std::make_unique<CAreaArc>(param, 0, kNoMark, kNoStyle, -1);
    case CArea1Object::TYPE_CIRCLE:
        return std::make_unique<CAreaCircle>(param, 0, kNoMark, kNoStyle, -1);
    case CArea1Object::TYPE_ELLIPSE:
        return std::make_unique<CAreaEllipse>(param, 0, kNoMark, kNoStyle, -1);
    case CArea1Object::TYPE_RECT:
    // Both rectangle types produce the slanted rectangle kind, so a figure stored as an
    // axis-parallel rectangle is read back as a slanted one.
    case CArea1Object::TYPE_RECTSLANT:
        return std::make_unique<CAreaRectSlant>(param, 0, kNoMark, kNoStyle, -1);
    case CArea1Object::TYPE_TRAPEZOID:
        return std::make_unique<CAreaTrapezoid>(param, 0, kNoMark, kNoStyle, -1);
    // Any other type value yields null, and the caller must handle that.
    default:
        return nullptr;
    }
}

// This must run before any figure list reads stored figures through its factory.
void InstallFigureFactory() { CArea1ObjectArray::SetFactory(MakeFigure); }
