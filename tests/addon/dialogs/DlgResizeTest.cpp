/*
 * Resizes four edit dialogs in the host emulator and checks two kinds of listed item. Some must
 * shift by the whole growth, and others must widen and heighten by the given amounts while their
 * left and top stay fixed. Check reads each listed item's rectangle before calling resize on the
 * driver, then compares the rectangles afterwards. It then clicks cancel, so each DoModal must
 * return DG_CANCEL.
 */
#include "addon/dialogs/DlgEditArea.hpp"
#include "addon/dialogs/DlgEditCr.hpp"
#include "addon/dialogs/DlgSettingFloor.hpp"

#include "tests/addon/dialogs/EditDialogFixture.hpp"

#include <functional>

namespace {

using editdialogtest::EditDialogTest;

// Item rectangle in dialog coordinates; the defaulted equality lets EXPECT_EQ compare all four
// edges at once.
struct Rect {
    short left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

Rect RectOf(short dialId, short item)
{
    Rect r;
    DGGetItemRect(dialId, item, &r.left, &r.top, &r.right, &r.bottom);
    return r;
}

// Expected rectangle of an item that follows the bottom-right corner: all four edges shift, e.g.
// {10, 20, 50, 40} moved by (30, 0) becomes {40, 20, 80, 40}.
Rect Moved(Rect r, short dx, short dy)
{
    return {static_cast<short>(r.left + dx), static_cast<short>(r.top + dy), static_cast<short>(r.right + dx),
            static_cast<short>(r.bottom + dy)};
}

// Expected rectangle of an item stretched with the dialog: left and top stay, and right and bottom
// grow by amounts that may be smaller than the dialog's own growth.
Rect Grown(Rect r, short dx, short dy)
{
    return {r.left, r.top, static_cast<short>(r.right + dx), static_cast<short>(r.bottom + dy)};
}

class DlgResizeTest : public EditDialogTest {
protected:
    // Resizes the open dialog and checks which items moved and grew.
    void Check(short resId, short dx, short dy, const std::vector<short>& moved,
               const std::vector<std::pair<short, std::pair<short, short>>>& grown,
               const std::function<long long()>& run)
    {
        OnDialog(resId, [&](host::DialogDriver& d) {
            const short id = d.dialogId();
            // Rectangles are read before resize, since the driver only exposes the current ones
            // afterwards.
            std::map<short, Rect> before;
            for (short item : moved)
                before[item] = RectOf(id, item);
            for (const auto& g : grown)
                before[g.first] = RectOf(id, g.first);
            d.resize(dx, dy);
            for (short item : moved)
                EXPECT_EQ(RectOf(id, item), Moved(before[item], dx, dy)) << resId << " item " << item;
            for (const auto& [item, growth] : grown)
                EXPECT_EQ(RectOf(id, item), Grown(before[item], growth.first, growth.second))
                    << resId << " item " << item;
            d.click(DG_CANCEL);
        });
        EXPECT_EQ(run(), DG_CANCEL);
    }
};

TEST_F(DlgResizeTest, ButtonsFollowTheCornerAndTheContentGrows)
{
    CDlgEditArea2 element(&doc, true, false);
    // A 30-point widening with no height change: OK and Cancel (items 1 and 2) shift right, and
    // items 21, 15 and 3 each widen by 30.
    Check(32522, 30, 0, {1, 2}, {{21, {30, 0}}, {15, {30, 0}}, {3, {30, 0}}}, [&] { return element.DoModal(); });

    CDlgSettingFloor stories(&doc);
    Check(32525, 20, 40, {1, 2}, {{5, {20, 40}}}, [&] { return stories.DoModal(); });

    CDlgFloorCopy copy(&doc);
    Check(32523, 10, 15, {1, 2}, {{7, {10, 15}}}, [&] { return copy.DoModal(); });

    CCrMarkArray marks;
    CDlgEditCr4 folder(&doc, pd.Folder(2), pd.Node(2)->m_Child);
    // Items 7, 10 and 6 only widen by 25, while item 9 takes both the 25 and the 35.
    Check(32536, 25, 35, {1, 2}, {{9, {25, 35}}, {7, {25, 0}}, {10, {25, 0}}, {6, {25, 0}}},
          [&] { return folder.DoModal(); });
}

} // namespace
