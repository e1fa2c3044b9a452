#pragma once
// The six one-byte slant-line calculation flags of one site edge. Signed
// bytes whatever the compiler makes of a plain char.

#include <cstdint>

class CQelArchive2;
class CQelFileIO;
class CQelSiteTable;

class CSyasenCheckCalcFlag {
public:
    std::int8_t m_CalcFlag0 = 0;
    std::int8_t m_CalcFlag1 = 0;
    std::int8_t m_CalcFlag2 = 0;
    std::int8_t m_BldBack = 0;      // exactly 1: a setback pair applies
    std::int8_t m_BldBackKind = 0;  // non-zero pair A, 0 pair B
    std::int8_t m_SumikiriKind = 0; // where the neighbours of a corner cut end

    CSyasenCheckCalcFlag() = default;

    bool operator==(const CSyasenCheckCalcFlag& other) const;
    bool operator!=(const CSyasenCheckCalcFlag& other) const { return !(*this == other); }

    // From version 20 on the last three flags are not stored; a read leaves
    // them as they were. The row is not used.
    bool Serialize(CQelArchive2& ar, CQelSiteTable* pRow);

    // The six bytes, read against *budget; the version is not used.
    bool LoadData(CQelFileIO& file, int* budget, int version);
    bool SaveData(CQelFileIO& file, int version) const;
};
