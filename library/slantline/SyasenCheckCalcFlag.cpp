/*
 * Compares, archives and reads or writes the six signed-byte calculation flags. The archive always
 * holds the first three, and holds the last three only below version 20. The binary record always
 * carries all six, in the same order for LoadData and SaveData. Any change to that order must be
 * made in both loops.
 */
#include "library/slantline/SyasenCheckCalcFlag.hpp"

#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelRecord.hpp"

bool CSyasenCheckCalcFlag::operator==(const CSyasenCheckCalcFlag& other) const
{
    return m_CalcFlag0 == other.m_CalcFlag0 && m_CalcFlag1 == other.m_CalcFlag1 && m_CalcFlag2 == other.m_CalcFlag2
        && m_BldBack == other.m_BldBack && m_BldBackKind == other.m_BldBackKind
        && m_SumikiriKind == other.m_SumikiriKind;
}

bool CSyasenCheckCalcFlag::Serialize(CQelArchive2& ar, CQelSiteTable* /*pRow*/)
{
    ar.SerializeClassTag("CSyasenCheckCalcFlag", 2);
    ar.Serialize(m_CalcFlag0);
    ar.Serialize(m_CalcFlag1);
    ar.Serialize(m_CalcFlag2);
    if (ar.GetVersion() < 20) {
        ar.Serialize(m_BldBack);
        ar.Serialize(m_BldBackKind);
        ar.Serialize(m_SumikiriKind);
    }
    return ar.GetError() == 0;
}

bool CSyasenCheckCalcFlag::LoadData(CQelFileIO& file, int* budget, int /*version*/)
{
    // Reading stops at the first failed byte, and the flags read before it keep their new values.
    for (std::int8_t* field : {&m_CalcFlag0, &m_CalcFlag1, &m_CalcFlag2, &m_BldBack, &m_BldBackKind, &m_SumikiriKind})
        if (!QelRecordRead(file, budget, *field)) return false;
    return true;
}

bool CSyasenCheckCalcFlag::SaveData(CQelFileIO& file, int /*version*/) const
{
    for (std::int8_t field : {m_CalcFlag0, m_CalcFlag1, m_CalcFlag2, m_BldBack, m_BldBackKind, m_SumikiriKind})
        if (!QelRecordWrite(file, field)) return false;
    return true;
}
