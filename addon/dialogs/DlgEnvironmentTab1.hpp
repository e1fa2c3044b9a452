#pragma once
// Settings page of the rounding sets: pick a set by name, edit its four
// rules, its value of pi and its next-digit-only option; add, rename and
// delete sets. Every change goes into the working copy at once.

#include "platform/dialogs/DGDlgTabCore.hpp"

class CQuadratureParam;
class CRoundTypeParam;
class CRoundTypeParamArray;

class CDlgEnvironmentTab1 : public CDGDlgTabCore {
public:
    enum {
        IDD = 32501,
        ITEM_NEW = 1,
        ITEM_RENAME = 2,
        ITEM_DELETE = 3,
        ITEM_SETS = 4,
        ITEM_AREA1_TYPE = 6,
        ITEM_AREA1_DIGIT = 7,
        ITEM_LIST_TYPE = 9,
        ITEM_LIST_DIGIT = 10,
        ITEM_ANGLE_TYPE = 12,
        ITEM_ANGLE_DIGIT = 13,
        ITEM_LENGTH_TYPE = 15,
        ITEM_LENGTH_DIGIT = 16,
        ITEM_FIXED_TYPE = 18,
        ITEM_PAI = 19,
        ITEM_NEXT_DIGIT = 20
    };

    CDlgEnvironmentTab1(CQuadratureParam* param, CRoundTypeParamArray* sets);

    void DoMsgChange(short item, long long msgData) override;
    void SetEnableItem() override;
    bool UpdateData(bool save) override;
    void DoMsgInit() override;
    void DoMsgClick(short item, long long msgData) override;
    void DoMsgTrack(short item, long long msgData) override;
    void DoMsgClose() override;

    void SetListItem();
    bool UpdateData2(bool save);
    void DoInsert();
    void DoRename();
    void DoDelete();

    CQuadratureParam* m_pParam;
    CRoundTypeParamArray* m_pRoundTypeParamArray;

private:
    // The set chosen in pop-up 4, or null.
    CRoundTypeParam* GetSelected();
};
