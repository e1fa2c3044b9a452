// The worksheet output of the document: the floor worksheets of every
// story, then the building-area worksheets; and the removal of the tagged
// texts and lines of the floor plan.

#include "addon/document/QuadratureParam.hpp"
#include "addon/output/DeleteElementParam.hpp"
#include "addon/output/WorksheetFloor.hpp"
#include "addon/output/WorksheetTotal.hpp"
#include "platform/progress/DlgProgress.hpp"
#include "platform/userdata/MyUserData.hpp"

int CQuadratureParam::Output()
{
    CDlgProgress progress;
    progress.OpenProgress(GS::UniString(), true);
    const int phases = static_cast<int>(m_AreaTree2.m_Child.size() * m_FloorParamArray.size());
    progress.SetPhase(phases, GS::UniString());

    const int current = m_CurrentTree;
    int result = NoError;
    for (CFloorParam& floor : m_FloorParamArray) {
        result = CWorksheetFloor(this).DoCreate(progress, &floor);
        if (result != NoError)
            break;
    }
    m_CurrentTree = current;
    progress.Close();

    // The building-area sheets join a teamwork project's output only when
    // the palette includes them; their failure is the output's.
    if (result == NoError && (!ACAPI_TeamworkControl_HasConnection() || m_bTotalWorksheet))
        result = CWorksheetTotal(this).DoCreate();
    return result;
}

int CQuadratureParam::DeleteObject()
{
    CGSDeleteElementParamArray searches;
    searches.Add(API_TextID, CMyUserDataCore::TYPE_QUADRATURE, 0);
    searches.Add(API_LineID, CMyUserDataCore::TYPE_QUADRATURE, 0);
    CMyUserData tag;
    int err = searches.SetList(&tag, nullptr, nullptr, nullptr);
    if (err == NoError)
        err = DoTeamworkReceive(searches.GetPagedGuids());
    if (err == NoError)
        err = searches.Delete();
    return err;
}
