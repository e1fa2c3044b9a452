// The add-on API's environment, database and automation requests.

#include "ApiAccess.hpp"
#include "Handles.hpp"
#include "Model3D.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace host;

namespace {

// Takes the first and last stored stories as the index range, so the story list must not be empty
// when this is called. It fills one record for every index in that range, including indices that
// have no stored story. The records go back to the caller as a handle.
GSErrCode storyInfo(Project& p, API_StoryInfo* info)
{
    if (info == nullptr)
        return APIERR_BADPARS;
    const auto& stories = p.stories();
    // Clearing the whole struct leaves every field that is not set below at zero.
    std::memset(info, 0, sizeof(*info));
    info->firstStory = stories.front().index;
    info->lastStory = stories.back().index;
    info->actStory = p.currentStory();
    // One record for every index from the first to the last story.
    std::vector<API_StoryType> records;
    // Indices with no stored story keep the level of the last stored one below them and get an
    // empty name. For example, stories at -1 (level 0) and 2 (level 6) give records -1, 0, 1 and 2
    // with levels 0, 0, 0 and 6.
    double level = stories.front().level;
    for (int i = info->firstStory; i <= info->lastStory; ++i) {
        API_StoryType r{};
        r.index = static_cast<short>(i);
        if (const StoredStory* s = p.story(static_cast<short>(i))) {
            level = s->level;
            setFieldText(r.uName, 128, s->name);
        }
        r.level = level;
        records.push_back(r);
    }
    info->data = toHandle(records);
    // A null handle from toHandle is reported as out of memory.
    return info->data != nullptr ? NoError : APIERR_MEMFULL;
}

GSErrCode storyCommand(Project& p, const API_StoryCmdType* cmd)
{
    if (cmd == nullptr)
        return APIERR_BADPARS;
    // GoTo fails with BADINDEX when setCurrentStory rejects the index. Rename needs an existing
    // story, and every other action is unsupported.
    switch (cmd->action) {
    case APIStory_GoTo:
        return p.setCurrentStory(cmd->index) ? NoError : APIERR_BADINDEX;
    case APIStory_Rename: {
        const StoredStory* s = p.story(cmd->index);
        if (s == nullptr)
            return APIERR_BADINDEX;
        // The rename goes through addStory with the story's own index and level, so only the name
        // changes. The new name is read with a limit of 128.
        p.addStory(cmd->index, s->level, GS::UniString(fieldText(cmd->uName, 128)));
        return NoError;
    }
    default:
        return APIERR_NOTSUPPORTED;
    }
}

// Copies a stored database into the caller's window info after zeroing it. Each of the three text
// fields is written with a limit of 256.
void fillWindowInfo(const StoredDatabase& db, API_WindowInfo* info)
{
    std::memset(info, 0, sizeof(*info));
    info->typeID = db.type;
    info->databaseUnId.elemSetId = db.id;
    info->masterLayoutUnId.elemSetId = db.master;
    setFieldText(info->name, 256, db.name);
    setFieldText(info->ref, 256, db.ref);
    setFieldText(info->title, 256, db.title);
    info->drawingScale = db.scale;
}

Int32 databaseOf(Project& p, const API_WindowInfo& info)
{
    // The floor plan always resolves to database 0, whatever its id. Every other type is looked up
    // by elemSetId, and a negative result means no match.
    if (info.typeID == APIWind_FloorPlanID)
        return 0;
    return p.findDatabase(info.databaseUnId.elemSetId);
}

// Collects the ids of every database of the given type into a block from BMAllocatePtr, which goes
// to the caller through list.
GSErrCode databaseList(Project& p, API_DatabaseTypeID type, API_DatabaseUnId** list)
{
    if (list == nullptr)
        return APIERR_BADPARS;
    std::vector<API_DatabaseUnId> ids;
    for (const auto& db : p.databases())
        if (db.type == type)
            ids.push_back(API_DatabaseUnId{db.id});
    GSPtr block = BMAllocatePtr(static_cast<GSSize>(ids.size() * sizeof(API_DatabaseUnId)), ALLOCATE_CLEAR, 0);
    if (block == nullptr)
        return APIERR_MEMFULL;
    // With no matches the block has size zero, and the copy is skipped.
    if (!ids.empty())
        std::memcpy(block, ids.data(), ids.size() * sizeof(API_DatabaseUnId));
    *list = reinterpret_cast<API_DatabaseUnId*>(block);
    return NoError;
}

GSErrCode elementBounds(Project& p, const API_Guid* guid, API_Box3D* box)
{
    if (guid == nullptr || box == nullptr)
        return APIERR_BADPARS;
    const StoredElement* e = p.findElement(*guid);
    if (e == nullptr)
        return APIERR_BADINDEX;
    // An element with a 3D model: the box of its bodies.
    Model3D model;
    // An element with no linked model gets NOTSUPPORTED. When modelBounds fails, the box falls
    // back to the 2D points below.
    if (!linkedModel(p, *e, model))
        return APIERR_NOTSUPPORTED;
    if (modelBounds(model, *box))
        return NoError;
    // Memo coordinates are read from index 1 on, so entry 0 is skipped. Lines, objects, texts,
    // arcs and circles replace this list with their own points.
    std::vector<API_Coord> points(e->memo.coords.begin() + (e->memo.coords.empty() ? 0 : 1), e->memo.coords.end());
    switch (e->elem.header.typeID) {
    case API_LineID: points = {e->elem.line.begC, e->elem.line.endC}; break;
    case API_ObjectID: points = {e->elem.object.pos}; break;
    case API_TextID: points = {e->elem.text.loc}; break;
    case API_ArcID:
    case API_CircleID: {
        const API_ArcType& a = e->elem.arc;
        // Arcs and circles both use the square around the full circle. For example, origin (1,2)
        // with r 3 gives (-2,-1) to (4,5).
        points = {{a.origC.x - a.r, a.origC.y - a.r}, {a.origC.x + a.r, a.origC.y + a.r}};
        break;
    }
    default: break;
    }
    if (points.empty())
        return APIERR_GENERAL;
    const StoredStory* story = p.story(e->elem.header.floorInd);
    // An element whose story is not found is placed at height 0.
    const double z = story != nullptr ? story->level : 0.0;
    constexpr double inf = std::numeric_limits<double>::infinity();
    *box = API_Box3D{inf, inf, z, -inf, -inf, z};
    for (const auto& c : points) {
        box->xMin = std::min(box->xMin, c.x);
        box->yMin = std::min(box->yMin, c.y);
        box->xMax = std::max(box->xMax, c.x);
        box->yMax = std::max(box->yMax, c.y);
    }
    return NoError;
}

} // namespace

// Every request works on the current side's project and reads only par1. Codes not listed here
// return BADPARS.
GSErrCode ACAPI_Environment(API_EnvironmentID code, void* par1, void*, void*)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    Project& p = *s->project;
    switch (code) {
    case APIEnv_GetStorySettingsID:
        return storyInfo(p, static_cast<API_StoryInfo*>(par1));
    case APIEnv_ChangeStorySettingsID:
        return storyCommand(p, static_cast<const API_StoryCmdType*>(par1));
    case APIEnv_ProjectID: {
        auto* info = static_cast<API_ProjectInfo*>(par1);
        if (info == nullptr)
            return APIERR_BADPARS;
        std::memset(info, 0, sizeof(*info));
        // An empty project path means untitled. In that case location stays null from the memset,
        // and it is only allocated for a titled project.
        info->untitled = p.projectPath().empty();
        info->teamwork = s->teamwork.connected();
        info->userId = s->teamwork.userId();
        if (!info->untitled)
            info->location = new IO::Location(p.projectPath().c_str());
        return NoError;
    }
    case APIEnv_GetPlaceSetsID:
        if (par1 == nullptr)
            return APIERR_BADPARS;
        *static_cast<API_PlaceInfo*>(par1) = p.place();
        return NoError;
    case APIEnv_ChangePlaceSetsID:
        if (par1 == nullptr)
            return APIERR_BADPARS;
        p.place() = *static_cast<const API_PlaceInfo*>(par1);
        return NoError;
    case APIEnv_GetLibrariesID: {
        auto* list = static_cast<GS::Array<API_LibraryInfo>*>(par1);
        if (list == nullptr)
            return APIERR_BADPARS;
        // The caller's array is emptied first, so it ends with exactly one entry per library path.
        list->Clear();
        for (const auto& path : p.libraries())
            list->Push(API_LibraryInfo{IO::Location(path.c_str())});
        return NoError;
    }
    case APIEnv_SetLibrariesID: {
        const auto* list = static_cast<const GS::Array<API_LibraryInfo>*>(par1);
        if (list == nullptr)
            return APIERR_BADPARS;
        // Set replaces the whole library list, while Add below appends one path. Both count the
        // change in libraryLoads.
        p.libraries().clear();
        for (const auto& lib : *list)
            p.libraries().push_back(lib.location.ToUtf8());
        ++s->libraryLoads;
        return NoError;
    }
    case APIEnv_AddLibrariesID: {
        const auto* location = static_cast<const IO::Location*>(par1);
        if (location == nullptr)
            return APIERR_BADPARS;
        p.libraries().push_back(location->ToUtf8());
        ++s->libraryLoads;
        return NoError;
    }
    default:
        return APIERR_BADPARS;
    }
}

GSErrCode ACAPI_Database(API_DatabaseID code, void* par1, void* par2, void*)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    Project& p = *s->project;
    // par1 is read as window info here, but only the cases that need it use this pointer.
    auto* info = static_cast<API_WindowInfo*>(par1);
    switch (code) {
    case APIDb_GetCurrentWindowID:
    case APIDb_GetCurrentDatabaseID:
        if (info == nullptr)
            return APIERR_BADPARS;
        fillWindowInfo(p.databases()[p.currentDatabase()], info);
        // The database is always the current one. Only the window query reports the 3D model type
        // while the 3D window is current.
        if (code == APIDb_GetCurrentWindowID && p.currentWindowType() == APIWind_3DModelID)
            info->typeID = APIWind_3DModelID;
        return NoError;
    case APIDb_ChangeCurrentDatabaseID: {
        if (info == nullptr)
            return APIERR_BADPARS;
        Int32 db = databaseOf(p, *info);
        if (db < 0)
            return APIERR_BADDATABASE;
        p.setCurrentDatabase(db);
        return NoError;
    }
    case APIDb_GetElementInfoStringID: {
        const auto* guid = static_cast<const API_Guid*>(par1);
        auto* text = static_cast<GS::UniString*>(par2);
        if (guid == nullptr || text == nullptr)
            return APIERR_BADPARS;
        const StoredElement* e = p.findElement(*guid);
        if (e == nullptr)
            return APIERR_BADINDEX;
        *text = GS::UniString(e->infoString.c_str());
        return NoError;
    }
    case APIDb_GetMasterLayoutDatabasesID:
        return databaseList(p, APIWind_MasterLayoutID, static_cast<API_DatabaseUnId**>(par1));
    case APIDb_GetLayoutDatabasesID:
        return databaseList(p, APIWind_LayoutID, static_cast<API_DatabaseUnId**>(par1));
    case APIDb_GetWorksheetDatabasesID:
        return databaseList(p, APIWind_WorksheetID, static_cast<API_DatabaseUnId**>(par1));
    case APIDb_GetDatabaseInfoID: {
        if (info == nullptr)
            return APIERR_BADPARS;
        Int32 db = p.findDatabase(info->databaseUnId.elemSetId);
        if (db < 0)
            return APIERR_BADDATABASE;
        fillWindowInfo(p.databases()[db], info);
        return NoError;
    }
    case APIDb_NewDatabaseID: {
        if (info == nullptr)
            return APIERR_BADPARS;
        // Only layouts, worksheets and master layouts can be created. A layout also needs its
        // master layout to exist already.
        if (info->typeID != APIWind_LayoutID && info->typeID != APIWind_WorksheetID &&
            info->typeID != APIWind_MasterLayoutID)
            return APIERR_BADPARS;
        if (info->typeID == APIWind_LayoutID && p.findDatabase(info->masterLayoutUnId.elemSetId) < 0)
            return APIERR_BADDATABASE;
        StoredDatabase db;
        db.type = info->typeID;
        db.master = info->masterLayoutUnId.elemSetId;
        db.name = fieldText(info->name, 256);
        db.ref = fieldText(info->ref, 256);
        db.title = fieldText(info->title, 256);
        Int32 index = p.addDatabase(std::move(db));
        // The caller's info is refilled from the stored record, so it reads back the database as
        // it was stored, including its id.
        fillWindowInfo(p.databases()[index], info);
        return NoError;
    }
    case APIDb_GetDrawingScaleID:
        if (par1 == nullptr)
            return APIERR_BADPARS;
        *static_cast<double*>(par1) = p.databases()[p.currentDatabase()].scale;
        return NoError;
    case APIDb_CalcBoundsID:
        return elementBounds(p, static_cast<const API_Guid*>(par1), static_cast<API_Box3D*>(par2));
    case APIDb_StartDrawingDataID: {
        // Only one recording can run at a time. The scale and the pens are both optional.
        if (s->drawingRecording != nullptr)
            return APIERR_GENERAL;
        auto drawing = std::make_unique<StoredDrawing>();
        if (par1 != nullptr)
            drawing->scale = *static_cast<const double*>(par1);
        if (auto** pens = static_cast<API_PenType**>(par2); pens != nullptr)
            drawing->pens = fromHandle(pens);
        s->drawingRecording = std::move(drawing);
        return NoError;
    }
    case APIDb_StopDrawingDataID: {
        if (s->drawingRecording == nullptr || par1 == nullptr)
            return APIERR_GENERAL;
        // The block is allocated before the key and the move, so a failed allocation leaves the
        // recording running. The key is pre-incremented, so each stop stores its drawing under a
        // new key. Moving the recording out makes room for the next start.
        GSPtr data = BMAllocatePtr(sizeof(Int32), ALLOCATE_CLEAR, 0);
        if (data == nullptr)
            return APIERR_MEMFULL;
        const Int32 key = ++s->lastDrawingKey;
        std::memcpy(data, &key, sizeof key);
        s->finishedDrawings[key] = std::move(s->drawingRecording);
        *static_cast<GSPtr*>(par1) = data;
        return NoError;
    }
    }
    // Any code the switch does not return for ends here with BADPARS.
    return APIERR_BADPARS;
}

GSErrCode ACAPI_Automate(API_AutomateID code, void* par1, void*, void*)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    Project& p = *s->project;
    switch (code) {
    case APIDo_ChangeWindowID: {
        const auto* info = static_cast<const API_WindowInfo*>(par1);
        if (info == nullptr)
            return APIERR_BADPARS;
        // Choosing the 3D window changes only the window type and keeps the current database. Any
        // other window switches the database and takes that database's type.
        if (info->typeID == APIWind_3DModelID) {
            p.setCurrentWindowType(APIWind_3DModelID);
            return NoError;
        }
        Int32 db = databaseOf(p, *info);
        if (db < 0)
            return APIERR_BADDATABASE;
        p.setCurrentDatabase(db);
        p.setCurrentWindowType(p.databases()[db].type);
        return NoError;
    }
    case APIDo_ShowAllIn3DID:
        // Accepted with no effect on the project.
        return NoError;
    }
    return APIERR_BADPARS;
}
