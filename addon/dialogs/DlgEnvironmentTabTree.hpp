#pragma once
// Settings page of the stored calculation patterns: new, copy, delete,
// export and import of patterns, and the editing of the selected pattern's
// tree (items, names, rounding rules, drag and drop). Only the working
// copy's patterns change; the document is never touched.

#include <cstdint>
#include <vector>

#include "platform/dialogs/DGDlgTabCore.hpp"

class CAreaTree;
class CQuadratureParam;
class CQuadratureParamArray;

class CDlgEnvironmentTabTree : public CDGDlgTabCore {
public:
    enum {
        IDD = 32505,
        ITEM_NEW = 2,
        ITEM_COPY = 3,
        ITEM_DELETE = 4,
        ITEM_EXPORT = 5,
        ITEM_IMPORT = 6,
        ITEM_PATTERNS = 7,
        ITEM_ITEM_INSERT = 9,
        ITEM_ITEM_COPY = 10,
        ITEM_ITEM_DELETE = 11,
        ITEM_ITEM_EDIT = 12,
        ITEM_TREE = 13
    };

    CDlgEnvironmentTabTree(CQuadratureParam* param, CQuadratureParamArray* patterns);

    void DoMsgChange(short item, long long msgData) override;
    void SetEnableItem() override;
    bool UpdateData(bool save) override;
    void DoMsgInit() override;
    void DoMsgClick(short item, long long msgData) override;
    void DoMsgTrack(short item, long long msgData) override;
    void DoMsgClose() override;
    void DoMsgResize(DG::ResizeEventArg* arg) override;
    short DoMsgDragDrop(short item, DG::DragDropEventArg* arg) override;

    // The pattern chosen in the pop-up, or null.
    CQuadratureParam* GetWork();
    void SetTreeList();
    void SetTreeItem();
    // The selected tree items in the host's order.
    std::vector<std::int32_t> GetSelTree();

    void DoTreeAdd();
    void DoTreeCopy();
    void DoTreeDelete();
    void DoSave();
    void DoLoad();
    static bool DoBrowse(bool open, GS::UniString& path);

    void DoItemInsert();
    void DoItemCopy();
    void DoItemDelete();
    void DoItemEdit();
    bool CheckDelete(std::int32_t tvItem);

    CQuadratureParamArray* m_pQuadratureParamArray;
    CQuadratureParam* m_pParam;

private:
    CAreaTree* NodeOf(std::int32_t tvItem);
    // Whether the pop-up lists the patterns as they are.
    bool IsListCurrent();
    // The selected item whose node is a folder below the top folder, or the
    // top folder itself: exactly one item selected.
    std::int32_t SingleSelection();
    bool IsTopFolder(std::int32_t tvItem);
    void DoDrop(const DG::DragDropEventArg& arg);
};
