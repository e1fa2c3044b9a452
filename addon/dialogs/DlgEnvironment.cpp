/*
 * Builds eight tab pages, each pointing into part of the working copy m_EnvParam. DoMsgInit gives
 * each page the dialog id of its tab page. Every event then goes through PageOf: an event of a
 * page's id is handed to that page, and any other is handled as an item of the main dialog. OK
 * asks each page to save. Import reloads the working copy and makes each page show it again.
 * ShowPathname shows the settings file's path and a custom label whenever the working copy differs
 * from the file copy.
 */
#include "addon/dialogs/DlgEnvironment.hpp"

#include "addon/dialogs/DlgEnvironmentTab1.hpp"
#include "addon/dialogs/DlgEnvironmentTab12.hpp"
#include "addon/dialogs/DlgEnvironmentTab2.hpp"
#include "addon/dialogs/DlgEnvironmentTab3.hpp"
#include "addon/dialogs/DlgEnvironmentTab5.hpp"
#include "addon/dialogs/DlgEnvironmentTab8.hpp"
#include "addon/dialogs/DlgEnvironmentTab9.hpp"
#include "addon/dialogs/DlgEnvironmentTabTree.hpp"
#include "addon/dialogs/DlgFileBrowse.hpp"

// The order of pages must follow the tab order, because DoMsgInit takes the tab page for entry i
// from position i + 1.
CDlgEnvironment::CDlgEnvironment(CQuadratureParam* param) : CDGDlgCore(IDD), m_pParam(param)
{
    CEnvParam& env = m_EnvParam;
    m_TabArray.push_back(std::make_unique<CDlgEnvironmentTab1>(param, &env.m_RoundTypeParamArray));
    m_TabArray.push_back(std::make_unique<CDlgEnvironmentTab2>(param, &env));
    m_TabArray.push_back(std::make_unique<CDlgEnvironmentTabTree>(param, &env.m_QuadratureParamArray));
    m_TabArray.push_back(std::make_unique<CDlgEnvironmentTab8>(param, &env));
    m_TabArray.push_back(std::make_unique<CDlgEnvironmentTab9>(&env.m_Area1ListAttr, &env.m_Area2ListAttr,
                                                               &env.m_Area4ListAttr, &env.m_AutoAreaListAttr));
    m_TabArray.push_back(std::make_unique<CDlgEnvironmentTab12>(&env.m_TotalAreaParam));
    m_TabArray.push_back(std::make_unique<CDlgEnvironmentTab3>(&env.m_TriangleAttr, &env.m_RectAttr,
                                                               &env.m_TrapezoidAttr));
    m_TabArray.push_back(
        std::make_unique<CDlgEnvironmentTab5>(&env.m_ArcAttr, &env.m_CircleAttr, &env.m_EllipseAttr));
}

CDlgEnvironment::~CDlgEnvironment() = default;

// An id of 0 means the page has no dialog yet, so before DoMsgInit no event is sent to a page.
// Null means the event belongs to the main dialog.
CDGDlgTabCore* CDlgEnvironment::PageOf(short dialId)
{
    for (std::unique_ptr<CDGDlgTabCore>& page : m_TabArray)
        if (page->m_DialogID != 0 && page->m_DialogID == dialId)
            return page.get();
    return nullptr;
}

void CDlgEnvironment::DoMsgInit(short dialId)
{
    // Kept so that ShowPathname can write to the main dialog while it is handling a page's event.
    m_EnvDialogID = dialId;
    for (std::size_t i = 0; i < m_TabArray.size(); ++i) {
        // Tab page numbers count from 1.
        m_TabArray[i]->m_DialogID = DGTabControlGetTabPageId(dialId, ITEM_TAB, static_cast<short>(i + 1));
        m_TabArray[i]->DoMsgInit();
    }
    ShowPathname();
}

bool CDlgEnvironment::UpdateData(short, bool)
{
    return true;
}

short CDlgEnvironment::DoMsgClick(short dialId, short item, long long msgData)
{
    if (CDGDlgTabCore* page = PageOf(dialId)) {
        page->DoMsgClick(item, msgData);
        // A page's edit may make the working copy differ from the file copy, so the custom label
        // is refreshed after it.
        ShowPathname();
        return 0;
    }
    switch (item) {
    case DG_OK:
        // The first page that refuses to save stops the loop, and the dialog stays open. Pages
        // after it are not asked.
        for (std::unique_ptr<CDGDlgTabCore>& page : m_TabArray)
            if (!page->UpdateData(true))
                return 0;
        return DG_OK;
    case DG_CANCEL:
        return DG_CANCEL;
    case ITEM_IMPORT:
        DoImport();
        // Each page shows the newly loaded values again.
        for (std::unique_ptr<CDGDlgTabCore>& page : m_TabArray)
            page->UpdateData(false);
        ShowPathname();
        return 0;
    case ITEM_EXPORT:
        DoExport();
        return 0;
    default:
        return 0;
    }
}

void CDlgEnvironment::DoMsgChange(short dialId, short item, long long msgData)
{
    if (CDGDlgTabCore* page = PageOf(dialId)) {
        page->DoMsgChange(item, msgData);
        ShowPathname();
    }
}

void CDlgEnvironment::DoMsgTrack(short dialId, short item, long long msgData)
{
    if (CDGDlgTabCore* page = PageOf(dialId))
        page->DoMsgTrack(item, msgData);
}

short CDlgEnvironment::DoMsgDragDrop(short dialId, short item, DG::DragDropEventArg* arg)
{
    CDGDlgTabCore* page = PageOf(dialId);
    return page != nullptr ? page->DoMsgDragDrop(item, arg) : 0;
}

void CDlgEnvironment::DoMsgResize(short dialId, DG::ResizeEventArg* arg)
{
    // Only the Resizing step is acted on.
    if (arg == nullptr || arg->subMessage != DG::Resizing)
        return;
    if (CDGDlgTabCore* page = PageOf(dialId)) {
        page->DoMsgResize(arg);
        return;
    }
    // OK and Cancel move with the growth, the tab control grows both ways, the path moves down and
    // widens, and the other three items only move down.
    const short h = arg->hGrow;
    const short v = arg->vGrow;
    DGBeginMoveGrowItems(dialId);
    DGMoveItem(dialId, DG_OK, h, v);
    DGMoveItem(dialId, DG_CANCEL, h, v);
    DGGrowItem(dialId, ITEM_TAB, h, v);
    DGMoveGrowItem(dialId, ITEM_PATH, 0, v, h, 0);
    for (short item : {ITEM_CUSTOM, ITEM_IMPORT, ITEM_EXPORT})
        DGMoveItem(dialId, item, 0, v);
    DGEndMoveGrowItems(dialId);
}

short CDlgEnvironment::DoMsgClose(short, short item)
{
    // The closing item is returned as it is.
    return item;
}

void CDlgEnvironment::ShowPathname()
{
    SetItemText(m_EnvDialogID, ITEM_PATH, m_PrefsPath);
    SetItemText(m_EnvDialogID, ITEM_CUSTOM,
                m_EnvParam == m_EnvParamFile ? GS::UniString() : GS::UniString("カスタム", CC_UTF8));
}

void CDlgEnvironment::DoImport()
{
    GS::UniString path;
    if (!DoBrowse(true, path))
        return;
    // Paths stay UTF-8: the host's 8-bit set cannot hold every file name.
    if (m_EnvParam.LoadData(path)) {
        m_PrefsPath = path;
        m_EnvParamFile = m_EnvParam;
    } else {
        m_PrefsPath = GS::UniString();
        m_EnvParamFile = CEnvParam();
    }
    ShowPathname();
}

void CDlgEnvironment::DoExport()
{
    GS::UniString path;
    if (!DoBrowse(false, path))
        return;
    // Only the working copy is written. The path shown and the file copy are left as they were.
    m_EnvParam.SaveData(path);
}

bool CDlgEnvironment::DoBrowse(bool open, GS::UniString& path)
{
    // Built once on first use and shared by import and export.
    static const CDlgFileKind kind{"ソルカ設定　ｲﾝﾎﾟｰﾄ", "ソルカ設定　ｴｸｽﾎﾟｰﾄ", "dat", "ソルカ設定ﾌｧｲﾙ (*.dat)"};
    return DlgBrowseFile(open, path, kind);
}
