// CGSUtil: attributes by name, materials, zone categories, building
// materials.

#include "platform/gsutil/GSUtil.hpp"

#include <algorithm>
#include <cstring>

namespace {

// Finds the material by name and, only when the search gives index 0, creates one with the given
// surface colour and transparency percent and fixed ambient, diffuse and shine values; 0 means it
// was neither found nor created.
short getMaterial(const GS::UniChar* name, double red, double green, double blue, short transparency)
{
    short index = CGSUtil::GSSearchMaterial(name);
    if (index != 0)
        return index;
    API_Attribute attr;
    std::memset(&attr, 0, sizeof(attr));
    attr.header.typeID = API_MaterialID;
    GS::UniString uname(name);
    // The header keeps only the address of uname, so uname must stay alive until the create call
    // below has returned.
    attr.header.uniStringNamePtr = &uname;
    attr.material.ambientPc = 50;
    attr.material.diffusePc = 100;
    attr.material.specularPc = 0;
    attr.material.transpPc = transparency;
    attr.material.shine = 10000;
    attr.material.surfaceRGB = {red, green, blue};
    attr.material.specularRGB = {0.9901960784313726, 0.9901960784313726, 1.0};
    if (ACAPI_Attribute_Create(&attr, nullptr) != NoError)
        return 0;
    return static_cast<short>(attr.header.index);
}

// Copies at most capacity - 1 units and always ends with a 0. With capacity 4, "abcdef" becomes
// "abc". A null text leaves the field empty. Capacity must be at least 1.
void copyUField(GS::UniChar* field, std::size_t capacity, const GS::UniChar* text)
{
    const std::u16string t = text != nullptr ? std::u16string(text) : std::u16string();
    const std::size_t n = std::min(t.size(), capacity - 1);
    std::copy_n(t.begin(), n, field);
    field[n] = 0;
}

} // namespace

// The search's error code is not checked. The index starts at 0 from the memset and is returned as
// the search leaves it, so callers such as getMaterial treat 0 as not found.
short CGSUtil::GSSearchAttribute(API_AttrTypeID type, const GS::UniChar* name)
{
    API_Attr_Head head;
    std::memset(&head, 0, sizeof(head));
    head.typeID = type;
    GS::UniString uname(name);
    head.uniStringNamePtr = &uname;
    ACAPI_Attribute_Search(&head);
    return static_cast<short>(head.index);
}

short CGSUtil::GSSearchFont(const GS::UniChar* name) { return GSSearchAttribute(API_FontID, name); }
short CGSUtil::GSSearchMaterial(const GS::UniChar* name) { return GSSearchAttribute(API_MaterialID, name); }
short CGSUtil::GSSearchFilltype(const GS::UniChar* name) { return GSSearchAttribute(API_FilltypeID, name); }
short CGSUtil::GSSearchLinetype(const GS::UniChar* name) { return GSSearchAttribute(API_LinetypeID, name); }

GSErrCode CGSUtil::GetAttrName(API_AttrTypeID type, short index, GS::UniString& name)
{
    API_Attribute attr;
    std::memset(&attr, 0, sizeof(attr));
    attr.header.typeID = type;
    attr.header.index = index;
    GSErrCode err = ACAPI_Attribute_Get(&attr);
    if (err == NoError)
        name = attr.header.name;
    return err;
}

short CGSUtil::GSGetTransparentMaterial(const GS::UniChar* name, double red, double green, double blue)
{
    return getMaterial(name, red, green, blue, 60);
}

short CGSUtil::GSGetSolidMaterial(const GS::UniChar* name, double red, double green, double blue)
{
    return getMaterial(name, red, green, blue, 0);
}

// With a stamp name given, the stamp library part's parameters become the category's additional
// parameters. If the part or its parameters cannot be read, no category is created and that error
// is returned.
GSErrCode CGSUtil::SetZoneCategory(const GS::UniChar* code, const GS::UniChar* stampName, const char* name,
                                   API_RGBColor color, short* index)
{
    GSErrCode err = NoError;
    API_AddParType** params = nullptr;
    if (stampName != nullptr && stampName[0] != 0) {
        int libInd = 0;
        err = GetLibPartInd(APILib_RoomID, stampName, &libInd);
        if (err == NoError) {
            double a = 0.0, b = 0.0;
            Int32 count = 0;
            err = ACAPI_LibPart_GetParams(libInd, &a, &b, &count, &params);
        }
    }
    API_Attribute attr;
    std::memset(&attr, 0, sizeof(attr));
    API_AttributeDef defs;
    std::memset(&defs, 0, sizeof(defs));
    defs.zone_addParItems = params;
    if (err == NoError) {
        attr.header.typeID = API_ZoneCatID;
        std::strncpy(attr.header.name, name != nullptr ? name : "", API_AttrNameLen - 1);
        copyUField(attr.zoneCat.catCode, std::size(attr.zoneCat.catCode), code);
        copyUField(attr.zoneCat.stampName, std::size(attr.zoneCat.stampName), stampName);
        attr.zoneCat.rgb = color;
        err = ACAPI_Attribute_Create(&attr, &defs);
    }
    // Runs on every path, so handles from ACAPI_LibPart_GetParams, now held by defs, are released
    // even when creation was skipped or failed.
    ACAPI_DisposeAttrDefsHdls(&defs);
    // A category that already exists counts as success, and *index is then written from the header
    // as the create call left it.
    if (err == APIERR_ATTREXIST)
        err = NoError;
    if (err == NoError && index != nullptr)
        *index = static_cast<short>(attr.header.index);
    return err;
}

short CGSUtil::GetMaxPriorityBuildingMaterial()
{
    Int32 count = 0;
    if (ACAPI_Attribute_GetNum(API_BuildingMaterialID, &count) != NoError)
        return 0;
    short best = 0;
    Int32 bestPriority = 0;
    // The i > 0 test stops the loop if the short counter wraps past its maximum, so at most 32767
    // indices are read.
    for (short i = 1; i <= count && i > 0; ++i) {
        API_Attribute attr;
        std::memset(&attr, 0, sizeof(attr));
        attr.header.typeID = API_BuildingMaterialID;
        attr.header.index = i;
        if (ACAPI_Attribute_Get(&attr) != NoError)
            continue;
        // The first readable material is taken whatever its priority, and ties keep the lower
        // index. Priorities 5, 7, 7 at indices 1, 2, 3 give 2. Unreadable indices are skipped.
        if (best == 0 || attr.buildingMaterial.connPriority > bestPriority) {
            best = i;
            bestPriority = attr.buildingMaterial.connPriority;
        }
    }
    return best;
}

API_RGBColor CGSUtil::GetZoneCatColor(short index)
{
    // Black is returned when the category cannot be read.
    API_RGBColor color{0.0, 0.0, 0.0};
    API_Attribute attr;
    std::memset(&attr, 0, sizeof(attr));
    attr.header.typeID = API_ZoneCatID;
    attr.header.index = index;
    if (ACAPI_Attribute_Get(&attr) == NoError)
        color = attr.zoneCat.rgb;
    return color;
}
