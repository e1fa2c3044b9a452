#pragma once
// The building-area worksheets: per pattern not excluded, a worksheet named
// after the pattern with " 建物面積表" holding, per top item, a table of the
// items of its subtree against the stories with the totals over the
// building, and below them one small table per item; host lines and texts,
// each table one element group.

#include <optional>

#include "ACAPinc.h"
#include "addon/areas/AreaTree.hpp"
#include "library/geometry/QelCoord.hpp"

class CDlgProgress;
class CMyUserDataCore;
class CQuadratureParam;

class CWorksheetTotal {
public:
    explicit CWorksheetTotal(CQuadratureParam* param) : m_pParam(param) {}

    int DoCreate();
    static GS::UniString GetSheetName(const GS::UniString& prefix);
    int GetDatabase(std::optional<API_DatabaseUnId>& database, const GS::UniString& prefix);
    int CreateDatabase(std::optional<API_DatabaseUnId>& database, const GS::UniString& prefix);
    int Create(CDlgProgress& progress);
    int DeleteObject();
    int CreateTotalArea(CAreaTreeIndentArray& rows, const GS::UniString& title, CQelCoord2D& point, double unit,
                        GS::Array<API_Guid>& guids, CMyUserDataCore& tag);
    int CreateEachArea(CAreaTreeIndent& row, CQelCoord2D& point, double unit, GS::Array<API_Guid>& guids,
                       CMyUserDataCore& tag);
    int DrawTitle(CAreaTreeIndentArray& rows, const GS::UniString& title, CQelCoord2D& point, double unit,
                  GS::Array<API_Guid>& guids, CMyUserDataCore& tag);
    int OpenWindow(const API_DatabaseUnId& database);

    // Teamwork of every pattern's building-area worksheet.
    int TeamworkReceive();
    int TeamworkRelease();
    bool GetTeamworkStatus();

private:
    CQuadratureParam* m_pParam;
};
