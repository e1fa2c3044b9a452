#include "addon/shell/QuadraturePalette.hpp"

#include "addon/shell/Quadrature.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/report/GSWriteReport.hpp"

namespace {

const API_ToolBoxItem kEveryElement{API_ZombieElemID, APIVarId_Generic};

} // namespace

CQuadraturePalette::CQuadraturePalette() : CDGPaletteCore(kResId) {}

CQuadraturePalette::~CQuadraturePalette() = default;

template <class F>
void CQuadraturePalette::ForEachOpenSubPalette(F f)
{
    for (auto* p : {m_pFunc1.get(), m_pFunc2.get(), m_pFunc3.get()})
        if (p != nullptr && p->IsToolPaletteOpened())
            f(*p);
}

// ---------------------------------------------------------------------------
// Opening and closing

GSErrCode CQuadraturePalette::OpenPalette()
{
    CGSUtil::GSSelectLayer(u"ソルカ", 0);

    CmdOpenPalette();
    SetDialogSize(m_PaletteID);
    CGSUtil::SetPaletteMenuTexts(kMenuResId, 1, kMenuTextsResId, 1);

    GSErrCode err = ACAPI_Notify_CatchNewElement(&kEveryElement, ::ElementEventHandlerProc);
    if (err == NoError)
        err = ACAPI_Notify_InstallElementObserver(::ElementEventHandlerProc);
    if (err == NoError)
        err = ACAPI_Notify_CatchSelectionChange(::SelectionChangeHandler);
    ACAPI_Notify_CatchElementReservationChange(::ElementReservationChangeHandler);
    EnableItem(m_PaletteID);
    return err;
}

void CQuadraturePalette::ClosePalette()
{
    DoPaletteClose();
}

void CQuadraturePalette::RemoveCallbacks()
{
    ACAPI_Notify_CatchNewElement(&kEveryElement, nullptr);
    ACAPI_Notify_InstallElementObserver(nullptr);
    ACAPI_Notify_CatchSelectionChange(nullptr);
    ACAPI_Notify_CatchElementReservationChange(nullptr);
}

void CQuadraturePalette::DoMsgInit(short dialId)
{
    short left = 0, top = 0, right = 0, bottom = 0;
    DGGetItemRect(dialId, ITEM_TREE_POPUP, &left, &top, &right, &bottom);
    m_TreePopupLeft = left;
    m_TreePopupRight = right;

    ShowCurFloor(dialId);
    if (!ACAPI_TeamworkControl_HasConnection()) {
        DGHideItem(dialId, ITEM_TW_BUTTON);
        DGHideItem(dialId, ITEM_TW_TEXT);
        DGHideItem(dialId, ITEM_TW_TOTAL);
        DGHideItem(dialId, ITEM_TW_ICON);
    } else {
        RefreshTeamworkStatus(dialId);
    }
}

short CQuadraturePalette::DoMsgClose(short, short)
{
    ForEachOpenSubPalette([](CQuadratureSubPalette& p) { p.ClosePalette(); });
    RemoveCallbacks();
    CGSUtil::SetPaletteMenuTexts(kMenuResId, 1, kMenuTextsResId, 2);
    return 0;
}

void CQuadraturePalette::SetDialogSize(short dialId)
{
    SetDialogSize(dialId, 0, ACAPI_TeamworkControl_HasConnection() ? kTeamworkHeight : 0);
}

// ---------------------------------------------------------------------------
// Item states and refreshes

void CQuadraturePalette::EnableItem(short dialId)
{
    for (short item : {ITEM_FLOORSETTING, ITEM_FLOORCOPY, ITEM_OUTPUT, ITEM_ENVIRONMENT, ITEM_TREE_COPY,
                       ITEM_TREE_POPUP, ITEM_ROUND_POPUP, ITEM_AUTOAREA, ITEM_AREALIST, ITEM_AREATREE})
        DGEnableItem(dialId, item);
    const bool teamwork = ACAPI_TeamworkControl_HasConnection();
    for (short item : {ITEM_TW_ICON, ITEM_TW_TEXT, ITEM_TW_BUTTON, ITEM_TW_TOTAL}) {
        if (teamwork)
            DGEnableItem(dialId, item);
        else
            DGDisableItem(dialId, item);
    }
    if (DGPopUpGetItemCount(dialId, ITEM_TREE_POPUP) >= 2)
        DGEnableItem(dialId, ITEM_TREE_DELETE);
    else
        DGDisableItem(dialId, ITEM_TREE_DELETE);
    DGDisableItem(dialId, ITEM_TREE_INSERT);
}

void CQuadraturePalette::ShowCurFloor(short dialId)
{
    DGSetItemText(dialId, ITEM_FLOORNAME, CGSUtil::GetFlrName(CGSUtil::GetActStory()));
}

void CQuadraturePalette::DoMsgResize(short dialId, DG::ResizeEventArg* arg)
{
    if (arg == nullptr || arg->subMessage != DG::Resizing)
        return;
    short resW = 0, resH = 0;
    DGGetDialogClientSize(ACAPI_GetOwnResModule(), dialId, DG_CLIENT_ORIGINAL, &resW, &resH);
    const short width = DGGetClientWidth(dialId);
    const short growth = static_cast<short>((width - resW) / 2);
    DGBeginMoveGrowItems(dialId);
    short left = 0, top = 0, right = 0, bottom = 0;
    DGGetItemRect(dialId, ITEM_TREE_POPUP, &left, &top, &right, &bottom);
    DGSetItemRect(dialId, ITEM_TREE_POPUP, m_TreePopupLeft, top, static_cast<short>(m_TreePopupRight + growth), bottom);
    DGGetItemRect(dialId, ITEM_ROUND_POPUP, &left, &top, &right, &bottom);
    DGSetItemRect(dialId, ITEM_ROUND_POPUP, static_cast<short>(m_TreePopupRight + growth + 5), top,
                  static_cast<short>(width - 5), bottom);
    DGGrowItem(dialId, ITEM_FLOORNAME, arg->hGrow, 0);
    DGEndMoveGrowItems(dialId);
}

short CQuadraturePalette::DoMsgDragDrop(short, short, DG::DragDropEventArg*)
{
    return 0;
}

bool CQuadraturePalette::DoMsgListHeaderClick(short, short, DG::ListBoxHeaderEventArg*)
{
    return false;
}

void CQuadraturePalette::DoMsgSplitterDrag(short, short, DG::SplitterDragEventArg*) {}

void CQuadraturePalette::SendUpdateMessage(HINT hint)
{
    ForEachOpenSubPalette([hint](CQuadratureSubPalette& p) { p.OnUpdate(hint); });
}

// ---------------------------------------------------------------------------
// Project events

void CQuadraturePalette::ProjectionNotification(API_NotifyEventID event)
{
    switch (event) {
    case APINotify_New:
    case APINotify_NewAndReset:
    case APINotify_Open:
    case APINotify_Close:
        ClosePalette();
        break;
    case APINotify_PreSave:
        break;
    case APINotify_ChangeFloor:
        if (IsToolPaletteOpened()) {
            m_bIgnoreSelection = true;
            SendUpdateMessage(HINT_FLOOR);
            m_bIgnoreSelection = false;
            ShowCurFloor(m_PaletteID);
            if (ACAPI_TeamworkControl_HasConnection())
                RefreshTeamworkStatus(m_PaletteID);
        }
        break;
    default:
        break;
    }
    ForEachOpenSubPalette([event](CQuadratureSubPalette& p) { p.ProjectionNotification(event); });
}

// ---------------------------------------------------------------------------
// Host callbacks

GSErrCode CQuadraturePalette::SelectionChangeHandler(const API_Neig* selElemNeig)
{
    if (m_bIgnoreSelection)
        return NoError;
    ForEachOpenSubPalette([selElemNeig](CQuadratureSubPalette& p) { p.SelectionChangeHandler(selElemNeig); });
    return NoError;
}

GSErrCode CQuadraturePalette::ElementEventHandlerProc(const API_NotifyElementType* elemType)
{
    ForEachOpenSubPalette([elemType](CQuadratureSubPalette& p) { p.ElementEventHandlerProc(elemType); });
    return NoError;
}

GSErrCode CQuadraturePalette::ElementReservationChangeHandler()
{
    RefreshTeamworkStatus(m_PaletteID);
    return NoError;
}

GSErrCode ElementEventHandlerProc(const API_NotifyElementType* elemType)
{
    if (QuadraturePalette.IsToolPaletteOpened())
        QuadraturePalette.ElementEventHandlerProc(elemType);
    return NoError;
}

GSErrCode SelectionChangeHandler(const API_Neig* selElemNeig)
{
    if (QuadraturePalette.IsToolPaletteOpened())
        QuadraturePalette.SelectionChangeHandler(selElemNeig);
    return NoError;
}

GSErrCode ElementReservationChangeHandler(const GS::HashTable<API_Guid, short>&, const GS::HashSet<API_Guid>&,
                                          const GS::HashSet<API_Guid>&)
{
    if (QuadraturePalette.IsToolPaletteOpened())
        QuadraturePalette.ElementReservationChangeHandler();
    return NoError;
}

// ---------------------------------------------------------------------------
// Teamwork state

void CQuadraturePalette::RefreshTeamworkStatus(short dialId)
{
    m_bTeamworkReserved = ACAPI_TeamworkControl_IsOnline() ? GetTeamworkStatus2() : false;
    SetTeamworkStatus2(dialId);
}

bool CQuadraturePalette::GetTeamworkStatus2()
{
    return true;
}

void CQuadraturePalette::SetTeamworkStatus2(short dialId)
{
    DGSetItemText(dialId, ITEM_TW_TEXT, m_bTeamworkReserved ? u"フロア編集可能" : u"フロア未確保");
    DGSetItemText(dialId, ITEM_TW_BUTTON, m_bTeamworkReserved ? u"解放" : u"確保");
    DGSetItemIcon(dialId, ITEM_TW_ICON, m_bTeamworkReserved ? kIconReserved : kIconNotReserved);
}

GSErrCode CQuadraturePalette::DoTeamwork(short)
{
    return NoError;
}

// ---------------------------------------------------------------------------
// Commands

short CQuadraturePalette::DoMsgClick(short dialId, short item, long long)
{
    switch (item) {
    case ITEM_FLOORSETTING:
    case ITEM_FLOORCOPY:
    case ITEM_OUTPUT:
    case ITEM_ENVIRONMENT:
    case ITEM_TW_BUTTON:
        CallQuadratureFunction(dialId, item);
        break;
    case ITEM_AUTOAREA:
        ShowSubPalette(m_pFunc3);
        break;
    case ITEM_AREALIST:
        ShowSubPalette(m_pFunc1);
        break;
    case ITEM_AREATREE:
        ShowSubPalette(m_pFunc2);
        break;
    case DG_CLOSEBOX:
        return DG_CLOSEBOX;
    default:
        break;
    }
    return 0;
}

void CQuadraturePalette::DoMsgChange(short dialId, short, long long)
{
    EnableItem(dialId);
}

void CQuadraturePalette::ShowSubPalette(std::unique_ptr<CQuadratureSubPalette>& palette)
{
    // The sub-palettes are made by their own classes; until one exists the
    // button does nothing.
    if (!palette)
        return;
    HidePalette();
    palette->OpenPalette();
}

void CQuadraturePalette::CallQuadratureFunction(short dialId, short item)
{
    API_WindowInfo info{};
    GSErrCode err = ACAPI_Database(APIDb_GetCurrentDatabaseID, &info);
    if (err != NoError) {
        GSWriteReport(err);
        return;
    }
    if (info.typeID != APIWind_FloorPlanID)
        return;
    GSErrCode result = NoError;
    switch (item) {
    case ITEM_TW_BUTTON:
        DoTeamwork(item);
        break;
    default:
        break;
    }
    if (result == NoError)
        EnableItem(dialId);
    else
        GSWriteReport(result);
}
