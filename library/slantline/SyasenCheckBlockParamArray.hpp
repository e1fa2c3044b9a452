#pragma once
// The slant-line checks of a project, one per boundary, with their stored
// forms, and the groupings of sites for the check.

#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/slantline/SyasenCheckBlockParam.hpp"

#include <cstdint>
#include <vector>

class CQelArchive2;
class CQelFileIO;

class CSiteGroupingParam {
public:
    std::int32_t m_GroupingNo = 0;
    double m_GroupingValue = 0.0;
    CQelBlockCubeArray m_GroupingBlock;

    bool operator==(const CSiteGroupingParam& other) const;
    bool operator!=(const CSiteGroupingParam& other) const { return !(*this == other); }
    bool Serialize(CQelArchive2& ar);
};

class CSiteGroupingParamArray : public std::vector<CSiteGroupingParam> {
public:
    using std::vector<CSiteGroupingParam>::vector;
    bool operator==(const CSiteGroupingParamArray& other) const;
    bool operator!=(const CSiteGroupingParamArray& other) const { return !(*this == other); }
    bool Serialize(CQelArchive2& ar);
};

class CSyasenCheckBlockParamArray : public std::vector<CSyasenCheckBlockParam> {
public:
    using std::vector<CSyasenCheckBlockParam>::vector;
    bool Serialize(CQelArchive2& ar);
    // The checks made automatically.
    int GetCurrentAutoBlockSize() const;

    // A block of the block files: the count, then the checks, which get
    // their positions as numbers. The block must end exactly with the last
    // check; a negative count, or one the block cannot hold, fails.
    static bool ReadData(CQelFileIO& file, int size, void* list, void* unused);
    static bool ReadData2(CQelFileIO& file, int size, void* list, void* unused);
    static bool SaveData(CQelFileIO& file, void* list, void* unused);
};
