// The automatic-area palette's commands that cut elements into figures:
// creating automatic areas from the model's selection, and updating the
// selected areas after their elements changed.

#include "addon/palettes/QuadratureFunc3.hpp"

#include "addon/dialogs/DlgAutoArea.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/progress/DlgProgress.hpp"
#include "platform/report/GSWriteReport.hpp"

GSErrCode CQuadratureFunc3::DoCreate(short dialId)
{
    // The dialog opens with the settings last used in the document.
    CDlgAutoAreaCreate dlg(m_pParam);
    dlg.m_AutoCutType = m_pParam->m_AutoCutType;
    dlg.m_ItemType1 = m_pParam->m_ItemType1;
    dlg.m_ItemType2 = m_pParam->m_ItemType2;
    CFloorParam* floor = GetActFloor();
    // Numbering continues after the highest item number the current story holds for the chosen
    // types: a highest of 12 offers 13. Without a story record it offers 0.
    dlg.m_StartNo = floor != nullptr
                        ? floor->m_Area1ObjectArray.GetMaxItemNo(m_pParam, dlg.m_ItemType1, dlg.m_ItemType2) + 1
                        : 0;
    if (dlg.DoModal() != DG_OK)
        return NoError;
    // The chosen settings go into the document before the command runs, so they stay even if it
    // fails or makes nothing.
    m_pParam->m_AutoCutType = dlg.m_AutoCutType;
    m_pParam->m_ItemType1 = dlg.m_ItemType1;
    m_pParam->m_ItemType2 = dlg.m_ItemType2;
    const int start = dlg.m_StartNo;
    const GSErrCode err = ACAPI_CallUndoableCommand(
        u"ソルカ[自動作成区画作成]", [&]() -> GSErrCode { return DoCreateArea1(dialId, start); });
    // The rows are rebuilt and their selection pushed to the model even when creation failed.
    SetAreaListItem(dialId);
    ListChangeSelection(dialId);
    return err;
}

GSErrCode CQuadratureFunc3::DoCreateArea1(short dialId, int start)
{
    GS::Array<API_Neig> neigs;
    if (GSErrCode err = GetModelSelection(neigs); err != NoError)
        return err;

    // In a Teamwork project, elements the user cannot lock are reserved first; if any is still not
    // lockable afterwards, the command stops before any area is made.
    if (ACAPI_TeamworkControl_HasConnection()) {
        GS::Array<API_Guid> missing;
        for (API_Neig& neig : neigs)
            if (!CGSUtil::TeamworkControl_GetLockableStatus(m_pParam->m_UserId, neig.guid))
                missing.Push(neig.guid);
        if (missing.GetSize() > 0) {
            if (GSErrCode err = ACAPI_TeamworkControl_ReserveElements(missing, nullptr); err != NoError)
                return err;
            for (API_Guid& guid : missing) {
                if (!CGSUtil::TeamworkControl_GetLockableStatus(m_pParam->m_UserId, guid)) {
                    GSWriteReport(GS::UniString(
                        u"自動分割生成を実行するには、エレメントを確保する必要があります。\n処理を中止します"));
                    return APIERR_CANCEL;
                }
            }
        }
    }

    const GS::UniString title(u"自動分割区画生成");
    CDlgProgress progress;
    progress.OpenProgress(title, true);
    progress.SetRange(static_cast<int>(neigs.GetSize()), title);
    GSErrCode err = NoError;
    // An element that cannot be read stops the loop; elements that are not automatic elements are
    // skipped but still advance the progress.
    for (const API_Neig& neig : neigs) {
        API_Element element{};
        element.header.guid = neig.guid;
        if (err = ACAPI_Element_Get(&element); err != NoError)
            break;
        if (m_pParam->IsAutoElement(element)) {
            CAutoAreaParam area(&element.header);
            area.m_ItemType1 = m_pParam->m_ItemType1;
            area.m_ItemType2 = m_pParam->m_ItemType2;
            area.m_AutoCutType = m_pParam->m_AutoCutType;
            // The record takes the document's types and cut type, and joins the story of its
            // element, which may differ from the active one.
            err = area.DoCreateArea1(m_pParam, start);
            // The record joins its story even when the cutting failed.
            if (CFloorParam* floor = m_pParam->m_FloorParamArray.Search(area.m_Head.floorInd))
                floor->m_AutoAreaArray.Add(area);
        }
        progress.StepIt();
        if (err != NoError)
            break;
        if (progress.CheckAbort()) {
            err = APIERR_CANCEL;
            break;
        }
    }
    progress.Close();
    // On a failure or abort the function returns before renumbering and saving; areas already made
    // stay.
    if (err != NoError)
        return err;

    // Only the active story's figures are renumbered.
    if (CFloorParam* floor = GetActFloor()) {
        floor->m_Area1ObjectArray.SetSortIndex();
        floor->m_Area1ObjectArray.CheckItemNo(m_pParam);
    }
    m_pParam->SaveData();
    // The flag is set around the rebuild so ListChangeSelection returns at once if it is reached
    // while rows are rewritten.
    QEL_ASSERT(!*m_bIgnoreSelection);
    *m_bIgnoreSelection = true;
    SetAreaListItem(dialId);
    *m_bIgnoreSelection = false;
    return NoError;
}

GSErrCode CQuadratureFunc3::DoUpdate(short dialId)
{
    const GSErrCode err = ACAPI_CallUndoableCommand(u"ソルカ[自動作成区画更新]", [&]() -> GSErrCode {
        // Selected areas update in row order; the first failure ends the command and later rows
        // are left as they were.
        for (short row : GetSelList(dialId)) {
            CAutoAreaParam* area = GetRowArea(dialId, row);
            if (area == nullptr)
                continue;
            if (GSErrCode result = area->UpdateAutoArea(m_pParam); result != NoError)
                return result;
        }
        return NoError;
    });
    // The list is deselected and rebuilt from the updated records.
    DeselectAll(dialId);
    SetAreaListItem(dialId);
    return err;
}
