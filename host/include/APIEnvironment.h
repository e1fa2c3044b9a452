#pragma once
// Project-wide queries of the host: stories, project information, place,
// libraries, databases and windows.

#include "APIElements.h"
#include "InputOutput.hpp"

#include <cstddef>

enum API_EnvironmentID : Int32 {
    APIEnv_GetStorySettingsID = 0x4753544F,  // 'GSTO'
    APIEnv_ChangeStorySettingsID = 0x4353544F,  // 'CSTO'
    APIEnv_ProjectID = 0x50524F4A,           // 'PROJ'
    APIEnv_GetPlaceSetsID = 0x47504C41,      // 'GPLA'
    APIEnv_ChangePlaceSetsID = 0x43504C41,   // 'CPLA'
    APIEnv_GetLibrariesID = 0x474C4942,      // 'GLIB'
    APIEnv_SetLibrariesID = 0x534C4942,      // 'SLIB'
    APIEnv_AddLibrariesID = 0x414C4942       // 'ALIB'
};

enum API_DatabaseID : Int32 {
    APIDb_GetCurrentWindowID = 0x4757494E,        // 'GWIN'
    APIDb_GetCurrentDatabaseID = 0x47444154,      // 'GDAT'
    APIDb_ChangeCurrentDatabaseID = 0x43444154,   // 'CDAT'
    APIDb_GetMasterLayoutDatabasesID = 0x474D4449, // 'GMDI'
    APIDb_GetLayoutDatabasesID = 0x474C4449,      // 'GLDI'
    APIDb_GetWorksheetDatabasesID = 0x47575344,   // 'GWSD'
    APIDb_GetDatabaseInfoID = 0x47444249,         // 'GDBI'
    APIDb_NewDatabaseID = 0x4E444154,             // 'NDAT'
    APIDb_GetDrawingScaleID = 0x47534341,         // 'GSCA'
    APIDb_CalcBoundsID = 0x4341424F,              // 'CABO'
    APIDb_GetElementInfoStringID = 0x47454953,    // 'GEIS': (API_Guid*, GS::UniString*) the element's ID
    // 'SDRD' (double* scale, API_PenType** pens or null): element creation
    // goes into drawing data until 'EDRD' (GSPtr* data out) ends it; the data
    // becomes a drawing element's memo.drawingData.
    APIDb_StartDrawingDataID = 0x53445244,
    APIDb_StopDrawingDataID = 0x45445244
};

enum API_AutomateID : Int32 {
    APIDo_ChangeWindowID = 0x43485744,  // 'CHWD'
    APIDo_ShowAllIn3DID = 0x53533344    // 'SS3D'
};

struct API_StoryType {
    short index;
    double level;
    GS::UniChar uName[128];
};

// Story settings: records from the first to the last story, released by the
// caller with BMKillHandle.
struct API_StoryInfo {
    short firstStory;
    short lastStory;
    short actStory;
    API_StoryType** data;
};

enum API_StoryCmdID : Int32 {
    APIStory_GoTo = 0,
    APIStory_Create = 1,
    APIStory_Delete = 2,
    APIStory_SetHeight = 3,
    APIStory_Rename = 4
};

struct API_StoryCmdType {
    API_StoryCmdID action;
    short index;
    double height;
    double elevation;
    GS::UniChar uName[128];
};

struct API_ProjectInfo {
    bool untitled;
    bool teamwork;
    short userId;
    IO::Location* location;       // the project file; deleted by the caller
    IO::Location* location_team;  // the shared project; deleted by the caller
    GS::UniString* projectName;   // deleted by the caller
};

// Place of the project (88 bytes); latitude, longitude and north at byte
// offsets 24, 16 and 40, north in radians.
struct API_PlaceInfo {
    Int32 version;
    Int32 reserved1;
    double altitude;
    double longitude;
    double latitude;
    double timeZone;
    double north;
    double sunAngXY;
    double sunAngZ;
    double reserved2;
    double reserved3;
    double reserved4;
};
static_assert(sizeof(API_PlaceInfo) == 88);
static_assert(offsetof(API_PlaceInfo, longitude) == 16 && offsetof(API_PlaceInfo, latitude) == 24 &&
              offsetof(API_PlaceInfo, north) == 40);

struct API_LibraryInfo {
    IO::Location location;
};

// Identifier of a database (16 bytes).
struct API_DatabaseUnId {
    API_Guid elemSetId;
};

enum API_DatabaseTypeID : Int32 {
    APIWind_FloorPlanID = 1,
    APIWind_SectionID = 2,
    APIWind_DetailID = 3,
    APIWind_3DModelID = 4,
    APIWind_LayoutID = 5,
    APIWind_DrawingID = 6,
    APIWind_MasterLayoutID = 8,
    APIWind_WorksheetID = 12
};

struct API_WindowInfo {
    API_DatabaseTypeID typeID;
    API_DatabaseUnId databaseUnId;
    API_DatabaseUnId masterLayoutUnId;
    GS::UniChar name[256];
    GS::UniChar ref[256];
    GS::UniChar title[256];
    double drawingScale;
};
using API_DatabaseInfo = API_WindowInfo;

// 'GSTO' (API_StoryInfo*), 'CSTO' (API_StoryCmdType*), 'PROJ'
// (API_ProjectInfo*), 'GPLA' / 'CPLA' (API_PlaceInfo*), 'GLIB' / 'SLIB' /
// 'ALIB' (GS::Array<API_LibraryInfo>*; 'ALIB' takes one IO::Location*).
GSErrCode ACAPI_Environment(API_EnvironmentID code, void* par1 = nullptr, void* par2 = nullptr,
                            void* par3 = nullptr);

// 'GWIN' / 'GDAT' (API_WindowInfo*), 'CDAT' (API_WindowInfo*), 'GMDI' /
// 'GLDI' / 'GWSD' (API_DatabaseUnId** pointer block, freed with BMKillPtr),
// 'GDBI' (API_WindowInfo* with its databaseUnId), 'NDAT' (API_WindowInfo*),
// 'GSCA' (double*), 'CABO' (const API_Guid*, API_Box3D*).
GSErrCode ACAPI_Database(API_DatabaseID code, void* par1 = nullptr, void* par2 = nullptr,
                         void* par3 = nullptr);

// 'CHWD' (API_WindowInfo*), 'SS3D'.
GSErrCode ACAPI_Automate(API_AutomateID code, void* par1 = nullptr, void* par2 = nullptr,
                         void* par3 = nullptr);
