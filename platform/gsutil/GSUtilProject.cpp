// CGSUtil: teamwork state, project location and north, project path, zone
// area and databases.

#include "platform/gsutil/GSUtil.hpp"

#include <cmath>
#include <cstring>

namespace {

// Computed once at start-up: atan2 of (0, -1) is π, so SetNorth's full turn 2.0 * Pi is 2π.
const double Pi = std::atan2(0.0, -1.0);

// The project information; its location objects are deleted here.
API_ProjectInfo projectInfo(IO::Location* location)
{
    // The record is zeroed first, so any pointer the host leaves unset is still null when it is
    // deleted below.
    API_ProjectInfo info;
    std::memset(&info, 0, sizeof(info));
    ACAPI_Environment(APIEnv_ProjectID, &info);
    // The location is copied out before it is deleted on the next lines; the returned record
    // carries only null pointers, so callers never reach the freed objects.
    if (location != nullptr && info.location != nullptr)
        *location = *info.location;
    delete info.location;
    delete info.location_team;
    delete info.projectName;
    info.location = nullptr;
    info.location_team = nullptr;
    info.projectName = nullptr;
    return info;
}

} // namespace

// Writes 0 to userId for a non-teamwork project. A null userId asks only whether the project is
// shared.
bool CGSUtil::IsTeamworkProject(short* userId)
{
    API_ProjectInfo info = projectInfo(nullptr);
    if (userId != nullptr)
        *userId = info.teamwork ? info.userId : 0;
    return info.teamwork;
}

// True only when the header can be read and its lock owner equals userId; an unreadable element
// counts as not held. GSDeleteElement3 uses this to choose which elements still need reserving.
bool CGSUtil::TeamworkControl_GetLockableStatus(short userId, API_Guid& guid)
{
    API_Elem_Head head;
    std::memset(&head, 0, sizeof(head));
    head.guid = guid;
    if (ACAPI_Element_GetHeader(&head, 0) != NoError)
        return false;
    return head.lockOwner == userId;
}

// On failure latitude and longitude keep whatever the caller passed in.
GSErrCode CGSUtil::GetCityInfo2(double& latitude, double& longitude)
{
    API_PlaceInfo place;
    std::memset(&place, 0, sizeof(place));
    GSErrCode err = ACAPI_Environment(APIEnv_GetPlaceSetsID, &place);
    if (err == NoError) {
        latitude = place.latitude;
        longitude = place.longitude;
    }
    return err;
}

GSErrCode CGSUtil::GetNorth(double& north)
{
    API_PlaceInfo place;
    std::memset(&place, 0, sizeof(place));
    GSErrCode err = ACAPI_Environment(APIEnv_GetPlaceSetsID, &place);
    if (err == NoError)
        north = place.north;
    return err;
}

// The direction is brought into [0, 2π) before it is stored. For example, -π/2 gives -π/2 from
// fmod and becomes 3π/2 after one turn is added. The second loop covers rounding: a tiny negative
// value plus 2π can land exactly on 2π, which then steps back to 0.
GSErrCode CGSUtil::SetNorth(double north)
{
    // A direction that is not finite would never come into range.
    if (!std::isfinite(north))
        return APIERR_BADPARS;
    north = std::fmod(north, 2.0 * Pi);
    while (north < 0.0)
        north += 2.0 * Pi;
    while (north >= 2.0 * Pi)
        north -= 2.0 * Pi;
    // Reading the current place settings before changing them keeps every field other than north
    // as the host has it.
    API_PlaceInfo place;
    std::memset(&place, 0, sizeof(place));
    GSErrCode err = ACAPI_Environment(APIEnv_GetPlaceSetsID, &place);
    if (err == NoError) {
        place.north = north;
        err = ACAPI_Environment(APIEnv_ChangePlaceSetsID, &place);
    }
    return err;
}

// Untitled and teamwork projects give an empty location rather than a file path.
IO::Location CGSUtil::GetProjectPathName()
{
    IO::Location location;
    API_ProjectInfo info = projectInfo(&location);
    if (info.untitled || info.teamwork)
        return IO::Location();
    return location;
}

// The last name of the path is taken as a default-code-page string, passed through
// CheckDontUseCode2, and put back in place of the old name. The whole path is then returned in the
// default code page. Untitled and teamwork projects give an empty string.
std::string CGSUtil::GetProjectPathName2()
{
    IO::Location location;
    API_ProjectInfo info = projectInfo(&location);
    if (info.untitled || info.teamwork)
        return std::string();
    IO::Name last;
    location.GetLastLocalName(&last);
    std::string name = last.ToString().ToCStr(CC_Default).Get();
    CheckDontUseCode2(name);
    location.DeleteLastLocalName();
    location.AppendToLocal(IO::Name(GS::UniString(name.c_str(), CC_Default)));
    GS::UniString path;
    location.ToPath(&path);
    return path.ToCStr(CC_Default).Get();
}

// The mask asks only for the zone area. area must not be null; it is written only when the host
// succeeds.
GSErrCode CGSUtil::GetZoneArea2(API_Guid& zone, double* area)
{
    API_ZoneAllQuantity zoneQuantity;
    std::memset(&zoneQuantity, 0, sizeof(zoneQuantity));
    API_Quantities quantities{};
    quantities.zone = &zoneQuantity;
    API_QuantitiesMask mask;
    ACAPI_ELEMENT_QUANTITY_MASK_CLEAR(mask);
    mask.zone = API_ZoneQuantity_Area;
    API_QuantityPar params;
    std::memset(&params, 0, sizeof(params));
    GSErrCode err = ACAPI_Element_GetQuantities(zone, &params, &quantities, &mask);
    if (err == NoError)
        *area = zoneQuantity.area;
    return err;
}

// The host returns the ids as a pointer block, so their count is its byte size divided by one id.
// For example, 3 ids allow n from 0 to 2, and n = 3 gives APIERR_BADINDEX. The block is freed on
// every path once it exists.
GSErrCode CGSUtil::GetMasterLayoutDataBaseInfo(int n, API_WindowInfo& info)
{
    std::memset(&info, 0, sizeof(info));
    API_DatabaseUnId* ids = nullptr;
    GSErrCode err = ACAPI_Database(APIDb_GetMasterLayoutDatabasesID, &ids);
    if (err == NoError) {
        // A number past the list finds no master layout.
        const GSSize count = BMGetPtrSize(reinterpret_cast<GSConstPtr>(ids)) /
                             static_cast<GSSize>(sizeof(API_DatabaseUnId));
        if (n < 0 || n >= count) {
            err = APIERR_BADINDEX;
        } else {
            info.databaseUnId = ids[n];
            err = ACAPI_Database(APIDb_GetDatabaseInfoID, &info);
        }
    }
    if (ids != nullptr) {
        GSPtr p = reinterpret_cast<GSPtr>(ids);
        BMKillPtr(&p);
    }
    return err;
}

// created is zeroed and the copy stops one unit short of the name array. The stored name therefore
// always ends with a zero unit, even when a longer name is cut.
GSErrCode CGSUtil::CreateNewDatabase(API_WindowInfo& master, const GS::UniChar* name, API_WindowInfo& created)
{
    std::memset(&created, 0, sizeof(created));
    created.typeID = APIWind_LayoutID;
    created.masterLayoutUnId = master.databaseUnId;
    const std::u16string text = name != nullptr ? std::u16string(name) : std::u16string();
    const std::size_t n = std::min<std::size_t>(text.size(), std::size(created.name) - 1);
    std::copy_n(text.begin(), n, created.name);
    return ACAPI_Database(APIDb_NewDatabaseID, &created);
}

// Gives the byte size of a pointer block, as BMGetPtrSize reports it.
GSSize BMpGetSize(const char* ptr) { return BMGetPtrSize(ptr); }
