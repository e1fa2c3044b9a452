/*
 * Stores the list of common attribute records and keeps the schedule row count within range. The
 * document stream and the settings file share the record layout but read the count through
 * different bound checks.
 */
#include "addon/document/AreaAttr.hpp"

#include <algorithm>

namespace {

// Smallest stored common attribute record: its fields with an empty font.
constexpr long long kMinCommonBytes = 4 + 4 + 2 + 3 + 8 + 1 + 8 + 2 + 2 + 2 + 2;

} // namespace

CAttributeCommonParam* CAttributeCommonParamArray::Search(int itemType1, int itemType2)
{
    for (CAttributeCommonParam& record : *this)
        if (record.m_ItemType1 == itemType1 && record.m_ItemType2 == itemType2)
            return &record;
    emplace_back(itemType1, itemType2);
    return &back();
}

void CAttributeCommonParamArray::Serialize(CArchive& archive)
{
    int count = static_cast<int>(size());
    // When reading, the count is checked against the bytes left, then the list is resized to it,
    // which drops or default-fills records before each one is read in order.
    if (!archive.SerializeCount(count, kMinCommonBytes))
        return;
    if (archive.m_bOpen)
        resize(static_cast<std::size_t>(count));
    for (CAttributeCommonParam& record : *this)
        record.Serialize(archive);
}

void CAttributeCommonParamArray::Read(CFileArchive& file)
{
    int count = 0;
    // The same bound applies to the settings file, and a refused count leaves the list as it was.
    if (!file.ReadCount(count, kMinCommonBytes))
        return;
    resize(static_cast<std::size_t>(count));
    for (CAttributeCommonParam& record : *this)
        record.Read(file);
}

void CAttributeCommonParamArray::Write(CFileArchive& file) const
{
    // The count is written only while the file has no error.
    if (file.GetError() == 0)
        file << static_cast<int>(size());
    for (const CAttributeCommonParam& record : *this)
        record.Write(file);
}

void CAreaListAttr::Read(CFileArchive& file)
{
    quad::StoredRecord<CAreaListAttr>::Read(file);
    // Example: a stored 0 becomes 1 and a stored 500 becomes 199.
    m_RowsPerSchedule = RowsPerSchedule();
}

int CAreaListAttr::RowsPerSchedule() const
{
    return std::clamp(m_RowsPerSchedule, 1, kMaxRowsPerSchedule);
}
