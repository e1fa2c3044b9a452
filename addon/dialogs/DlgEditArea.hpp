#pragma once
// The edit dialogs of one tree item: a calculation element (CDlgEditArea2)
// and a subtotal folder or several items at once (CDlgEditArea4). Both edit
// the item's default name, the pattern name for the pattern's top item and
// the node's two rounding rules on copies that the caller applies after OK.

#include "addon/areas/Area2Object.hpp"
#include "addon/areas/AreaObject.hpp"
#include "addon/document/RoundTypeParam.hpp"
#include "platform/dialogs/DGDlgCore.hpp"

class CQuadratureParam;

// What the two dialogs share: their names, rules and the items that show
// them (edits 5 and 7, type pop-ups 10 and 13, digit pop-ups 11 and 14).
class CDlgEditAreaCore : public CDGDlgCore {
public:
    CDlgEditAreaCore(short resId, CQuadratureParam* param, bool editName, bool editPatternName);

    short DoMsgClose(short dialId, short item) override;

    CAreaNameArray m_Name;
    GS::UniString m_PatternName;
    CRoundTypeItem m_AllFloorRoundType;
    CRoundTypeItem m_FloorRoundType;
    CQuadratureParam* m_pParam;
    bool m_bEditPatternName;
    bool m_bEditName;

protected:
    void FillRulePopUps(short dialId);
    void LoadNamesAndRules(short dialId);
    // The pattern name as typed; false after the alert when it is empty.
    bool StorePatternName(short dialId);
    void StoreRules(short dialId);
    void EnableNames(short dialId);
    // A type chosen in pop-up 10 or 13, or the stored one back when the
    // choice is refused.
    void ChangeType(short dialId, short item, bool defaultAllowed);
};

// Reads a typed area in square metres into 1e-6 m²: the decimal exactly,
// places past the sixth truncated, thousands separators ignored; a text
// without a number gives 0. False, with the area untouched, for a value
// beyond the range of the area or not finite.
bool ReadTypedArea(const GS::UniString& text, long long& area);

class CDlgEditArea2 : public CDlgEditAreaCore {
public:
    CDlgEditArea2(CQuadratureParam* param, bool editName, bool editPatternName);

    bool UpdateData(short dialId, bool save) override;
    void DoMsgChange(short dialId, short item, long long msgData) override;
    void DoMsgTrack(short dialId, short item, long long msgData) override;
    void DoMsgInit(short dialId) override;
    void DoMsgResize(short dialId, DG::ResizeEventArg* arg) override;

    void EnableItem(short dialId);

    CArea2ObjectFloor::MODE m_Mode = CArea2ObjectFloor::MODE_LIST;
    GS::UniString m_ManualEquation;
    long long m_ManualArea = 0;

private:
    void ShowManualArea(short dialId);
};

class CDlgEditArea4 : public CDlgEditAreaCore {
public:
    CDlgEditArea4(CQuadratureParam* param, bool editName, bool editPatternName);

    bool UpdateData(short dialId, bool save) override;
    void DoMsgChange(short dialId, short item, long long msgData) override;
    void DoMsgInit(short dialId) override;

    void EnableItem(short dialId);
};
