/*
 * Runs a list palette over the figures of the active story: each row stores a pointer to its
 * figure as user data at the figure's sort index plus one. Plain text columns are filled here, and
 * the four columns with an editor item fill their own cells. Figure push buttons dispatch to
 * drawing commands, and popups hand the chosen rounding, item type or line-break mode to their
 * handlers. List and model selection are mirrored both ways. Refills and selection pushes run
 * inside Ignoring, whose shared flag keeps the list's own selection changes from being sent back
 * to the model.
 */
#include "addon/palettes/QuadratureFunc1.hpp"

#include "addon/palettes/QuadratureFunc1Items.hpp"
#include "addon/shell/QuadraturePalette.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/dialogs/DGDlgCore.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/report/GSWriteReport.hpp"

#include <algorithm>

namespace {

constexpr short kJustLeft = 0;
constexpr short kJustCenter = 256;
constexpr short kJustRight = 512;
// Header font flag of the columns the user cannot edit.
constexpr short kHeaderFontPlain = 32;

// Round-type entries show m_Name; as a plain function this overload wins over the template, which
// reads m_Text from every other table.
const GS::UniString& EntryText(const CRoundTypeTable& entry)
{
    return entry.m_Name;
}

template <class Entry>
const GS::UniString& EntryText(const Entry& entry)
{
    return entry.m_Text;
}

// Clears the popup and inserts every entry with its code as user data; entries with code 0 are
// left out unless withUndefined, as the default-type popups require.
template <class Table>
void FillPopUp(short dialId, short item, const Table& table, bool withUndefined)
{
    DGPopUpDeleteItem(dialId, item, DG_ALL_ITEMS);
    for (const auto& entry : table)
        if (withUndefined || entry.m_Code != 0)
            CDGDlgCore::PopUpInsert(dialId, item, EntryText(entry), entry.m_Code);
}

} // namespace

CQuadratureFunc1::CQuadratureFunc1(CDGPaletteCore* owner) : CQuadratureListPalette(kResId, owner, ITEM_LIST) {}

CQuadratureFunc1::~CQuadratureFunc1() = default;

template <class F>
void CQuadratureFunc1::Ignoring(F f)
{
    // The shared flag is expected to be clear on entry, so Ignoring calls are not nested.
    QEL_ASSERT(!*m_bIgnoreSelection);
    *m_bIgnoreSelection = true;
    f();
    *m_bIgnoreSelection = false;
}

void CQuadratureFunc1::RefillIgnoring(short dialId)
{
    Ignoring([&] { SetListItem(dialId); });
}

// ---------------------------------------------------------------------------
// Window

void CQuadratureFunc1::DoMsgInit(short dialId)
{
    // Editor popups include the undefined entry (code 0), which DoMsgChange treats as changing
    // nothing.
    FillPopUp(dialId, ITEM_ROUNDTYPE, m_pParam->m_RoundTypeTable, true);
    FillPopUp(dialId, ITEM_ITEMTYPE1, m_pParam->m_ItemType1Table, true);
    FillPopUp(dialId, ITEM_ITEMTYPE2, m_pParam->m_ItemType2Table, true);
    DGPopUpDeleteItem(dialId, ITEM_AUTOCR, DG_ALL_ITEMS);
    // The line-break popup carries 1 or 0 from each mode's flag as user data.
    for (const CAutoCrTable& mode : m_pParam->m_AutoCrTable)
        CDGDlgCore::PopUpInsert(dialId, ITEM_AUTOCR, mode.m_Text, mode.m_bFlag ? 1 : 0);
    FillPopUp(dialId, ITEM_DEFAULT_ITEMTYPE1, m_pParam->m_ItemType1Table, false);
    FillPopUp(dialId, ITEM_DEFAULT_ITEMTYPE2, m_pParam->m_ItemType2Table, false);
    CDGDlgCore::PopUpSelectItemUserData(dialId, ITEM_DEFAULT_ITEMTYPE1, m_pParam->m_ItemType1);
    CDGDlgCore::PopUpSelectItemUserData(dialId, ITEM_DEFAULT_ITEMTYPE2, m_pParam->m_ItemType2);

    // The header must come first: SetListHeader asserts it runs once, and row filling reads its
    // columns.
    SetListHeader(dialId);
    SetListItem(dialId);

    // The editor popups, every id from ITEM_ROUNDTYPE to ITEM_AUTOCR, start hidden.
    for (short item = ITEM_ROUNDTYPE; item <= ITEM_AUTOCR; ++item)
        DGHideItem(dialId, item);
    DGEnableMessage(dialId, 0, DG_MSG_DRAGDROP, false);

    UpdateData(dialId, false);
    ShowNo(dialId);
    EnableItem(dialId);
}

bool CQuadratureFunc1::UpdateData(short dialId, bool save)
{
    // Only loading (save false) acts, refilling with the flag set; saving has nothing to store and
    // reports success.
    if (!save) {
        RefillIgnoring(dialId);
        EnableItem(dialId);
    }
    return true;
}

void CQuadratureFunc1::EnableItem(short dialId)
{
    // Every item from ITEM_CLOSE to ITEM_LIST is enabled except item 21.
    for (short item = ITEM_CLOSE; item <= ITEM_LIST; ++item)
        if (item != 21)
            DGEnableItem(dialId, item);
}

void CQuadratureFunc1::OnUpdate(HINT hint)
{
    // Hints are ignored while the palette is off or before the header exists.
    if (!IsOn() || !m_pListInfoParam)
        return;
    const short dialId = m_PaletteID;
    switch (hint) {
    // Story changes and replacements also recompute the start number, since the highest item
    // number depends on the story's figures.
    case HINT_FLOOR:
    case HINT_REPLACE:
        SetStartNo(dialId);
        SetListItem(dialId);
        break;
    case HINT_ROUND:
    case HINT_ELEMENTS:
    case HINT_TREE_CHANGED:
        SetListItem(dialId);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Messages

void CQuadratureFunc1::ClearPushButton(short dialId, short item)
{
    // Switches off every figure push button except the one just used; an item outside that range
    // switches them all off.
    for (short button = ITEM_TRIANGLE; button <= ITEM_ARCCENTER; ++button)
        if (button != item)
            DGSetItemValLong(dialId, button, 0);
}

short CQuadratureFunc1::DoMsgClick(short dialId, short item, long long)
{
    ClearPushButton(dialId, item);
    if (item == ITEM_CLOSE || item == DG_CLOSEBOX)
        return CloseToOwner(item);
    // Failures are reported through GSWriteReport rather than returned, and items are re-enabled
    // after every command.
    GSWriteReport(DoCommand(dialId, item));
    EnableItem(dialId);
    return 0;
}

GSErrCode CQuadratureFunc1::DoCommand(short dialId, short item)
{
    switch (item) {
    case ITEM_TRIANGLE:
        return DoCreateTriangle(dialId);
    case ITEM_RECT:
        return DoCreateRect(dialId);
    case ITEM_RECTSLANT:
        return DoCreateRectSlant(dialId);
    case ITEM_TRAPEZOID:
        return DoCreateTrapezoid(dialId);
    case ITEM_CIRCLE:
        return DoCreateCircle(dialId);
    case ITEM_ELLIPSE:
        return DoCreateEllipse(dialId);
    case ITEM_ARC:
        return DoCreateArc(dialId);
    case ITEM_ARC3POINT:
        return DoCreateArc3Point(dialId);
    case ITEM_ARCCENTER:
        return DoCreateArcCenter(dialId);
    case ITEM_ROTATE:
        return DoRotate(dialId);
    case ITEM_EDITCR:
        return DoEditCr(dialId);
    case ITEM_RENUMBER:
        return DoRenumber(dialId);
    case ITEM_DELETE:
        return DoDelete(dialId);
    default:
        return NoError;
    }
}

void CQuadratureFunc1::DoMsgChange(short dialId, short item, long long)
{
    ClearPushButton(dialId, item);
    GSErrCode err = NoError;
    // For the popups the user data is the table code, with 0 standing for the undefined entry.
    const long long value = CDGDlgCore::PopUpSelectedUserData(dialId, item);
    switch (item) {
    case ITEM_ROUNDTYPE:
    case ITEM_ITEMTYPE1:
    case ITEM_ITEMTYPE2:
        if (value == 0) {
            // 未定義: only the editors go back over the row.
            if (m_pListInfoParam)
                m_pListInfoParam->SetList(false);
        } else if (item == ITEM_ROUNDTYPE) {
            err = DoChangeRoundType(dialId, value);
        } else {
            err = DoChangeItemType(dialId, item, value);
        }
        break;
    case ITEM_AUTOCR:
        err = DoChangeAutoCr(dialId, value);
        break;
    case ITEM_DEFAULT_ITEMTYPE1:
        // The default type is only replaced by a defined code; the start number is recomputed
        // either way.
        if (value != 0)
            m_pParam->m_ItemType1 = static_cast<CItemType1Table::ITEMTYPE>(value);
        SetStartNo(dialId);
        break;
    case ITEM_DEFAULT_ITEMTYPE2:
        if (value != 0)
            m_pParam->m_ItemType2 = static_cast<CItemType2Table::ITEMTYPE>(value);
        SetStartNo(dialId);
        break;
    case ITEM_STARTNO:
        ShowNo(dialId);
        break;
    case ITEM_LIST:
        // Selection changes made while the flag is set come from the palette's own refill and are
        // not pushed to the model.
        if (!*m_bIgnoreSelection)
            err = ListChangeSelection(dialId);
        break;
    default:
        break;
    }
    GSWriteReport(err);
    EnableItem(dialId);
}

// ---------------------------------------------------------------------------
// The list

CFloorParam* CQuadratureFunc1::GetActFloor()
{
    // Null when the active story has no floor parameters; callers then show an empty list.
    return m_pParam->m_FloorParamArray.Search(CGSUtil::GetActStory());
}

void CQuadratureFunc1::SetListHeader(short dialId)
{
    QEL_ASSERT(!m_pListInfoParam);
    m_pListInfoParam = std::make_unique<CDGListItemParamArray>(dialId, ITEM_LIST);
    auto& columns = m_pListInfoParam->m_Items;
    auto plain = [&](short width, const GS::UniChar* title, short just) {
        columns.push_back(new CDGListItemParamCore(dialId, ITEM_LIST, width, title, just, 0, 0));
    };
    // Columns are added in display order, so list column numbers are their index plus one; the
    // four column objects receive the popup item they edit, and plain columns have edit item 0.
    columns.push_back(
        new CQuadratureFunc1ItemType1(dialId, ITEM_LIST, 50, u"記号", kJustLeft, ITEM_ITEMTYPE1, m_pParam));
    columns.push_back(
        new CQuadratureFunc1ItemType2(dialId, ITEM_LIST, 50, u"番号", kJustLeft, ITEM_ITEMTYPE2, m_pParam));
    plain(50, u"記号番号", kJustLeft);
    plain(200, u"計算式", kJustLeft);
    plain(80, u"面積", kJustRight);
    columns.push_back(
        new CQuadratureFunc1RoundType(dialId, ITEM_LIST, 60, u"端数処理", kJustCenter, ITEM_ROUNDTYPE, m_pParam));
    plain(80, u"端数処理後面積", kJustRight);
    plain(40, u"自動区画", kJustCenter);
    columns.push_back(new CQuadratureFunc1AutoCr(dialId, ITEM_LIST, 50, u"改行", kJustLeft, ITEM_AUTOCR, m_pParam));
    plain(0, u"", kJustRight);

    SetUpColumns(dialId);
    // Every column without an editor gets kHeaderFontPlain ORed into its header font.
    for (std::size_t k = 0; k < columns.size(); ++k)
        if (columns[k]->m_EditItem == 0) {
            const short header = static_cast<short>(k + 1);
            DGListSetHeaderItemFont(dialId, ITEM_LIST, header,
                                    static_cast<short>(DGListGetHeaderItemFont(dialId, ITEM_LIST, header)
                                                       | kHeaderFontPlain));
        }
}

void CQuadratureFunc1::SetListItem(short dialId)
{
    CFloorParam* floor = GetActFloor();
    // The figures of the active story, or none when it has no floor.
    const CArea1ObjectArray figures = floor != nullptr ? floor->m_Area1ObjectArray : CArea1ObjectArray();
    const short count = static_cast<short>(figures.size());
    ResizeRows(dialId, count);
    // A row no figure claims must not keep a figure of an earlier fill.
    for (short row = 1; row <= count; ++row)
        DGListSetItemUserData(dialId, ITEM_LIST, row, 0);
    // A figure whose sort index falls outside 0 to count - 1 is not shown, and when two share an
    // index the later one keeps the row; e.g. 3 figures with indices 0, 2 and 5 fill rows 1 and 3
    // and leave row 2 empty.
    for (CArea1Object* figure : figures) {
        const int row = figure->m_SortIndex + 1;
        if (row < 1 || row > count)
            continue;
        DGListSetItemUserData(dialId, ITEM_LIST, static_cast<short>(row), reinterpret_cast<DGUserData>(figure));
        SetListItem(dialId, static_cast<short>(row), figure);
    }
    // Row 0 deselects every row after the fill.
    DGListSelectItem(dialId, ITEM_LIST, 0);
    ShowDefaultRoundType(dialId);
}

namespace {

bool SameRowCount(short dialId, short item, std::size_t count)
{
    return static_cast<std::size_t>(DGListGetItemCount(dialId, item)) == count;
}

} // namespace

void CQuadratureFunc1::RefillAfterAdding(short dialId, ShownList& shown)
{
    CFloorParam* floor = GetActFloor();
    // A per-figure snapshot of the fields its row shows, compared with the snapshot the last fill
    // left in `shown`.
    std::vector<ShownRow> now;
    if (floor != nullptr) {
        now.reserve(floor->m_Area1ObjectArray.size());
        for (CArea1Object* f : floor->m_Area1ObjectArray)
            now.push_back(ShownRow{f, f->m_SortIndex, f->m_ItemNo, f->m_ItemType1, f->m_ItemType2, f->m_RoundType,
                                   f->m_ElementGuid, f->m_AutoArea.m_Guid, f->m_Layer, f->m_bAutoCr, f->m_Type});
    }
    // The palette-wide values a row's look depends on: current layer, comma setting, equation
    // column width and default rounding.
    const ShownSettings settings{m_pParam->GetLayer(), m_pParam->m_EnvParam.m_bCommaArea,
                                 m_pParam->m_EnvParam.m_Area1ListAttr.m_ColWidth2,
                                 *m_pParam->GetArea1DefaultRoundType()};
    // old < 32767 keeps the new row number old + 1 within a short; e.g. 3 rows shown and now 4
    // figures, the last at sort index 3, pass the size tests.
    const std::size_t old = shown.rows.size();
    // The rows shown stay right when the figures they show and the list
    // are as the last fill left them: the command only placed a figure.
    bool onlyAdded = shown.valid && floor == shown.floor && settings == shown.settings &&
                     now.size() == old + 1 && old < 32767 && now.back().sortIndex == static_cast<int>(old) &&
                     std::equal(shown.rows.begin(), shown.rows.end(), now.begin()) &&
                     SameRowCount(dialId, ITEM_LIST, old) && m_pListInfoParam;
    // Each earlier row must still hold its own figure pointer at its sort index; any mismatch
    // falls back to a full refill.
    for (std::size_t k = 0; onlyAdded && k < old; ++k) {
        const ShownRow& row = shown.rows[k];
        onlyAdded = row.sortIndex >= 0 && row.sortIndex < static_cast<int>(old) &&
                    DGListGetItemUserData(dialId, ITEM_LIST, static_cast<short>(row.sortIndex + 1)) ==
                        reinterpret_cast<DGUserData>(row.figure);
    }
    // Both paths run with the flag set; the fast path only grows the list by one row and fills
    // that row.
    Ignoring([&] {
        if (!onlyAdded) {
            SetListItem(dialId);
            return;
        }
        const short row = static_cast<short>(old + 1);
        ResizeRows(dialId, row);
        DGListSetItemUserData(dialId, ITEM_LIST, row, reinterpret_cast<DGUserData>(now.back().figure));
        SetListItem(dialId, row, now.back().figure);
        DGListSelectItem(dialId, ITEM_LIST, 0);
        ShowDefaultRoundType(dialId);
    });
    // The snapshot is stored on either path, so the next call compares against this fill.
    shown.valid = true;
    shown.floor = floor;
    shown.settings = settings;
    shown.rows = std::move(now);
}

void CQuadratureFunc1::SetListItem(short dialId, short row, CArea1Object* figure)
{
    // Rows out of range, a null figure or a missing header leave the row untouched.
    if (row < 1 || row > DGListGetItemCount(dialId, ITEM_LIST) || figure == nullptr || !m_pListInfoParam)
        return;
    DG_RGBColor color{};
    // Figures on a layer other than the current one are drawn grey; the others get a
    // value-initialized color.
    if (figure->m_Layer != m_pParam->GetLayer())
        color = DG_RGBColor{kGrey, kGrey, kGrey};
    DGListSetItemColor(dialId, ITEM_LIST, row, color);
    const auto& columns = m_pListInfoParam->m_Items;
    // Editor columns fill their own cells for this row through Func; the plain columns are set
    // below.
    for (std::size_t k = 0; k < columns.size(); ++k)
        if (columns[k]->m_EditItem != 0)
            columns[k]->Func(row, static_cast<short>(k + 1), true);
    auto set = [&](short column, const GS::UniString& text) {
        DGListSetItemText(dialId, ITEM_LIST, row, column, text);
    };
    set(COLUMN_MARKNO, figure->GetMarkStr(m_pParam) + figure->GetItemNoStr(m_pParam));
    set(COLUMN_EQUATION,
        figure->GetEquation(m_pParam, false, static_cast<double>(m_pParam->m_EnvParam.m_Area1ListAttr.m_ColWidth2)));
    set(COLUMN_AREA, figure->GetOrgAreaStr(m_pParam));
    set(COLUMN_ROUNDAREA, figure->GetRoundAreaStr(m_pParam));
    set(COLUMN_AUTOAREA, AutoAreaName(m_pParam, figure));
}

CArea1Object* CQuadratureFunc1::GetRowFigure(short dialId, short row)
{
    // Rows cleared by SetListItem hold 0 and come back null, which the callers skip.
    auto* pObject = reinterpret_cast<CArea1Object*>(DGListGetItemUserData(dialId, ITEM_LIST, row));
    QEL_ASSERT(pObject != nullptr);
    return pObject;
}

CArea1ObjectPtrArray CQuadratureFunc1::GetSelection(short dialId)
{
    CArea1ObjectPtrArray figures;
    for (short row : GetSelList(dialId))
        if (CArea1Object* figure = GetRowFigure(dialId, row))
            figures.push_back(figure);
    return figures;
}

CArea1ObjectPtrArray CQuadratureFunc1::RowFigures(short dialId)
{
    CArea1ObjectPtrArray figures;
    const short count = DGListGetItemCount(dialId, ITEM_LIST);
    for (short row = 1; row <= count; ++row)
        if (CArea1Object* figure = GetRowFigure(dialId, row))
            figures.push_back(figure);
    return figures;
}

GS::PagedArray<API_Guid, 8> CQuadratureFunc1::ElementsOf(const CArea1ObjectPtrArray& figures)
{
    GS::PagedArray<API_Guid, 8> elements;
    // Figures without an element guid add nothing.
    for (const CArea1Object* figure : figures)
        if (!figure->m_ElementGuid.IsNull())
            elements.Push(GSGuid2APIGuid(figure->m_ElementGuid));
    return elements;
}

// ---------------------------------------------------------------------------
// Start number and texts

int CQuadratureFunc1::GetStartNo0(short dialId)
{
    // The field is 1-based, while item numbers here are 0-based.
    return DGGetItemValLong(dialId, ITEM_STARTNO) - 1;
}

void CQuadratureFunc1::ShowNo(short dialId)
{
    GS::UniString text(u"( ");
    // The start number is formatted for the current item type 2 and shown between parentheses.
    text += CItemType2TableArray::GetItemNoStr(m_pParam->m_ItemType2, GetStartNo0(dialId));
    text += GS::UniString(u" )");
    DGSetItemText(dialId, ITEM_STARTNO_PREVIEW, text);
}

void CQuadratureFunc1::SetStartNo(short dialId)
{
    CFloorParam* floor = GetActFloor();
    // The field gets max + 2: a highest number of 4 gives 6, which GetStartNo0 reads back as 5;
    // with no floor, -1 gives 1, read back as 0.
    const int max =
        floor != nullptr ? floor->m_Area1ObjectArray.GetMaxItemNo(m_pParam, m_pParam->m_ItemType1, m_pParam->m_ItemType2)
                         : -1;
    DGSetItemValLong(dialId, ITEM_STARTNO, max + 2);
    ShowNo(dialId);
}

void CQuadratureFunc1::ShowDefaultRoundType(short dialId)
{
    DGSetItemText(dialId, ITEM_DEFAULT_ROUNDTYPE, m_pParam->GetDefaultStr(*m_pParam->GetArea1DefaultRoundType()));
}

// ---------------------------------------------------------------------------
// Selection both ways

GSErrCode CQuadratureFunc1::ListChangeSelection(short dialId)
{
    GSErrCode err = NoError;
    // The model selection is replaced and the editors reset with the flag set.
    Ignoring([&] {
        GS::Array<API_Neig> neigs;
        for (const CArea1Object* figure : GetSelection(dialId)) {
            // Each selected figure becomes one object neig, identified by its element guid.
            API_Neig neig{};
            neig.neigID = API_ObjectID;
            neig.guid = GSGuid2APIGuid(figure->m_ElementGuid);
            neigs.Push(neig);
        }
        err = SelectInModel(neigs);
        if (m_pListInfoParam)
            m_pListInfoParam->SetList(false);
    });
    return err;
}

void CQuadratureFunc1::ElementSelectionChange(short dialId)
{
    // Must not run while the palette itself is changing the selection.
    QEL_ASSERT(!*m_bIgnoreSelection);
    if (!m_pListInfoParam)
        return;
    const auto& columns = m_pListInfoParam->m_Items;
    // Every editor column is reset with row 0 before rows are reselected.
    for (std::size_t k = 0; k < columns.size(); ++k)
        columns[k]->Func(0, static_cast<short>(k + 1), false);

    std::vector<short> rows;
    GS::Array<API_Neig> neigs;
    if (GetModelSelection(neigs) == NoError) {
        const short count = DGListGetItemCount(dialId, ITEM_LIST);
        for (const API_Neig& neig : neigs) {
            API_Elem_Head head{};
            head.guid = neig.guid;
            // A model element whose header cannot be read ends the scan; rows matched before it
            // are still selected.
            if (ACAPI_Element_GetHeader(&head) != NoError)
                break;
            const GS::Guid element = APIGuid2GSGuid(neig.guid);
            // Every row whose figure belongs to the element is collected, so one element can
            // select several rows.
            for (short row = 1; row <= count; ++row) {
                auto* figure = reinterpret_cast<CArea1Object*>(DGListGetItemUserData(dialId, ITEM_LIST, row));
                if (figure != nullptr && figure->m_ElementGuid == element)
                    rows.push_back(row);
            }
        }
    }
    // The list is cleared first, so only the matched rows end up selected.
    DGListSelectItem(dialId, ITEM_LIST, 0);
    for (short row : rows)
        DGListSelectItem(dialId, ITEM_LIST, row);
    m_pListInfoParam->SetList(false);
}
