/*
 * Groups, orders and renumbers listed figures. Add puts each work into the first group whose head
 * shares its mark type and numbering style, or else opens a new group. Sort orders a group's
 * selected works by sort index. IsOverlap tests a first number against the group's unselected
 * figures, and SetItemNo writes the numbers and saves each changed figure.
 */
#include "addon/palettes/QuadratureFunc1Renumber.hpp"

#include "platform/progress/DlgProgress.hpp"

#include <algorithm>
#include <utility>

bool CRenumberWorkItem::IsGroupOf(const CArea1Object* figure) const
{
    // A group is never empty, because its constructor pushes the first work, so front is always
    // valid.
    const CArea1Object* head = front().m_pArea1;
    return head->m_ItemType1 == figure->m_ItemType1 && head->m_ItemType2 == figure->m_ItemType2;
}

void CRenumberWorkItem::Sort()
{
    // Swaps happen only between two selected works, so unselected works keep their positions;
    // selected sort indexes 3, 1, 2 end as 1, 2, 3.
    for (std::size_t i = 0; i < size(); ++i) {
        if (!(*this)[i].m_bSelect)
            continue;
        for (std::size_t j = i + 1; j < size(); ++j)
            if ((*this)[j].m_bSelect && (*this)[j].m_pArea1->m_SortIndex < (*this)[i].m_pArea1->m_SortIndex)
                std::swap((*this)[i], (*this)[j]);
    }
}

bool CRenumberWorkItem::IsOverlap(int first) const
{
    // Numbers run on consecutively over the selected works only; with first 10 and three selected
    // works, 10, 11 and 12 are each checked.
    int n = first;
    for (const CRenumberWork& work : *this) {
        if (!work.m_bSelect)
            continue;
        const bool taken = std::any_of(begin(), end(), [n](const CRenumberWork& other) {
            return !other.m_bSelect && other.m_pArea1->m_ItemNo == n;
        });
        if (taken)
            return true;
        ++n;
    }
    return false;
}

int CRenumberWorkItem::SetItemNo(CQuadratureParam* param, CDlgProgress* progress, int first)
{
    // The range counts every work and each one steps the bar, selected or not.
    if (progress != nullptr)
        progress->SetRange(static_cast<int>(size()), GS::UniString());
    int n = first;
    for (CRenumberWork& work : *this) {
        if (work.m_bSelect) {
            CArea1Object* figure = work.m_pArea1;
            // An unchanged number is not saved but still uses up n.
            if (figure->m_ItemNo != n) {
                figure->m_ItemNo = n;
                int err = figure->ChangeParam(param, true);
                if (err == 0)
                    err = figure->Save();
                // Figures renumbered before the failure keep their new numbers.
                if (err != 0)
                    return err;
            }
            ++n;
        }
        if (progress != nullptr)
            progress->StepIt();
    }
    return 0;
}

void CRenumberWorkItemArray::Add(const CRenumberWork& work)
{
    // Groups are searched in order, so a work joins the earliest matching group.
    for (CRenumberWorkItem& group : *this)
        if (group.IsGroupOf(work.m_pArea1)) {
            group.push_back(work);
            return;
        }
    emplace_back(work);
}
