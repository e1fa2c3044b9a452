/*
 * Compares, archives and reads or writes one calculation kind, and builds its short display texts
 * from fixed word tables. The binary record is a version int32 followed by the fields. The order
 * is the type ints, the check-point lengths, the cut and block ints, the block lengths, and the
 * two flags. The archive uses its own order, with the block fields before the cut types. LoadData
 * accepts the unversioned layout by re-reading the first int32.
 */
#include "library/slantline/SyasenCheckCalcKind.hpp"

#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelRecord.hpp"

#include <cstdint>

namespace {

// The display word of a value, or nothing for a value without one.
template <std::size_t N>
const char* Word(const char* const (&words)[N], int value)
{
    // A negative value or one past the table gives an empty word instead of an out-of-range read;
    // for example, check-point kind 5 against the five entries of kCpntWords shows nothing.
    return value >= 0 && static_cast<std::size_t>(value) < N ? words[value] : "";
}

constexpr const char* kCpntWords[] = {"適合", "境界線", "任意", "円弧", "半円弧"};
// Block type 2 has an empty entry and type 4 lies past the end, so neither shows a word.
constexpr const char* kBlockWords[] = {"境界線", "延長", "", "任意"};
constexpr const char* kBasicCutWords[] = {"", "+1/2ｶｯﾄ", "+垂直ｶｯﾄ", "+延長ｶｯﾄ"};
constexpr const char* kRadialCutWords[] = {"", "1/2ｶｯﾄ", "垂直ｶｯﾄ", "延長ｶｯﾄ"};
constexpr const char* kRangeMark = "ー";

std::string Bracket(const std::string& beg, const std::string& end)
{
    // Two empty words still give the brackets with the mark between them, "[ー]".
    return "[" + beg + kRangeMark + end + "]";
}

} // namespace

bool CSyasenCheckCalcKind::operator==(const CSyasenCheckCalcKind& other) const
{
    if (m_CalcType != other.m_CalcType || m_BegCpntType != other.m_BegCpntType || m_EndCpntType != other.m_EndCpntType
        || m_BegCutType != other.m_BegCutType || m_EndCutType != other.m_EndCutType
        || m_BegBlockType != other.m_BegBlockType || m_EndBlockType != other.m_EndBlockType)
        return false;
    if (m_BegCpntLength != other.m_BegCpntLength || m_EndCpntLength != other.m_EndCpntLength
        || m_BegBlockLength != other.m_BegBlockLength || m_EndBlockLength != other.m_EndBlockLength)
        return false;
    if (m_bOption != other.m_bOption) return false;
    // The check-point kinds were already found equal above, so at this point both sides agree on
    // whether the spacing flag is compared.
    if ((m_BegCpntType >= 3 || m_EndCpntType >= 3) && m_bCpntDivide != other.m_bCpntDivide) return false;
    return true;
}

bool CSyasenCheckCalcKind::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSyasenCheckCalcKind", 2);
    ar.Serialize(m_CalcType);
    ar.Serialize(m_BegCpntType);
    ar.Serialize(m_EndCpntType);
    ar.Serialize(m_BegCpntLength);
    ar.Serialize(m_EndCpntLength);
    ar.Serialize(m_BegBlockType);
    ar.Serialize(m_EndBlockType);
    ar.Serialize(m_BegBlockLength);
    ar.Serialize(m_EndBlockLength);
    ar.Serialize(m_bCpntDivide);
    ar.Serialize(m_bOption);
    ar.Serialize(m_BegCutType);
    ar.Serialize(m_EndCutType);
    return ar.GetError() == 0;
}

bool CSyasenCheckCalcKind::LoadData(CQelFileIO& file, int* budget)
{
    std::int32_t version = 0;
    if (!QelRecordRead(file, budget, version)) return false;
    // The position moves back four bytes and the budget gets those bytes back, so the same int32
    // is read next as m_CalcType. Neither flag is read afterwards, and both keep their values.
    if (version < 1000) {
        // No version: the value was the calculation type; read it again.
        file.SetFilePosition(-4, CQelFileIO::ORIGIN_CURRENT);
        *budget += 4;
    } else if (version > kRecordVersion) {
        // A version above 1001 fails before any field is read.
        return false;
    }
    for (int* field : {&m_CalcType, &m_BegCpntType, &m_EndCpntType})
        if (!QelRecordRead(file, budget, *field)) return false;
    for (double* field : {&m_BegCpntLength, &m_EndCpntLength})
        if (!QelRecordRead(file, budget, *field)) return false;
    for (int* field : {&m_BegCutType, &m_EndCutType, &m_BegBlockType, &m_EndBlockType})
        if (!QelRecordRead(file, budget, *field)) return false;
    for (double* field : {&m_BegBlockLength, &m_EndBlockLength})
        if (!QelRecordRead(file, budget, *field)) return false;
    if (version >= 1000 && !QelRecordRead(file, budget, m_bCpntDivide)) return false;
    // A version 1000 record ends after the spacing flag, so m_bOption keeps its value.
    if (version >= 1001 && !QelRecordRead(file, budget, m_bOption)) return false;
    return true;
}

bool CSyasenCheckCalcKind::SaveData(CQelFileIO& file) const
{
    // The current version is always written, so both flags always follow the lengths.
    if (!QelRecordWrite(file, static_cast<std::int32_t>(kRecordVersion))) return false;
    for (int field : {m_CalcType, m_BegCpntType, m_EndCpntType})
        if (!QelRecordWrite(file, field)) return false;
    for (double field : {m_BegCpntLength, m_EndCpntLength})
        if (!QelRecordWrite(file, field)) return false;
    for (int field : {m_BegCutType, m_EndCutType, m_BegBlockType, m_EndBlockType})
        if (!QelRecordWrite(file, field)) return false;
    for (double field : {m_BegBlockLength, m_EndBlockLength})
        if (!QelRecordWrite(file, field)) return false;
    return QelRecordWrite(file, m_bCpntDivide) && QelRecordWrite(file, m_bOption);
}

std::string CSyasenCheckCalcKind::GetCalcTypeInfo() const
{
    switch (m_CalcType) {
    case 0: return "基本";
    case 1: return "放射";
    default: return "";
    }
}

std::string CSyasenCheckCalcKind::GetBaseBlockInfo() const
{
    switch (m_CalcType) {
    // In the basic calculation each end shows its block word followed by its cut word; for
    // example, block type 1 with cut type 1 gives "延長+1/2ｶｯﾄ", while a cut type of 0 adds nothing.
    case 0:
        return Bracket(std::string(Word(kBlockWords, m_BegBlockType)) + Word(kBasicCutWords, m_BegCutType),
                       std::string(Word(kBlockWords, m_EndBlockType)) + Word(kBasicCutWords, m_EndCutType));
    // The radial calculation shows only the cut words, without the "+" prefix.
    case 1: return Bracket(Word(kRadialCutWords, m_BegCutType), Word(kRadialCutWords, m_EndCutType));
    default: return "";
    }
}

std::string CSyasenCheckCalcKind::GetCpntInfo() const
{
    // A kind outside the five shows no word.
    return Bracket(Word(kCpntWords, m_BegCpntType), Word(kCpntWords, m_EndCpntType));
}
