#pragma once
// The host's user-interface services used from code: the process (progress)
// window and the add-on's menu items.

#include "APIProjectBase.h"

enum API_InterfaceID : Int32 {
    APIIo_InitProcessWindowID = 0x49505744,   // 'IPWD' (GS::UniString* title, Int32* phases)
    APIIo_SetNextProcessPhaseID = 0x53505250, // 'SPRP' (GS::UniString* text, Int32* max, bool*)
    APIIo_IncProcessValueID = 0x49505256,     // 'IPRV' (Int32* increment)
    APIIo_SetProcessValueID = 0x53505256,     // 'SPRV' (Int32* position)
    APIIo_IsProcessCanceledID = 0x43414E43,   // 'CANC'; non-zero when cancelled
    APIIo_CloseProcessWindowID = 0x43505744,  // 'CPWD'
    APIIo_GetMenuItemFlagsID = 0x474D4946,    // 'GMIF' (API_MenuItemRef*, GSFlags*)
    APIIo_SetMenuItemFlagsID = 0x534D4946,    // 'SMIF' (API_MenuItemRef*, GSFlags*)
    APIIo_SetMenuItemTextID = 0x534D4954,     // 'SMIT' (API_MenuItemRef*, char* 8-bit text)
    APIIo_SetUserControlCallbackID = 0x53554343 // 'SUCC' (API_UCCallbackType*)
};

// The attribute choosers a user-control item of a dialog can become.
enum API_UserControlType : Int32 {
    APIUserControlType_Pen = 0,
    APIUserControlType_PenWithNull = 1,
    APIUserControlType_PolyFill = 2,
    APIUserControlType_Fill = 5,
    APIUserControlType_WallComposite = 8,
    APIUserControlType_CompFill = 15,
    APIUserControlType_Material = 17,
    APIUserControlType_Layer = 18,
    APIUserControlType_LineType = 21,
    APIUserControlType_BuildingMaterial = 28
};

// Which chooser, in which dialog's item (8 bytes).
struct API_UCCallbackType {
    API_UserControlType type;
    short dialogID;
    short itemID;
};

constexpr GSFlags API_MenuItemDisabled = 0x0001;
constexpr GSFlags API_MenuItemChecked = 0x0002;

// A menu item of the add-on: menu resource id and item index (16 bytes).
struct API_MenuItemRef {
    short menuResID;
    Int32 itemIndex;
    Int32 reserved[2];
};

GSErrCode ACAPI_Interface(API_InterfaceID code, void* par1 = nullptr, void* par2 = nullptr,
                          void* par3 = nullptr);

// The add-on's menus: registration (in RegisterInterface) and the handler of
// a menu's commands (in Initialize).
struct API_MenuParams {
    API_MenuItemRef menuItemRef;
};

using APIMenuCommandProc = GSErrCode(const API_MenuParams* menuParams);

GSErrCode ACAPI_Register_Menu(short menuStrResID, short promptStrResID, Int32 menuPosCode, GSFlags menuFlags);
GSErrCode ACAPI_Install_MenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc);
