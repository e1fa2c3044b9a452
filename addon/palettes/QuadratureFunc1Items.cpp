/*
 * Gives the figure list's editable columns their shared cell step and the name lookups they use.
 * Func clears the column's editor when no row is chosen. Otherwise it writes the row figure's text
 * into the cell, or places the column's pop-up over the cell and selects the figure's value. Each
 * column kind supplies the text through GetText and the value through GetValue. The name helpers
 * search the document's tables.
 */
#include "addon/palettes/QuadratureFunc1Items.hpp"

#include "library/core/QelAssert.hpp"
#include "platform/dialogs/DGDlgCore.hpp"
#include "platform/gsutil/GSUtil.hpp"

void CQuadratureFunc1ItemCore::Func(short row, short column, bool writeText)
{
    // A row below 1 means no row is chosen: the column loses its editor (0) and the pop-up is
    // hidden.
    if (row < 1) {
        DGListSetDialItemOnTabField(m_DialogID, m_ListItem, column, 0);
        DGHideItem(m_DialogID, m_EditItem);
        return;
    }
    // Each row's user data holds its figure.
    auto* pObject = reinterpret_cast<CArea1Object*>(DGListGetItemUserData(m_DialogID, m_ListItem, row));
    QEL_ASSERT(pObject != nullptr);
    // Release builds skip the assert, so a row without a figure is simply left alone.
    if (pObject == nullptr)
        return;
    // A text refresh leaves the editor where it is.
    if (writeText) {
        DGListSetItemText(m_DialogID, m_ListItem, row, column, GetText(pObject));
        return;
    }
    // The pop-up is sized to the cell before it is attached and shown, then set to the entry whose
    // user data equals GetValue, for example 1 or 0 for the line-break column.
    SetItemSize(row, column);
    DGListSetDialItemOnTabField(m_DialogID, m_ListItem, column, m_EditItem);
    DGShowItem(m_DialogID, m_EditItem);
    CDGDlgCore::PopUpSelectItemUserData(m_DialogID, m_EditItem, GetValue(pObject));
}

GS::UniString CQuadratureFunc1ItemType1::GetText(CArea1Object* figure) const
{
    return figure->GetMarkStr(m_pParam);
}

GS::UniString CQuadratureFunc1ItemType2::GetText(CArea1Object* figure) const
{
    return ItemType2Name(m_pParam, figure->m_ItemType2);
}

GS::UniString CQuadratureFunc1RoundType::GetText(CArea1Object* figure) const
{
    return figure->GetRoundTypeStr(m_pParam);
}

GS::UniString CQuadratureFunc1AutoCr::GetText(CArea1Object* figure) const
{
    return AutoCrName(m_pParam, figure->m_bAutoCr);
}

GS::UniString ItemType2Name(CQuadratureParam* param, CItemType2Table::ITEMTYPE code)
{
    const CItemType2Table* entry = param->m_ItemType2Table.SearchFromCode(code);
    // A code missing from the table gives an empty name.
    return entry != nullptr ? entry->m_Text : GS::UniString();
}

GS::UniString AutoCrName(CQuadratureParam* param, bool autoCr)
{
    const CAutoCrTable* entry = param->m_AutoCrTable.SearchFromCode(autoCr);
    return entry != nullptr ? entry->m_Text : GS::UniString();
}

GS::UniString AutoAreaName(CQuadratureParam* param, const CArea1Object* figure)
{
    if (figure->m_AutoArea.m_Guid.IsNull())
        return GS::UniString();
    CFloorParam* floor = param->m_FloorParamArray.Search(CGSUtil::GetActStory());
    if (floor == nullptr || floor->m_AutoAreaArray.Search(GSGuid2APIGuid(figure->m_AutoArea.m_Guid)) == nullptr)
        return GS::UniString();
    return GS::UniString();
}
