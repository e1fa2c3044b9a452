/*
 * Implements the cell editors of the palette's lists. On each call, an editor reads the row's tree
 * node from the list row's user data, looks up the node's area object by code, and then either
 * writes the column text or lays its control over the cell and loads it. Each column class
 * supplies Applies, HasControl, Text, Value and Load, mostly through macros: pop-up columns select
 * the entry whose user data equals Value, and text columns put Text into an edit field.
 * Element-only columns read the element's record for the active story through FloorOf.
 */
#include "addon/palettes/QuadratureFunc2Editors.hpp"

#include "addon/document/QuadratureParam.hpp"
#include "addon/palettes/QuadratureFunc2.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/dialogs/DGDlgCore.hpp"
#include "platform/gsutil/GSUtil.hpp"

#include <cstdio>

// The format is converted from UTF-8, so its non-ASCII text reaches the UniString intact.
GS::UniString DigitText(int digit)
{
    char text[32];
    std::snprintf(text, sizeof text, "小数点第%d位", digit);
    return GS::UniString(text, CC_UTF8);
}

// For example, {"A","B","C"} gives "A,B,C", and an empty vector gives an empty string.
GS::UniString JoinNames(const std::vector<GS::UniString>& names)
{
    GS::UniString text;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0)
            text += GS::UniString(u",");
        text += names[k];
    }
    return text;
}

namespace {

// Null when the object is not a CArea2Object.
CArea2Object* ElementOf(CAreaObject* object)
{
    return dynamic_cast<CArea2Object*>(object);
}

// The element's record for the host's current story (made when missing).
CArea2ObjectFloor* FloorOf(CAreaObject* object)
{
    // Null for any object that is not an element.
    CArea2Object* element = ElementOf(object);
    return element != nullptr ? element->m_FloorArray.SearchFloor(CGSUtil::GetActStory()) : nullptr;
}

// True only for an element whose active-story record is in manual mode.
bool TypedByHand(CAreaObject* object)
{
    CArea2ObjectFloor* floor = FloorOf(object);
    return floor != nullptr && floor->m_Mode == CArea2ObjectFloor::MODE_MANUAL;
}

// True only for a CArea4Object with a manual equation stored for the active story.
bool HasManualEquation(CAreaObject* object)
{
    auto* folder = dynamic_cast<CArea4Object*>(object);
    return folder != nullptr && folder->m_ManualEquationArray.Search(CGSUtil::GetActStory()) != nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// The family

CQuadratureFunc2CellEditor::CQuadratureFunc2CellEditor(CQuadratureFunc2* palette, short dialId, short listItem,
                                                       short width, const GS::UniChar* title, short justFlag,
                                                       short editItem, short columnId) :
    CDGListItemParamCore(dialId, listItem, width, title, justFlag, editItem, columnId),
    m_pParam(palette->Document()), m_pPalette(palette)
{
}

// By default, every row with a node and an object shows the column.
bool CQuadratureFunc2CellEditor::Applies(CAreaTree*, CAreaObject*) const
{
    return true;
}

// Default pop-up load: selects the entry whose user data equals Value for the row.
void CQuadratureFunc2CellEditor::Load(CAreaTree* node, CAreaObject* object)
{
    CDGDlgCore::PopUpSelectItemUserData(m_DialogID, m_EditItem, Value(node, object));
}

// Rows start at 1, so a row below 1 is ignored. With writeText set, the call fills the cell's
// text; otherwise it attaches or detaches the edit control for the cell.
void CQuadratureFunc2CellEditor::Func(short row, short column, bool writeText)
{
    if (row < 1)
        return;
    auto* node = reinterpret_cast<CAreaTree*>(DGListGetItemUserData(m_DialogID, m_ListItem, row));
    CAreaObject* object = nullptr;
    if (node != nullptr) {
        object = m_pParam->SearchAreaObject(node->m_AreaCode);
        // An object missing for the node is caught by the assert. The row then shows nothing and
        // gets no control.
        QEL_ASSERT(object != NULL);
    }
    const bool applies = node != nullptr && object != nullptr && Applies(node, object);
    if (writeText) {
        // Rows that do not apply get an empty string, so text left over from an earlier redraw is
        // cleared.
        DGListSetItemText(m_DialogID, m_ListItem, row, column, applies ? Text(node, object) : GS::UniString());
        return;
    }
    if (!applies || !HasControl(node, object)) {
        // Passing 0 detaches any control from the column when the row has nothing to edit.
        DGListSetDialItemOnTabField(m_DialogID, m_ListItem, column, 0);
        return;
    }
    // The control is sized to the cell before it is attached and loaded.
    SetItemSize(row, column);
    DGListSetDialItemOnTabField(m_DialogID, m_ListItem, column, m_EditItem);
    Load(node, object);
}

// ---------------------------------------------------------------------------
// The members

#define QUAD_FUNC2_EDITOR_DEFAULTS(Name, applies, control)                                  \
    bool Name::Applies(CAreaTree* node, CAreaObject* object) const                          \
    {                                                                                       \
        (void)node;                                                                         \
        (void)object;                                                                       \
        return applies;                                                                     \
    }                                                                                       \
    bool Name::HasControl(CAreaTree* node, CAreaObject* object) const                       \
    {                                                                                       \
        (void)node;                                                                         \
        (void)object;                                                                       \
        return control;                                                                     \
    }

// Pop-up columns keep the base Load, which selects by Value.
#define QUAD_FUNC2_POPUP_LOAD(Name)                                                        \
    void Name::Load(CAreaTree* node, CAreaObject* object)                                  \
    {                                                                                      \
        CQuadratureFunc2CellEditor::Load(node, object);                                    \
    }

// Text columns have no pop-up, so Value is unused and returns 0. Load writes Text into the edit
// item.
#define QUAD_FUNC2_TEXT_LOAD(Name)                                                         \
    long long Name::Value(CAreaTree*, CAreaObject*) const { return 0; }                    \
    void Name::Load(CAreaTree* node, CAreaObject* object)                                  \
    {                                                                                      \
        DGSetItemText(m_DialogID, m_EditItem, Text(node, object));                         \
    }

QUAD_FUNC2_EDITOR_DEFAULTS(CQuadratureFunc2ItemType1, true, true)
QUAD_FUNC2_POPUP_LOAD(CQuadratureFunc2ItemType1)
GS::UniString CQuadratureFunc2ItemType1::Text(CAreaTree*, CAreaObject* object) const
{
    return object->GetMarkStr(m_pParam);
}
long long CQuadratureFunc2ItemType1::Value(CAreaTree*, CAreaObject* object) const
{
    return object->m_ItemType1;
}

QUAD_FUNC2_EDITOR_DEFAULTS(CQuadratureFunc2ItemType2, true, true)
QUAD_FUNC2_POPUP_LOAD(CQuadratureFunc2ItemType2)
GS::UniString CQuadratureFunc2ItemType2::Text(CAreaTree*, CAreaObject* object) const
{
    // An m_ItemType2 code with no table entry shows as empty text.
    const CItemType2Table* style = m_pParam->m_ItemType2Table.SearchFromCode(object->m_ItemType2);
    return style != nullptr ? style->m_Text : GS::UniString();
}
long long CQuadratureFunc2ItemType2::Value(CAreaTree*, CAreaObject* object) const
{
    return object->m_ItemType2;
}

QUAD_FUNC2_EDITOR_DEFAULTS(CQuadratureFunc2Operator, true, true)
QUAD_FUNC2_POPUP_LOAD(CQuadratureFunc2Operator)
GS::UniString CQuadratureFunc2Operator::Text(CAreaTree* node, CAreaObject*) const
{
    return node->GetOperatorStr(m_pParam);
}
long long CQuadratureFunc2Operator::Value(CAreaTree* node, CAreaObject*) const
{
    return node->m_Operator;
}

QUAD_FUNC2_EDITOR_DEFAULTS(CQuadratureFunc2Name, true, true)
QUAD_FUNC2_TEXT_LOAD(CQuadratureFunc2Name)
GS::UniString CQuadratureFunc2Name::Text(CAreaTree*, CAreaObject* object) const
{
    return object->m_NameArray.GetName(CGSUtil::GetActStory());
}

QUAD_FUNC2_EDITOR_DEFAULTS(CQuadratureFunc2ListType, true, true)
QUAD_FUNC2_POPUP_LOAD(CQuadratureFunc2ListType)
GS::UniString CQuadratureFunc2ListType::Text(CAreaTree*, CAreaObject* object) const
{
    return m_pParam->m_Area2ListTypeTable.GetListTypeStr(object->m_ListType);
}
long long CQuadratureFunc2ListType::Value(CAreaTree*, CAreaObject* object) const
{
    return object->m_ListType;
}

// Shown only for element rows (negative code), and editable only when the active story's record is
// typed by hand. The text is then the manual equation, and otherwise the generated one.
QUAD_FUNC2_EDITOR_DEFAULTS(CQuadratureFunc2Equation, node->m_AreaCode < 0, TypedByHand(object))
QUAD_FUNC2_TEXT_LOAD(CQuadratureFunc2Equation)
GS::UniString CQuadratureFunc2Equation::Text(CAreaTree*, CAreaObject* object) const
{
    if (TypedByHand(object))
        return FloorOf(object)->m_ManualText;
    return object->GetEquation(m_pParam, CGSUtil::GetActStory(), false, 0);
}

// Shown for every row, but editable only for hand-typed elements. A manual area is formatted with
// the digit of the default area rounding rule.
QUAD_FUNC2_EDITOR_DEFAULTS(CQuadratureFunc2OrgArea, true, node->m_AreaCode < 0 && TypedByHand(object))
QUAD_FUNC2_TEXT_LOAD(CQuadratureFunc2OrgArea)
GS::UniString CQuadratureFunc2OrgArea::Text(CAreaTree* node, CAreaObject* object) const
{
    if (node->m_AreaCode < 0 && TypedByHand(object))
        return m_pParam->GetAreaStr(FloorOf(object)->m_ManualArea, m_pParam->GetArea1DefaultRoundType()->m_Digit);
    return object->GetOrgAreaStr(m_pParam, CGSUtil::GetActStory());
}

QUAD_FUNC2_EDITOR_DEFAULTS(CQuadratureFunc2RoundType, true, true)
QUAD_FUNC2_POPUP_LOAD(CQuadratureFunc2RoundType)
GS::UniString CQuadratureFunc2RoundType::Text(CAreaTree*, CAreaObject* object) const
{
    return object->GetRoundTypeStr(m_pParam);
}
long long CQuadratureFunc2RoundType::Value(CAreaTree*, CAreaObject* object) const
{
    return object->m_RoundType;
}

// Only element rows whose object really is a CArea2Object apply, so ElementOf in Text and Value
// gets an element.
QUAD_FUNC2_EDITOR_DEFAULTS(CQuadratureFunc2ShowTotal, node->m_AreaCode < 0 && ElementOf(object) != nullptr, true)
QUAD_FUNC2_POPUP_LOAD(CQuadratureFunc2ShowTotal)
GS::UniString CQuadratureFunc2ShowTotal::Text(CAreaTree*, CAreaObject* object) const
{
    return m_pPalette->m_ShowTotalTable.GetShowTotalStr(ElementOf(object)->m_ShowTotal);
}
long long CQuadratureFunc2ShowTotal::Value(CAreaTree*, CAreaObject* object) const
{
    return ElementOf(object)->m_ShowTotal;
}

// Hidden only for a non-element that has a manual equation for the active story.
QUAD_FUNC2_EDITOR_DEFAULTS(CQuadratureFunc2AutoCr, node->m_AreaCode < 0 || !HasManualEquation(object), true)
QUAD_FUNC2_POPUP_LOAD(CQuadratureFunc2AutoCr)
GS::UniString CQuadratureFunc2AutoCr::Text(CAreaTree*, CAreaObject* object) const
{
    // The flag is looked up as a code in m_AutoCrTable. A missing entry gives empty text.
    const CAutoCrTable* mode = m_pParam->m_AutoCrTable.SearchFromCode(object->m_bAutoCr);
    return mode != nullptr ? mode->m_Text : GS::UniString();
}
long long CQuadratureFunc2AutoCr::Value(CAreaTree*, CAreaObject* object) const
{
    // The flag is mapped to 0 or 1 to match the pop-up entries' user data.
    return object->m_bAutoCr ? 1 : 0;
}

QUAD_FUNC2_EDITOR_DEFAULTS(CQuadratureFunc2BldRoundType, true, true)
QUAD_FUNC2_POPUP_LOAD(CQuadratureFunc2BldRoundType)
GS::UniString CQuadratureFunc2BldRoundType::Text(CAreaTree* node, CAreaObject*) const
{
    // Reads the node's m_RoundTypeAll rule; the Flr columns read m_RoundTypeFloor instead.
    return m_pParam->m_RoundTypeTable.GetRoundTypeStr(static_cast<CRoundTypeTable::ROUNDTYPE>(node->m_RoundTypeAll.m_RoundType));
}
long long CQuadratureFunc2BldRoundType::Value(CAreaTree* node, CAreaObject*) const
{
    return node->m_RoundTypeAll.m_RoundType;
}

QUAD_FUNC2_EDITOR_DEFAULTS(CQuadratureFunc2BldRoundDigit, true, true)
QUAD_FUNC2_POPUP_LOAD(CQuadratureFunc2BldRoundDigit)
GS::UniString CQuadratureFunc2BldRoundDigit::Text(CAreaTree* node, CAreaObject*) const
{
    return DigitText(node->m_RoundTypeAll.m_Digit);
}
long long CQuadratureFunc2BldRoundDigit::Value(CAreaTree* node, CAreaObject*) const
{
    return node->m_RoundTypeAll.m_Digit;
}

QUAD_FUNC2_EDITOR_DEFAULTS(CQuadratureFunc2FlrRoundType, true, true)
QUAD_FUNC2_POPUP_LOAD(CQuadratureFunc2FlrRoundType)
GS::UniString CQuadratureFunc2FlrRoundType::Text(CAreaTree* node, CAreaObject*) const
{
    return m_pParam->m_RoundTypeTable.GetRoundTypeStr(static_cast<CRoundTypeTable::ROUNDTYPE>(node->m_RoundTypeFloor.m_RoundType));
}
long long CQuadratureFunc2FlrRoundType::Value(CAreaTree* node, CAreaObject*) const
{
    return node->m_RoundTypeFloor.m_RoundType;
}

QUAD_FUNC2_EDITOR_DEFAULTS(CQuadratureFunc2FlrRoundDigit, true, true)
QUAD_FUNC2_POPUP_LOAD(CQuadratureFunc2FlrRoundDigit)
GS::UniString CQuadratureFunc2FlrRoundDigit::Text(CAreaTree* node, CAreaObject*) const
{
    return DigitText(node->m_RoundTypeFloor.m_Digit);
}
long long CQuadratureFunc2FlrRoundDigit::Value(CAreaTree* node, CAreaObject*) const
{
    return node->m_RoundTypeFloor.m_Digit;
}

// Shows and selects the mode of the element's active-story record.
QUAD_FUNC2_EDITOR_DEFAULTS(CQuadratureFunc2AreaType, node->m_AreaCode < 0 && ElementOf(object) != nullptr, true)
QUAD_FUNC2_POPUP_LOAD(CQuadratureFunc2AreaType)
GS::UniString CQuadratureFunc2AreaType::Text(CAreaTree*, CAreaObject* object) const
{
    return CArea2ObjectFloor::GetAreaTypeName(FloorOf(object)->m_Mode);
}
long long CQuadratureFunc2AreaType::Value(CAreaTree*, CAreaObject* object) const
{
    return FloorOf(object)->m_Mode;
}

QUAD_FUNC2_EDITOR_DEFAULTS(CQuadratureFunc2AreaColor, true, true)
GS::UniString CQuadratureFunc2AreaColor::Text(CAreaTree*, CAreaObject*) const
{
    // The palette draws the cell.
    return GS::UniString();
}
// The colour value is loaded into a user control rather than a pop-up.
long long CQuadratureFunc2AreaColor::Value(CAreaTree*, CAreaObject* object) const
{
    return object->m_Color;
}
void CQuadratureFunc2AreaColor::Load(CAreaTree*, CAreaObject* object)
{
    DGUserControlSetValue(m_DialogID, m_EditItem, object->m_Color);
}

#undef QUAD_FUNC2_EDITOR_DEFAULTS
#undef QUAD_FUNC2_POPUP_LOAD
#undef QUAD_FUNC2_TEXT_LOAD
