#pragma once
// Calculation elements (計算要素): leaves of a calculation tree that yield one
// area per story from a list of figures, a typed value, automatic sections,
// or both lists.

#include <list>
#include <vector>

#include "ACAPinc.h"
#include "GSGuid.hpp"
#include "addon/areas/AreaObject.hpp"
#include "addon/document/CrMark.hpp"
#include "library/geometry/QelCoord.hpp"

class CArea1Object;
class CArea1ObjectPtrArray;
class CAutoAreaParam;

// One figure of an element's story list.
class CArea2List {
public:
    CArea2List(CArea1Object* figure = nullptr, COperatorTable::OPERATOR op = COperatorTable::OPERATOR_PLUS,
               int = 0)
        : m_pArea1(figure), m_Operator(op) {}

    bool operator==(const CArea2List&) const = default;

    GS::UniString GetOperatorStr(CQuadratureParam* param) const;
    // The figure's rounded area, 1e-6 m².
    long long GetOrgArea(CQuadratureParam* param) const;
    GS::UniString GetOrgAreaStr(CQuadratureParam* param) const;
    // Rounded again by the entry's type at the list-area rule's digit.
    long long GetRoundArea(CQuadratureParam* param) const;
    GS::UniString GetRoundAreaStr(CQuadratureParam* param) const;
    GS::UniString GetRoundTypeStr(CQuadratureParam* param) const;
    bool IsDefaultRoundType(CQuadratureParam* param) const;

    CArea1Object* m_pArea1;
    CRoundTypeTable::ROUNDTYPE m_RoundType = CRoundTypeTable::ROUNDTYPE_DEFAULT;
    COperatorTable::OPERATOR m_Operator;
    CCrMark m_CrMark;
};

class CArea2ListArray : public std::vector<CArea2List> {
public:
    CArea2List* Search(const CArea1Object* figure);
    CArea2List* Search(int figureCode);
    int SearchIndex(const CArea1Object* figure) const;
    bool RemoveArea1(const GS::Guid& element);
    void Remove(const CArea1ObjectPtrArray& figures, CArea1ObjectPtrArray* removed);
    // The figures of automatic areas join with their own operators.
    void SetAutoArea(const CArea1ObjectPtrArray& figures);
};

class CArea2ListArray2 : public CArea2ListArray {
public:
    bool operator==(const CArea2ListArray2& other) const
    {
        return m_FloorIndex == other.m_FloorIndex &&
               static_cast<const CArea2ListArray&>(*this) == static_cast<const CArea2ListArray&>(other);
    }

    short m_FloorIndex = 0;
};

class CArea2ObjectAutoAreaGuidArray : public std::vector<GS::Guid> {
public:
    void Remove(const GS::Guid& guid);
};

// GUIDs without repeats, in the order they were added.
class CGuidArray : public std::vector<GS::Guid> {
public:
    void Add(const GS::Guid& guid);
};

// An element's content on one story.
class CArea2ObjectFloor {
public:
    enum MODE : int { MODE_LIST = 1, MODE_MANUAL = 2, MODE_AUTO = 3, MODE_AUTO_LIST = 4 };

    bool operator==(const CArea2ObjectFloor&) const = default;

    // A story's record as it is made on demand: automatic, holding nothing.
    static CArea2ObjectFloor Blank(short floor);
    bool IsBlank() const { return *this == Blank(m_FloorIndex); }

    long long GetOrgArea(CQuadratureParam* param) const;
    void SetAutoCr(CQuadratureParam* param);
    static GS::UniString GetAreaTypeName(MODE mode);
    void Duplicate(const CArea2ObjectFloor& source);
    void Serialize(CArchive& archive, CQuadratureParam* param);

    short m_FloorIndex = 0;
    long long m_ManualArea = 0;
    GS::UniString m_ManualText;
    CArea2ListArray2 m_Area2ListArray;
    CArea2ObjectAutoAreaGuidArray m_AutoAreaArray;
    MODE m_Mode = MODE_AUTO;
};

class CArea2ObjectFloorArray : public std::vector<CArea2ObjectFloor> {
public:
    // The story's record, made (in MODE 3) when there is none.
    CArea2ObjectFloor* SearchFloor(short floor);
    void Duplicate(const CArea2ObjectFloorArray& source);
};

class CArea2Object : public CAreaObject {
public:
    enum SHOWTOTAL : int { SHOWTOTAL_NONE = 0, SHOWTOTAL_MARK = 1, SHOWTOTAL_NOMARK = 2 };

    CArea2Object(CQuadratureParam* param, const CAreaNameArray& names, int code,
                 CArea2ListTypeTable::LISTTYPE listType, SHOWTOTAL showTotal, CItemType1Table::ITEMTYPE mark,
                 CItemType2Table::ITEMTYPE numbering, int itemNo, int sortIndex);
    // The values the tree and the palettes give a new element.
    static CArea2Object MakeNew(CQuadratureParam* param, const CAreaNameArray& names, int code);

    long long GetOrgArea(CQuadratureParam* param, short floor) override;
    long long GetRoundArea(CQuadratureParam* param, CAreaTree* node, short floor) override;
    GS::UniString GetEquation(CQuadratureParam* param, short floor, bool force, char after) override;
    void Duplicate(CAreaObject* source) override;

    // The story's entries by their figures' sort index, ties in list order.
    std::vector<CArea2List*> GetList(CArea2ObjectFloor* floor) const;
    bool IsIncluded(const CArea1Object* figure, short floor);
    // The schedule part's parameters for this element on a story: the
    // formula table, or one page of the list table over the entries in sort
    // order from *start on. *start moves past the rows written and *lines
    // counts the text lines placed. The first host error, 0 on success.
    GSErrCode SetParam(CQuadratureParam* param, short floor, CAreaTree* node, int* start,
                       std::vector<CArea2List*>* entries, int* lines, int rowsPerTable, API_ParamOwnerType& owner,
                       API_GetParamsType& params);
    // Places one schedule object of the element on the layer, tagged as
    // output; null entries give the formula table (AreaScheduleObject.cpp).
    GSErrCode CreateObject(CQuadratureParam* param, short floor, CAreaTree* node, short layer,
                           CQelCoord2D position, int* lines, std::vector<CArea2List*>* entries, int* start,
                           int rowsPerTable);
    static int SearchAutoAreaIndex(const GS::Guid* area, const CArea2ObjectAutoAreaGuidArray* list);

    bool operator==(const CArea2Object& other) const;
    bool operator!=(const CArea2Object& other) const { return !(*this == other); }

    // False when the archive failed or the record cannot be taken.
    bool Serialize(CArchive& archive, CQuadratureParam* param);

    CArea2ObjectFloorArray m_FloorArray;
    SHOWTOTAL m_ShowTotal;

private:
    void ReadOldRecords(CArchive& archive, CQuadratureParam* param);
};

class CArea2ObjectPtrArray : public std::vector<CArea2Object*> {
public:
    CArea2Object* Search(int code) const;
};

// Every element of a document, by value, in creation order.
class CArea2ObjectArray : public std::list<CArea2Object> {
public:
    CArea2Object* Search(int code);
    void Remove(const CArea1ObjectPtrArray& figures);
    void RemoveArea1(const GS::Guid& element, short floor);
    void Remove(const CArea2ObjectPtrArray& elements);
    // The automatic area's GUID leaves every element's record of its story.
    void Remove(const CAutoAreaParam* area);
    bool Serialize(CArchive& archive, CQuadratureParam* param);
};
