#pragma once
// The cell editors of the schedule tree palette's area list: each writes its
// column's text for a row and lays its control over the selected row's cell,
// loaded with the row's value. A row carries its tree node.

#include "platform/dialogs/DGListItemParam.hpp"

class CAreaObject;
class CAreaTree;
class CQuadratureFunc2;
class CQuadratureParam;

// "小数点第%d位" of a digit index.
GS::UniString DigitText(int digit);

class CQuadratureFunc2CellEditor : public CDGListItemParamCore {
public:
    CQuadratureFunc2CellEditor(CQuadratureFunc2* palette, short dialId, short listItem, short width,
                               const GS::UniChar* title, short justFlag, short editItem, short columnId);

    void Func(short row, short column, bool writeText) override;

protected:
    // Whether the column shows anything for the row.
    virtual bool Applies(CAreaTree* node, CAreaObject* object) const;
    // Whether the control is laid over the row (only asked when it applies).
    virtual bool HasControl(CAreaTree*, CAreaObject*) const { return true; }
    virtual GS::UniString Text(CAreaTree* node, CAreaObject* object) const = 0;
    // Pop-ups select the entry of this value.
    virtual long long Value(CAreaTree* node, CAreaObject* object) const = 0;
    virtual void Load(CAreaTree* node, CAreaObject* object);

    CQuadratureParam* m_pParam;
    CQuadratureFunc2* m_pPalette;
};

#define QUAD_FUNC2_EDITOR(Name)                                                                          \
    class Name : public CQuadratureFunc2CellEditor {                                                     \
    public:                                                                                              \
        using CQuadratureFunc2CellEditor::CQuadratureFunc2CellEditor;                                    \
                                                                                                         \
    protected:                                                                                           \
        bool Applies(CAreaTree* node, CAreaObject* object) const override;                               \
        bool HasControl(CAreaTree* node, CAreaObject* object) const override;                            \
        GS::UniString Text(CAreaTree* node, CAreaObject* object) const override;                         \
        long long Value(CAreaTree* node, CAreaObject* object) const override;                            \
        void Load(CAreaTree* node, CAreaObject* object) override;                                        \
    }

QUAD_FUNC2_EDITOR(CQuadratureFunc2ItemType1);
QUAD_FUNC2_EDITOR(CQuadratureFunc2ItemType2);
QUAD_FUNC2_EDITOR(CQuadratureFunc2Operator);
QUAD_FUNC2_EDITOR(CQuadratureFunc2Name);
QUAD_FUNC2_EDITOR(CQuadratureFunc2ListType);
QUAD_FUNC2_EDITOR(CQuadratureFunc2Equation);
QUAD_FUNC2_EDITOR(CQuadratureFunc2OrgArea);
QUAD_FUNC2_EDITOR(CQuadratureFunc2RoundType);
QUAD_FUNC2_EDITOR(CQuadratureFunc2ShowTotal);
QUAD_FUNC2_EDITOR(CQuadratureFunc2AutoCr);
QUAD_FUNC2_EDITOR(CQuadratureFunc2BldRoundType);
QUAD_FUNC2_EDITOR(CQuadratureFunc2BldRoundDigit);
QUAD_FUNC2_EDITOR(CQuadratureFunc2FlrRoundType);
QUAD_FUNC2_EDITOR(CQuadratureFunc2FlrRoundDigit);
QUAD_FUNC2_EDITOR(CQuadratureFunc2AreaType);
QUAD_FUNC2_EDITOR(CQuadratureFunc2AreaColor);

#undef QUAD_FUNC2_EDITOR
