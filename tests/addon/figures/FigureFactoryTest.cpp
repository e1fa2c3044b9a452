// The figure factory: every stored type makes its kind, others nothing.

#include "addon/figures/FigureFactory.hpp"
#include "tests/addon/areas/AreaTestSupport.hpp"

namespace {

// Runs MakeFigure over a table of stored type numbers. Each kind comes back with code 0, item
// number -1 and the count of m_Cr slots listed for it. TYPE_NONE and the unlisted number 12 give
// null.
TEST(FigureFactory, StoredTypesMakeTheirKinds)
{
    CQuadratureParam doc;
    struct Case {
        int stored;
        CArea1Object::TYPE made;
        std::size_t breakSlots;
    };
    // Stored 2 and 3 both make TYPE_RECTSLANT with one slot, while a triangle has two slots and a
    // trapezoid three.
    const Case cases[] = {{1, CArea1Object::TYPE_TRIANGLE, 2},
                           {2, CArea1Object::TYPE_RECTSLANT, 1},
                           {3, CArea1Object::TYPE_RECTSLANT, 1},
                           {6, CArea1Object::TYPE_TRAPEZOID, 3}};
    for (const Case& c : cases) {
        // The stored number labels a failing round.
        SCOPED_TRACE(c.stored);
        auto figure = MakeFigure(&doc, static_cast<CArea1Object::TYPE>(c.stored));
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->m_Type, c.made);
        EXPECT_EQ(figure->m_Code, 0);
        EXPECT_EQ(figure->m_ItemNo, -1);
        EXPECT_EQ(figure->m_Cr.size(), c.breakSlots);
    }
    EXPECT_EQ(MakeFigure(&doc, CArea1Object::TYPE_NONE), nullptr);
    EXPECT_EQ(MakeFigure(&doc, static_cast<CArea1Object::TYPE>(12)), nullptr);
    // Only after InstallFigureFactory is CArea1ObjectArray::Make expected to hand back a triangle
    // for the document.
    InstallFigureFactory();
    EXPECT_NE(CArea1ObjectArray::Make(&doc, CArea1Object::TYPE_TRIANGLE), nullptr);
}

} // namespace
