/*
 * Keeps the rounding sets and moves them through two stored forms: the document stream, where one
 * Serialize both loads and saves depending on m_bOpen, and the settings file, through separate
 * Write and Read. The list stores its count, then each set, then m_MaxID. Each set stores its id,
 * name, four rules, pi code and option. Fields are gated by version in pairs of document and file
 * numbers (1038/19, 1008/5, 1045/23, 1010/7, 1043/22). After a load, Repair brings each set back
 * into range.
 */
#include "addon/document/RoundTypeParam.hpp"

#include <algorithm>

#include "addon/document/PaiTable.hpp"

#include "addon/document/Archive.hpp"
#include "addon/document/FileArchive.hpp"
#include "addon/document/StreamCodec.hpp"

namespace {

// Smallest stored set: id, empty name, one int of the figure-area rule,
// three rules.
constexpr long long kMinSetBytes = 4 + 3 + 4 + 3 * 8;

} // namespace

// CRoundTypeItem

void CRoundTypeItem::Serialize(CArchive& archive)
{
    archive.Serialize(m_RoundType);
    archive.Serialize(m_Digit);
}

// Each field is guarded on its own, so a failure after m_RoundType also skips m_Digit.
void CRoundTypeItem::Write(CFileArchive& file) const
{
    if (file.GetError() == 0)
        file << m_RoundType;
    if (file.GetError() == 0)
        file << m_Digit;
}

void CRoundTypeItem::Read(CFileArchive& file)
{
    if (file.GetError() == 0)
        file >> m_RoundType;
    if (file.GetError() == 0)
        file >> m_Digit;
}

// CRoundTypeParam

CRoundTypeParam::CRoundTypeParam(int id, const GS::UniChar* name, CRoundTypeItem area1,
                                 CRoundTypeItem area2List, CRoundTypeItem angle,
                                 CRoundTypeItem length, int paiCode)
    : m_Area1RoundType(area1)
    , m_Area2ListRoundType(area2List)
    , m_AngleRoundType(angle)
    , m_LengthRoundType(length)
    , m_ID(id)
    , m_Name(name)
    , m_PaiCode(paiCode)
    , m_bNextDigitOnly(true)
{
}

bool CRoundTypeParam::operator==(const CRoundTypeParam& other) const
{
    return m_ID == other.m_ID && m_Name == other.m_Name
        && m_Area1RoundType == other.m_Area1RoundType
        && m_Area2ListRoundType == other.m_Area2ListRoundType
        && m_AngleRoundType == other.m_AngleRoundType
        && m_LengthRoundType == other.m_LengthRoundType
        && m_PaiCode == other.m_PaiCode && m_bNextDigitOnly == other.m_bNextDigitOnly;
}

void CRoundTypeParam::Serialize(CArchive& archive)
{
    const int version = archive.GetVersion();
    archive.Serialize(m_ID);
    // Version 1043 is the first whose name is in the host's default set, the same boundary as
    // kDocDefaultTextVersion.
    quad::SerializeText(archive, m_Name, version >= 1043 ? CC_Default : CC_Japanese);
    if (version >= 1038) {
        m_Area1RoundType.Serialize(archive);
    } else {
        // Records before 1038 hold only the type of the first area rule; a load gives it 6
        // decimals, kMaxAreaDigit.
        archive.Serialize(m_Area1RoundType.m_RoundType);
        if (archive.m_bOpen)
            m_Area1RoundType.m_Digit = 6;
    }
    m_Area2ListRoundType.Serialize(archive);
    m_AngleRoundType.Serialize(archive);
    m_LengthRoundType.Serialize(archive);
    // Before 1008 no pi code is stored, so the member keeps its value until Repair clamps it.
    if (version >= 1008)
        archive.Serialize(m_PaiCode);
    // Older records lack the option; a load sets it to false rather than keeping the constructor's
    // true.
    if (version >= 1045)
        archive.Serialize(m_bNextDigitOnly);
    else if (archive.m_bOpen)
        m_bNextDigitOnly = false;
    // Repair runs only on load, so saving writes the values exactly as held.
    if (archive.m_bOpen)
        Repair();
}

void CRoundTypeParam::Repair()
{
    m_PaiCode = std::clamp(m_PaiCode, kFirstPaiCode, kLastPaiCode);
    m_Area1RoundType.m_Digit = std::clamp(m_Area1RoundType.m_Digit, 0, kMaxAreaDigit);
    m_Area2ListRoundType.m_Digit = std::clamp(m_Area2ListRoundType.m_Digit, 0, kMaxAreaDigit);
    m_AngleRoundType.m_Digit = std::clamp(m_AngleRoundType.m_Digit, 0, kMaxAngleDigit);
    // Example: a length digit of 0 becomes 3 and one of 7 becomes 4; an angle digit of 12 becomes
    // 9.
    m_LengthRoundType.m_Digit = std::clamp(m_LengthRoundType.m_Digit, kMinLengthDigit, kMaxLengthDigit);
}

void CRoundTypeParam::Write(CFileArchive& file) const
{
    const int version = file.GetVersion();
    if (file.GetError() == 0)
        file << m_ID;
    quad::WriteText(file, m_Name, version >= 22 ? CC_Default : CC_Japanese);
    if (version >= 19) {
        m_Area1RoundType.Write(file);
    } else if (file.GetError() == 0) {
        file << m_Area1RoundType.m_RoundType;
    }
    m_Area2ListRoundType.Write(file);
    m_AngleRoundType.Write(file);
    m_LengthRoundType.Write(file);
    if (version >= 5 && file.GetError() == 0)
        file << m_PaiCode;
    if (version >= 23 && file.GetError() == 0)
        file << m_bNextDigitOnly;
}

void CRoundTypeParam::Read(CFileArchive& file)
{
    const int version = file.GetVersion();
    if (file.GetError() == 0)
        file >> m_ID;
    quad::ReadText(file, m_Name, version >= 22 ? CC_Default : CC_Japanese);
    if (version >= 19) {
        m_Area1RoundType.Read(file);
    } else if (file.GetError() == 0) {
        file >> m_Area1RoundType.m_RoundType;
        m_Area1RoundType.m_Digit = 6;
    }
    m_Area2ListRoundType.Read(file);
    m_AngleRoundType.Read(file);
    m_LengthRoundType.Read(file);
    if (version >= 5 && file.GetError() == 0)
        file >> m_PaiCode;
    if (version >= 23 && file.GetError() == 0)
        file >> m_bNextDigitOnly;
    // Repair runs even after a read error, so fields left unread are still clamped.
    Repair();
}

// CRoundTypeParamArray

CRoundTypeParamArray::CRoundTypeParamArray() : m_MaxID(0)
{
    // After construction the list always holds set 0, with default rules, and m_MaxID is 0.
    emplace_back(0, u"標準設定");
}

CRoundTypeParam* CRoundTypeParamArray::Search(int id)
{
    for (CRoundTypeParam& set : *this)
        if (set.m_ID == id)
            return &set;
    return nullptr;
}

const CRoundTypeParam* CRoundTypeParamArray::Search(int id) const
{
    return const_cast<CRoundTypeParamArray*>(this)->Search(id);
}

bool CRoundTypeParamArray::operator==(const CRoundTypeParamArray& other) const
{
    return static_cast<const std::vector<CRoundTypeParam>&>(*this)
        == static_cast<const std::vector<CRoundTypeParam>&>(other);
}

void CRoundTypeParamArray::SetMaxIDFromSets()
{
    // Starting from 0 means an empty list, or one with only negative ids, yields 0; ids 0, 3 and 5
    // yield 5.
    m_MaxID = 0;
    for (const CRoundTypeParam& set : *this)
        m_MaxID = std::max(m_MaxID, set.m_ID);
}

void CRoundTypeParamArray::Serialize(CArchive& archive)
{
    int count = static_cast<int>(size());
    // When the count is refused, the method returns at once and leaves the list as it was.
    if (!archive.SerializeCount(count, kMinSetBytes))
        return;
    // On load, resize keeps the existing sets and default-constructs any added ones before each is
    // overwritten by its record.
    if (archive.m_bOpen)
        resize(static_cast<std::size_t>(count));
    for (CRoundTypeParam& set : *this)
        set.Serialize(archive);
    // Records before 1010 do not store m_MaxID, so a load recomputes it from the ids just read.
    if (archive.GetVersion() >= 1010)
        archive.Serialize(m_MaxID);
    else if (archive.m_bOpen)
        SetMaxIDFromSets();
}

void CRoundTypeParamArray::Write(CFileArchive& file) const
{
    if (file.GetError() == 0)
        file << static_cast<int>(size());
    for (const CRoundTypeParam& set : *this)
        set.Write(file);
    if (file.GetVersion() >= 7 && file.GetError() == 0)
        file << m_MaxID;
}

void CRoundTypeParamArray::Read(CFileArchive& file)
{
    int count = 0;
    if (!file.ReadCount(count, kMinSetBytes))
        return;
    // If a read error occurs, sets already present keep their old values in every field left
    // unread.
    resize(static_cast<std::size_t>(count));
    for (CRoundTypeParam& set : *this)
        set.Read(file);
    // File version 7 is the first to hold m_MaxID; older files derive it from the sets.
    if (file.GetVersion() >= 7) {
        if (file.GetError() == 0)
            file >> m_MaxID;
    } else {
        SetMaxIDFromSets();
    }
}
