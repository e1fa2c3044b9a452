#pragma once
// The output dialog: the target (worksheets or CSV), the stacking of the
// tables, the tsubo row, the automatic areas' schedules, and per story and
// pattern whether its worksheet is made, with a last row for the
// building-area worksheets. It edits copies; its opener takes them back.

#include <vector>

#include "addon/document/FloorParam.hpp"
#include "platform/dialogs/DGDlgCore.hpp"
#include "platform/dialogs/DGListItemParam.hpp"

class CQuadratureParam;
class CDlgOutputToWorksheet;

// The cell of one pattern's column: "V" or empty, edited by a check box.
class CDlgOutputToWorksheetCheck : public CDGListItemParamCore {
public:
    CDlgOutputToWorksheetCheck(CDlgOutputToWorksheet* dialog, short dialId, short listItem, short width,
                               const GS::UniChar* title, short justFlag, short editItem)
        : CDGListItemParamCore(dialId, listItem, width, title, justFlag, editItem, 0), m_pDialog(dialog) {}

    void Func(short row, short column, bool show) override;
    // Lays the check box over the column's cell of the selected row.
    void Lay(short column, bool on);

    CDlgOutputToWorksheet* m_pDialog;
};

class CDlgOutputToWorksheet : public CDGDlgCore {
public:
    enum { IDD = 32534 };
    enum {
        ITEM_OK = 1,
        ITEM_CANCEL = 2,
        ITEM_TARGET_EXCEL = 3,
        ITEM_TARGET_CSV = 4,
        ITEM_TARGET_WORKSHEET = 5,
        ITEM_EXCEL_TYPE = 6,
        ITEM_LAYOUT = 7,
        ITEM_TUBO = 8,
        ITEM_AUTO_AREA = 9
    };
    enum { TARGET_EXCEL = 1, TARGET_WORKSHEET = 2, TARGET_CSV = 3 };

    explicit CDlgOutputToWorksheet(CQuadratureParam* param);
    ~CDlgOutputToWorksheet() override;

    bool UpdateData(short dialId, bool save) override;
    short DoMsgClick(short dialId, short item, long long msgData) override;
    void DoMsgChange(short dialId, short item, long long msgData) override;
    void DoMsgInit(short dialId) override;
    short DoMsgClose(short dialId, short item) override;
    void DoMsgResize(short dialId, DG::ResizeEventArg* arg) override;
    short DoMsgListHeaderResize(short dialId, short item, DG::ListBoxHeaderEventArg* arg) override;

    void SetHeaderList(short dialId, const std::vector<short>& checkItems);
    void SetListItem(short dialId);
    void DoMsgChangeCheck(short dialId, short column, bool state);
    void EnableItem(short dialId);
    void DoMsgChangeList(short dialId);

    // The pattern codes in the order of the document's tree.
    std::vector<int> GetPatterns() const;
    std::vector<short> GetSelList(short dialId) const;

    CQuadratureParam* m_pParam;
    CFloorParamArray m_FloorParamArray;
    CTreeCodeArray m_TotalExcludeTrees;
    bool m_bOutputTubo;
    int m_OutputLayout;
    int m_OutputTarget;
    bool m_bOutputAutoArea;
    int m_ExcelFileType;
    short m_ListItem = 0;
    CDGListItemParamArray* m_pListItemParamArray = nullptr;

private:
    void DeleteColumns();
};
