#pragma once
// What the host asks of an add-on when it checks, registers, loads and
// unloads it: the environment record and the four entry functions that every
// add-on defines.

#include "GSRoot.hpp"

struct API_AddOnInfo {
    GS::UniString name;
    GS::UniString description;
};

struct API_EnvirParams {
    API_AddOnInfo addOnInfo;
};

enum API_AddonType : Int32 {
    APIAddon_DontRegister = 0,
    APIAddon_Normal = 1,
    APIAddon_Preload = 2
};

// Defined by the add-on; the host's glue calls them in this order.
API_AddonType CheckEnvironment(API_EnvirParams* envir);
GSErrCode RegisterInterface();
GSErrCode Initialize();
GSErrCode FreeData();
