/*
 * Moves three display switches between the dialog's check boxes and the bool fields.
 */
#include "addon/dialogs/DlgEditTreeShowItem.hpp"

CDlgEditTreeShowItem::CDlgEditTreeShowItem() : CDlgModalCore(IDD) {}

bool CDlgEditTreeShowItem::UpdateData(short dialId, bool save)
{
    // The switches are matched to items by position, ITEM_FLOOR_AREA + i, so their order must
    // follow the consecutive item numbers 4, 5 and 6.
    bool* const switches[] = {&m_bFloorArea, &m_bTotalArea, &m_bMark};
    for (short i = 0; i < 3; ++i) {
        const short item = static_cast<short>(ITEM_FLOOR_AREA + i);
        if (save)
            *switches[i] = DGGetItemValLong(dialId, item) != 0;
        else
            DGSetItemValLong(dialId, item, *switches[i] ? 1 : 0);
    }
    return true;
}

// No item changes state on this page.
void CDlgEditTreeShowItem::EnableItem(short) {}
