#include "addon/figures/FigureFactory.hpp"

#include "addon/figures/AreaTriangle.hpp"

namespace {

constexpr CItemType1Table::ITEMTYPE kNoMark = CItemType1Table::ITEMTYPE_NONE;
constexpr CItemType2Table::ITEMTYPE kNoStyle = CItemType2Table::ITEMTYPE_NONE;

} // namespace

std::unique_ptr<CArea1Object> MakeFigure(CQuadratureParam* param, CArea1Object::TYPE type)
{
    switch (type) {
    case CArea1Object::TYPE_TRIANGLE:
        return std::make_unique<CAreaTriangle>(param, 0, kNoMark, kNoStyle, -1);
    default:
        return nullptr;
    }
}

void InstallFigureFactory() { CArea1ObjectArray::SetFactory(MakeFigure); }
