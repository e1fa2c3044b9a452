// The add-on API's interface requests: the process window and menu items.

#include "ApiAccess.hpp"
#include "../DialogManager.hpp"

#include <cstring>

using namespace host;

// Routes interface requests to the current project side's progress window and menu table, and
// returns ErrNoHost when there is no current side. The process-window requests open the window
// with a title and a phase count, then move through phases and values, ask whether the user
// cancelled, and close it. Missing arguments fall back to an empty title, one phase, a zero
// maximum or a step of one. The menu item requests find an item by menu resource ID and item
// index, then read or write its flags or text. ACAPI_Register_Menu and ACAPI_Install_MenuHandler
// record a menu and its handler in the same menu table.
GSErrCode ACAPI_Interface(API_InterfaceID code, void* par1, void* par2, void*)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    ProgressWindow& pw = s->progress;
    switch (code) {
    case APIIo_InitProcessWindowID: {
        const auto* title = static_cast<const GS::UniString*>(par1);
        const auto* phases = static_cast<const Int32*>(par2);
        pw.open(title != nullptr ? *title : GS::UniString(), phases != nullptr ? *phases : 1);
        return NoError;
    }
    case APIIo_SetNextProcessPhaseID: {
        const auto* text = static_cast<const GS::UniString*>(par1);
        const auto* max = static_cast<const Int32*>(par2);
        pw.nextPhase(text != nullptr ? *text : GS::UniString(), max != nullptr ? *max : 0);
        return NoError;
    }
    case APIIo_IncProcessValueID:
        // A null par1 means a step of one; otherwise the Int32 it points to is the step.
        pw.increment(par1 != nullptr ? *static_cast<const Int32*>(par1) : 1);
        return NoError;
    case APIIo_SetProcessValueID:
        // Unlike the increment request, setting a value has no default, so a null argument is
        // refused.
        if (par1 == nullptr)
            return APIERR_BADPARS;
        pw.setValue(*static_cast<const Int32*>(par1));
        return NoError;
    case APIIo_SetUserControlCallbackID:
        return host::SetUpUserControlItem(static_cast<const API_UCCallbackType*>(par1));
    case APIIo_IsProcessCanceledID:
        // The answer comes back in the error code itself: 1 when cancelled and 0 otherwise, so a
        // nonzero result here means cancelled, not failed.
        return pw.isCancelled() ? 1 : 0;
    case APIIo_CloseProcessWindowID:
        pw.close();
        return NoError;
    case APIIo_GetMenuItemFlagsID:
    case APIIo_SetMenuItemFlagsID:
    case APIIo_SetMenuItemTextID: {
        const auto* ref = static_cast<const API_MenuItemRef*>(par1);
        if (ref == nullptr || par2 == nullptr)
            return APIERR_BADPARS;
        // item() returns a reference that the three requests read or write in place, so a set is
        // seen by later gets on the same menu table.
        Menus::Item& item = s->menus.item(ref->menuResID, ref->itemIndex);
        // par2 is read as GSFlags for the two flag requests and as a C string for the text
        // request, which assigns it to the item's text.
        if (code == APIIo_GetMenuItemFlagsID)
            *static_cast<GSFlags*>(par2) = item.flags;
        else if (code == APIIo_SetMenuItemFlagsID)
            item.flags = *static_cast<const GSFlags*>(par2);
        else
            item.text = static_cast<const char*>(par2);
        return NoError;
    }
    }
    // Any request code not handled above is reported as bad parameters.
    return APIERR_BADPARS;
}

GSErrCode ACAPI_Register_Menu(short menuStrResID, short promptStrResID, Int32 menuPosCode, GSFlags menuFlags)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    s->menus.registerMenu({menuStrResID, promptStrResID, menuPosCode, menuFlags});
    return NoError;
}

GSErrCode ACAPI_Install_MenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    s->menus.installHandler(menuStrResID, handlerProc);
    return NoError;
}
