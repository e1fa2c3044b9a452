/*
 * Stores the cutting choices and per-element records of automatic areas in the document stream,
 * and keeps the list of records for elements in hotlinked modules. CHotLinkParamArray::Serialize
 * writes a count, then a GUID and a record for each element. Reading rebuilds the list, keeping
 * only elements still in a hotlinked module and taking their headers from the project. Add
 * replaces the record of the same element, so a GUID stored twice leaves the later record.
 */
#include "addon/document/AutoCutType.hpp"

#include <algorithm>

#include "addon/document/Archive.hpp"

namespace {

// GUID, cut type, three options, mark and numbering.
constexpr long long kMinHotLinkBytes = 16 + 4 + 3 + 4 + 4;

} // namespace

// The enum passes through an int so that one call can read or write it; on writing, the cast back
// leaves m_Type unchanged.
void CAutoCutType::Serialize(CArchive& archive)
{
    int type = m_Type;
    archive.Serialize(type);
    m_Type = static_cast<AUTOCUTTYPE>(type);
    archive.Serialize(m_bHole);
    archive.Serialize(m_bCross);
    archive.Serialize(m_bMainDirection);
}

CAutoAreaParam::CAutoAreaParam(const API_Elem_Head* head)
{
    if (head != nullptr)
        m_Head = *head;
}

void CAutoAreaParam::Serialize(CArchive& archive)
{
    m_AutoCutType.Serialize(archive);
    // Mark and numbering types go through ints the same way, mark first; this order is the stored
    // layout.
    int mark = m_ItemType1;
    int numbering = m_ItemType2;
    archive.Serialize(mark);
    archive.Serialize(numbering);
    m_ItemType1 = static_cast<CItemType1Table::ITEMTYPE>(mark);
    m_ItemType2 = static_cast<CItemType2Table::ITEMTYPE>(numbering);
}

CAutoAreaParam* CAutoAreaParamArray::Search(const API_Guid& guid)
{
    auto it = std::find_if(begin(), end(), [&](const CAutoAreaParam& r) { return r.m_Head.guid == guid; });
    return it == end() ? nullptr : &*it;
}

void CAutoAreaParamArray::Add(const CAutoAreaParam& record)
{
    if (CAutoAreaParam* found = Search(record.m_Head.guid))
        *found = record;
    else
        push_back(record);
}

void CHotLinkParamArray::Remove(const API_Guid& guid)
{
    erase(std::remove_if(begin(), end(), [&](const CAutoAreaParam& r) { return r.m_Head.guid == guid; }), end());
}

void CHotLinkParamArray::Serialize(CArchive& archive)
{
    int count = static_cast<int>(size());
    // The count goes first, with 31 bytes (16 + 4 + 3 + 4 + 4) as the least one record takes. A
    // refused count returns here before clear, so the list stays untouched.
    if (!archive.SerializeCount(count, kMinHotLinkBytes))
        return;
    if (!archive.m_bOpen) {
        for (CAutoAreaParam& record : *this) {
            GS::Guid guid = APIGuid2GSGuid(record.m_Head.guid);
            archive << guid;
            record.Serialize(archive);
        }
        return;
    }
    clear();
    for (int i = 0; i < count; ++i) {
        GS::Guid guid;
        archive >> guid;
        CAutoAreaParam record;
        record.m_Head.guid = GSGuid2APIGuid(guid);
        record.Serialize(archive);
        // Elements no longer in a hotlinked module keep their own records.
        if (!IsHotLink(record.m_Head.guid))
            continue;
        // The record stores no story: its element's header gives it.
        API_Elem_Head head{};
        head.guid = record.m_Head.guid;
        if (ACAPI_Element_GetHeader(&head) == NoError)
            record.m_Head = head;
        Add(record);
    }
}

void CHotLinkParamArray::LoadData()
{
    CArchiveOld archive("QUADRATURE_HOTLINK");
    if (archive.Open() != NoError)
        return;
    if (archive.GetVersion() != 2001) {
        clear();
        return;
    }
    try {
        Serialize(archive);
    } catch (unsigned) {
    }
}
