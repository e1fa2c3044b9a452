#pragma once
// A two-height point carrying an integer type tag, and a plain list of them.
// The tag is only copied, compared and stored.

#include "library/geometry/QelCoord.hpp"

#include <vector>

class CQelArchive2;
class CQelFileIO;

class CQelCoord3DExCrsPnt : public CQelCoord3DEx {
public:
    int m_CrsType = 0;

    CQelCoord3DExCrsPnt() = default;
    CQelCoord3DExCrsPnt(CQelCoord3DEx point, int crsType) : CQelCoord3DEx(point), m_CrsType(crsType) {}
    CQelCoord3DExCrsPnt(const CQelCoord3DEx& point) : CQelCoord3DEx(point) {}

    bool operator==(const CQelCoord3DExCrsPnt& other) const;
    bool IsNearlyEqual(const CQelCoord3DExCrsPnt& other) const;

    // Record: the two-height point, then the tag (36 bytes).
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
    // Stored only from archive version 9 on.
    bool Serialize(CQelArchive2& ar);
};

class CQelCoord3DExCrsPntArray : public std::vector<CQelCoord3DExCrsPnt> {
public:
    using std::vector<CQelCoord3DExCrsPnt>::vector;

    bool operator==(const CQelCoord3DExCrsPntArray& other) const;
    bool IsNearlyEqual(const CQelCoord3DExCrsPntArray& other) const;

    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
    // Stored only from archive version 9 on.
    bool Serialize(CQelArchive2& ar);
};
