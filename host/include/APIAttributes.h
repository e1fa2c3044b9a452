#pragma once
// Attributes of the host's project (layers, line types, fills, materials,
// layer combinations, zone categories, fonts, building materials).

#include "APIElements.h"

enum API_AttrTypeID : Int32 {
    API_ZombieAttrID = 0,
    API_PenID = 1,
    API_LayerID = 2,
    API_LinetypeID = 3,
    API_FilltypeID = 4,
    API_CompWallID = 5,
    API_MaterialID = 6,
    API_CityID = 7,
    API_LayerCombID = 8,
    API_ZoneCatID = 9,
    API_FontID = 10,
    API_ProfileID = 11,
    API_PenTableID = 12,
    API_DimStandID = 13,
    API_ModelViewOptionsID = 14,
    API_MEPSystemID = 15,
    API_OperationProfileID = 16,
    API_BuildingMaterialID = 17,
    API_LastAttributeID = 17
};

// Layer flags in the attribute header.
constexpr short APILay_Hidden = 0x0001;
constexpr short APILay_Locked = 0x0002;
constexpr short APILay_ForceToWire = 0x0010;

constexpr Int32 API_AttrNameLen = 256;

struct API_Attr_Head {
    API_AttrTypeID typeID;
    Int32 index;
    short flags;
    char name[API_AttrNameLen];      // 8-bit name in the host's default character set
    GS::UniString* uniStringNamePtr; // when set, names are read and written through it
    API_Guid guid;
};

struct API_LayerType {
    API_Attr_Head head;
    Int32 conClassId;  // intersection group
};

struct API_LayerCombType {
    API_Attr_Head head;
    Int32 lNumb;
};

// One layer's state in a layer combination (16 bytes).
struct API_LayerStat {
    Int32 lInd;
    short lFlags;
    Int32 conClassId;
    Int32 reserved;
};

struct API_MaterialType {
    API_Attr_Head head;
    short ambientPc;
    short diffusePc;
    short specularPc;
    short transpPc;
    short shine;
    API_RGBColor surfaceRGB;
    API_RGBColor specularRGB;
};

struct API_ZoneCatType {
    API_Attr_Head head;
    GS::UniChar catCode[32];
    GS::UniChar stampName[64];
    API_RGBColor rgb;
};

struct API_BuildingMaterialType {
    API_Attr_Head head;
    Int32 connPriority;
};

struct API_PenType {
    API_Attr_Head head;
    API_RGBColor rgb;
    double width;
};

// One attribute: every part starts with the header.
union API_Attribute {
    API_Attr_Head header;
    API_LayerType layer;
    API_LayerCombType layerComb;
    API_MaterialType material;
    API_ZoneCatType zoneCat;
    API_BuildingMaterialType buildingMaterial;
    API_PenType pen;
};

// Definitions that come with some attributes; released with
// ACAPI_DisposeAttrDefsHdls.
struct API_AttributeDef {
    API_LayerStat** layer_statItems;
    API_AddParType** zone_addParItems;
};

GSErrCode ACAPI_Attribute_Get(API_Attribute* attribute);
GSErrCode ACAPI_Attribute_GetNum(API_AttrTypeID typeID, Int32* count);
GSErrCode ACAPI_Attribute_Search(API_Attr_Head* head);
GSErrCode ACAPI_Attribute_Create(API_Attribute* attribute, API_AttributeDef* defs);
GSErrCode ACAPI_Attribute_Modify(API_Attribute* attribute, API_AttributeDef* defs);
GSErrCode ACAPI_Attribute_GetDef(API_AttrTypeID typeID, Int32 index, API_AttributeDef* defs);
GSErrCode ACAPI_DisposeAttrDefsHdls(API_AttributeDef* defs);
