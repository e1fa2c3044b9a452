#pragma once
// Subtotal folders (小計フォルダ): inner nodes of a calculation tree whose
// story area is the signed sum of their children's rounded areas.

#include <list>
#include <vector>

#include "ACAPinc.h"
#include "addon/areas/AreaObject.hpp"
#include "library/geometry/QelCoord.hpp"

class CArea4Object : public CAreaObject {
public:
    CArea4Object(CQuadratureParam* param, const CAreaNameArray& names, int code,
                 CArea2ListTypeTable::LISTTYPE listType, CItemType1Table::ITEMTYPE mark,
                 CItemType2Table::ITEMTYPE numbering, int itemNo, int sortIndex);
    // The values the tree and the palettes give a new folder.
    static CArea4Object MakeNew(CQuadratureParam* param, const CAreaNameArray& names, int code);

    long long GetOrgArea(CQuadratureParam* param, short floor) override;
    long long GetRoundArea(CQuadratureParam* param, CAreaTree* node, short floor) override;
    GS::UniString GetEquation(CQuadratureParam* param, short floor, bool force, char after) override;
    // The common members only; typed formulas stay.
    void Duplicate(CAreaObject* source) override;

    void SetAutoCr(CQuadratureParam* param, std::vector<CAreaTree>& children, bool);
    // Rows of four texts of the folder's list schedule on a story.
    std::vector<std::vector<GS::UniString>> GetList(CQuadratureParam* param, CAreaTree* node, short floor);
    int GetListLines(short) const { return 4; }
    // The schedule part's parameters for this folder on a story: the
    // formula table, or one page of the list table over the rows of GetList
    // from *start on, the folder's own row after them. *start moves past the
    // rows written and *lines counts the text lines placed. The first host
    // error, 0 on success.
    GSErrCode SetParam(CQuadratureParam* param, CAreaTree* node, short floor,
                       std::vector<std::vector<GS::UniString>>* rows, int* start, int rowsPerTable, int* lines,
                       API_ParamOwnerType& owner, API_GetParamsType& params);
    // Places one schedule object of the folder on the layer, tagged as
    // output; null rows give the formula table (AreaScheduleObject.cpp).
    GSErrCode CreateObject(CQuadratureParam* param, CAreaTree* node, short floor, short layer,
                           CQelCoord2D position, std::vector<std::vector<GS::UniString>>* rows, int* start,
                           int rowsPerTable, int* lines);

    bool Serialize(CArchive& archive);

    CAreaObjectManualEquationArray m_ManualEquationArray;
};

class CArea4ObjectArray : public std::list<CArea4Object> {
public:
    CArea4Object* Search(int code);
    // Common members only: typed formulas are not compared.
    bool operator==(const CArea4ObjectArray& other) const;
    bool operator!=(const CArea4ObjectArray& other) const { return !(*this == other); }
    bool Serialize(CArchive& archive, CQuadratureParam* param);
};
