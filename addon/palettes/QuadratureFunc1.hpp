#pragma once
// The figure list palette: the current story's figures in a list of ten
// columns, with the buttons that create, rotate, renumber and delete them and
// the pop-ups laid over the list's cells to edit them in place.

#include "addon/palettes/QuadratureListPalette.hpp"

#include <memory>
#include <vector>

class CDlgProgress;

class CQuadratureFunc1 : public CQuadratureListPalette {
public:
    static constexpr short kResId = 32408;

    enum Item : short {
        ITEM_CLOSE = 1,
        ITEM_ROUNDTYPE = 2,
        ITEM_ITEMTYPE1 = 3,
        ITEM_ITEMTYPE2 = 4,
        ITEM_AUTOCR = 5,
        ITEM_TRIANGLE = 6,
        ITEM_RECT = 7,
        ITEM_RECTSLANT = 8,
        ITEM_TRAPEZOID = 9,
        ITEM_CIRCLE = 10,
        ITEM_ELLIPSE = 11,
        ITEM_ARC = 12,
        ITEM_ARC3POINT = 13,
        ITEM_ARCCENTER = 14,
        ITEM_ROTATE = 15,
        ITEM_EDITCR = 16,
        ITEM_RENUMBER = 17,
        ITEM_DELETE = 18,
        ITEM_DEFAULT_ITEMTYPE1 = 19,
        ITEM_DEFAULT_ITEMTYPE2 = 20,
        ITEM_STARTNO = 22,
        ITEM_STARTNO_PREVIEW = 23,
        ITEM_DEFAULT_ROUNDTYPE = 24,
        ITEM_LIST = 25
    };

    // The list's columns, from 1.
    enum Column : short {
        COLUMN_ITEMTYPE1 = 1,
        COLUMN_ITEMTYPE2 = 2,
        COLUMN_MARKNO = 3,
        COLUMN_EQUATION = 4,
        COLUMN_AREA = 5,
        COLUMN_ROUNDTYPE = 6,
        COLUMN_ROUNDAREA = 7,
        COLUMN_AUTOAREA = 8,
        COLUMN_AUTOCR = 9,
        COLUMN_FILLER = 10
    };

    // Row colours on the host's 16-bit scale.
    static constexpr std::uint16_t kGrey = 50000;

    explicit CQuadratureFunc1(CDGPaletteCore* owner);
    ~CQuadratureFunc1() override;

    bool UpdateData(short dialId, bool save) override;
    short DoMsgClick(short dialId, short item, long long msgData) override;
    void DoMsgChange(short dialId, short item, long long msgData) override;
    void DoMsgInit(short dialId) override;
    using CDGPaletteCore::EnableItem;
    void EnableItem(short dialId) override;
    short DoMsgDragDrop(short dialId, short item, DG::DragDropEventArg* arg) override;
    bool DoMsgListHeaderClick(short dialId, short item, DG::ListBoxHeaderEventArg* arg) override;
    void OnUpdate(HINT hint) override;

    // --- the list and the fields ----------------------------------------------
    void SetListHeader(short dialId);
    void SetListItem(short dialId);
    void SetListItem(short dialId, short row, CArea1Object* figure);
    void ShowNo(short dialId);
    void SetStartNo(short dialId);
    void ShowDefaultRoundType(short dialId);
    void ClearPushButton(short dialId, short item);
    // The figures of the selected rows, in the host's order.
    CArea1ObjectPtrArray GetSelection(short dialId);
    // The list selection to the host, and the host selection to the list.
    GSErrCode ListChangeSelection(short dialId);
    void ElementSelectionChange(short dialId) override;

    // The figure of a row; asserted to exist.
    CArea1Object* GetRowFigure(short dialId, short row);
    // The current story's record; null when the document has none.
    CFloorParam* GetActFloor();

    // --- commands (QuadratureFunc1Commands.cpp, QuadratureFunc1Create.cpp) -----
    GSErrCode DoCreateTriangle(short dialId);
    GSErrCode DoCreateRect(short dialId);
    GSErrCode DoCreateRectSlant(short dialId);
    GSErrCode DoCreateTrapezoid(short dialId);
    GSErrCode DoCreateCircle(short dialId);
    GSErrCode DoCreateEllipse(short dialId);
    GSErrCode DoCreateArc(short dialId);
    GSErrCode DoCreateArc3Point(short dialId);
    GSErrCode DoCreateArcCenter(short dialId);
    GSErrCode DoRotate(short dialId);
    GSErrCode DoEditCr(short dialId);
    GSErrCode DoRenumber(short dialId);
    GSErrCode DoRenumberAll(short dialId);
    GSErrCode DoDelete(short dialId);
    // The cell edits of the pop-ups 2 to 5 with the chosen entry's value.
    GSErrCode DoChangeRoundType(short dialId, long long value);
    GSErrCode DoChangeItemType(short dialId, short item, long long value);
    GSErrCode DoChangeAutoCr(short dialId, long long value);
    bool CheckSort(short dialId, short column, int row1, int row2, short direction);

private:
    // Runs f with the ignore flag set; the flag is asserted clear first.
    template <class F>
    void Ignoring(F f);
    void RefillIgnoring(short dialId);
    // The start number field, 0-based.
    int GetStartNo0(short dialId);
    GSErrCode DoCommand(short dialId, short item);
    // The elements of the figures that have one.
    static GS::PagedArray<API_Guid, 8> ElementsOf(const CArea1ObjectPtrArray& figures);
    CArea1ObjectPtrArray RowFigures(short dialId);
    GSErrCode DoSortList(short dialId, short column);
    GSErrCode DoDropList(short dialId, short row);

    // --- create series (QuadratureFunc1Create.cpp) -----------------------------
    using Creator = int (CQuadratureParam::*)(CQelAreaCoord2D&, COperatorTable::OPERATOR,
                                              std::vector<CArea1ObjectWork>*, int&, CItemType1Table::ITEMTYPE,
                                              CItemType2Table::ITEMTYPE, short);
    // One undoable command per figure until one does not succeed; make
    // gets the series' 0-based start number.
    template <class Make>
    GSErrCode CreateSeries(short dialId, Make make);
    // What a row of the list was drawn from, besides the figure's element.
    struct ShownRow {
        CArea1Object* figure;
        int sortIndex;
        int itemNo;
        CItemType1Table::ITEMTYPE mark;
        CItemType2Table::ITEMTYPE numbering;
        CRoundTypeTable::ROUNDTYPE roundType;
        GS::Guid element;
        GS::Guid autoArea;
        short layer;
        bool autoCr;
        CArea1Object::TYPE type;
        bool operator==(const ShownRow&) const = default;
    };
    // The settings every row is drawn with.
    struct ShownSettings {
        short layer = 0;
        bool commaArea = false;
        int equationWidth = 0;
        CRoundTypeItem roundType;
        bool operator==(const ShownSettings&) const = default;
    };
    // The story's figures as the list last showed them within a series.
    struct ShownList {
        bool valid = false;
        CFloorParam* floor = nullptr;
        ShownSettings settings;
        std::vector<ShownRow> rows;
    };
    // The list after a series' command: when that command only added one
    // figure at the end and left the others as shown, only its row is
    // filled; otherwise the whole list is. Selection messages are ignored.
    void RefillAfterAdding(short dialId, ShownList& shown);
    template <class Trace>
    GSErrCode CreateShared(short dialId, Creator add, bool lookUp, bool oneInput);
    template <class Kind, class Trace>
    GSErrCode CreateDirect(short dialId);
};
