/*
 * Archives the site groupings and the list of checks, each under its own class tag, counts the
 * automatic checks, and reads and writes the checks' binary block. The block is an int32 count
 * followed by each check's own record. ReadData numbers each check by its index before loading it.
 * It fails unless the byte budget it starts from comes out at exactly zero. Any std::exception
 * thrown on the way becomes false. ReadData2 reads the same layout.
 */
#include "library/slantline/SyasenCheckBlockParamArray.hpp"

#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelRecord.hpp"

#include <exception>

namespace {

// Fewer bytes than any stored check or grouping holds.
constexpr std::size_t kMinArchiveBytes = 16;

} // namespace

bool CSiteGroupingParam::operator==(const CSiteGroupingParam& o) const
{
    return m_GroupingNo == o.m_GroupingNo && m_GroupingValue == o.m_GroupingValue
        && m_GroupingBlock == o.m_GroupingBlock;
}

bool CSiteGroupingParam::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSiteGroupingParam", 2);
    ar.Serialize(m_GroupingNo);
    ar.Serialize(m_GroupingValue);
    // The block list is archived last; the result is false if it fails or if the archive carries
    // an error from any earlier field.
    return m_GroupingBlock.Serialize2(ar) && ar.GetError() == 0;
}

bool CSiteGroupingParamArray::operator==(const CSiteGroupingParamArray& other) const
{
    return QelListEqual(*this, other);
}

bool CSiteGroupingParamArray::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSiteGroupingParamArray", 2);
    return QelSerializeList(ar, *this, kMinArchiveBytes);
}

bool CSyasenCheckBlockParamArray::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSyasenCheckBlockParamArray", 2);
    return QelSerializeList(ar, *this, kMinArchiveBytes);
}

int CSyasenCheckBlockParamArray::GetCurrentAutoBlockSize() const
{
    int n = 0;
    // Only DATA_AUTO counts, so the other three data types are left out, and an empty list gives
    // 0.
    for (const CSyasenCheckBlockParam& check : *this)
        if (check.m_DataType == CSyasenCheckBlockParam::DATA_AUTO) ++n;
    return n;
}

bool CSyasenCheckBlockParamArray::ReadData(CQelFileIO& file, int size, void* list, void* /*unused*/)
{
    auto& checks = *static_cast<CSyasenCheckBlockParamArray*>(list);
    // The budget starts at the block's size and must be exactly zero after the last check, so a
    // block with bytes left over fails even when every check loaded.
    int budget = size;
    int count = 0;
    if (!QelRecordReadCount(file, &budget, count, CSyasenCheckBlockParam::kMinRecordBytes)) return false;
    try {
        const bool ok = QelRecordReadGrowing(checks, count, [&file, &budget](CSyasenCheckBlockParam& check, int i) {
            // The position is not part of the stored record, so it is set from the index before
            // the check loads.
            check.m_No = i;
            return check.LoadData(file, &budget);
        });
        return ok && budget == 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool CSyasenCheckBlockParamArray::ReadData2(CQelFileIO& file, int size, void* list, void* unused)
{
    return ReadData(file, size, list, unused);
}

bool CSyasenCheckBlockParamArray::SaveData(CQelFileIO& file, void* list, void* /*unused*/)
{
    const auto& checks = *static_cast<const CSyasenCheckBlockParamArray*>(list);
    // The count goes first as an int32, matching what ReadData reads; writing stops at the first
    // check that fails.
    if (!QelRecordWrite(file, static_cast<std::int32_t>(checks.size()))) return false;
    for (const CSyasenCheckBlockParam& check : checks)
        if (!check.SaveData(file)) return false;
    return true;
}
