#pragma once
// The story dialogs: on which stories the current calculation pattern is
// calculated (CDlgSettingFloor, on a copy of the story list), and to which
// stories the reference story's figures are copied (CDlgFloorCopy). Both
// list the stories highest first with a tick each.

#include "addon/dialogs/DlgCheckList.hpp"
#include "addon/document/FloorParam.hpp"

#include <vector>

class CQuadratureParam;

class CDlgSettingFloorCheck : public CDlgCheckColumn {
public:
    CDlgSettingFloorCheck(short dialId, short listItem, short checkItem, class CDlgSettingFloor* dialog);

protected:
    std::optional<bool> RowTick(short row) override;

private:
    CDlgSettingFloor* m_pDialog;
};

class CDlgSettingFloor : public CDlgCheckRows {
public:
    explicit CDlgSettingFloor(CQuadratureParam* param);

    void DoMsgInit(short dialId) override;
    void DoMsgChange(short dialId, short item, long long msgData) override;

    void SetHeaderList(short dialId);
    void SetListItem(short dialId);
    void SetListItem(short dialId, short row) override;
    // Whether the story computes the current pattern by the copy.
    bool IsTicked(const CFloorParam& floor) const;

    CQuadratureParam* m_pParam;
    CFloorParamArray m_FloorParamArray;

protected:
    void SetTick(short dialId, short row, bool on) override;

private:
    CFloorParam* RowFloor(short dialId, short row) const;
    int CurrentTreeCode() const;
};

class CDlgFloorCopyCheck : public CDlgCheckColumn {
public:
    CDlgFloorCopyCheck(short dialId, short listItem, short checkItem, class CDlgFloorCopy* dialog);

protected:
    std::optional<bool> RowTick(short row) override;

private:
    CDlgFloorCopy* m_pDialog;
};

class CDlgFloorCopy : public CDlgCheckRows {
public:
    explicit CDlgFloorCopy(CQuadratureParam* param);

    void DoMsgInit(short dialId) override;
    void DoMsgTrack(short dialId, short item, long long msgData) override;

    void SetHeaderList(short dialId);
    void SetListItem(short dialId, short row) override;
    void EnableItem(short dialId);
    // The row's position in the story list; -1 when it has none.
    int RowPosition(short dialId, short row) const;

    short m_RefFloor;
    std::vector<bool> m_TargetArray;
    CFloorParamArray* m_pFloorParamArray;
    CQuadratureParam* m_pParam;

protected:
    void SetTick(short dialId, short row, bool on) override;
};
