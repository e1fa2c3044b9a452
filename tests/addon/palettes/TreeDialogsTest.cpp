// The tree commands that ask a dialog first change nothing when it is
// cancelled.
#include "tests/addon/palettes/TreePaletteFixture.hpp"

namespace palettetest {
namespace {

using F2 = CQuadratureFunc2;

TEST_F(TreePaletteTest, CancelledDialogsLeaveTheDocumentAndTheUndoStack)
{
    doc().m_ListType = 2;
    Open();
    // Snapshots of the tree and the code counter, compared after every case.
    const CAreaTree tree = doc().m_AreaTree2;
    const int codes = doc().m_AreaObjectCode;
    struct Case {
        std::vector<int> selected;
        short button;
    };
    // Negative codes are elements and positive ones are folders, so the edit is tried on each kind
    // and on a mix; every case opens a dialog that is cancelled, as the final count checks.
    const Case cases[] = {{{2}, F2::ITEM_INSERT}, {{-3}, F2::ITEM_EDIT}, {{4}, F2::ITEM_EDIT},
                          {{-3, 4}, F2::ITEM_EDIT}, {{4}, F2::ITEM_EDITCR}, {{}, F2::ITEM_LISTITEM}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        SelectTree(c.selected);
        d().click(c.button);
        EXPECT_EQ(doc().m_AreaTree2, tree);
        EXPECT_EQ(doc().m_AreaObjectCode, codes);
        EXPECT_TRUE(doc().m_UndoParam2.empty());
    }
    EXPECT_EQ(h->dialogs().cancelledDialogs().size(), std::size(cases));
}

} // namespace
} // namespace palettetest
