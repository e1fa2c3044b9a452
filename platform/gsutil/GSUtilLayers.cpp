// CGSUtil: layer flags, finding or making a layer, layer names and layer
// combinations.

#include "platform/gsutil/GSUtil.hpp"

#include <cstring>

namespace {

// Clears the whole record so that only the layer type and index go to the host. The caller gets
// back the full attribute, including the header flags that the flag helpers test.
GSErrCode readLayer(short layer, API_Attribute& attr)
{
    std::memset(&attr, 0, sizeof(attr));
    attr.header.typeID = API_LayerID;
    attr.header.index = layer;
    return ACAPI_Attribute_Get(&attr);
}

// On error `*set` is left as it was. The caller's value is written only when the layer could be
// read.
GSErrCode readFlag(short layer, short bit, bool* set)
{
    API_Attribute attr;
    GSErrCode err = readLayer(layer, attr);
    if (err == NoError)
        *set = (attr.header.flags & bit) != 0;
    return err;
}

// Writes the layer only when the flag really changes.
GSErrCode writeFlag(short layer, short bit, bool set)
{
    API_Attribute attr;
    GSErrCode err = readLayer(layer, attr);
    if (err != NoError)
        return err;
    // When the bit already has the wanted state, the call returns without a modify, so an
    // unchanged flag never causes a host write.
    if (((attr.header.flags & bit) != 0) == set)
        return NoError;
    if (set)
        attr.header.flags = static_cast<short>(attr.header.flags | bit);
    else
        attr.header.flags = static_cast<short>(attr.header.flags & ~bit);
    return ACAPI_Attribute_Modify(&attr, nullptr);
}

} // namespace

GSErrCode CGSUtil::GetLayerLockStatus(short layer, bool* locked) { return readFlag(layer, APILay_Locked, locked); }

GSErrCode CGSUtil::GetLayerVisibleStatus(short layer, bool* visible)
{
    bool hidden = false;
    // `hidden` starts false and `*visible` is written only on success, so a failed read leaves the
    // caller's value untouched.
    GSErrCode err = readFlag(layer, APILay_Hidden, &hidden);
    if (err == NoError)
        *visible = !hidden;
    return err;
}

GSErrCode CGSUtil::GetLayerForceToWire(short layer, bool* wire) { return readFlag(layer, APILay_ForceToWire, wire); }

GSErrCode CGSUtil::SetLayerLockStatus(short layer, bool locked) { return writeFlag(layer, APILay_Locked, locked); }

// Visibility is stored as the inverse of the hidden bit, so showing a layer clears `APILay_Hidden`
// and hiding sets it.
GSErrCode CGSUtil::SetLayerVisibleStatusNew(short layer, bool visible)
{
    return writeFlag(layer, APILay_Hidden, !visible);
}

GSErrCode CGSUtil::SetLayerForceToWire(short layer, bool wire) { return writeFlag(layer, APILay_ForceToWire, wire); }

// Makes the same flag change as the New variant, but when the current window is the 3D window it
// first switches to the floor plan, modifies there, then either returns to the saved window (show)
// or asks for show-all in 3D (hide). The results of the modify and window calls are not passed on;
// `err` is NoError at every return after the read.
GSErrCode CGSUtil::SetLayerVisibleStatusOld(short layer, bool visible)
{
    API_Attribute attr;
    GSErrCode err = readLayer(layer, attr);
    if (err != NoError)
        return err;
    if (((attr.header.flags & APILay_Hidden) == 0) == visible)
        return NoError;
    if (visible)
        attr.header.flags = static_cast<short>(attr.header.flags & ~APILay_Hidden);
    else
        attr.header.flags = static_cast<short>(attr.header.flags | APILay_Hidden);
    API_WindowInfo window;
    // Zeroed before the query because the result of the window query is not checked before
    // `typeID` is tested.
    std::memset(&window, 0, sizeof(window));
    ACAPI_Database(APIDb_GetCurrentWindowID, &window);
    if (window.typeID != APIWind_3DModelID) {
        ACAPI_Attribute_Modify(&attr, nullptr);
        return err;
    }
    API_WindowInfo plan;
    std::memset(&plan, 0, sizeof(plan));
    plan.typeID = APIWind_FloorPlanID;
    ACAPI_Automate(APIDo_ChangeWindowID, &plan);
    ACAPI_Attribute_Modify(&attr, nullptr);
    if (visible)
        ACAPI_Automate(APIDo_ChangeWindowID, &window);
    else
        ACAPI_Automate(APIDo_ShowAllIn3DID);
    return err;
}

// Returns the index of a layer with this name when the search finds one; a search result of 0
// means none, and a layer is then created with `group` as its class. Returns 0 when creation
// fails.
short CGSUtil::GSSelectLayer(const GS::UniChar* name, int group)
{
    short index = GSSearchAttribute(API_LayerID, name);
    if (index != 0)
        return index;
    API_Attribute attr;
    std::memset(&attr, 0, sizeof(attr));
    attr.header.typeID = API_LayerID;
    // `uname` must outlive the create call, because the header only holds a pointer to it.
    GS::UniString uname(name);
    attr.header.uniStringNamePtr = &uname;
    attr.layer.conClassId = group;
    if (ACAPI_Attribute_Create(&attr, nullptr) != NoError)
        return 0;
    return static_cast<short>(attr.header.index);
}

// Every dot switches to the second part and is itself dropped, so "a.b.c" gives first "a" and
// second "bc". Characters are appended, so both outputs must be empty on entry for a plain split.
void CGSUtil::SeparateLayerName(std::string name, std::string& first, std::string& second)
{
    bool inSecond = false;
    for (char c : name) {
        if (c == '.') {
            inSecond = true;
            continue;
        }
        (inSecond ? second : first) += c;
    }
}

// Records the index, flags and class of each layer into a table sized for all layers, then creates
// a layer combination holding only the entries written. Deleted layers are skipped, so `written`
// can be smaller than `count`; any other read error stops the loop and no combination is made.
GSErrCode CGSUtil::SaveLayerComb(const char* name)
{
    Int32 count = 0;
    GSErrCode err = ACAPI_Attribute_GetNum(API_LayerID, &count);
    if (err != NoError)
        return err;
    API_AttributeDef defs;
    std::memset(&defs, 0, sizeof(defs));
    defs.layer_statItems =
        reinterpret_cast<API_LayerStat**>(BMhAllClear(count * static_cast<int>(sizeof(API_LayerStat))));
    // A zero-sized table may come back null, so null counts as out of memory only when there are
    // layers to store.
    if (count > 0 && defs.layer_statItems == nullptr)
        return APIERR_MEMFULL;
    short written = 0;
    // Layer indices run from 1 to `count` inclusive.
    for (short i = 1; i <= count && err == NoError; ++i) {
        API_Attribute layer;
        GSErrCode read = readLayer(i, layer);
        if (read == APIERR_DELETED)
            continue;
        err = read;
        if (err == NoError) {
            API_LayerStat& stat = (*defs.layer_statItems)[written++];
            stat.lInd = i;
            stat.lFlags = layer.header.flags;
            stat.conClassId = layer.layer.conClassId;
        }
    }
    if (err == NoError) {
        API_Attribute comb;
        std::memset(&comb, 0, sizeof(comb));
        comb.header.typeID = API_LayerCombID;
        // Copies at most `API_AttrNameLen - 1` characters; the memset above leaves the last byte
        // zero, so a long name is cut but stays terminated. A null name becomes empty.
        std::strncpy(comb.header.name, name != nullptr ? name : "", API_AttrNameLen - 1);
        comb.layerComb.lNumb = written;
        err = ACAPI_Attribute_Create(&comb, &defs);
    }
    // Reached on every path after the table was made, so the stat table is freed on success and
    // failure alike.
    ACAPI_DisposeAttrDefsHdls(&defs);
    return err;
}
