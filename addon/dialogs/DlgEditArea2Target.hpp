#pragma once
// Two check lists of one build: the calculation elements to which an
// automatic area is assigned on the current story (CDlgEditArea2Target), and
// the columns the schedule palette's area list shows (CDlgEditAreaListItem).
// Both return their rows; the caller applies them after OK.

#include "addon/dialogs/DlgCheckList.hpp"
#include "addon/document/AreaListItem.hpp"

#include <vector>

class CArea2Object;

// One row of the assignment list.
class CDlgEditArea2TargetWork {
public:
    CArea2Object* m_pArea2 = nullptr;
    bool m_bCheck = false;
    // Assigned when the dialog opened; the caller's, never changed here.
    bool m_bOrgCheck = false;
};

class CDlgEditArea2TargetCheck : public CDlgCheckColumn {
public:
    CDlgEditArea2TargetCheck(short dialId, short listItem, short checkItem);

protected:
    std::optional<bool> RowTick(short row) override;
};

class CDlgEditAreaListItemCheck : public CDlgCheckColumn {
public:
    CDlgEditAreaListItemCheck(short dialId, short listItem, short checkItem);

protected:
    std::optional<bool> RowTick(short row) override;
};

// The common list: "名前", the check column and an empty last column.
class CDlgNamedCheckList : public CDlgCheckRows {
public:
    explicit CDlgNamedCheckList(short resId);

    void DoMsgInit(short dialId) override;
    void SetListItem(short dialId, short row) override;
    // One row per record, each filled.
    void SetListItem(short dialId);
    void SetHeaderList(short dialId);

protected:
    virtual CDGListItemParamCore* MakeCheckColumn(short dialId) = 0;
    virtual std::size_t RowCount() const = 0;
    virtual void* Record(std::size_t i) = 0;
    virtual GS::UniString RowName(std::size_t i) const = 0;
};

class CDlgEditArea2Target : public CDlgNamedCheckList {
public:
    CDlgEditArea2Target();

    std::vector<CDlgEditArea2TargetWork> m_WorkArray;

protected:
    CDGListItemParamCore* MakeCheckColumn(short dialId) override;
    std::size_t RowCount() const override { return m_WorkArray.size(); }
    void* Record(std::size_t i) override { return &m_WorkArray[i]; }
    GS::UniString RowName(std::size_t i) const override;
    void SetTick(short dialId, short row, bool on) override;
};

class CDlgEditAreaListItem : public CDlgNamedCheckList {
public:
    explicit CDlgEditAreaListItem(const CAreaListItemArray* columns);

    std::vector<CAreaListItem> m_AreaListItemArray;

protected:
    CDGListItemParamCore* MakeCheckColumn(short dialId) override;
    std::size_t RowCount() const override { return m_AreaListItemArray.size(); }
    void* Record(std::size_t i) override { return &m_AreaListItemArray[i]; }
    GS::UniString RowName(std::size_t i) const override { return m_AreaListItemArray[i].m_Label; }
    void SetTick(short dialId, short row, bool on) override;
};
