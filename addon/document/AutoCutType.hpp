#pragma once
// The cutting choices of automatic areas, and the stored part of an
// automatic area that the document itself keeps: the records of elements in
// hotlinked modules, which cannot carry user data of their own.

#include <vector>

#include "ACAPinc.h"
#include "addon/areas/Table.hpp"

class CArchive;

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
};

class CHotLinkParamArray : public CAutoAreaParamArray {
public:
    void Remove(const API_Guid& guid);
    // Count, then per record its element GUID and the record.
    void Serialize(CArchive& archive);
    // Reads the separate record of older documents; only its version 2001
    // is known. A damaged record keeps what was read.
    void LoadData();
};
