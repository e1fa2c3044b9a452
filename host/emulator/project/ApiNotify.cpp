// The add-on API's notifications, undoable commands and modeless windows.

#include "ApiAccess.hpp"

using namespace host;

// Registers an add-on's event handlers, runs its undoable commands and keeps its modeless windows,
// all on the current project side; with no side, each call returns ErrNoHost. The notify calls
// pass their handler to the side's notifications object. ACAPI_CallUndoableCommand gives the
// command and its undo name to the side's undo runner and returns that runner's result. The
// modeless window calls keep a table keyed by reference ID.
GSErrCode ACAPI_Notify_CatchProjectEvent(GSFlags eventTypes, APIProjectEventHandlerProc* handler)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    s->notifications.catchProjectEvents(eventTypes, handler);
    return NoError;
}

GSErrCode ACAPI_Notify_CatchNewElement(const API_ToolBoxItem* elemType, APIElementEventHandlerProc* handler)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    // A null tool box item means API_ZombieElemID; a type outside API_ZombieElemID to
    // API_LastElemType is refused before anything is registered.
    API_ElemTypeID type = elemType != nullptr ? elemType->typeID : API_ZombieElemID;
    if (type < API_ZombieElemID || type > API_LastElemType)
        return APIERR_BADPARS;
    s->notifications.catchNewElement(type, handler);
    return NoError;
}

GSErrCode ACAPI_Notify_InstallElementObserver(APIElementEventHandlerProc* handler)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    s->notifications.installObserver(handler);
    return NoError;
}

GSErrCode ACAPI_Notify_CatchSelectionChange(APISelectionChangeHandlerProc* handler)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    s->notifications.catchSelectionChange(handler);
    return NoError;
}

// The GUID set argument is not read; only the handler is passed on.
GSErrCode ACAPI_Notify_CatchElementReservationChange(APIReservationChangeHandlerProc* handler,
                                                     const GS::HashSet<API_Guid>*)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    s->notifications.catchReservationChange(handler);
    return NoError;
}

GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoString, const std::function<GSErrCode()>& command)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    return s->undo.run(*s->project, undoString, command);
}

GSErrCode ACAPI_RegisterModelessWindow(Int32 referenceID, APIPaletteControlCallBackProc* callBackProc,
                                       GSFlags controlFlags, const API_Guid& paletteGuid)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (callBackProc == nullptr)
        return APIERR_BADPARS;
    // Registering an existing reference ID replaces its callback, flags and palette GUID.
    s->modelessWindows[referenceID] = ModelessWindow{callBackProc, controlFlags, paletteGuid};
    return NoError;
}

GSErrCode ACAPI_UnregisterModelessWindow(Int32 referenceID)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    // An unregistered reference ID gives APIERR_BADID.
    return s->modelessWindows.erase(referenceID) > 0 ? NoError : APIERR_BADID;
}
