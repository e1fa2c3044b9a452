#pragma once
// Renumbering of listed figures: the rows gathered into groups of one mark
// type and numbering style in row order, each numbered on from a first
// number over its selected figures.

#include "addon/areas/Area1Object.hpp"

#include <vector>

class CDlgProgress;
class CQuadratureParam;

class CRenumberWork {
public:
    CRenumberWork(CArea1Object* figure, bool selected) : m_pArea1(figure), m_bSelect(selected) {}

    CArea1Object* m_pArea1;
    bool m_bSelect;
};

class CRenumberWorkItem : public std::vector<CRenumberWork> {
public:
    explicit CRenumberWorkItem(const CRenumberWork& first) { push_back(first); }

    bool IsGroupOf(const CArea1Object* figure) const;
    // Orders the selected works by sort index; the others keep their places.
    void Sort();
    // Whether numbering the selected works from first would give one of
    // them the number of an unselected figure of the group.
    bool IsOverlap(int first) const;
    // Numbers the selected works from first, re-placing and saving each
    // figure whose number changes: the first failure ends it.
    int SetItemNo(CQuadratureParam* param, CDlgProgress* progress, int first);
};

class CRenumberWorkItemArray : public std::vector<CRenumberWorkItem> {
public:
    // To the group of the work's mark and numbering, else a new group.
    void Add(const CRenumberWork& work);
};
