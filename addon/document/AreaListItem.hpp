#pragma once
// The columns of the schedule palette's area list, a per-project choice
// stored with the document: each column's id, label and visibility.

#include <vector>

#include "UniString.hpp"
#include "addon/areas/Area2Object.hpp"

class CArchive;
class CDGListItemParamCore;

class CAreaListItem {
public:
    CAreaListItem(int id, const GS::UniChar* label, bool visible, CDGListItemParamCore* column) :
        m_Id(id), m_pColumn(column), m_bVisible(visible), m_Label(label) {}

    // Id and visibility; labels and columns are not stored.
    void Serialize(CArchive& archive);

    int m_Id;
    CDGListItemParamCore* m_pColumn;
    bool m_bVisible;
    GS::UniString m_Label;
};

class CAreaListItemArray : public std::vector<CAreaListItem> {
public:
    // The eighteen default columns.
    void Initialize();
    // Reading only sets the visibility of the columns it names.
    void Serialize(CArchive& archive);
    CAreaListItem* Search(int id);
    // The n-th visible column, counting from 0.
    CAreaListItem* SearchActIndex(int n);
};

// One choice of an element's total display, as the area list shows it.
class CShowTotalTable {
public:
    CShowTotalTable(CArea2Object::SHOWTOTAL code, const GS::UniChar* text) : m_Text(text), m_Code(code) {}

    bool operator==(const CShowTotalTable& other) const { return m_Text == other.m_Text && m_Code == other.m_Code; }
    bool operator!=(const CShowTotalTable& other) const { return !(*this == other); }

    GS::UniString m_Text;
    CArea2Object::SHOWTOTAL m_Code;
};

class CShowTotalTableArray : public std::vector<CShowTotalTable> {
public:
    // The three choices.
    CShowTotalTableArray();

    const CShowTotalTable* SearchFromCode(CArea2Object::SHOWTOTAL code) const;
    // "未定義" for a code not in the table.
    GS::UniString GetShowTotalStr(CArea2Object::SHOWTOTAL code) const;
};
