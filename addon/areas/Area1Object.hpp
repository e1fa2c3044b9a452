#pragma once
// The common base of the area figures (求積図形), the story figure lists and
// their item numbering. A figure formats its areas, mark, number and formula;
// the kinds add their dimensions, formula terms and library-part parameters.

#include <list>
#include <memory>
#include <vector>

#include "ACAPinc.h"
#include "GSGuid.hpp"
#include "UniString.hpp"
#include "addon/areas/Table.hpp"
#include "addon/document/CrMark.hpp"
#include "library/geometry/QelCoord.hpp"

class CArchive;
class CQuadratureUserDataCore;
class CArea1ObjectArray;
class CQuadratureParam;

// The automatic area a figure was cut for, and the operator with which it
// counts in the elements that take that area.
class CAutoAreaParamCodeList {
public:
    bool operator==(const CAutoAreaParamCodeList&) const = default;

    COperatorTable::OPERATOR m_Operator = COperatorTable::OPERATOR_NONE;
    GS::Guid m_Guid;
};

class CArea1Object {
public:
    enum TYPE : int {
        TYPE_NONE = 0,
        TYPE_TRIANGLE = 1,
        TYPE_RECT = 2,   // rectangles of old documents, read as slanted ones
        TYPE_RECTSLANT = 3,
        TYPE_ARC3POINT = 4,
        TYPE_ARCCENTER = 5,
        TYPE_TRAPEZOID = 6,
        TYPE_ARC = 7,
        TYPE_CIRCLE = 8,
        TYPE_ELLIPSE = 9
    };

    CArea1Object(CQuadratureParam* param, TYPE type, int code, CItemType1Table::ITEMTYPE mark,
                 CItemType2Table::ITEMTYPE numbering, int itemNo);
    // Figures are held and destroyed through this base.
    virtual ~CArea1Object() = default;

    // The kind's formula text; force shows every break mark, width is in
    // characters.
    virtual GS::UniString GetEquation(CQuadratureParam* param, bool force, double width) = 0;
    // The raw area, 1e-8 m².
    virtual long long GetOrgArea(CQuadratureParam* param) = 0;
    // The area the figure covers in the drawing, m². The formula's area for
    // straight-edged kinds; curved kinds measure their arcs exactly, where
    // the formula's cut pi and angle would differ.
    virtual double GetDrawnArea(CQuadratureParam* param) { return static_cast<double>(GetOrgArea(param)) / 1e8; }
    // Re-derives the placed element's frame and parameters; keepStyles
    // leaves the part's style parameters as they are. The host's error code.
    // The kinds override it; a figure without a part has nothing to change.
    virtual int ChangeParam(CQuadratureParam* param, bool keepStyles);
    // Places a copy of the figure on another story as a new figure of its
    // kind (the kinds override it).
    virtual int CopyObject(CQuadratureParam* param, short floor);
    // The common copy: `dest` (same kind, new code) takes this figure's
    // record and a new element on `floor`, and joins that story's list once
    // the element is made.
    int CopyObject(CQuadratureParam* param, short floor, CArea1Object* dest);
    // Whether the part's dimension texts differ from the current rounding's.
    virtual bool CheckStringParameter(CQuadratureParam* param);
    // Figures get their user data and observer in the floor plan only.
    static bool IsFloorPlanCurrent();

    GS::UniString GetMarkStr(CQuadratureParam* param) const;
    GS::UniString GetItemNoStr(CQuadratureParam* param) const;
    GS::UniString GetRoundTypeStr(CQuadratureParam* param) const;
    GS::UniString GetOrgAreaStr(CQuadratureParam* param);
    // Rounded by the figure's type at the figure-area rule's digit, 1e-6 m².
    long long GetRoundArea(CQuadratureParam* param);
    GS::UniString GetRoundAreaStr(CQuadratureParam* param);
    bool IsDefaultRoundType(CQuadratureParam* param) const;
    // Joins the kind's terms with the break marks of m_Cr.
    GS::UniString GetEquation(CQuadratureParam* param, bool force, const std::vector<GS::UniString>& terms,
                              int width);
    int GetEquationLines() const;
    static void SetAutoCr(CQuadratureParam* param, const std::vector<GS::UniString>& terms, CCrMarkArray& marks,
                          int width);
    // The pen of the one element of the current tree that holds the figure.
    short GetColor(CQuadratureParam* param);
    // The element's ID text in the host's database; empty when unreadable.
    GS::UniString GetInfo() const;
    // The name of the element's layer; empty when unreadable.
    GS::UniString GetLayerName() const;

    // Copies the figure's data into another object of the same code and kind.
    void Set(CArea1Object* dest) const;
    bool SetData(CArea1ObjectArray* list) const;

    // The figure's element user-data record (type 700, version 9): the
    // common part here, each kind's tail in its override.
    virtual void Serialize(CQuadratureUserDataCore& stream);
    // Writes the record on the figure's element; the host's error code.
    int Save();
    // Reads the element's record into the figure; an element without one
    // counts as success with nothing read. Non-zero when the record is
    // damaged; the fields read before stay.
    int Load(CQuadratureParam* param, API_Elem_Head* head);
    // Takes the mark type and numbering style that the element's mark and
    // number texts name; a text that names none leaves its member.
    void LoadMark(CQuadratureParam* param, const API_Elem_Head& head);
    // The header of the figure's element.
    API_Elem_Head GetHead() const;
    // A new element of the figure's part and parameters in the current
    // database, on the layer and the current story (Area1ObjectElement.cpp).
    GSErrCode CreateElement(CQuadratureParam* param, API_Element* element, short layer);

    // The figure's entry in the document record: code, sort index, item
    // number (read from version 1002 on). False when the archive failed.
    bool Serialize(CArchive& archive);

    int m_Code;
    int m_SortIndex = -1;
    int m_ItemNo;
    CItemType1Table::ITEMTYPE m_ItemType1;
    CItemType2Table::ITEMTYPE m_ItemType2;
    // The placed element: its GUID, story and layer.
    GS::Guid m_ElementGuid;
    short m_FloorIndex = 0;
    short m_Layer = 0;
    CRoundTypeTable::ROUNDTYPE m_RoundType = CRoundTypeTable::ROUNDTYPE_DEFAULT;
    CCrMarkArray m_Cr;
    TYPE m_Type;
    CAutoAreaParamCodeList m_AutoArea;
    bool m_bAutoCr = true;
};

class CArea1ObjectPtrArray : public std::vector<CArea1Object*> {
public:
    void Add(CArea1Object* figure);
    int SearchIndex(int code) const;
    int GetMaxItemNo() const;
};

// A story's figures in the order they joined it. It holds pointers only:
// the document owns the figures.
class CArea1ObjectArray : public std::list<CArea1Object*> {
public:
    // Makes an empty figure of a kind (code 0, no mark, no number); the
    // figure kinds install it. Null for a type it does not know.
    using Factory = std::unique_ptr<CArea1Object> (*)(CQuadratureParam* param, CArea1Object::TYPE type);
    static void SetFactory(Factory factory);
    // A figure of the kind from the installed factory; null without one.
    static std::unique_ptr<CArea1Object> Make(CQuadratureParam* param, CArea1Object::TYPE type);


    CArea1Object* Search(int code) const;
    CArea1Object* Search(const GS::Guid& element) const;
    bool Remove(const GS::Guid& element);
    void Remove(const CArea1ObjectPtrArray& figures);
    int GetSize(short layer) const;
    // Gives list positions as sort indices unless they are 0..n-1 already,
    // and saves each figure whose index changed: the first host error, or 0.
    int SetSortIndex();
    // Makes the sort indices 0..n-1 in the order they give (ties and
    // figures without one last, in list order), for indices an undo read
    // back from a story that held other figures; saves each figure whose
    // index changed: the first host error, or 0.
    int CloseSortGaps();
    bool IsExistNo(CQuadratureParam* param, CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering,
                   int itemNo) const;
    int GetStartNo(CQuadratureParam* param, CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering,
                   int start) const;
    int GetMaxItemNo(CQuadratureParam* param, CItemType1Table::ITEMTYPE mark,
                     CItemType2Table::ITEMTYPE numbering) const;
    // Repairs the item numbers of every mark-and-numbering group; under the
    // gapless option the renumbered figures are saved at once: the first
    // host error, or 0.
    int CheckItemNo(CQuadratureParam* param);
    // The schedule part's parameters for one page of this story's figures on
    // the current pattern's layer, in sort order from *start on; *start
    // moves past the rows written and *lines counts the text lines placed.
    // The first host error, 0 on success.
    GSErrCode SetParam(CQuadratureParam* param, short floor, int* start, int rowsPerTable, int* lines,
                       API_ParamOwnerType& owner, API_GetParamsType& params);
    // Places one schedule object of that page at the position, on the
    // settings' output layer, tagged as output (AreaScheduleObject.cpp).
    GSErrCode CreateObject(CQuadratureParam* param, short floor, CQelCoord2D position, int* start,
                           int rowsPerTable, int* lines);

    // The list's entries in the document record: count, then type and entry
    // per figure; read from version 1001 on. Figures read are handed to the
    // document, which owns them. False when the archive failed.
    bool Serialize(CArchive& archive, CQuadratureParam* param);
};

// Groups of equal mark type and numbering style, in order of first
// appearance, with one bit per member.
class CWorkSetItemArray {
public:
    CItemType1Table::ITEMTYPE m_ItemType1;
    CItemType2Table::ITEMTYPE m_ItemType2;
    std::vector<bool> m_Bits;
    bool m_bRepair = false;
};

class CWorkSetItemArrayArray : public std::vector<CWorkSetItemArray> {
public:
    // Adds a member to the pair's group; returns the group's index.
    int Add(CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering);
};
