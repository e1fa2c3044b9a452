#pragma once
// Sexagesimal value cells: one quantity held as three signed 16-bit parts
// (as the user enters it) and as one double value (hours or radians). A
// negative quantity carries its sign on its first non-zero part only.

#include <cstdint>
#include <string>
#include <vector>

class CQelArchive2;
class CQelFileIO;

#pragma pack(push, 1)
struct VCELLTag {
    int16_t field1;
    int16_t field2;
    int16_t field3;
    float value;
};
#pragma pack(pop)
static_assert(sizeof(VCELLTag) == 10, "VCELLTag is 10 bytes");

class CVcellCore {
public:
    short m_Field1 = 0;
    short m_Field2 = 0;
    short m_Field3 = 0;
    double m_Value = 0.0;

    CVcellCore() = default;
    explicit CVcellCore(const VCELLTag& tag) { FromOldParam(tag, nullptr); }
    CVcellCore(const CVcellCore&) = default;
    virtual ~CVcellCore() = default;
    CVcellCore& operator=(const CVcellCore&) = default;

    // Recomputes m_Value from the parts; the core has no rule of its own.
    virtual void SetValue();

    void Init();
    void FromOldParam(const VCELLTag& tag, const char* unused);
    VCELLTag GetOldParam() const;

    // The parts decide; the values are not compared.
    bool operator==(const CVcellCore& other) const;
    bool operator!=(const CVcellCore& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CVcellCore& other) const;
    void CompareData(const char* label, const CVcellCore& other, std::vector<std::string>& lines) const;

    // 10 bytes without version: the three parts and the value as float.
    bool LoadData(CQelFileIO& file);
    bool SaveData(CQelFileIO& file) const;
    bool Serialize(CQelArchive2& ar);

    void time_value2(int unsignedParts);
    void angle_value();
    int set_vcell_angle(int fullTurn);
    int VCELLtoL2(int mode) const;
    void LtoVCELL2(int seconds, int mode);
    void DoubletoVCELL2(double seconds, int mode);
    void VCELLAdd(const CVcellCore& other);

    // True when the parts are out of range.
    bool CheckTimeValue2(int minutesAndSeconds) const;
    bool CheckAngleValue() const;

protected:
    // Tag of the subclass, then the core's form; a direction cell keeps a
    // stored value that its parts do not reproduce.
    bool SerializeCell(CQelArchive2& ar, const char* className, bool keepStoredValue);
    std::string AngleText() const;
    void NegateFirstPositive();
};

class CVcellTime1 : public CVcellCore {
public:
    CVcellTime1() = default;
    explicit CVcellTime1(const VCELLTag& tag) : CVcellCore(tag) {}
    void SetValue() override { time_value2(1); }
    bool Serialize(CQelArchive2& ar) { return SerializeCell(ar, "CVcellTime1", false); }
    std::string GetStr() const;
    int VCELLtoL() const { return VCELLtoL2(0); }
    void LtoVCELL(int n) { LtoVCELL2(n, 0); }
    bool CheckTimeValue() const { return CheckTimeValue2(0); }
};

// A duration; 24 h 00 min means "no limit".
class CVcellTime2 : public CVcellCore {
public:
    CVcellTime2() = default;
    explicit CVcellTime2(const VCELLTag& tag) : CVcellCore(tag) {}
    void SetValue() override { time_value2(1); }
    bool Serialize(CQelArchive2& ar) { return SerializeCell(ar, "CVcellTime2", false); }
    std::string GetStr() const;
    int VCELLtoL() const { return VCELLtoL2(0); }
    void LtoVCELL(int n) { LtoVCELL2(n, 0); }
    bool CheckTimeValue() const { return CheckTimeValue2(0); }
};

class CVcellDeltaTime : public CVcellCore {
public:
    CVcellDeltaTime() = default;
    explicit CVcellDeltaTime(const VCELLTag& tag) : CVcellCore(tag) {}
    void SetValue() override { time_value2(1); }
    bool Serialize(CQelArchive2& ar) { return SerializeCell(ar, "CVcellDeltaTime", false); }
    std::string GetStr() const;
    int VCELLtoL() const { return VCELLtoL2(0); }
    void LtoVCELL(int n) { LtoVCELL2(n, 0); }
};

// Minutes and seconds, signed; the value in hours.
class CVcellDiff : public CVcellCore {
public:
    CVcellDiff() = default;
    explicit CVcellDiff(const VCELLTag& tag) : CVcellCore(tag) {}
    void SetValue() override { time_value2(0); }
    bool Serialize(CQelArchive2& ar) { return SerializeCell(ar, "CVcellDiff", false); }
    std::string GetStr() const;
    int VCELLtoL() const { return VCELLtoL2(-1); }
    void LtoVCELL(int n) { LtoVCELL2(n, -1); }
    bool CheckTimeValue() const { return CheckTimeValue2(1); }
};

class CVcellAngle : public CVcellCore {
public:
    CVcellAngle() = default;
    explicit CVcellAngle(const VCELLTag& tag) : CVcellCore(tag) {}
    void SetValue() override { angle_value(); }
    bool Serialize(CQelArchive2& ar) { return SerializeCell(ar, "CVcellAngle", false); }
    std::string GetStr() const { return AngleText(); }
    int VCELLtoL() const { return VCELLtoL2(0); }
    void LtoVCELL(int n) { LtoVCELL2(n, 1); }
    void DoubletoVCELL(double x) { DoubletoVCELL2(x, 1); }
};

class CVcellSunLat : public CVcellCore {
public:
    CVcellSunLat() = default;
    explicit CVcellSunLat(const VCELLTag& tag) : CVcellCore(tag) {}
    void SetValue() override { angle_value(); }
    bool Serialize(CQelArchive2& ar) { return SerializeCell(ar, "CVcellSunLat", false); }
    std::string GetStr() const { return AngleText(); }
    int VCELLtoL() const { return VCELLtoL2(0); }
    void LtoVCELL(int n) { LtoVCELL2(n, 1); }
};

class CVcellDirection : public CVcellCore {
public:
    CVcellDirection() = default;
    void SetValue() override { angle_value(); }
    bool Serialize(CQelArchive2& ar) { return SerializeCell(ar, "CVcellDirection", true); }
    std::string GetStr() const { return AngleText(); }
    int VCELLtoL() const { return VCELLtoL2(0); }
    void LtoVCELL(int n) { LtoVCELL2(n, 1); }
};
