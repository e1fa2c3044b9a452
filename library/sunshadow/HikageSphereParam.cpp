/*
 * Stores the sky results of check points. Each record carries a sky-factor result, an angle
 * annotation list and a number, in a versioned file form and a class-tagged archive form. The list
 * keeps every record of a block or none of them. LoadData2 tries the PL2 block first and falls
 * back to the block file only when that load returns -1.
 */
#include "library/sunshadow/HikageSphereParam.hpp"

#include "library/core/QelFileIO.hpp"
#include "library/geometry/AdjFile.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelRecord.hpp"

void CHikageSphereParam::Clear()
{
    m_Id = -1;
    m_Result.Clear();
    m_Angle.clear();
}

bool CHikageSphereParam::operator==(const CHikageSphereParam& other) const
{
    return m_Angle == other.m_Angle && m_Result == other.m_Result && m_Id == other.m_Id;
}

bool CHikageSphereParam::LoadData(CQelFileIO& file, int* budget)
{
    int version = 0;
    // Only version 2000 is accepted; any other stored version fails before a field is read.
    if (!QelRecordRead(file, budget, version) || version != Version) return false;
    // The field order (result, angles, number) must match SaveData, and all three reads draw on
    // one byte budget.
    return m_Result.LoadData(file, budget) && m_Angle.LoadData(file, budget) && QelRecordRead(file, budget, m_Id);
}

bool CHikageSphereParam::SaveData(CQelFileIO& file) const
{
    return QelRecordWrite(file, Version) && m_Result.SaveData(file) && m_Angle.SaveData(file)
        && QelRecordWrite(file, m_Id);
}

bool CHikageSphereParam::Serialize(CQelArchive2& ar)
{
    // The archive form puts the number first, unlike the file form, where it comes last.
    ar.SerializeClassTag("CHikageSphereParam", 2);
    ar.Serialize(m_Id);
    if (!m_Result.Serialize(ar) || !m_Angle.Serialize(ar)) return false;
    return ar.GetError() == 0;
}

bool CHikageSphereParamArray::operator==(const CHikageSphereParamArray& other) const
{
    return QelListEqual(*this, other);
}

int CHikageSphereParamArray::Search(int id) const
{
    // This is a linear scan, so with duplicate numbers the lowest index wins.
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i].m_Id == id) return static_cast<int>(i);
    return -1;
}

int CHikageSphereParamArray::ReadData(CQelFileIO& file, int size, void* list, void*)
{
    if (!list) return 0;
    // The budget starts at the block size, so a nonzero rest after the list means trailing bytes,
    // which also fail the block.
    int budget = size;
    auto& records = *static_cast<CHikageSphereParamArray*>(list);
    // A block that does not read whole leaves no half-read entries behind.
    if (!QelRecordLoadList(file, &budget, records, CHikageSphereParam::MinRecordBytes) || budget != 0) {
        records.clear();
        return 0;
    }
    return 1;
}

int CHikageSphereParamArray::ReadData2(CQelFileIO& file, int size, void* list, void* context)
{
    return ReadData(file, size, list, context);
}

bool CHikageSphereParamArray::SaveData(CQelFileIO& file, void* list, void*)
{
    if (!list) return false;
    return QelRecordSaveList(file, *static_cast<const CHikageSphereParamArray*>(list));
}

bool CHikageSphereParamArray::LoadData2(const char* path)
{
    clear();
    int result = LoadPL2FileEx(path, PL2BlockId, ReadData2, this, nullptr);
    if (result == -1) result = CAdjFile::Load(path, BlockId, ReadData, this, nullptr);
    if (result == 0 || result == -1) clear();
    // Returns true in every case; a load that returns 0 or -1 shows only as an empty list.
    return true;
}

bool CHikageSphereParamArray::SaveData(const char* path)
{
    return CAdjFile::Save(path, BlockId, SaveData, this);
}
