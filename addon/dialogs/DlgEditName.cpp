/*
 * Moves the name between the dialog and m_Name. On save it turns down an empty name, or one
 * already in m_NameArray, with a message and returns false.
 */
#include "addon/dialogs/DlgEditName.hpp"

#include <algorithm>

#include "platform/report/GSWriteReport.hpp"

CDlgEditName::CDlgEditName() : CDlgModalCore(IDD) {}

bool CDlgEditName::UpdateData(short dialId, bool save)
{
    if (!save) {
        SetItemText(dialId, ITEM_NAME, m_Name);
        return true;
    }
    m_Name = GetItemText(dialId, ITEM_NAME);
    if (m_Name.IsEmpty()) {
        GSWriteReport(GS::UniString("名前を入力してください", CC_UTF8));
        return false;
    }
    // The list holds the other names in use, so a caller renaming an entry leaves out its own name
    // to let it be kept.
    if (std::find(m_NameArray.begin(), m_NameArray.end(), m_Name) != m_NameArray.end()) {
        GSWriteReport(GS::UniString("この名前は既に使用されています。", CC_UTF8));
        return false;
    }
    return true;
}
