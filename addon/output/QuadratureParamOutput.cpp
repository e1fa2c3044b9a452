// The worksheet output of the document: the floor worksheets of every
// story, then the building-area worksheets.

#include "addon/document/QuadratureParam.hpp"
#include "addon/output/WorksheetFloor.hpp"
#include "addon/output/WorksheetTotal.hpp"
#include "platform/progress/DlgProgress.hpp"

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
    // the palette includes them; their result is not the output's.
    if (result == NoError && (!ACAPI_TeamworkControl_HasConnection() || m_bTotalWorksheet))
        CWorksheetTotal(this).DoCreate();
    return result;
}
