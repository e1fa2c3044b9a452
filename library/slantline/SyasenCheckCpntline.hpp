#pragma once
// The lines outside a checked boundary on which its check points lie:
// polylines of straight pieces and arcs whose points carry the height given
// to the check points there, and the spreading of check points along them
// at an even spacing never larger than a wanted pitch.

#include "library/geometry/QelArc.hpp"
#include "library/geometry/QelCoord3DCrsPnt.hpp"
#include "library/geometry/QelObject.hpp"
#include "library/slantline/SphereRatioParam.hpp"

#include <vector>

class CQelArchive2;
class CQelFileIO;

class CSyasenCheckCpntlineArray : public std::vector<CQelCoord3DCrsPntArray>, public CQelObjectArray {
public:
    // Spacings of one piece, and check points of one spreading, at the most:
    // damaged lengths or pitches must not take all memory. Fuzzing builds
    // reach the same caps at a hundredth of the work.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    static constexpr int kMaxParts = 100;
    static constexpr int kMaxPoints = 1000;
#else
    static constexpr int kMaxParts = 10000;
    static constexpr int kMaxPoints = 100000;
#endif

    CSyasenCheckCpntlineArray() = default;
    CSyasenCheckCpntlineArray(const CSyasenCheckCpntlineArray&) = default;
    CSyasenCheckCpntlineArray& operator=(const CSyasenCheckCpntlineArray&) = default;
    ~CSyasenCheckCpntlineArray() override = default;

    int GetSize() const override { return static_cast<int>(size()); }
    CQelObject* GetElement(int Index) override;
    void AddElement(CQelObject* pObject) override;
    void Erase(int Index) override;

    bool operator==(const CSyasenCheckCpntlineArray& other) const;
    bool operator!=(const CSyasenCheckCpntlineArray& other) const { return !(*this == other); }

    bool Serialize(CQelArchive2& ar);
    // No version; a negative line count fails.
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;

    // Replaces points by the check points of every line. *pPitch is the
    // wanted pitch on entry and the largest spacing used on return. With
    // bWholeLine one spacing serves a whole line, else each piece its own.
    // A line or piece too short for one spacing gets one.
    void CreateCheckPoint(bool bWholeLine, double* pPitch, CSphereRatioParamArray& points) const;
    // From *pOffset along the piece; *pOffset becomes the distance into the
    // next piece at which the next point falls.
    static void CreateChkPntLineType(CQelCoord3D from, CQelCoord3D to, double pitch, double* pOffset,
                                     CSphereRatioParamArray& points);
    static void CreateChkPntArcType(const CQelArc& arc, double pitch, double* pOffset, CSphereRatioParamArray& points);
};
