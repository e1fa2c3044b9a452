#pragma once
// Notifications of the host, element observers, undoable commands and the
// registration of the add-on's modeless windows.

#include "APIElements.h"

#include <functional>

// Project events.
enum API_NotifyEventID : Int32 {
    APINotify_New = 0x00000001,
    APINotify_NewAndReset = 0x00000002,
    APINotify_Open = 0x00000004,
    APINotify_PreSave = 0x00000008,
    APINotify_Save = 0x00000010,
    APINotify_Close = 0x00000020,
    APINotify_Quit = 0x00000040,
    APINotify_TempSave = 0x00000080,
    APINotify_ConvertUnId = 0x00000100,
    APINotify_SendChanges = 0x00000200,
    APINotify_ReceiveChanges = 0x00000400,
    APINotify_ChangeProjectDB = 0x00000800,
    APINotify_ChangeWindow = 0x00080000,
    APINotify_ChangeFloor = 0x00100000
};

// Element events: a batch begins with APINotifyElement_BeginEvents and ends
// with APINotifyElement_EndEvents.
enum API_ElementDBEventID : Int32 {
    APINotifyElement_EndEvents = -2,
    APINotifyElement_BeginEvents = -1,
    APINotifyElement_New = 1,
    APINotifyElement_Copy = 2,
    APINotifyElement_Change = 4,
    APINotifyElement_Delete = 5,
    APINotifyElement_Undo_Created = 11,
    APINotifyElement_Undo_Modified = 12,
    APINotifyElement_Undo_Deleted = 13,
    APINotifyElement_Redo_Created = 14,
    APINotifyElement_Redo_Modified = 15,
    APINotifyElement_Redo_Deleted = 16
};

struct API_NotifyElementType {
    API_ElementDBEventID notifID;
    API_Elem_Head elemHead;
};

// Which elements a new-element catch is for; typeID API_ZombieElemID means
// every type.
struct API_ToolBoxItem {
    API_ElemTypeID typeID;
    API_ElemVariationID variationID;
};

using APIProjectEventHandlerProc = GSErrCode(API_NotifyEventID notifID, Int32 param);
using APIElementEventHandlerProc = GSErrCode(const API_NotifyElementType* elemType);
using APISelectionChangeHandlerProc = GSErrCode(const API_Neig* selElemNeig);
using APIReservationChangeHandlerProc = GSErrCode(const GS::HashTable<API_Guid, short>& reserved,
                                                  const GS::HashSet<API_Guid>& released,
                                                  const GS::HashSet<API_Guid>& deleted);

// Installing a null handler removes the installed one.
GSErrCode ACAPI_Notify_CatchProjectEvent(GSFlags eventTypes, APIProjectEventHandlerProc* handler);
GSErrCode ACAPI_Notify_CatchNewElement(const API_ToolBoxItem* elemType,
                                       APIElementEventHandlerProc* handler);
GSErrCode ACAPI_Notify_InstallElementObserver(APIElementEventHandlerProc* handler);
GSErrCode ACAPI_Notify_CatchSelectionChange(APISelectionChangeHandlerProc* handler);
GSErrCode ACAPI_Notify_CatchElementReservationChange(APIReservationChangeHandlerProc* handler,
                                                     const GS::HashSet<API_Guid>* filter = nullptr);

// Runs the command as one step of the host's undo history titled undoString;
// returns the command's result.
GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoString,
                                    const std::function<GSErrCode()>& command);

// Control messages of the host to a registered modeless window.
enum API_PaletteMessageID : Int32 {
    APIPalMsg_ClosePalette = 1,
    APIPalMsg_HidePalette_Begin = 2,
    APIPalMsg_HidePalette_End = 3,
    APIPalMsg_DisableItems_Begin = 4,
    APIPalMsg_DisableItems_End = 5,
    APIPalMsg_OpenPalette = 6,
    APIPalMsg_IsPaletteVisible = 7
};

using APIPaletteControlCallBackProc = GSErrCode(Int32 referenceID, API_PaletteMessageID messageID,
                                                Int64 param);

constexpr GSFlags API_PalEnabled_FloorPlan = 0x00000001;
constexpr GSFlags API_PalEnabled_Section = 0x00000002;
constexpr GSFlags API_PalEnabled_3D = 0x00000004;
constexpr GSFlags API_PalEnabled_Layout = 0x00000008;
constexpr GSFlags API_PalEnabled_Worksheet = 0x00000010;

GSErrCode ACAPI_RegisterModelessWindow(Int32 referenceID, APIPaletteControlCallBackProc* callBackProc,
                                       GSFlags controlFlags, const API_Guid& paletteGuid = APINULLGuid);
GSErrCode ACAPI_UnregisterModelessWindow(Int32 referenceID);
