/*
 * Connects the add-on to the host. It reports the add-on's name and description, registers the
 * menu and the built-in library, and installs the menu and project-event handlers. Every menu
 * command and project event is handed to the one global main palette, and the menu command toggles
 * that palette open or closed.
 */
#include "addon/shell/Quadrature.hpp"

#include "addon/figures/FigureFactory.hpp"
#include "addon/shell/QuadraturePalette.hpp"
#include "platform/gsutil/GSUtil.hpp"

// The single main palette that every entry function below reaches.
CQuadraturePalette QuadraturePalette;

API_AddonType CheckEnvironment(API_EnvirParams* envir)
{
    // Both texts come from the same string resource, items 1 and 2.
    envir->addOnInfo.name = CGSUtil::GetStringFromResourceU(kNameStrResId, 1);
    envir->addOnInfo.description = CGSUtil::GetStringFromResourceU(kNameStrResId, 2);
    return APIAddon_Normal;
}

GSErrCode RegisterInterface()
{
    ACAPI_Register_Menu(CQuadraturePalette::kMenuResId, kPromptStrResId, 5, 0);
    // A failure to register the built-in library is logged and returned, but the menu stays
    // registered.
    GSErrCode err = ACAPI_Register_BuiltInLibrary();
    if (err != NoError)
        DBPrintf("RegisterInterface() ACAPI_Register_BuiltInLibraryr failed\n");
    return err;
}

GSErrCode Initialize()
{
    // The figure factory is installed before any handler that could lead to figures being made.
    InstallFigureFactory();
    GSErrCode err = ACAPI_Install_MenuHandler(CQuadraturePalette::kMenuResId, CommandHandler);
    // Project events are caught only when the menu handler was installed; the help location is
    // registered whatever err is.
    if (err == NoError)
        err = ACAPI_Notify_CatchProjectEvent(kProjectEventMask, ProjectionNotificationHandler);
    IO::Location own;
    ACAPI_GetOwnLocation(&own);
    DGRegisterAdditionalHelpLocation(kDeveloperId, kLocalId, &own);
    return err;
}

GSErrCode FreeData()
{
    // Undoes what Initialize set up: the help location and the project-event handler.
    DGUnregisterAdditionalHelpLocation(kDeveloperId, kLocalId);
    ACAPI_Notify_CatchProjectEvent(kProjectEventMask, nullptr);
    return NoError;
}

GSErrCode CommandHandler(const API_MenuParams*)
{
    // The one menu command toggles the palette.
    if (QuadraturePalette.IsToolPaletteOpened())
        QuadraturePalette.ClosePalette();
    else
        QuadraturePalette.OpenPalette();
    return NoError;
}

GSErrCode ProjectionNotificationHandler(API_NotifyEventID notifID, Int32)
{
    QuadraturePalette.ProjectionNotification(notifID);
    return NoError;
}

GSErrCode GetLibPartInd(const GS::UniChar* name, int* index)
{
    // Looks only among object library parts.
    return CGSUtil::GetLibPartInd(APILib_ObjectID, name, index);
}
