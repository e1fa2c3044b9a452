/*
 * The main palette owns the project's document (m_Param) and up to three sub-palettes, and passes
 * host events on to them. Opening reads the document record from the project and installs the
 * element, selection and reservation callbacks; closing removes them and writes the document back,
 * unless another project is already loaded. Element events of one batch are gathered by
 * m_ElementChangeArray and handled together at the batch's end, after which open sub-palettes are
 * updated and the document saved. Commands cover calculation patterns, rounding sets, environment
 * settings, story settings and Teamwork reservation. m_bIgnoreSelection mutes selection forwarding
 * while sub-palettes update themselves.
 */
#include "addon/shell/QuadraturePalette.hpp"

#include "addon/dialogs/DlgEnvironment.hpp"
#include "addon/output/OutputCommand.hpp"
#include "addon/output/WorksheetFloor.hpp"
#include "addon/output/WorksheetTotal.hpp"
#include "addon/dialogs/DlgSelectTree.hpp"
#include "addon/dialogs/DlgSettingFloor.hpp"
#include "addon/palettes/QuadratureFunc1.hpp"
#include "addon/palettes/QuadratureFunc2.hpp"
#include "addon/palettes/QuadratureFunc3.hpp"
#include "addon/shell/DocumentFile.hpp"
#include "addon/shell/Quadrature.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/dialogs/DGDlgCore.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/report/GSWriteReport.hpp"

#include <algorithm>

namespace {

// The same item is passed when catching new elements on opening and when releasing that catch in
// RemoveCallbacks.
const API_ToolBoxItem kEveryElement{API_ZombieElemID, APIVarId_Generic};

// Makes the layer visible and unlocked, so figures on it can be seen and edited.
void ShowLayer(short layer)
{
    CGSUtil::SetLayerVisibleStatusNew(layer, true);
    CGSUtil::SetLayerLockStatus(layer, false);
}

bool AskYes(const GS::UniChar* text)
{
    // True only for the first button; any other answer counts as no.
    return DGAlert(DG_ERROR, u"ソルカ", text, u"", u"はい", u"いいえ", u"") == 1;
}

} // namespace

CQuadraturePalette::CQuadraturePalette() : CDGPaletteCore(kResId) {}

CQuadraturePalette::~CQuadraturePalette() = default;

template <class F>
void CQuadraturePalette::ForEachOpenSubPalette(F f)
{
    // Sub-palettes never created are null and skipped, as are closed ones, so callers need no
    // checks.
    for (auto* p : {m_pFunc1.get(), m_pFunc2.get(), m_pFunc3.get()})
        if (p != nullptr && p->IsToolPaletteOpened())
            f(*p);
}

// ---------------------------------------------------------------------------
// Opening and closing


GSErrCode CQuadraturePalette::OpenPalette()
{
    // Both the figure layer and the output layer take the picked layer before the document record
    // is read.
    const short layer = CGSUtil::GSSelectLayer(u"ソルカ", 0);
    m_Param.m_EnvParam.m_AreaLayer = layer;
    m_Param.m_EnvParam.m_OutputLayer = layer;
    ShowLayer(m_Param.GetLayer());

    // LoadData2 answers -1 for a record of a newer version; the palette is not opened.
    if (m_Param.LoadData2(false) == -1) {
        GSWriteReport(GS::UniString(u"このソルカより新しいバージョンで保存されています。開くことができません"));
        return APIERR_CANCEL;
    }
    if (m_Param.RecordUnreadable()) {
        // The record stays as it is unless the user starts anew; even then
        // it is replaced only when a change is saved.
        const short answer =
            DGAlert(DG_ERROR, u"ソルカ", u"このプロジェクトのソルカのデータが壊れていて読み込めません",
                    u"新しく始めると、変更を保存したときに壊れたデータが置き換えられます。開かなければ、データはそのままプロジェクトに残ります。",
                    u"開かない", u"新しく始める", u"");
        // Only the second button goes on with what LoadData2 left in m_Param; any other answer
        // clears it and cancels the opening.
        if (answer != 2) {
            m_Param.Clear();
            return APIERR_CANCEL;
        }
    }

    // The window exists before the callbacks are installed; the free handlers drop events while
    // IsToolPaletteOpened is false.
    CmdOpenPalette();
    SetDialogSize(m_PaletteID);
    CGSUtil::SetPaletteMenuTexts(kMenuResId, 1, kMenuTextsResId, 1);

    // Each install runs only if the one before succeeded. The reservation catch and EnableItem run
    // regardless, and the first failure's code is returned with the palette left open.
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
    // The document is cleared only after the window has closed, so the closing still sees it.
    DoPaletteClose();
    m_Param.Clear();
}

void CQuadraturePalette::RemoveCallbacks()
{
    // Hands null to each host catch that OpenPalette installed.
    ACAPI_Notify_CatchNewElement(&kEveryElement, nullptr);
    ACAPI_Notify_InstallElementObserver(nullptr);
    ACAPI_Notify_CatchSelectionChange(nullptr);
    ACAPI_Notify_CatchElementReservationChange(nullptr);
}

void CQuadraturePalette::DoMsgInit(short dialId)
{
    short left = 0, top = 0, right = 0, bottom = 0;
    // The tree pop-up's edges are kept from the first layout; DoMsgResize stretches it from these
    // fixed values, not from its current rectangle.
    DGGetItemRect(dialId, ITEM_TREE_POPUP, &left, &top, &right, &bottom);
    m_TreePopupLeft = left;
    m_TreePopupRight = right;

    // Reset first, so the id stays 0 unless IsTeamworkProject writes one.
    m_Param.m_UserId = 0;
    CGSUtil::IsTeamworkProject(&m_Param.m_UserId);
    SetRoundTypeItem(dialId);
    SetTreeItem(dialId, m_Param.m_CurrentTree);
    SetLayerStatus();
    ShowCurFloor(dialId);
    // Without a Teamwork connection the four Teamwork items are hidden; with one, the reservation
    // state is read at once.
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
    // Sub-palettes close and callbacks leave before the save, so no host event reaches the
    // document while it is written.
    ForEachOpenSubPalette([](CQuadratureSubPalette& p) { p.ClosePalette(); });
    RemoveCallbacks();
    // The figure list leaves writing to others: whatever closed the window,
    // the project gets the document now, so that the next save keeps it and
    // the next opening reads it back.
    if (!m_bOtherProject) {
        // m_bOtherProject is set only inside the New and Open notifications, when the host already
        // holds the next project.
        m_Param.NoteShownCodes();
        GSWriteReport(m_Param.SaveData());
    }
    CGSUtil::SetPaletteMenuTexts(kMenuResId, 1, kMenuTextsResId, 2);
    return 0;
}

void CQuadraturePalette::SetDialogSize(short dialId)
{
    // Only a Teamwork connection adds kTeamworkHeight for the Teamwork items.
    SetDialogSize(dialId, 0, ACAPI_TeamworkControl_HasConnection() ? kTeamworkHeight : 0);
}

// ---------------------------------------------------------------------------
// Item states and refreshes

void CQuadraturePalette::EnableItem(short dialId)
{
    // The command items are always enabled; the Teamwork items follow the connection.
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
    // Deleting needs at least two patterns in the pop-up, so the last pattern can never be
    // deleted. Inserting needs at least one stored set in the environment.
    if (DGPopUpGetItemCount(dialId, ITEM_TREE_POPUP) >= 2)
        DGEnableItem(dialId, ITEM_TREE_DELETE);
    else
        DGDisableItem(dialId, ITEM_TREE_DELETE);
    if (m_Param.m_EnvParam.m_QuadratureParamArray.GetSize() >= 1)
        DGEnableItem(dialId, ITEM_TREE_INSERT);
    else
        DGDisableItem(dialId, ITEM_TREE_INSERT);
}

void CQuadraturePalette::SetRoundTypeItem(short dialId)
{
    // Rebuilds the rounding pop-up with each set's id as item user data, which ChangeRoundType
    // reads back. pos counts items from 1. A tree whose id names no set leaves nothing selected.
    CAreaTree* tree = m_Param.GetTree();
    QEL_ASSERT(tree != nullptr);
    DGEnableItem(dialId, ITEM_ROUND_POPUP);
    DGPopUpDeleteItem(dialId, ITEM_ROUND_POPUP, DG_ALL_ITEMS);
    short selected = 0;
    short pos = 0;
    for (const CRoundTypeParam& set : m_Param.m_EnvParam.m_RoundTypeParamArray) {
        CDGDlgCore::PopUpInsert(dialId, ITEM_ROUND_POPUP, set.m_Name, set.m_ID);
        ++pos;
        if (tree != nullptr && set.m_ID == tree->m_RoundTypeParamID)
            selected = pos;
    }
    if (selected != 0)
        DGPopUpSelectItem(dialId, ITEM_ROUND_POPUP, selected);
    EnableItem(dialId);
}

void CQuadraturePalette::SetTreeItem(short dialId, int code)
{
    // Lists the patterns of m_AreaTree2, each with its area code as user data. A pattern without
    // an area object is skipped.
    DGPopUpDeleteItem(dialId, ITEM_TREE_POPUP, DG_ALL_ITEMS);
    short selected = 0;
    const std::vector<CAreaTree>& patterns = m_Param.m_AreaTree2.m_Child;
    const std::vector<CAreaTree>& stored = m_Param.m_AreaTreeStore.m_Child;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const CAreaTree& pattern = patterns[i];
        CAreaObject* object = m_Param.GetAreaObject(pattern.m_AreaCode);
        QEL_ASSERT(object != nullptr);
        if (object == nullptr)
            continue;
        // A pattern with no stored counterpart at its index counts as changed. Example: three
        // patterns and two stored ones, so the third is shown with a leading asterisk.
        bool changed = true;
        if (i < stored.size()) {
            // A layer alone never counts as a change.
            CAreaTree before = stored[i];
            before.m_Layer = pattern.m_Layer;
            changed = pattern.ChangeCheck(before);
        }
        const GS::UniString& name = object->m_NameArray.m_CommonName;
        CDGDlgCore::PopUpInsert(dialId, ITEM_TREE_POPUP, changed ? GS::UniString(u"*") + name : name,
                                pattern.m_AreaCode);
        if (pattern.m_AreaCode == code)
            selected = static_cast<short>(i + 1);
    }
    if (selected != 0)
        DGPopUpSelectItem(dialId, ITEM_TREE_POPUP, selected);
}

void CQuadraturePalette::SetTreeItem()
{
    // Rebuilds the tree pop-up on the palette itself, selecting the current pattern.
    SetTreeItem(m_PaletteID, m_Param.m_CurrentTree);
}

void CQuadraturePalette::SetLayerStatus()
{
    const short current = m_Param.GetLayer();
    std::vector<short> others;
    for (const CAreaTree& pattern : m_Param.m_AreaTree2.m_Child) {
        // A pattern with layer 0 uses the environment's figure layer. Every other layer is hidden
        // once, and the current layer is shown last.
        const short layer = pattern.m_Layer != 0 ? pattern.m_Layer : m_Param.m_EnvParam.m_AreaLayer;
        if (layer != current && std::find(others.begin(), others.end(), layer) == others.end())
            others.push_back(layer);
    }
    for (short layer : others)
        CGSUtil::SetLayerVisibleStatusNew(layer, false);
    ShowLayer(current);
}

void CQuadraturePalette::ShowCurFloor(short dialId)
{
    // Shows the name of the story that is active now.
    DGSetItemText(dialId, ITEM_FLOORNAME, CGSUtil::GetFlrName(CGSUtil::GetActStory()));
}

void CQuadraturePalette::DoMsgResize(short dialId, DG::ResizeEventArg* arg)
{
    // Only while resizing. Half the width gained over the resource width goes to the tree pop-up.
    // Example: resource width 300 and client width 340 give growth 20. The tree pop-up's right
    // edge moves 20, and the rounding pop-up spans from 5 past it to 5 short of the right side.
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
    // The main palette takes no drag, header click or splitter action; each handler returns its
    // neutral value.
    return 0;
}

bool CQuadraturePalette::DoMsgListHeaderClick(short, short, DG::ListBoxHeaderEventArg*)
{
    return false;
}

void CQuadraturePalette::DoMsgSplitterDrag(short, short, DG::SplitterDragEventArg*) {}

void CQuadraturePalette::SendUpdateMessage(HINT hint)
{
    // Hints reach only the sub-palettes open now.
    ForEachOpenSubPalette([hint](CQuadratureSubPalette& p) { p.OnUpdate(hint); });
}

// ---------------------------------------------------------------------------
// Project events

void CQuadraturePalette::ProjectionNotification(API_NotifyEventID event)
{
    switch (event) {
    case APINotify_Close:
        // Told while the project is still the host's: closing writes into it.
        ClosePalette();
        // The shown codes belong to the closed project, so they are dropped whatever follows.
        m_Param.ForgetShownCodes();
        break;
    case APINotify_New:
    case APINotify_NewAndReset:
    case APINotify_Open:
        // Told once the host holds the next project, which must keep the
        // document it was saved with.
        m_bOtherProject = true;
        // DoMsgClose tests the flag to skip writing into the project that now follows.
        ClosePalette();
        m_Param.ForgetShownCodes();
        m_bOtherProject = false;
        break;
    case APINotify_PreSave:
        // Before the host saves, an open document is written into the project; a closed palette
        // wrote it when it closed.
        if (IsToolPaletteOpened())
            GSWriteReport(m_Param.SaveData());
        break;
    case APINotify_ChangeFloor:
        if (IsToolPaletteOpened()) {
            // The selection changes that sub-palettes make while moving to the new story are not
            // sent back to them as events.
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
    // Open sub-palettes hear each project event after the main palette has handled it.
    ForEachOpenSubPalette([event](CQuadratureSubPalette& p) { p.ProjectionNotification(event); });
}

// ---------------------------------------------------------------------------
// Host callbacks

GSErrCode CQuadraturePalette::SelectionChangeHandler(const API_Neig* selElemNeig)
{
    if (m_bIgnoreSelection)
        return NoError;
    // Dropped while the flag is set, so updates that select elements do not feed back into the
    // sub-palettes.
    ForEachOpenSubPalette([selElemNeig](CQuadratureSubPalette& p) { p.SelectionChangeHandler(selElemNeig); });
    return NoError;
}

GSErrCode CQuadraturePalette::ElementEventHandlerProc(const API_NotifyElementType* elemType)
{
    // Sub-palettes see each event first. BeginEvents empties the collectors, and each event in
    // between goes through Get to the collector of its kind, which may act at once. EndEvents ends
    // all collectors; only when one of them changed the document are the sub-palettes updated and
    // the document saved.
    ForEachOpenSubPalette([elemType](CQuadratureSubPalette& p) { p.ElementEventHandlerProc(elemType); });
    GSErrCode err = NoError;
    switch (elemType->notifID) {
    case APINotifyElement_BeginEvents:
        m_ElementChangeArray.clear();
        break;
    case APINotifyElement_EndEvents:
        if (m_ElementChangeArray.End(&m_Param, elemType)) {
            m_bIgnoreSelection = true;
            SendUpdateMessage(HINT_ELEMENTS);
            m_bIgnoreSelection = false;
            // The save's code is both reported and returned; a batch that changed nothing reports
            // NoError.
            err = m_Param.SaveData();
        }
        break;
    default:
        if (CElementChangeCore* collector = m_ElementChangeArray.Get(elemType->notifID))
            collector->Begin(&m_Param, elemType);
        break;
    }
    GSWriteReport(err);
    return err;
}

GSErrCode CQuadraturePalette::ElementReservationChangeHandler()
{
    // A reservation change anywhere refreshes the state of the active story.
    RefreshTeamworkStatus(m_PaletteID);
    return NoError;
}

GSErrCode ElementEventHandlerProc(const API_NotifyElementType* elemType)
{
    // The host calls these free functions. Each forwards only while the palette is open and always
    // answers NoError.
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
    // Offline counts as not reserved, without asking the host.
    m_bTeamworkReserved = ACAPI_TeamworkControl_IsOnline() ? GetTeamworkStatus2() : false;
    SetTeamworkStatus2(dialId);
}

namespace {

bool IsMine(short userId, const API_Guid& guid)
{
    API_Guid g = guid;
    return CGSUtil::TeamworkControl_GetLockableStatus(userId, g);
}

} // namespace

bool CQuadraturePalette::GetTeamworkStatus2()
{
    // A story with no record counts as reserved. Otherwise every figure and every automatic area
    // that is not hot-linked must be lockable by this user, the story's worksheet too, and the
    // total worksheet when m_bTotalWorksheet is set. The first failure answers false.
    CFloorParam* floor = m_Param.m_FloorParamArray.Search(CGSUtil::GetActStory());
    if (floor == nullptr)
        return true;
    for (const CArea1Object* figure : floor->m_Area1ObjectArray)
        if (!IsMine(m_Param.m_UserId, GSGuid2APIGuid(figure->m_ElementGuid)))
            return false;
    for (const CAutoAreaParam& area : floor->m_AutoAreaArray)
        if (floor->m_HotLinkArray.Search(area.m_Head.guid) == nullptr && !IsMine(m_Param.m_UserId, area.m_Head.guid))
            return false;
    if (!CWorksheetFloor(&m_Param).GetTeamworkStatus(CGSUtil::GetActStory()))
        return false;
    return !m_Param.m_bTotalWorksheet || CWorksheetTotal(&m_Param).GetTeamworkStatus();
}

void CQuadraturePalette::SetTeamworkStatus2(short dialId)
{
    // Text, button and icon all follow m_bTeamworkReserved.
    DGSetItemText(dialId, ITEM_TW_TEXT, m_bTeamworkReserved ? u"フロア編集可能" : u"フロア未確保");
    DGSetItemText(dialId, ITEM_TW_BUTTON, m_bTeamworkReserved ? u"解放" : u"確保");
    DGSetItemIcon(dialId, ITEM_TW_ICON, m_bTeamworkReserved ? kIconReserved : kIconNotReserved);
}

GSErrCode CQuadraturePalette::DoTeamwork(short)
{
    // Does nothing offline or when the active story has no record.
    if (!ACAPI_TeamworkControl_HasConnection() || !ACAPI_TeamworkControl_IsOnline())
        return NoError;
    const short story = CGSUtil::GetActStory();
    CFloorParam* floor = m_Param.m_FloorParamArray.Search(story);
    if (floor == nullptr)
        return NoError;
    const short user = m_Param.m_UserId;
    GS::Array<API_Guid> figures;
    GS::Array<API_Guid> areas;
    for (const CArea1Object* figure : floor->m_Area1ObjectArray) {
        const API_Guid guid = GSGuid2APIGuid(figure->m_ElementGuid);
        // With the story not reserved, the figures not yet lockable are gathered for reserving;
        // with it reserved, the lockable ones are gathered for releasing.
        if (IsMine(user, guid) == m_bTeamworkReserved)
            figures.Push(guid);
    }
    for (const CAutoAreaParam& area : floor->m_AutoAreaArray) {
        if (floor->m_HotLinkArray.Search(area.m_Head.guid) != nullptr)
            continue;
        // Hot-linked areas are never touched. Reserving takes every other area, while releasing
        // takes only those whose own story is the active one.
        if (!m_bTeamworkReserved || area.m_Head.floorInd == story)
            areas.Push(area.m_Head.guid);
    }
    if (!m_bTeamworkReserved) {
        // The figure reservation is asked for even when the list is empty, and the areas only when
        // there are any. The worksheets follow, and the first failure stops the chain.
        GSErrCode err = ACAPI_TeamworkControl_ReserveElements(figures, nullptr);
        if (err == NoError && !areas.IsEmpty())
            err = ACAPI_TeamworkControl_ReserveElements(areas, nullptr);
        if (err == NoError)
            err = CWorksheetFloor(&m_Param).TeamworkReceive(story);
        if (err == NoError && m_Param.m_bTotalWorksheet)
            err = CWorksheetTotal(&m_Param).TeamworkReceive();
        return err;
    }
    for (const API_Guid& guid : areas)
        figures.Push(guid);
    // Figures and areas are released in one call, then the worksheets.
    GSErrCode err = ACAPI_TeamworkControl_ReleaseElements(figures);
    if (err == NoError)
        err = CWorksheetFloor(&m_Param).TeamworkRelease(story);
    if (err == NoError && m_Param.m_bTotalWorksheet)
        err = CWorksheetTotal(&m_Param).TeamworkRelease();
    return err;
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
    case ITEM_TREE_INSERT:
        DoTreeInsert(dialId);
        // Each tree command clears the tree's undo once it has run, whatever its result.
        m_Param.ClearUndo2();
        break;
    case ITEM_TREE_COPY:
        DoTreeCopy(dialId);
        m_Param.ClearUndo2();
        break;
    case ITEM_TREE_DELETE:
        DoTreeDelete(dialId);
        m_Param.ClearUndo2();
        break;
    case ITEM_AUTOAREA:
        // The sub-palette is created on its first click and reused afterwards.
        if (!m_pFunc3)
            m_pFunc3 = std::make_unique<CQuadratureFunc3>(this);
        ShowSubPalette(m_pFunc3);
        break;
    case ITEM_AREALIST:
        if (!m_pFunc1)
            m_pFunc1 = std::make_unique<CQuadratureFunc1>(this);
        ShowSubPalette(m_pFunc1);
        break;
    case ITEM_AREATREE:
        if (!m_pFunc2)
            m_pFunc2 = std::make_unique<CQuadratureFunc2>(this);
        ShowSubPalette(m_pFunc2);
        break;
    case DG_CLOSEBOX:
        // The close box is handed back as the answer; every other item answers 0.
        return DG_CLOSEBOX;
    default:
        break;
    }
    return 0;
}

void CQuadraturePalette::DoMsgChange(short dialId, short item, long long)
{
    switch (item) {
    case ITEM_TREE_POPUP: {
        // Switching patterns clears the tree's undo first. The chosen id comes from the item's
        // user data, and then layers, the rounding pop-up and the sub-palettes follow.
        m_Param.ClearUndo2();
        const short pos = DGPopUpGetSelected(dialId, ITEM_TREE_POPUP);
        m_Param.m_CurrentTree = static_cast<int>(DGPopUpGetItemUserData(dialId, ITEM_TREE_POPUP, pos));
        SetLayerStatus();
        SetRoundTypeItem(dialId);
        SendUpdateMessage(HINT_TREE_CHANGED);
        SendUpdateMessage(HINT_FLOORSETTING);
        break;
    }
    case ITEM_ROUND_POPUP:
        ChangeRoundType(dialId);
        break;
    case ITEM_TW_TOTAL:
        if (ACAPI_TeamworkControl_HasConnection()) {
            // The flag decides whether GetTeamworkStatus2 includes the total worksheet, so the
            // state is read again.
            m_Param.m_bTotalWorksheet = DGGetItemValLong(dialId, ITEM_TW_TOTAL) != 0;
            RefreshTeamworkStatus(dialId);
        }
        break;
    default:
        break;
    }
    // Item states are refreshed after any change, handled or not.
    EnableItem(dialId);
}

void CQuadraturePalette::ChangeRoundType(short dialId)
{
    CAreaTree* tree = m_Param.GetTree();
    QEL_ASSERT(tree != nullptr);
    if (tree == nullptr)
        return;
    const short pos = DGPopUpGetSelected(dialId, ITEM_ROUND_POPUP);
    const int id = static_cast<int>(DGPopUpGetItemUserData(dialId, ITEM_ROUND_POPUP, pos));
    CRoundTypeParamArray& sets = m_Param.m_EnvParam.m_RoundTypeParamArray;
    const CRoundTypeParam* before = sets.Search(tree->m_RoundTypeParamID);
    const CRoundTypeParam* after = sets.Search(id);
    // The tree takes the new id whatever follows. A set that differs only in its name changes the
    // id but redraws nothing.
    tree->m_RoundTypeParamID = id;
    // The pop-up offers only existing sets; an old id that names none counts
    // as a change of the rules the figures are drawn with.
    if (after == nullptr)
        return;
    // Figures are redrawn only when the angle rounding, the length rounding or m_PaiCode differs,
    // or the old set is gone. The redraw runs as one undoable command, and the document is then
    // saved.
    const bool replace = before == nullptr || before->m_AngleRoundType != after->m_AngleRoundType ||
                         before->m_LengthRoundType != after->m_LengthRoundType ||
                         before->m_PaiCode != after->m_PaiCode;
    if (!replace)
        return;
    ACAPI_CallUndoableCommand(u"求積図形更新", [this] { return ReplaceFigures(true); });
    m_Param.SaveData();
}

GSErrCode CQuadraturePalette::ReplaceFigures(bool keepStyles)
{
    // Lets the document's ReplaceFigures run inside ACAPI_CallUndoableCommand; it always answers
    // NoError.
    m_Param.ReplaceFigures(keepStyles, false);
    return NoError;
}

GSErrCode CQuadraturePalette::InsertPattern(CQuadratureParam& source, CAreaTree& pattern, short layer)
{
    const short dialId = m_PaletteID;
    const std::size_t count = m_Param.m_AreaTree2.m_Child.size();
    m_Param.m_AreaTree2.InsertTree(&m_Param, source, pattern);
    // InsertTree appends on success, so an unchanged count means nothing was added and nothing
    // else changes.
    if (m_Param.m_AreaTree2.m_Child.size() == count)
        return NoError;
    // A stored pattern may name a rounding set deleted since: it is set anew
    // as on loading, so that the pop-up can show the set in use.
    m_Param.RepairRoundingSets();
    CAreaTree& added = m_Param.m_AreaTree2.m_Child.back();
    added.SetItemNo(&m_Param);
    // The stored copy is appended at the same index, keeping both lists paired, and equal to the
    // pattern, so SetTreeItem shows it without an asterisk.
    m_Param.m_AreaTreeStore.m_Child.push_back(added);
    m_Param.m_CurrentTree = added.m_AreaCode;
    SetTreeItem(dialId, m_Param.m_CurrentTree);
    // Only a layer other than the environment's figure layer is written, on both copies alike, so
    // the pair still compares equal.
    if (layer != m_Param.m_EnvParam.m_AreaLayer) {
        added.m_Layer = layer;
        m_Param.m_AreaTreeStore.m_Child.back().m_Layer = layer;
    }
    SetLayerStatus();
    SetRoundTypeItem(dialId);
    SendUpdateMessage(HINT_TREE_CHANGED);
    GSErrCode err = m_Param.SaveData();
    EnableItem(dialId);
    return err;
}

GSErrCode CQuadraturePalette::DoTreeInsert(short)
{
    CDlgSelectTree dlg(&m_Param);
    dlg.m_TreeIndex = 0;
    dlg.m_Layer = m_Param.m_EnvParam.m_AreaLayer;
    // A cancel answers APIERR_CANCEL, which DoMsgClick does not act on.
    if (dlg.DoModal() != DG_OK)
        return APIERR_CANCEL;
    CQuadratureParamArray& stored = m_Param.m_EnvParam.m_QuadratureParamArray;
    // Without stored patterns the dialog answers -1.
    if (dlg.m_TreeIndex < 0 || dlg.m_TreeIndex >= stored.GetSize())
        return NoError;
    CQuadratureParam& source = stored[dlg.m_TreeIndex];
    if (source.m_AreaTree2.m_Child.empty())
        return NoError;
    // Only the first pattern of the chosen stored set is inserted.
    return InsertPattern(source, source.m_AreaTree2.m_Child.front(), dlg.m_Layer);
}

GSErrCode CQuadraturePalette::DoTreeCopy(short)
{
    CAreaTree* tree = m_Param.GetTree();
    QEL_ASSERT(tree != nullptr);
    if (tree == nullptr)
        return NoError;
    // InsertTree appends to the list the source node lives in: copy it first.
    CAreaTree source = *tree;
    // Inserts the copy with the environment's figure layer, so InsertPattern sets no layer of its
    // own.
    return InsertPattern(m_Param, source, m_Param.m_EnvParam.m_AreaLayer);
}

GSErrCode CQuadraturePalette::DoTreeDelete(short dialId)
{
    if (!AskYes(u"現在選択されている計算パターンを削除します。\nよろしいですか？"))
        return NoError;
    const short pos = DGPopUpGetSelected(dialId, ITEM_TREE_POPUP);
    std::vector<CAreaTree>& patterns = m_Param.m_AreaTree2.m_Child;
    std::vector<CAreaTree>& stored = m_Param.m_AreaTreeStore.m_Child;
    // A pop-up with nothing selected answers 0; the pos >= 1 test keeps the wrapped index from
    // being used.
    const std::size_t index = static_cast<std::size_t>(pos - 1);
    if (pos >= 1 && index < patterns.size() && index < stored.size()) {
        patterns.erase(patterns.begin() + static_cast<std::ptrdiff_t>(index));
        stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // The first remaining pattern becomes current, or 0 when none is left.
    m_Param.m_CurrentTree = patterns.empty() ? 0 : patterns.front().m_AreaCode;
    SetTreeItem(dialId, m_Param.m_CurrentTree);
    SetLayerStatus();
    SetRoundTypeItem(dialId);
    SendUpdateMessage(HINT_TREE_DELETED);
    GSErrCode err = m_Param.SaveData();
    EnableItem(dialId);
    return err;
}

GSErrCode CQuadraturePalette::DoEnvironment(short dialId)
{
    CDlgEnvironment dlg(&m_Param);
    // The dialog edits copies. The file and preference paths are taken on OK even when nothing is
    // applied.
    dlg.m_EnvParam = m_Param.m_EnvParam;
    dlg.m_EnvParamFile = m_Param.m_EnvParamFile;
    dlg.m_PrefsPath = m_Param.m_PrefsPath;
    dlg.m_QuadratureParamArray = dlg.m_EnvParam.m_QuadratureParamArray;
    if (dlg.DoModal() != DG_OK)
        return NoError;
    m_Param.m_EnvParamFile = dlg.m_EnvParamFile;
    m_Param.m_PrefsPath = dlg.m_PrefsPath;
    const CEnvParam& now = m_Param.m_EnvParam;
    const CEnvParam& edited = dlg.m_EnvParam;
    // Changes that alter the figures' texts also send HINT_ROUND to the sub-palettes.
    const bool textGroup = edited.m_RoundTypeParamArray != now.m_RoundTypeParamArray ||
                           edited.m_TriangleAttr.m_bRotate != now.m_TriangleAttr.m_bRotate ||
                           edited.m_bCommaDrawnLength != now.m_bCommaDrawnLength ||
                           edited.m_LengthNoiseMode != now.m_LengthNoiseMode ||
                           edited.m_bCommaArea != now.m_bCommaArea ||
                           edited.m_bBlankAreaDecimals != now.m_bBlankAreaDecimals ||
                           edited.m_bOmitZeroLengthDigit != now.m_bOmitZeroLengthDigit;
    // A style change makes the redraw drop the figures' kept styles (keepStyles false).
    const bool styleGroup = edited.m_bNoFillPen != now.m_bNoFillPen || !(edited.m_TriangleAttr == now.m_TriangleAttr) ||
                            !(edited.m_RectAttr == now.m_RectAttr) || !(edited.m_ArcAttr == now.m_ArcAttr) ||
                            !(edited.m_TrapezoidAttr == now.m_TrapezoidAttr) ||
                            !(edited.m_CircleAttr == now.m_CircleAttr) ||
                            !(edited.m_EllipseAttr == now.m_EllipseAttr) ||
                            !(edited.m_AttributeCommonParamArray == now.m_AttributeCommonParamArray);
    const bool listGroup = edited.m_bItemNoFromFirst != now.m_bItemNoFromFirst ||
                           !(edited.m_Area1ListAttr == now.m_Area1ListAttr) ||
                           !(edited.m_Area2ListAttr == now.m_Area2ListAttr) ||
                           !(edited.m_Area4ListAttr == now.m_Area4ListAttr) ||
                           !(edited.m_AutoAreaListAttr == now.m_AutoAreaListAttr) ||
                           !(edited.m_TotalAreaParam == now.m_TotalAreaParam) ||
                           !(edited.m_TreeShowItem == now.m_TreeShowItem) || edited.m_OutputLayer != now.m_OutputLayer;
    // A change to m_TuboRate or to the stored patterns alone is asked about and applied, but
    // redraws nothing unless m_bItemNoFromFirst is set.
    const bool asked = textGroup || styleGroup || listGroup || edited.m_TuboRate != now.m_TuboRate ||
                       edited.m_QuadratureParamArray.IsTreeChanged(dlg.m_QuadratureParamArray);
    if (!asked || !AskYes(u"更新を適用します。よろしいですか？"))
        return NoError;
    m_Param.m_EnvParam = edited;
    if (textGroup)
        SendUpdateMessage(HINT_ROUND);
    GSErrCode result = NoError;
    // With m_bItemNoFromFirst set, every application renumbers the active story inside the same
    // undoable command, before the figures are redrawn.
    if (textGroup || styleGroup || listGroup || m_Param.m_EnvParam.m_bItemNoFromFirst) {
        SetRoundTypeItem(dialId);
        SendUpdateMessage(HINT_REPLACE);
        const bool keepStyles = !styleGroup;
        result = ACAPI_CallUndoableCommand(u"ソルカ[環境設定]", [this, keepStyles] {
            if (m_Param.m_EnvParam.m_bItemNoFromFirst) {
                if (CFloorParam* floor = m_Param.m_FloorParamArray.Search(CGSUtil::GetActStory())) {
                    floor->m_Area1ObjectArray.SetSortIndex();
                    floor->m_Area1ObjectArray.CheckItemNo(&m_Param);
                }
            }
            ReplaceFigures(keepStyles);
            return NoError;
        });
    }
    // Pop-up, layers and the save follow whenever the settings were applied.
    SetTreeItem(dialId, m_Param.m_CurrentTree);
    SetLayerStatus();
    m_Param.SaveData();
    return result;
}

void CQuadraturePalette::ShowSubPalette(std::unique_ptr<CQuadratureSubPalette>& palette)
{
    // The sub-palettes are made by their own classes; until one exists the
    // button does nothing.
    if (!palette)
        return;
    // The main palette is hidden while the sub-palette is shown.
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
    // Works only in the floor plan; in any other window the command does nothing, and only a
    // failed window query is reported.
    if (info.typeID != APIWind_FloorPlanID)
        return;
    GSErrCode result = NoError;
    switch (item) {
    case ITEM_FLOORSETTING: {
        CDlgSettingFloor dlg(&m_Param);
        if (dlg.DoModal() == DG_OK) {
            // On OK the dialog's story list replaces the document's; this step is not undoable.
            m_Param.m_FloorParamArray = dlg.m_FloorParamArray;
            SendUpdateMessage(HINT_FLOORSETTING);
        }
        break;
    }
    case ITEM_FLOORCOPY:
        // Story copying runs as one undoable command, and sub-palettes are told about it even when
        // it fails.
        result = ACAPI_CallUndoableCommand(GS::UniString(u"ソルカ[基準階]"),
                                           [&]() -> GSErrCode { return m_Param.FloorCopy(); });
        SendUpdateMessage(HINT_FLOOR);
        break;
    case ITEM_TW_BUTTON:
        // DoTeamwork's code is dropped here, so result stays NoError.
        DoTeamwork(item);
        break;
    case ITEM_ENVIRONMENT:
        result = DoEnvironment(dialId);
        break;
    case ITEM_OUTPUT:
        result = DoOutputCommand(m_Param);
        break;
    default:
        break;
    }
    if (result == NoError)
        EnableItem(dialId);
    else
        GSWriteReport(result);
}

int CQuadraturePalette::Export(const GS::UniString& path)
{
    // Both file functions act on the palette's own document.
    return ExportDocument(m_Param, path);
}

int CQuadraturePalette::Import(const GS::UniString& path)
{
    return ImportDocument(m_Param, path);
}
