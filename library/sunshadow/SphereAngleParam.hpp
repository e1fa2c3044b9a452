#pragma once
// Angle annotations of a check point's sky chart: a model point with the
// direction and elevation at which the check point sees it.

#include "library/geometry/QelCoord.hpp"

#include <vector>

class CQelArchive2;
class CQelFileIO;

class CSphereAngleParam {
public:
    bool m_Valid = false;
    CQelCoord3D m_Point;
    double m_Direction = 0.0;
    double m_Elevation = 0.0;

    static constexpr int Version = 1002;
    static constexpr int RecordBytes = 45;
    static constexpr int MinRecordBytes = 33; // a version 1001 record

    bool operator==(const CSphereAngleParam& other) const;
    bool operator!=(const CSphereAngleParam& other) const { return !(*this == other); }

    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
    bool Serialize(CQelArchive2& ar);
};

class CSphereAngleParamArray : public std::vector<CSphereAngleParam> {
public:
    bool operator==(const CSphereAngleParamArray& other) const;
    bool operator!=(const CSphereAngleParamArray& other) const { return !(*this == other); }

    // Removes the first annotation at the same point, or appends a copy.
    void SetAngleParam(const CSphereAngleParam& param);

    // Appends the valid annotations of the record to those held.
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
    bool Serialize(CQelArchive2& ar);
};
