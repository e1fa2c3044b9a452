/*
 * Holds the schedule's column list as a fixed set of columns, each with an id, a label and a
 * visibility flag. The list is stored only as (id, visible) pairs. Reading therefore changes only
 * the visibility of columns that Initialize created, and it never adds or removes columns. Another
 * class holds the choices for showing the total row and maps each code to its label.
 */
#include "addon/document/AreaListItem.hpp"

#include "addon/document/Archive.hpp"

namespace {

// An id and a flag.
constexpr long long kMinPairBytes = 4 + 1;

} // namespace

void CAreaListItem::Serialize(CArchive& archive)
{
    archive.Serialize(m_Id);
    archive.Serialize(m_bVisible);
}

void CAreaListItemArray::Initialize()
{
    clear();
    struct Column {
        int id;
        const GS::UniChar* label;
        bool visible;
    };
    // The table order is the display order, and the ids are not in numeric order, so columns are
    // found by id through Search.
    static const Column kColumns[] = {
        {1, u"記号", true},          {2, u"番号", true},           {3, u"記号番号", false},
        {4, u"符号", true},          {5, u"名前(階)", true},       {6, u"種類", true},
        {17, u"集計面積", true},     {7, u"計算式", true},         {13, u"丸目処理(建物)", false},
        {14, u"丸目桁数(建物)", true}, {15, u"丸目処理(各階)", false}, {16, u"丸目桁数(各階)", true},
        {12, u"改行", true},         {8, u"面積", false},          {9, u"端数処理", false},
        {10, u"端数処理後面積", false}, {11, u"合計欄表示", true},  {18, u"色", true},
    };
    for (const Column& c : kColumns)
        emplace_back(c.id, c.label, c.visible, nullptr);
}

void CAreaListItemArray::Serialize(CArchive& archive)
{
    int count = static_cast<int>(size());
    // Each stored pair takes at least a 4-byte id and a 1-byte flag, which bounds the count.
    if (!archive.SerializeCount(count, kMinPairBytes))
        return;
    if (!archive.m_bOpen) {
        for (CAreaListItem& item : *this)
            item.Serialize(archive);
        return;
    }
    // The list is not resized: pairs whose id no column has are skipped, and columns missing from
    // the stored list keep their current visibility.
    for (int i = 0; i < count; ++i) {
        CAreaListItem pair(0, u"", false, nullptr);
        pair.Serialize(archive);
        if (CAreaListItem* item = Search(pair.m_Id))
            item->m_bVisible = pair.m_bVisible;
    }
}

CAreaListItem* CAreaListItemArray::Search(int id)
{
    for (CAreaListItem& item : *this) {
        if (item.m_Id == id)
            return &item;
    }
    return nullptr;
}

CAreaListItem* CAreaListItemArray::SearchActIndex(int n)
{
    for (CAreaListItem& item : *this) {
        // Only visible columns count. With the initial table, n = 2 skips ids 1 and 2, passes
        // hidden id 3, and returns id 4.
        if (item.m_bVisible && n-- == 0)
            return &item;
    }
    return nullptr;
}

CShowTotalTableArray::CShowTotalTableArray()
{
    emplace_back(CArea2Object::SHOWTOTAL_NONE, u"表示しない");
    emplace_back(CArea2Object::SHOWTOTAL_MARK, u"表示(記号有)");
    emplace_back(CArea2Object::SHOWTOTAL_NOMARK, u"表示(記号無)");
}

const CShowTotalTable* CShowTotalTableArray::SearchFromCode(CArea2Object::SHOWTOTAL code) const
{
    for (const CShowTotalTable& choice : *this) {
        if (choice.m_Code == code)
            return &choice;
    }
    return nullptr;
}

GS::UniString CShowTotalTableArray::GetShowTotalStr(CArea2Object::SHOWTOTAL code) const
{
    const CShowTotalTable* choice = SearchFromCode(code);
    // A code with no choice yields a fixed fallback label instead of null.
    return choice != nullptr ? choice->m_Text : GS::UniString(u"未定義");
}
