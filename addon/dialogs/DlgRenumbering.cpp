/*
 * Loads and reads the start-number edit; each change to it refreshes a preview of that number's
 * item text in the pattern's style.
 */
#include "addon/dialogs/DlgRenumbering.hpp"

#include "addon/document/QuadratureParam.hpp"

namespace {

constexpr short kStartEdit = 5;
constexpr short kPreview = 6;

} // namespace

void ShowItemNoPreview(short dialId, short item, CItemType2Table::ITEMTYPE style, int n)
{
    // For example, n = 0 writes "( " followed by the style's text for the first item and then "
    // )".
    DGSetItemText(dialId, item,
                  GS::UniString(u"( ") + CItemType2TableArray::GetItemNoStr(style, n) + GS::UniString(u" )"));
}

CDlgRenumbering::CDlgRenumbering(CQuadratureParam* param, int startNo)
    : CDlgModalCore(32538), m_StartNo(startNo), m_pParam(param)
{
}

void CDlgRenumbering::ShowNo(short dialId)
{
    // The edit holds a 1-based start, so 1 is subtracted: start 3 previews index 2.
    ShowItemNoPreview(dialId, kPreview, m_pParam->m_ItemType2, DGGetItemValLong(dialId, kStartEdit) - 1);
}

bool CDlgRenumbering::UpdateData(short dialId, bool save)
{
    if (save) {
        // Saving only copies the edit into m_StartNo.
        m_StartNo = DGGetItemValLong(dialId, kStartEdit);
        return true;
    }
    // Item numbers begin at 1: a smaller start has no text in any style.
    DGSetItemMinLong(dialId, kStartEdit, 1);
    DGSetItemValLong(dialId, kStartEdit, m_StartNo);
    ShowNo(dialId);
    return true;
}

void CDlgRenumbering::DoMsgChange(short dialId, short item, long long)
{
    if (item == kStartEdit)
        ShowNo(dialId);
}
