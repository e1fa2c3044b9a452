#pragma once
// The cutting choices of automatic areas, and the stored part of an
// automatic area that the document itself keeps: the records of elements in
// hotlinked modules, which cannot carry user data of their own.

#include <vector>

#include "ACAPinc.h"
#include "UniString.hpp"
#include "addon/areas/Area1Object.hpp"
#include "addon/areas/Table.hpp"
#include "library/geometry/QelCoord3DCrsPnt.hpp"

class CArchive;
class CQuadratureParam;
class CQuadratureUserDataCore;
class CSelectList;

// An element's outline: the outer contour first, counter-clockwise, then
// the holes, clockwise; arcs as centre points between their ends.
using CQelCoord3DCrsPntArrayArray = std::vector<CQelCoord3DCrsPntArray>;

class CAutoCutType {
public:
    enum AUTOCUTTYPE : int {
        AUTOCUTTYPE_NONE = 1,
        AUTOCUTTYPE_HORIZONTAL = 2,
        AUTOCUTTYPE_VERTICAL = 3,
        AUTOCUTTYPE_MAINDIRECTION = 4
    };

    bool operator==(const CAutoCutType&) const = default;

    // Cut type and the three options, in the stream's mode.
    void Serialize(CArchive& archive);

    AUTOCUTTYPE m_Type = AUTOCUTTYPE_NONE;
    bool m_bHole = true;
    bool m_bCross = false;
    bool m_bMainDirection = true;
};

class CAutoAreaParam {
public:
    explicit CAutoAreaParam(const API_Elem_Head* head = nullptr);

    // The record without its GUID, as the document stores it.
    void Serialize(CArchive& archive);

    // --- the element's record (AutoAreaParam.cpp) ----------------------------
    // Takes the choices and writes the record: on the element, or in the
    // story's hotlink list for an element of a hotlinked module.
    int Save(CQuadratureParam* param, CAutoCutType type);
    // The user-data record after the stream's type field, both directions.
    void Serialize(CQuadratureUserDataCore& stream);
    // Writes the empty record (or drops the hotlink record).
    int ClearData(CQuadratureParam* param);
    bool IsHaveData(CQuadratureParam* param);
    // Reads the element's record into this one, then completes it.
    int Load(CQuadratureParam* param);
    // Fills a missing mark type or numbering style.
    int SetItemType(CQuadratureParam* param);
    // The area's figures on its story, in list order.
    CArea1ObjectPtrArray GetAutoArea(CQuadratureParam* param) const;
    // The element's own area in m².
    int GetElementArea(double* area) const;
    GS::UniString GetName() const;
    GS::UniString GetRoomName() const;
    GS::UniString GetRoomNo() const;
    GS::UniString GetInfo() const;
    GS::UniString GetZoneCategory() const;
    API_RGBColor GetColor() const;

    // --- keeping the figures in step (AutoAreaUpdate.cpp) ---------------------
    int DoCreateArea1(CQuadratureParam* param, int& start);
    int DoDeleteArea1(CQuadratureParam* param, CSelectList* reuse);
    int CheckAutoArea(CQuadratureParam* param);
    int UpdateAutoArea(CQuadratureParam* param);
    int CheckOldAutoArea(CQuadratureParam* param);

    std::vector<int> m_OldCodeList;
    API_Elem_Head m_Head{};
    CAutoCutType m_AutoCutType;
    CItemType1Table::ITEMTYPE m_ItemType1 = static_cast<CItemType1Table::ITEMTYPE>(0);
    CItemType2Table::ITEMTYPE m_ItemType2 = static_cast<CItemType2Table::ITEMTYPE>(0);
    bool m_bChanged = false;
};

class CAutoAreaParamArray : public std::vector<CAutoAreaParam> {
public:
    CAutoAreaParam* Search(const API_Guid& guid);
    // Adds the record, or replaces the one of the same element.
    void Add(const CAutoAreaParam& record);
    // The first record whose old code list holds the figure code.
    CAutoAreaParam* SearchOld(int code);

    // The area stops being one: its figures lose their membership, the
    // element gets the empty record and the record leaves the list.
    int ReleaseAutoArea(CQuadratureParam* param, CAutoAreaParam& area);
    // Drops the record of an element that is gone; its user data stays.
    void Remove(CQuadratureParam* param, const API_Guid* guid);
    // Clears the membership of a deleted figure.
    void Area1Deleted(CArea1Object* figure);
};

class CHotLinkParamArray : public CAutoAreaParamArray {
public:
    // Whether the element belongs to a hotlinked module.
    static bool IsHotLink(const API_Guid& guid);
    using CAutoAreaParamArray::Add;
    void Add(const CAutoAreaParam* record) { Add(*record); }
    void Remove(const API_Guid& guid);
    // Count, then per record its element GUID and the record.
    void Serialize(CArchive& archive);
    // Reads the separate record of older documents; only its version 2001
    // is known. A damaged record keeps what was read.
    void LoadData();
};
