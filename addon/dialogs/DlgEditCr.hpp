#pragma once
// The formula line-break dialogs: the breaks of one figure's formula
// (CDlgEditCr1), of one calculation element's formula on the current story
// (CDlgEditCr2) and of one subtotal folder's (CDlgEditCr4, which may also
// take a formula typed by hand). Each works on copies that its caller reads
// back after OK.

#include "addon/areas/Area2Object.hpp"
#include "addon/areas/Area4Object.hpp"
#include "addon/areas/AreaTree.hpp"
#include "addon/dialogs/DlgCheckList.hpp"
#include "addon/document/CrMark.hpp"
#include "platform/dialogs/DGDlgCore.hpp"

#include <memory>
#include <vector>

class CQuadratureParam;

// The common design: a list of the terms with a break column, a preview
// and the choice between automatic and chosen breaks.
class CDlgEditCrBase : public CDGDlgCore {
public:
    // Item numbers of one layout.
    struct Items {
        short autoRadio;
        short termRadio;
        short preview;
        short check;
        short list;
        short splitter;
        short termWidth;
        short typedEdit;  // 0: none
    };

    CDlgEditCrBase(short resId, CQuadratureParam* param, const Items& items);
    ~CDlgEditCrBase() override;

    bool UpdateData(short dialId, bool save) override;
    short DoMsgClick(short dialId, short item, long long msgData) override;
    void DoMsgChange(short dialId, short item, long long msgData) override;
    void DoMsgTrack(short dialId, short item, long long msgData) override;
    void DoMsgInit(short dialId) override;
    short DoMsgClose(short dialId, short item) override;
    void DoMsgResize(short dialId, DG::ResizeEventArg* arg) override;
    void DoMsgSplitterDrag(short dialId, short item, DG::SplitterDragEventArg* arg) override;
    short DoMsgListHeaderResize(short dialId, short item, DG::ListBoxHeaderEventArg* arg) override;

    virtual void EnableItem(short dialId);
    void SetListItem(short dialId);
    void SetListItem(short dialId, short row);
    void ShowEquation(short dialId);
    CSelectList GetSelList(short dialId) const;

    // The automatic flag that rules the marks.
    virtual bool& AutoFlag() = 0;

    std::vector<GS::UniString> m_EquationList;
    CDGListItemParamArray* m_pListInfoParam = nullptr;
    short m_SplitterPos = 0;
    CQuadratureParam* m_pParam;

protected:
    // The break after term i (from 0), or null when the term has none.
    virtual CCrMark* Mark(std::size_t i) = 0;
    // Sets every mark by the line width of the schedule style.
    virtual void ApplyAutoRule() = 0;
    virtual void LoadChoice(short dialId);
    // Cr2 rebuilds its rows when breaks are chosen by hand.
    virtual bool RebuildRowsOnTermChoice() const { return false; }
    // Changes of the items only the folder dialog has.
    virtual void DoMsgChangeOther(short dialId, short item) { (void)dialId; (void)item; }
    // Choosing automatic or chosen breaks leaves a typed formula.
    virtual void LeaveTyped() {}
    void DoMsgChangeCheck(short dialId);
    void RefreshList() { m_pListInfoParam->SetList(false); }

    Items m_Items;
};

class CDlgEditCr1 : public CDlgEditCrBase {
public:
    // The terms are the figure's formula with every gap marked, cut at "#".
    CDlgEditCr1(CQuadratureParam* param, std::vector<GS::UniString> terms, CCrMarkArray& marks, bool autoCr);

    bool& AutoFlag() override { return m_bAutoCr; }

    CCrMarkArray m_CrMarkArray;
    bool m_bAutoCr;

protected:
    CCrMark* Mark(std::size_t i) override;
    void ApplyAutoRule() override;
};

class CDlgEditCr2 : public CDlgEditCrBase {
public:
    // The element's formula on the host's current story; the last argument
    // is not used.
    CDlgEditCr2(CQuadratureParam* param, CArea2Object* element, CArea2ListArray2* unused);

    bool& AutoFlag() override { return m_bAutoCr; }

    // The element's record of the current story; entry i of the stored
    // order carries the mark the caller copies back to entry i.
    CArea2ObjectFloor m_FloorRecord;
    bool m_bAutoCr;

protected:
    CCrMark* Mark(std::size_t i) override;
    void ApplyAutoRule() override;
    bool RebuildRowsOnTermChoice() const override { return true; }

private:
    // The copied entries in the order of the formula's terms.
    std::vector<CArea2List*> m_TermEntries;
};

class CDlgEditCr4 : public CDlgEditCrBase {
public:
    // The folder and the children of its tree node.
    CDlgEditCr4(CQuadratureParam* param, CArea4Object* folder, std::vector<CAreaTree>& children);

    bool& AutoFlag() override { return m_pArea4->m_bAutoCr; }
    void EnableItem(short dialId) override;

    CAreaTreeArray m_Children;
    GS::UniString m_ManualEquation;
    bool m_bManual = false;
    // Built from the folder; holds the automatic flag the dialog edits.
    std::unique_ptr<CArea4Object> m_pArea4;

protected:
    CCrMark* Mark(std::size_t i) override;
    void ApplyAutoRule() override;
    void LoadChoice(short dialId) override;
    void DoMsgChangeOther(short dialId, short item) override;
    void LeaveTyped() override { m_bManual = false; }

private:
    // The copied children in the order of the formula's terms.
    std::vector<CAreaTree*> m_TermChildren;
};
