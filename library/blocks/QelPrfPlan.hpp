#pragma once
// Floor-height profiles: the storeys of a building part with their heights
// and the levels of their boundaries, converting a height into a floor
// number plus offset and back.
//
// Floor numbers: 0 the ground level, 1..floors the tops of the storeys above
// ground, -1..-basements the tops of the basements counted downwards (B1 = -1
// is the ground level again), m_GMax + k the top of the k-th rooftop storey.

#include <cstddef>
#include <cstdint>
#include <vector>

class CQelArchive2;

#pragma pack(push, 1)
// A profile in the older flat storage; its levels start at m_Index of the
// level array.
struct PRFPLNTag {
    std::uint16_t m_T;
    std::uint16_t m_B;
    std::uint16_t m_F;
    std::uint16_t m_P;
    std::uint16_t m_Index;
};

struct SFloorsTag {
    float m_Height;
    float m_Level;
};
#pragma pack(pop)

static_assert(sizeof(PRFPLNTag) == 10);
static_assert(sizeof(SFloorsTag) == 8);

// One level record: the height of the storey below it and its level. Record
// 0 holds the ground level in place of a storey height.
class CPrfFloor {
public:
    double m_Height = 0.0;
    double m_Level = 0.0;

    CPrfFloor() = default;
    CPrfFloor(double height, double level) : m_Height(height), m_Level(level) {}

    bool operator==(const CPrfFloor& other) const;
    bool operator!=(const CPrfFloor& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CPrfFloor& other) const;

    bool Serialize(CQelArchive2& ar);
};

class CPrfFloorArray : public std::vector<CPrfFloor> {
public:
    using std::vector<CPrfFloor>::vector;

    bool operator==(const CPrfFloorArray& other) const;
    bool operator!=(const CPrfFloorArray& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CPrfFloorArray& other) const;

    bool Serialize(CQelArchive2& ar);
};

class CPrfPlanItem {
public:
    std::uint16_t m_T = 0; // storeys: m_B + m_F + m_P once SBCalcFL has run
    std::uint16_t m_B = 0; // basements
    std::uint16_t m_F = 0; // storeys above ground up to the top floor
    std::uint16_t m_P = 0; // rooftop storeys
    CPrfFloorArray m_Floor; // records 0..m_T

    // direction != 0: floor number to level-record index; 0: the reverse.
    // -1000 for a floor number the profile does not have.
    int GetConvFlr(int direction, int value) const;
    // 0 for a storey, 1 for index 0 or an invalid one; upper is the level a
    // floor number stands for.
    int SBGetFlrL(int index, double* lower, double* upper) const;
    // Leaves both outputs alone when the levels do not place the height.
    void SetFlrLevel2(double height, int* floor, double* offset) const;
    void SBCalcEx(double ground, double storeyHeight);

    // The storey name of level record index ("B1", "2", "R").
    template <std::size_t N>
    void SetFloorName(char (&buffer)[N], int index) const
    {
        FormatFloorName(buffer, N, index, false);
    }
    // The same as a drawing label ("B1F", "2階", "RF").
    template <std::size_t N>
    void SetContourFloorName(char (&buffer)[N], int index) const
    {
        FormatFloorName(buffer, N, index, true);
    }

    PRFPLNTag GetOldParam() const;
    // 0 when the old record and its levels (m_T + 1 of them) describe this
    // profile, 1 otherwise.
    int Compare(const PRFPLNTag& prf, const SFloorsTag* floors) const;

    bool operator==(const CPrfPlanItem& other) const;
    bool operator!=(const CPrfPlanItem& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CPrfPlanItem& other) const;

    bool Serialize(CQelArchive2& ar);

    // The level of record i, false when there is no such record.
    bool Level(int i, double& level) const;

private:
    void FormatFloorName(char* buffer, std::size_t size, int index, bool contour) const;
};

class CPrfPlanParam : public std::vector<CPrfPlanItem> {
public:
    static constexpr int m_GMax = 100;
    static constexpr int m_ItemMax = 130;

    using std::vector<CPrfPlanItem>::vector;

    // Null for an empty table; otherwise the profile, which must exist.
    CPrfPlanItem* GetCurProf(int PpNo);
    const CPrfPlanItem* GetCurProf(int PpNo) const;

    void SBCalcFL();
    int FlrCnt() const;

    void SetZ(int PpNo, double* z, double* offset, int* floor, double height) const;
    void SetFlr(int PpNo, double* z, double* offset, int* floor, int floorNo) const;
    static void SetOff(double* z, double* offset, double newOffset);

    void Clear() { clear(); }

    // Replaces the table by count old profiles whose levels lie in an array
    // of levelCount records; false, and the table left as it was, when a
    // profile's levels reach past that array.
    bool FromOldParam(int count, const PRFPLNTag* prf, int levelCount, const SFloorsTag* floors);
    // Two new arrays (array delete by the caller); null when the table is
    // empty. Every profile writes m_T + 1 level records.
    void GetOldParam(int& count, int& levelCount, PRFPLNTag*& prf, SFloorsTag*& floors) const;

    bool operator==(const CPrfPlanParam& other) const;
    bool operator!=(const CPrfPlanParam& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CPrfPlanParam& other) const;

    bool Serialize2(CQelArchive2& ar);
    static bool Serialize(CQelArchive2& ar, int unused, void* table, void* context);
};
