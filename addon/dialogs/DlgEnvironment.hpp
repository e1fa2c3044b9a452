#pragma once
// The settings dialog: a working copy of the document's settings spread over
// eight tab pages, with import from and export to settings files. It hands
// its copies back; the caller decides what to take.

#include <memory>
#include <vector>

#include "addon/document/EnvParam.hpp"
#include "addon/document/QuadratureParamArray.hpp"
#include "platform/dialogs/DGDlgCore.hpp"
#include "platform/dialogs/DGDlgTabCore.hpp"

class CQuadratureParam;

class CDlgEnvironment : public CDGDlgCore {
public:
    enum { IDD = 32500, ITEM_IMPORT = 3, ITEM_EXPORT = 4, ITEM_PATH = 5, ITEM_CUSTOM = 6, ITEM_TAB = 7 };

    explicit CDlgEnvironment(CQuadratureParam* param);
    // The pages point into the working copy.
    CDlgEnvironment(const CDlgEnvironment&) = delete;
    CDlgEnvironment& operator=(const CDlgEnvironment&) = delete;
    ~CDlgEnvironment() override;

    bool UpdateData(short dialId, bool save) override;
    short DoMsgClick(short dialId, short item, long long msgData) override;
    void DoMsgChange(short dialId, short item, long long msgData) override;
    void DoMsgTrack(short dialId, short item, long long msgData) override;
    void DoMsgInit(short dialId) override;
    short DoMsgClose(short dialId, short item) override;
    void DoMsgResize(short dialId, DG::ResizeEventArg* arg) override;
    short DoMsgDragDrop(short dialId, short item, DG::DragDropEventArg* arg) override;

    void ShowPathname();
    void DoImport();
    void DoExport();
    static bool DoBrowse(bool open, GS::UniString& path);

    // The working copy, which the pages edit in place.
    CEnvParam m_EnvParam;
    // The settings as last read from a settings file.
    CEnvParam m_EnvParamFile;
    GS::UniString m_PrefsPath;
    // Filled and compared by the caller only.
    CQuadratureParamArray m_QuadratureParamArray;
    std::vector<std::unique_ptr<CDGDlgTabCore>> m_TabArray;
    CQuadratureParam* m_pParam;

private:
    CDGDlgTabCore* PageOf(short dialId);

    short m_EnvDialogID = 0;
};
