#pragma once
// The sky data of one check point: its sky-factor result, an identifying
// number and the angle annotations of its sky chart; and a list of them
// stored as a block of the library's block files.

#include "library/sky/SphereRatioBlock.hpp"
#include "library/sunshadow/SphereAngleParam.hpp"

#include <cstdint>
#include <vector>

class CQelArchive2;
class CQelFileIO;

class CHikageSphereParam {
public:
    CSphereRatioBlock m_Result;
    std::int32_t m_Id = -1;
    CSphereAngleParamArray m_Angle;

    static constexpr int Version = 2000;
    // The version, an empty result, an empty annotation list and the number.
    static constexpr int MinRecordBytes = 4 + CSphereRatioBlock::EmptyRecordBytes + 4 + 4;

    CHikageSphereParam() { Clear(); }
    CHikageSphereParam(const CHikageSphereParam&) = default;
    CHikageSphereParam& operator=(const CHikageSphereParam&) = default;
    virtual ~CHikageSphereParam() = default;

    void Clear();

    bool operator==(const CHikageSphereParam& other) const;
    bool operator!=(const CHikageSphereParam& other) const { return !(*this == other); }

    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
    bool Serialize(CQelArchive2& ar);
};

class CHikageSphereParamArray : public std::vector<CHikageSphereParam> {
public:
    static constexpr int BlockId = 9;
    static constexpr int PL2BlockId = 175;

    bool operator==(const CHikageSphereParamArray& other) const;
    bool operator!=(const CHikageSphereParamArray& other) const { return !(*this == other); }

    int Search(int id) const;

    // Block 175 of the "PL2" sibling, else block 9 of the block file; the
    // list holds every record of a completely read block or nothing.
    bool LoadData2(const char* path);
    // Block 9 of an existing block file.
    bool SaveData(const char* path);

    static int ReadData(CQelFileIO& file, int size, void* list, void* context);
    static int ReadData2(CQelFileIO& file, int size, void* list, void* context);
    static bool SaveData(CQelFileIO& file, void* list, void* context);
};
