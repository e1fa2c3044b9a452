/*
 * Gives list palettes their common frame: the link to the main palette's document and shared
 * ignore flag, a column set with saved header widths, list resizing, row counting and the exchange
 * of selections with the model. Subclasses build the columns before SetUpColumns, fill the rows,
 * and answer ElementSelectionChange, which this class calls when the model's selection changes
 * while the palette is open. Columns are freed on close and again on destruction, which does
 * nothing if already freed.
 */
#include "addon/palettes/QuadratureListPalette.hpp"

#include "addon/shell/QuadraturePalette.hpp"
#include "library/core/QelAssert.hpp"

// The owner must be the main palette: the document and the ignore flag point into it, so every
// list palette shares one of each. Any other owner leaves both null and fails the assertion.
CQuadratureListPalette::CQuadratureListPalette(short resId, CDGPaletteCore* owner, short listItem)
    : CQuadratureSubPalette(resId, dynamic_cast<CQuadraturePalette*>(owner)), m_pOwner(m_pParent),
      m_pParam(m_pParent != nullptr ? &m_pParent->m_Param : nullptr),
      m_bIgnoreSelection(m_pParent != nullptr ? &m_pParent->m_bIgnoreSelection : nullptr), m_ListItem(listItem)
{
    QEL_ASSERT(m_pOwner != nullptr);
    m_RegisterFlags |= 4;
}

CQuadratureListPalette::~CQuadratureListPalette()
{
    FreeColumns();
}

GSErrCode CQuadratureListPalette::OpenPalette()
{
    CmdOpenPalette();
    return NoError;
}

void CQuadratureListPalette::ClosePalette()
{
    DoPaletteClose();
}

void CQuadratureListPalette::ProjectionNotification(API_NotifyEventID) {}

GSErrCode CQuadratureListPalette::ElementEventHandlerProc(const API_NotifyElementType*)
{
    return NoError;
}

GSErrCode CQuadratureListPalette::SelectionChangeHandler(const API_Neig*)
{
    // Model selection changes reach the list only while the palette is open and its columns exist.
    if (IsOn() && m_pListInfoParam)
        ElementSelectionChange(m_PaletteID);
    return NoError;
}

short CQuadratureListPalette::DoMsgClose(short, short)
{
    // The widths are saved under the palette's resource ID before the columns are freed;
    // SetUpColumns loads them on the next opening.
    if (m_pListInfoParam)
        m_pListInfoParam->SaveHeaderPosition(m_ResID);
    FreeColumns();
    return 0;
}

void CQuadratureListPalette::FreeColumns()
{
    if (!m_pListInfoParam)
        return;
    // The columns are raw pointers built by the subclass, so each is deleted before the array is
    // reset; with no column set nothing happens.
    for (CDGListItemParamCore* column : m_pListInfoParam->m_Items)
        delete column;
    m_pListInfoParam->m_Items.clear();
    m_pListInfoParam.reset();
}

void CQuadratureListPalette::SetUpColumns(short dialId)
{
    m_pListInfoParam->LoadHeaderPosition(m_ResID);
    m_pListInfoParam->InitializeList(false);
    bool sizeable = false, pushable = false, dragable = false;
    DGListGetHeaderFlags(dialId, m_ListItem, &sizeable, &pushable, &dragable);
    // Only the pushable flag is forced on; the other header flags keep their current values.
    DGListSetHeaderFlags(dialId, m_ListItem, sizeable, true, dragable);
}

void CQuadratureListPalette::DoMsgResize(short dialId, DG::ResizeEventArg* arg)
{
    // Only the Resizing sub-message grows the list, by the same horizontal and vertical amounts as
    // the palette.
    if (arg == nullptr || arg->subMessage != DG::Resizing)
        return;
    DGBeginMoveGrowItems(dialId);
    DGGrowItem(dialId, m_ListItem, arg->hGrow, arg->vGrow);
    DGEndMoveGrowItems(dialId);
}

short CQuadratureListPalette::DoMsgListHeaderResize(short, short item, DG::ListBoxHeaderEventArg* arg)
{
    if (item == m_ListItem && m_pListInfoParam)
        m_pListInfoParam->DoMsgListHeaderResize(arg);
    return 0;
}

void CQuadratureListPalette::DoMsgTrack(short, short, long long) {}

short CQuadratureListPalette::CloseToOwner(short item)
{
    if (m_pOwner != nullptr)
        m_pOwner->ShowPalette();
    return item;
}

std::vector<short> CQuadratureListPalette::GetSelList(short dialId)
{
    std::vector<short> rows;
    for (short row = DGListGetSelected(dialId, m_ListItem, 1); row > 0;
         row = DGListGetSelected(dialId, m_ListItem, static_cast<short>(row + 1)))
        rows.push_back(row);
    return rows;
}

void CQuadratureListPalette::ResizeRows(short dialId, short count)
{
    // Rows go from the last one; rows that stay keep their user data until the caller rewrites
    // them.
    while (DGListGetItemCount(dialId, m_ListItem) > count)
        DGListDeleteItem(dialId, m_ListItem, DGListGetItemCount(dialId, m_ListItem));
    while (DGListGetItemCount(dialId, m_ListItem) < count)
        DGListInsertItem(dialId, m_ListItem, DG_LIST_BOTTOM);
}

GSErrCode CQuadratureListPalette::SelectInModel(const GS::Array<API_Neig>& neigs)
{
    // The model's selection is cleared first, so an empty array leaves nothing selected; with
    // elements given, the select call's result replaces the deselect's.
    GSErrCode err = ACAPI_Element_DeselectAll();
    if (neigs.GetSize() > 0)
        err = ACAPI_Element_Select(neigs, true);
    return err;
}

void CQuadratureListPalette::ShowSortArrow(short dialId, short column, short arrow)
{
    const short headers = DGListGetHeaderItemCount(dialId, m_ListItem);
    for (short header = 1; header <= headers; ++header)
        DGListSetHeaderItemArrowType(dialId, m_ListItem, header, header == column ? arrow : 0);
}

GSErrCode CQuadratureListPalette::GetModelSelection(GS::Array<API_Neig>& neigs)
{
    API_SelectionInfo info{};
    const GSErrCode err = ACAPI_Selection_Get(&info, &neigs, false);
    // APIERR_NOSEL becomes an empty array and NoError; any other error is returned as it is.
    if (err == APIERR_NOSEL) {
        neigs.Clear();
        return NoError;
    }
    return err;
}
