#pragma once
// Asks which parts the labels of the schedule tree show: the area on the
// current story, the total over all stories, the mark and item number.

#include "addon/dialogs/DlgModalCore.hpp"

class CDlgEditTreeShowItem : public CDlgModalCore {
public:
    enum { IDD = 32533, ITEM_FLOOR_AREA = 4, ITEM_TOTAL_AREA = 5, ITEM_MARK = 6 };

    CDlgEditTreeShowItem();

    bool UpdateData(short dialId, bool save) override;
    void EnableItem(short dialId);

    bool m_bFloorArea = true;
    bool m_bTotalArea = true;
    bool m_bMark = true;
};
