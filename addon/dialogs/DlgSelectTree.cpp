/*
 * Fills the pop-up with one entry per stored pattern, named after the common name of the area
 * object of the first child of that pattern's tree, and sets up the layer control. Saving turns
 * the 1-based pop-up position back into the pattern index.
 */
#include "addon/dialogs/DlgSelectTree.hpp"

#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"

CDlgSelectTree::CDlgSelectTree(CQuadratureParam* param) : CDlgModalCore(IDD), m_pParam(param) {}

bool CDlgSelectTree::UpdateData(short dialId, bool save)
{
    if (save) {
        // Pop-up position 1 is pattern 0.
        m_TreeIndex = DGPopUpGetSelected(dialId, ITEM_PATTERN) - 1;
        return true;
    }
    DGPopUpSelectItem(dialId, ITEM_PATTERN, static_cast<short>(m_TreeIndex + 1));
    DGUserControlSetValue(dialId, ITEM_LAYER, m_Layer);
    return true;
}

void CDlgSelectTree::DoMsgChange(short dialId, short, long long)
{
    // Every change message reads the layer control, whatever item changed; the pattern is read
    // only on save.
    m_Layer = static_cast<short>(DGUserControlGetValue(dialId, ITEM_LAYER));
}

void CDlgSelectTree::DoMsgTrack(short, short, long long) {}

void CDlgSelectTree::DoMsgInit(short dialId)
{
    SetDialogSize(dialId, 0, 0);
    // Old entries are removed first, so a repeated init does not list the patterns twice.
    DGPopUpDeleteItem(dialId, ITEM_PATTERN, DG_ALL_ITEMS);
    CQuadratureParamArray& patterns = m_pParam->m_EnvParam.m_QuadratureParamArray;
    for (int i = 0; i < patterns.GetSize(); ++i) {
        CQuadratureParam& pattern = patterns[i];
        GS::UniString name;
        // Every pattern keeps its entry, so that a position names its index.
        if (!pattern.m_AreaTree2.m_Child.empty()) {
            // Only the first child names the entry; a pattern with no children gets an empty name.
            CAreaObject* pAreaObject = pattern.SearchAreaObject(pattern.m_AreaTree2.m_Child.front().m_AreaCode);
            QEL_ASSERT(pAreaObject != NULL);
            if (pAreaObject != nullptr)
                name = pAreaObject->m_NameArray.m_CommonName;
        }
        PopUpInsert(dialId, ITEM_PATTERN, name, i);
    }
    SetUserControlLayer(dialId, ITEM_LAYER);
    UpdateData(dialId, false);
}

void CDlgSelectTree::EnableItem(short) {}
