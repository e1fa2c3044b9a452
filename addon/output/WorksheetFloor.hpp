#pragma once
// The output of one story: per pattern that the story computes and outputs,
// a worksheet holding copies of the story's figures, the figure schedules,
// the tables of the pattern's folders and elements and the schedules of
// the automatic areas. Every worksheet is redrawn completely inside one
// undoable command.

#include <functional>
#include <optional>
#include <vector>

#include "ACAPinc.h"
#include "addon/areas/Area2Object.hpp"
#include "library/geometry/QelCoord.hpp"

class CAreaObject;
class CAutoAreaParam;
class CDlgProgress;
class CFloorParam;
class CQuadratureParam;

// A point that the drawing steps move on.
using CWorksheetPoint = CQelCoord2D;

class CWorksheetFloor {
public:
    explicit CWorksheetFloor(CQuadratureParam* param) : m_pParam(param) {}

    int DoCreate(CDlgProgress& progress, CFloorParam* floor);
    // The worksheet of that name, if any.
    int GetDatabase(std::optional<API_DatabaseUnId>& database, const GS::UniString& prefix, short story);
    int CreateDatabase(std::optional<API_DatabaseUnId>& database, const GS::UniString& prefix, short story);
    int Create(CFloorParam* floor, CDlgProgress& progress);
    int DeleteObject();
    int DrawArea1Element(CFloorParam* floor, CDlgProgress& progress, CWorksheetPoint& point);
    int DrawArea1List(CFloorParam* floor, CWorksheetPoint& point);
    int DrawArea2(CFloorParam* floor, CDlgProgress& progress, CWorksheetPoint& point);
    int OutputArea4(CFloorParam* floor, CAreaTree& node, CWorksheetPoint& point, double scale);
    int OutputArea2(CFloorParam* floor, CAreaTree& node, CWorksheetPoint& point, double scale);
    int DrawAutoArea(CFloorParam* floor, CWorksheetPoint& point);
    int OpenWindow(const API_DatabaseUnId& database);
    // A drawing element showing the database, on the first layout (or the
    // current database when there is none); the caller runs it inside an
    // undoable command.
    int SetDrawingView(const API_DatabaseUnId& database);

    // The automatic area's schedule: one object of a page of the record's
    // entries.
    static int CreateObject2(CQuadratureParam* param, const GS::UniString& title, CArea2ObjectFloor& record,
                             short layer, CQelCoord2D position, int* start, int rowsPerTable, int* lines);
    static int SetParam(CQuadratureParam* param, const GS::UniString& title, CArea2ObjectFloor& record,
                        int* start, int rowsPerTable, int* lines, API_ParamOwnerType& owner,
                        API_GetParamsType& params);

    // Prefix, a blank and the story name ("%d階" or "B%d階" without one).
    static GS::UniString GetSheetName(const GS::UniString& prefix, short story);
    // The drawing scale of the current database; 1 when not obtained.
    static double GetScale(GSErrCode* err = nullptr);

    // Teamwork of the story's worksheets' tagged elements.
    int TeamworkReceive(short story);
    int TeamworkRelease(short story);
    bool GetTeamworkStatus(short story);

private:
    CQuadratureParam* m_pParam;
};

enum class TeamworkWalk { Receive, Release, Status };

// Visits the worksheet of every pattern, named by `sheetName` from the
// pattern's root folder, gathering its tagged objects, lines and texts into
// one list that grows over the patterns, and reserves, releases or tests
// them; the current database is restored.
int WalkOutputWorksheets(CQuadratureParam* param, const std::function<GS::UniString(CAreaObject&)>& sheetName,
                         TeamworkWalk walk, bool* allMine);

// Switches the host's window to a worksheet.
GSErrCode ChangeToWorksheet(const API_DatabaseUnId& database);
// The first of the output's own worksheets (reference id "求積図") whose
// database name is `name`; none when none is.
GSErrCode FindWorksheet(const GS::UniString& name, std::optional<API_DatabaseUnId>& database);
GSErrCode NewWorksheet(const GS::UniString& name, std::optional<API_DatabaseUnId>& database);
