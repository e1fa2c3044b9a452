/*
 * Converts sexagesimal cells between their three parts, their double value, a whole count of
 * seconds and display text, and reads and writes them. Each subclass picks its value rule through
 * the virtual SetValue: time cells call time_value2 and get hours, angle cells call angle_value
 * and get radians after the parts are carried and reduced. Loading keeps only the parts and then
 * calls SetValue, so the value follows the parts; set_vcell_angle works the other way and rebuilds
 * the parts from the value.
 */
#include "library/sunshadow/QelVcell.hpp"

#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelCoord.hpp"
#include "library/site/SiteText.hpp"

#include <cmath>
#include <cstdlib>

namespace {

double Pi() { return std::atan2(0.0, -1.0); }

short Magnitude(short v) { return static_cast<short>(v < 0 ? -v : v); }

} // namespace

void CVcellCore::SetValue()
{
    // LoadData and SerializeCell call SetValue, so a plain core loaded from data reaches this
    // assertion.
    QEL_ASSERT(false);
}

void CVcellCore::Init()
{
    m_Field1 = m_Field2 = m_Field3 = 0;
    m_Value = 0.0;
}

// The second argument is not used; the float value is widened and kept as stored, with no SetValue
// call.
void CVcellCore::FromOldParam(const VCELLTag& tag, const char*)
{
    m_Field1 = tag.field1;
    m_Field2 = tag.field2;
    m_Field3 = tag.field3;
    m_Value = tag.value;
}

VCELLTag CVcellCore::GetOldParam() const
{
    return VCELLTag{m_Field1, m_Field2, m_Field3, static_cast<float>(m_Value)};
}

bool CVcellCore::operator==(const CVcellCore& other) const
{
    return m_Field1 == other.m_Field1 && m_Field2 == other.m_Field2 && m_Field3 == other.m_Field3;
}

bool CVcellCore::IsNearlyEqual(const CVcellCore& other) const
{
    // Adds the value to the parts check: fcmpNearly must return 0 for the difference.
    return *this == other && fcmpNearly(m_Value - other.m_Value) == 0;
}

void CVcellCore::CompareData(const char* label, const CVcellCore& other, std::vector<std::string>& lines) const
{
    // Formatted to the text's own length: a long label is kept whole.
    if (m_Field1 != other.m_Field1) SiteAppend(lines, "%s, field1, %d, %d", label, m_Field1, other.m_Field1);
    if (m_Field2 != other.m_Field2) SiteAppend(lines, "%s, field2, %d, %d", label, m_Field2, other.m_Field2);
    if (m_Field3 != other.m_Field3) SiteAppend(lines, "%s, field3, %d, %d", label, m_Field3, other.m_Field3);
    if (!(m_Value == other.m_Value)) SiteAppend(lines, "%s, value, %f, %f", label, m_Value, other.m_Value);
}

bool CVcellCore::LoadData(CQelFileIO& file)
{
    float stored = 0;
    // The stored float is read only to step past it; m_Value is recomputed from the parts by
    // SetValue. If a read fails, the parts read so far stay changed.
    if (!file.Read(&m_Field1, 2) || !file.Read(&m_Field2, 2) || !file.Read(&m_Field3, 2) || !file.Read(&stored, 4))
        return false;
    SetValue();
    return true;
}

bool CVcellCore::SaveData(CQelFileIO& file) const
{
    const float value = static_cast<float>(m_Value);
    return file.Write(&m_Field1, 2) && file.Write(&m_Field2, 2) && file.Write(&m_Field3, 2) && file.Write(&value, 4);
}

bool CVcellCore::Serialize(CQelArchive2& ar)
{
    // The archive form holds the full double value, not the float that SaveData writes.
    ar.SerializeClassTag("CVcellCore", 2);
    ar.Serialize(m_Field1);
    ar.Serialize(m_Field2);
    ar.Serialize(m_Field3);
    ar.Serialize(m_Value);
    return ar.GetError() == 0;
}

bool CVcellCore::SerializeCell(CQelArchive2& ar, const char* className, bool keepStoredValue)
{
    ar.SerializeClassTag(className, 2);
    const bool ok = CVcellCore::Serialize(ar);
    // Archives up to version 4 carry one more text after the cell; writing
    // one keeps such a record readable.
    if (!ar.IsLoading()) {
        if (ar.GetVersion() <= 4) ar << "";
        return ok && ar.GetError() == 0;
    }
    // When loading an old archive, its extra text is read and dropped.
    if (ar.GetVersion() <= 4) {
        std::string dropped;
        ar >> dropped;
    }
    if (ar.GetError() != 0) return false;
    // SetValue overwrites m_Value, so the loaded value is kept here. For a direction cell whose
    // loaded value differs, that value wins and the parts are rebuilt from it within a half turn.
    const double stored = m_Value;
    SetValue();
    if (keepStoredValue && !(m_Value == stored)) {
        m_Value = stored;
        set_vcell_angle(0);
    }
    return true;
}

void CVcellCore::time_value2(int unsignedParts)
{
    // Both parts are taken by magnitude. 9 h 30 min gives 570 / 60 = 9.5 hours; -1 min 30 s gives
    // 90 / 3600 = 0.025, negated to -0.025 hours. Only the second case keeps a sign.
    const double minutes = 60.0 * Magnitude(m_Field1) + Magnitude(m_Field2);
    if (unsignedParts) {
        m_Value = minutes / 60.0;
    } else {
        m_Value = minutes / 3600.0;
        if (m_Field1 < 0 || m_Field2 < 0) m_Value = -m_Value;
    }
}

void CVcellCore::NegateFirstPositive()
{
    if (m_Field1 > 0)
        m_Field1 = static_cast<short>(-m_Field1);
    else if (m_Field2 > 0)
        m_Field2 = static_cast<short>(-m_Field2);
    else if (m_Field3 > 0)
        m_Field3 = static_cast<short>(-m_Field3);
}

void CVcellCore::angle_value()
{
    // The sign is read from the first non-zero part before the parts are rewritten as magnitudes.
    const short first = m_Field1 != 0 ? m_Field1 : (m_Field2 != 0 ? m_Field2 : m_Field3);
    const bool negative = first < 0;
    // Seconds carry into minutes, minutes into degrees, and degrees wrap at 360: 10° 75' 90"
    // becomes 11° 16' 30", with value (11 + 990/3600) degrees in radians.
    int carry = 0;
    int s = Magnitude(m_Field3);
    while (s >= 60) {
        s -= 60;
        ++carry;
    }
    int m = carry + Magnitude(m_Field2);
    carry = 0;
    while (m >= 60) {
        m -= 60;
        ++carry;
    }
    int d = carry + Magnitude(m_Field1);
    d %= 360;
    m_Field1 = static_cast<short>(d);
    m_Field2 = static_cast<short>(m);
    m_Field3 = static_cast<short>(s);
    // Every part is now non-negative, so the sign returns to the first positive one; an all-zero
    // angle stays unsigned.
    if (negative) NegateFirstPositive();
    m_Value = (d + (s + 60.0 * m) / 3600.0) * Pi() / 180.0;
    if (negative) m_Value = -m_Value;
}

int CVcellCore::set_vcell_angle(int fullTurn)
{
    const double pi = Pi();
    const double limit = fullTurn ? 2 * pi : pi;
    // A finite value at or beyond ±limit (pi, or 2 pi with fullTurn) is wrapped back inside; a
    // value already inside is unchanged.
    if (std::isfinite(m_Value) && (m_Value >= limit || m_Value <= -limit)) {
        m_Value = std::fmod(m_Value, 2 * pi);
        while (m_Value >= limit) m_Value -= 2 * pi;
        while (m_Value <= -limit) m_Value += 2 * pi;
    }
    const double degrees = std::isfinite(m_Value) ? m_Value * 180.0 / pi : 0.0;
    // Rounds to whole arc seconds: 1 radian is 57.2958 degrees, t = 206265, giving 57° 17' 45". A
    // non-finite value gives all-zero parts.
    const long long t = static_cast<long long>(3600.0 * std::fabs(degrees) + 0.5);
    m_Field3 = static_cast<short>(t % 60);
    m_Field2 = static_cast<short>((t / 60) % 60);
    m_Field1 = static_cast<short>(t / 3600);
    if (degrees < 0) NegateFirstPositive();
    return 0;
}

int CVcellCore::VCELLtoL2(int mode) const
{
    const int p1 = Magnitude(m_Field1), p2 = Magnitude(m_Field2), p3 = Magnitude(m_Field3);
    // A negative mode reads the parts as minutes and seconds; any other mode reads them down to
    // seconds, so 1° 2' 3" gives 3723. The sign comes from m_Value, not from the parts.
    const int n = mode < 0 ? 60 * p1 + p2 : 3600 * p1 + 60 * p2 + p3;
    return m_Value < 0 ? -n : n;
}

namespace {

void NegateFirstNonZero(short& f1, short& f2, short& f3)
{
    short& part = f1 != 0 ? f1 : (f2 != 0 ? f2 : f3);
    part = static_cast<short>(-part);
}

// Parts of a whole number of seconds t >= 0.
void SplitSeconds(long long t, int mode, short& f1, short& f2, short& f3)
{
    if (mode >= 0) {
        f1 = static_cast<short>(t / 3600);
        f2 = static_cast<short>((t % 3600) / 60);
        f3 = static_cast<short>(t % 60);
    } else {
        f1 = static_cast<short>(t / 60);
        f2 = static_cast<short>(t % 60);
        f3 = 0;
    }
}

} // namespace

void CVcellCore::LtoVCELL2(int seconds, int mode)
{
    // With mode -1, -90 gives parts -1, 30, 0 and value -0.025.
    m_Value = seconds / 3600.0;
    if (mode > 0) m_Value *= Pi() / 180.0;
    const long long t = std::llabs(static_cast<long long>(seconds));
    SplitSeconds(t, mode, m_Field1, m_Field2, m_Field3);
    if (seconds < 0) NegateFirstNonZero(m_Field1, m_Field2, m_Field3);
}

void CVcellCore::DoubletoVCELL2(double seconds, int mode)
{
    m_Value = seconds / 3600.0;
    if (mode > 0) m_Value *= Pi() / 180.0;
    double magnitude = std::fabs(seconds);
    // Beyond what the parts can hold the seconds are not meaningful.
    if (!std::isfinite(magnitude) || magnitude > 1e12) magnitude = 0;
    // Truncates to whole seconds but rounds a fraction of 0.999 or more up, so 59.9995 becomes 60,
    // giving 0, 1, 0.
    long long n = static_cast<long long>(magnitude);
    if (magnitude - static_cast<double>(n) >= 0.999) ++n;
    SplitSeconds(n, mode, m_Field1, m_Field2, m_Field3);
    if (seconds < 0) NegateFirstNonZero(m_Field1, m_Field2, m_Field3);
}

void CVcellCore::VCELLAdd(const CVcellCore& other)
{
    // Both cells are summed as total seconds in mode 0, so m_Value becomes the sum / 3600.
    LtoVCELL2(VCELLtoL2(0) + other.VCELLtoL2(0), 0);
}

bool CVcellCore::CheckTimeValue2(int minutesAndSeconds) const
{
    // A negative later part after a non-zero first part breaks the sign rule and counts as out of
    // range.
    if (m_Field1 != 0 && m_Field2 < 0) return true;
    bool inRange;
    // Clock mode accepts 0:00 through 24:00, so 24 h 01 min fails at 1441 > 1440. The other mode
    // only bounds each part inside (-60, 60).
    if (minutesAndSeconds == 0)
        inRange = 0 <= m_Field1 && m_Field1 <= 24 && 0 <= m_Field2 && m_Field2 < 60 && 60 * m_Field1 + m_Field2 <= 1440;
    else
        inRange = -60 < m_Field1 && m_Field1 < 60 && -60 < m_Field2 && m_Field2 < 60;
    return !inRange;
}

bool CVcellCore::CheckAngleValue() const
{
    // A negative part after any earlier non-zero part breaks the sign rule.
    if (m_Field1 != 0 && (m_Field2 < 0 || m_Field3 < 0)) return true;
    if (m_Field2 != 0 && m_Field3 < 0) return true;
    const bool inRange = -360 < m_Field1 && m_Field1 < 360 && -60 < m_Field2 && m_Field2 < 60 && -60 < m_Field3
                         && m_Field3 < 60;
    return !inRange;
}

std::string CVcellCore::AngleText() const
{
    int parts[3] = {Magnitude(m_Field1), Magnitude(m_Field2), Magnitude(m_Field3)};
    // The sign follows m_Value and is shown on the first non-zero magnitude, so a zero angle
    // prints unsigned.
    if (m_Value < 0) {
        for (int& p : parts)
            if (p != 0) {
                p = -p;
                break;
            }
    }
    return SiteFormat("%4d度%2.2d分%2.2d秒", parts[0], parts[1], parts[2]);
}

std::string CVcellTime1::GetStr() const
{
    return SiteFormat("%2d時%2.2d分", m_Field1, m_Field2);
}

std::string CVcellTime2::GetStr() const
{
    if (m_Field1 == 24 && m_Field2 == 0) return "--時間--分";
    return SiteFormat("%2d時間%2.2d分", m_Field1, m_Field2);
}

std::string CVcellDeltaTime::GetStr() const
{
    return SiteFormat("%2d時間%2.2d分", m_Field1, m_Field2);
}

std::string CVcellDiff::GetStr() const
{
    int seconds = m_Field2;
    // With zero minutes, only the seconds can show the sign, so it is taken from the value.
    if (m_Field1 == 0 && m_Field2 != 0 && m_Value < 0) seconds = -Magnitude(m_Field2);
    return SiteFormat("%2d分%2.2d秒", m_Field1, seconds);
}
