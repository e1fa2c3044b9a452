/*
 * A modal dialog that holds one template path. The browse button puts a picked xls or xlsx file
 * into m_Path and shows it in the path field. OK and Cancel end the dialog with their own codes.
 */
#include "addon/output/DlgExcel.hpp"

#include "addon/dialogs/DlgFileBrowse.hpp"

CDlgExcel::CDlgExcel(GS::UniString path) : CDlgModalCore(IDD), m_Path(std::move(path)) {}

// Only the load direction does anything: with save true the field is not read back, so within this
// dialog m_Path changes only through DoBrowse.
bool CDlgExcel::UpdateData(short dialId, bool save)
{
    if (!save)
        SetItemText(dialId, ITEM_PATH, m_Path);
    return true;
}

short CDlgExcel::DoMsgClick(short dialId, short item, long long)
{
    switch (item) {
    case ITEM_BROWSE:
        DoBrowse(dialId);
        return 0;
    case DG_CANCEL:
        return DG_CANCEL;
    case DG_OK:
        UpdateData(dialId, true);
        return DG_OK;
    default:
        return 0;
    }
}

void CDlgExcel::DoMsgChange(short, short, long long) {}

void CDlgExcel::DoMsgInit(short dialId)
{
    CDlgModalCore::DoMsgInit(dialId);
    EnableItem(dialId, ITEM_PATH, true);
    EnableItem(dialId, ITEM_BROWSE, true);
}

void CDlgExcel::DoBrowse(short dialId)
{
    GS::UniString path = m_Path;
    if (!DlgBrowseFile(true, path, "ソルカ　EXCELテンプレートファイル",
                       {{"xls", "Excelﾌｧｲﾙ (*.xls)"}, {"xlsx", "Excelﾌｧｲﾙ (*.xlsx)"}}, 1))
        return;
    m_Path = path;
    UpdateData(dialId, false);
}
