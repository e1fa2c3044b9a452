#pragma once
// Slope records: three points spanning the plane of a sloped top and three
// spanning that of a sloped bottom, kept in a numbered list.

#include "library/blocks/QelBlockRecord.hpp"
#include "library/geometry/QelCoord.hpp"

#include <cstdint>
#include <vector>

class CQelArchive2;

// A point of a slope plane, its height also as floor number and offset.
class CCoordBldSurf : public CQelCoord3D {
public:
    std::int16_t m_Flr = 0;
    double m_Off = 0.0;

    CCoordBldSurf() = default;
    CCoordBldSurf(double x, double y, double z) : CQelCoord3D(x, y, z) {}

    bool operator==(const CCoordBldSurf& other) const;
    bool operator!=(const CCoordBldSurf& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CCoordBldSurf& other) const;

    bool Serialize(CQelArchive2& ar);
    BldSurfPntTag GetOldParam() const;
};

class CQelBlockSlopeItem {
public:
    enum MASK { MASK_TOP = 1, MASK_BOT = 2 };

    std::uint16_t m_No = 0;
    std::uint16_t m_Mask = 0;
    CCoordBldSurf m_Top[3];
    CCoordBldSurf m_Bot[3];

    bool operator==(const CQelBlockSlopeItem& other) const;
    bool operator!=(const CQelBlockSlopeItem& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CQelBlockSlopeItem& other) const;

    bool Serialize(CQelArchive2& ar);
    BldSlope GetOldParam() const;
};

class CQelBlockSlopeParam : public std::vector<CQelBlockSlopeItem> {
public:
    using std::vector<CQelBlockSlopeItem>::vector;

    // Writes number and mask into the caller's item, then appends a copy.
    void AddSlope(CQelBlockSlopeItem& item, int number, int mask);
    // Throws std::out_of_range for an index outside the list.
    void ChangeSlope(CQelBlockSlopeItem& item, int number, int index);
    void DeleteSlope(int number);
    void ChangeSlopeNo(int oldNumber, int newNumber);
    int SearchSlopeNo(int number) const;
    // direction >= 1 opens room at number; below 1 closes the gap above it.
    void MoveSlopeNo(int number, int direction);

    bool operator==(const CQelBlockSlopeParam& other) const;
    bool operator!=(const CQelBlockSlopeParam& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CQelBlockSlopeParam& other) const;

    static bool Serialize(CQelArchive2& ar, int unused, void* list, void* context);
    // A new array of one record per item (array delete by the caller); null
    // for an empty list.
    void GetOldParam(BldSlope*& out) const;
};
