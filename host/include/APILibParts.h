#pragma once
// Library parts and the goodies: parameter editing of library parts,
// element type names, hotlinks.

#include "APIElements.h"

enum API_LibTypeID : Int32 {
    APILib_SpecID = 1,
    APILib_WindowID = 2,
    APILib_DoorID = 3,
    APILib_ListSchemeID = 4,
    APILib_LampID = 5,
    APILib_RoomID = 6,
    APILib_PropertyID = 7,
    APILib_PlanSignID = 8,
    APILib_LabelID = 9,
    APILib_MacroID = 10,
    APILib_PictID = 11,
    APILib_ObjectID = 12,
    APILib_SkylightID = 13
};

struct API_LibPart {
    API_LibTypeID typeID;
    Int32 index;
    GS::UniChar docu_UName[128];
    GS::UniChar file_UName[128];
    bool missingDef;
};

// Finds a library part by type and name; with createIfMissing a missing part
// would be made (the stand-in refuses that).
GSErrCode ACAPI_LibPart_Search(API_LibPart* ancestor, bool createIfMissing, bool onlyPlaceable = false);
GSErrCode ACAPI_LibPart_Get(API_LibPart* libPart);
// The part's default parameters in a new handle.
GSErrCode ACAPI_LibPart_GetParams(Int32 libInd, double* a, double* b, Int32* addParNum,
                                  API_AddParType*** addPars);

// Goodies codes.
enum API_GoodiesID : Int32 {
    APIAny_OpenParametersID = 0x4F504152,        // 'OPAR'
    APIAny_ChangeAParameterID = 0x43484750,      // 'CHGP'
    APIAny_GetActParametersID = 0x47504152,      // 'GPAR'
    APIAny_CloseParametersID = 0x43504152,       // 'CPAR'
    APIAny_GetParamValuesID = 0x4750564C,        // 'GPVL'
    APIAny_GetElemTypeNameID = 0x4745544E,       // 'GETN'
    APIAny_GetHotlinkNodeGuidID = 0x47484C47,    // 'GHLG'
    APIAny_GetCurtainWallBottomID = 0x47435742   // 'GCWB'
};

// The owner of a parameter-editing session: a placed element, or a library
// part with an element type.
struct API_ParamOwnerType {
    API_Guid guid;
    Int32 libInd;
    API_ElemTypeID typeID;
};

struct API_ChangeParamType {
    char name[API_NameLen];
    Int32 ind1;
    Int32 ind2;
    double realValue;
    GS::UniChar* uStrValue;
};

struct API_GetParamsType {
    double a;
    double b;
    API_AddParType** params;
};

struct API_VLNumType {
    bool lowerLimit;
    bool upperLimit;
    bool lowerEqual;
    bool upperEqual;
    bool isValue;
    double lower;
    double upper;
    double value;
};

struct API_GetParamValuesType {
    char name[API_NameLen];
    Int32 ind1;
    Int32 ind2;
    Int32 nVals;
    GS::UniChar** strValues;      // NUL-terminated texts one after another
    API_VLNumType** realValues;
};

// 'OPAR' (API_ParamOwnerType*), 'CHGP' (API_ChangeParamType*), 'GPAR'
// (API_GetParamsType*), 'CPAR', 'GPVL' (API_GetParamValuesType*), 'GETN'
// (API_ElemTypeID as a value in p1, GS::UniString* in p2), 'GHLG'
// (const API_Guid* element, API_Guid* hotlink node), 'GCWB' (const API_Guid*
// curtain wall, double* its bottom above its home story).
GSErrCode ACAPI_Goodies(API_GoodiesID code, void* par1 = nullptr, void* par2 = nullptr,
                        void* par3 = nullptr);

// Registers the add-on's own library (its library parts come with the add-on).
GSErrCode ACAPI_Register_BuiltInLibrary();
