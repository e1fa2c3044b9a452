#pragma once
// The columns of the schedule palette's area list, a per-project choice
// stored with the document: each column's id, label and visibility.

#include <vector>

#include "UniString.hpp"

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
