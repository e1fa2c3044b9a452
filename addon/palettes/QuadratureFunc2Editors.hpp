#pragma once
// The cell editors of the schedule tree palette's lists: each writes its
// column's text for a row and lays its control over the selected row's cell,
// loaded with the row's value. An area-list row carries its tree node.

#include "platform/dialogs/DGListItemParam.hpp"

#include <functional>
#include <vector>

class CAreaObject;
class CAreaTree;
class CQuadratureFunc2;
class CQuadratureParam;

// "小数点第%d位" of a digit index.
GS::UniString DigitText(int digit);
// The names joined by "," without spaces.
GS::UniString JoinNames(const std::vector<GS::UniString>& names);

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

// Clears the host's element selection, then selects the elements of the
// list's selected rows (a row gives its element or none). A host error code.
GSErrCode SelectRowElements(short dialId, short list, const std::function<bool(short, API_Guid&)>& elementOf);

// Justifications of the palette's list columns.
namespace func2just {
constexpr short kLeft = 0;
constexpr short kCenter = 256;
constexpr short kRight = 512;
} // namespace func2just

// The cell editors of the detail list (a row carries its figure) and of the
// automatic-area list (a row carries its automatic area). The figure's or
// area's side of the cell depends on the element selected in the tree.
class CQuadratureFunc2RowEditor : public CDGListItemParamCore {
public:
    CQuadratureFunc2RowEditor(CQuadratureFunc2* palette, short dialId, short listItem, short width,
                              const GS::UniChar* title, short justFlag, short editItem);

protected:
    // Detaches the control and empties the cell or leaves it.
    void Detach(short column);
    void Lay(short row, short column);

    CQuadratureParam* m_pParam;
    CQuadratureFunc2* m_pPalette;
};

#define QUAD_FUNC2_ROW_EDITOR(Name)                                                                      \
    class Name : public CQuadratureFunc2RowEditor {                                                      \
    public:                                                                                              \
        using CQuadratureFunc2RowEditor::CQuadratureFunc2RowEditor;                                      \
        void Func(short row, short column, bool writeText) override;                                     \
    }

QUAD_FUNC2_ROW_EDITOR(CQuadratureDetail2Operator);
QUAD_FUNC2_ROW_EDITOR(CQuadratureDetail2RoundType);
QUAD_FUNC2_ROW_EDITOR(CQuadratureAutoAreaOperator);
QUAD_FUNC2_ROW_EDITOR(CQuadratureAutoAreaTarget);

#undef QUAD_FUNC2_ROW_EDITOR
