#pragma once
// The cell editors of the figure list: each column that edits its cells
// writes the cell's text or lays its pop-up over the selected row's cell,
// showing the row figure's value.

#include "addon/document/QuadratureParam.hpp"
#include "platform/dialogs/DGListItemParam.hpp"

// What the four editors share; a kind gives the cell text and the value.
class CQuadratureFunc1ItemCore : public CDGListItemParamCore {
public:
    CQuadratureFunc1ItemCore(short dialId, short listItem, short width, const GS::UniChar* title, short justFlag,
                             short editItem, CQuadratureParam* param)
        : CDGListItemParamCore(dialId, listItem, width, title, justFlag, editItem, 0), m_pParam(param) {}

    void Func(short row, short column, bool writeText) override;

    virtual GS::UniString GetText(CArea1Object* figure) const = 0;
    virtual long long GetValue(const CArea1Object* figure) const = 0;

    CQuadratureParam* m_pParam;
};

class CQuadratureFunc1ItemType1 : public CQuadratureFunc1ItemCore {
public:
    using CQuadratureFunc1ItemCore::CQuadratureFunc1ItemCore;
    GS::UniString GetText(CArea1Object* figure) const override;
    long long GetValue(const CArea1Object* figure) const override { return figure->m_ItemType1; }
};

class CQuadratureFunc1ItemType2 : public CQuadratureFunc1ItemCore {
public:
    using CQuadratureFunc1ItemCore::CQuadratureFunc1ItemCore;
    GS::UniString GetText(CArea1Object* figure) const override;
    long long GetValue(const CArea1Object* figure) const override { return figure->m_ItemType2; }
};

class CQuadratureFunc1RoundType : public CQuadratureFunc1ItemCore {
public:
    using CQuadratureFunc1ItemCore::CQuadratureFunc1ItemCore;
    GS::UniString GetText(CArea1Object* figure) const override;
    long long GetValue(const CArea1Object* figure) const override { return figure->m_RoundType; }
};

class CQuadratureFunc1AutoCr : public CQuadratureFunc1ItemCore {
public:
    using CQuadratureFunc1ItemCore::CQuadratureFunc1ItemCore;
    GS::UniString GetText(CArea1Object* figure) const override;
    long long GetValue(const CArea1Object* figure) const override { return figure->m_bAutoCr ? 1 : 0; }
};

// The name of a numbering style and of a line-break mode, empty when the
// table has no such entry.
GS::UniString ItemType2Name(CQuadratureParam* param, CItemType2Table::ITEMTYPE code);
GS::UniString AutoCrName(CQuadratureParam* param, bool autoCr);
// The name of the automatic area of the current story that made the figure;
// empty when it belongs to none.
GS::UniString AutoAreaName(CQuadratureParam* param, const CArea1Object* figure);
