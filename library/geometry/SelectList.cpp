/*
 * Selected indices are kept in a vector in the order AddSelect leaves them and queried by linear
 * search. A toggling AddSelect calls Delete and prepends the index only when nothing was removed,
 * so the newest toggled-on index is the one GetSingleSel returns. Serialize writes a class tag at
 * version 2, then the list.
 */
#include "library/geometry/SelectList.hpp"

#include "library/geometry/QelArchive.hpp"

#include <algorithm>
#include <utility>

bool CSelectList::IsSelected(int index) const
{
    return std::find(m_Array.begin(), m_Array.end(), index) != m_Array.end();
}

bool CSelectList::Delete(int index)
{
    auto it = std::find(m_Array.begin(), m_Array.end(), index);
    if (it == m_Array.end()) return false;
    m_Array.erase(it);
    return true;
}

void CSelectList::AddSelect(int index, bool toggle)
{
    if (!toggle) {
        m_Array.assign(1, index);
        return;
    }
    if (!Delete(index)) m_Array.insert(m_Array.begin(), index);
}

void CSelectList::Sort()
{
    // Ascending; equal values all stay.
    std::sort(m_Array.begin(), m_Array.end());
}

int CSelectList::GetSingleSel() const
{
    return m_Array.empty() ? -1 : m_Array.front();
}

std::string CSelectList::GetCurSelName2() const
{
    if (m_Array.empty()) return "";
    // Widened to long long before adding 1, so INT_MAX gives 2147483648 without overflow.
    if (m_Array.size() == 1) return std::to_string(static_cast<long long>(m_Array.front()) + 1);
    return "**";
}

bool CSelectList::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSelectList", 2);
    return QelSerializeList(ar, m_Array, sizeof(int), [&ar](int& index) {
        ar.Serialize(index);
        return true;
    });
}
