/*
 * Keeps an owned, ordered list of calculation patterns and moves it through two stored forms: the
 * document archive (SerializeEnv) and the settings file (Write and Read). Each pattern sits behind
 * a unique_ptr, so copying clones every pattern while moving only hands over the vector. The
 * helpers above hand each pattern's m_AreaTree2 to the tree's own Write3, Read3 and SerializeEnv,
 * giving a counter pointer to get a count or null to put out the records. Readers first cut the
 * list down to the stored count, then grow it one pattern at a time as records arrive.
 */
#include "addon/document/QuadratureParamArray.hpp"

#include "addon/document/Archive.hpp"
#include "addon/document/FileArchive.hpp"
#include "addon/document/QuadratureParam.hpp"

namespace {

// A pattern's tree goes through the calculation tree's own records: its
// node count below the root, then the nodes (CAreaTree::Write3 and Read3 in
// the settings file, CAreaTree::SerializeEnv in the document).
int CountPatternNodes(CFileArchive& file, const CQuadratureParam& pattern)
{
    // Write3 is reached through a non-const pattern, so const is cast away. With a counter given,
    // it fills `count`. Write calls this before WritePatternNodes, so the count lands ahead of the
    // nodes.
    auto& p = const_cast<CQuadratureParam&>(pattern);
    int count = 0;
    p.m_AreaTree2.Write3(file, &p, &count);
    return count;
}

void WritePatternNodes(CFileArchive& file, const CQuadratureParam& pattern)
{
    auto& p = const_cast<CQuadratureParam&>(pattern);
    p.m_AreaTree2.Write3(file, &p, nullptr);
}

void ReadPatternTree(CFileArchive& file, CQuadratureParam& pattern)
{
    pattern.m_AreaTree2.Read3(file, &pattern);
}

void SerializePatternTree(CArchive& archive, CQuadratureParam& pattern)
{
    // When m_bOpen is set, the array's SerializeEnv takes it as reading, and one call without a
    // counter serves. When writing, a first pass with a counter gets the record count, which is
    // stored before a second pass puts out the records.
    if (archive.m_bOpen) {
        pattern.m_AreaTree2.SerializeEnv(archive, &pattern, nullptr);
        return;
    }
    int count = 0;
    pattern.m_AreaTree2.SerializeEnv(archive, &pattern, &count);
    archive << count;
    pattern.m_AreaTree2.SerializeEnv(archive, &pattern, nullptr);
}

// Smallest stored pattern: its node count.
constexpr long long kMinPatternBytes = 4;

} // namespace

CQuadratureParamArray::CQuadratureParamArray() = default;
CQuadratureParamArray::~CQuadratureParamArray() = default;
CQuadratureParamArray::CQuadratureParamArray(CQuadratureParamArray&& other) noexcept = default;
CQuadratureParamArray& CQuadratureParamArray::operator=(CQuadratureParamArray&& other) noexcept = default;

// Deep copy: each pattern is cloned through CQuadratureParam's copy constructor, so the two lists
// share no pattern.
CQuadratureParamArray::CQuadratureParamArray(const CQuadratureParamArray& other)
{
    m_Patterns.reserve(other.m_Patterns.size());
    for (const auto& pattern : other.m_Patterns)
        m_Patterns.push_back(std::make_unique<CQuadratureParam>(*pattern));
}

CQuadratureParamArray& CQuadratureParamArray::operator=(const CQuadratureParamArray& other)
{
    // Copy then swap: if cloning any pattern throws, this list is left as it was.
    if (this != &other) {
        CQuadratureParamArray copy(other);
        m_Patterns.swap(copy.m_Patterns);
    }
    return *this;
}

CQuadratureParam& CQuadratureParamArray::operator[](int index)
{
    // at() throws std::out_of_range for an index past the end. A negative index becomes a huge
    // size_t and throws as well.
    return *m_Patterns.at(static_cast<std::size_t>(index));
}

const CQuadratureParam& CQuadratureParamArray::operator[](int index) const
{
    return *m_Patterns.at(static_cast<std::size_t>(index));
}

void CQuadratureParamArray::Add(const CQuadratureParam& pattern)
{
    m_Patterns.push_back(std::make_unique<CQuadratureParam>(pattern));
}

void CQuadratureParamArray::Clear()
{
    m_Patterns.clear();
}

void CQuadratureParamArray::Resize(int count)
{
    // A negative count acts as zero. Shrinking destroys the trailing patterns, and growing appends
    // default-constructed ones.
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    if (n < m_Patterns.size())
        m_Patterns.resize(n);
    while (m_Patterns.size() < n)
        m_Patterns.push_back(std::make_unique<CQuadratureParam>());
}

void CQuadratureParamArray::Erase(int index)
{
    // An index out of range is ignored without an error.
    if (index >= 0 && static_cast<std::size_t>(index) < m_Patterns.size())
        m_Patterns.erase(m_Patterns.begin() + index);
}

bool CQuadratureParamArray::operator==(const CQuadratureParamArray& other) const
{
    // Order matters: the same patterns in another order are unequal.
    if (m_Patterns.size() != other.m_Patterns.size())
        return false;
    for (std::size_t i = 0; i < m_Patterns.size(); ++i)
        if (!(*m_Patterns[i] == *other.m_Patterns[i]))
            return false;
    return true;
}

bool CQuadratureParamArray::IsTreeChanged(const CQuadratureParamArray& other) const
{
    if (m_Patterns.size() != other.m_Patterns.size())
        return true;
    for (std::size_t i = 0; i < m_Patterns.size(); ++i) {
        CQuadratureParam& mine = *m_Patterns[i];
        CQuadratureParam& theirs = *other.m_Patterns[i];
        // The tree comparer is given each tree's owning pattern alongside it.
        if (mine.m_AreaTree2.IsTreeChanged(&mine, theirs.m_AreaTree2, &theirs))
            return true;
    }
    return false;
}

void CQuadratureParamArray::SerializeEnv(CArchive& archive)
{
    int count = GetSize();
    // The 4-byte minimum per pattern goes along with the count. On false, the call returns and the
    // list is left untouched.
    if (!archive.SerializeCount(count, kMinPatternBytes))
        return;
    // Only reading shrinks the list. Patterns already present are kept and filled in place rather
    // than rebuilt.
    if (archive.m_bOpen && count < GetSize())
        Resize(count);
    // A pattern is made when its turn comes: a read that stops at damage
    // does not first make every pattern a damaged count names.
    for (int i = 0; i < count; ++i) {
        // Example: a list of 2 and a stored count of 5 grow by one pattern at each of i = 2, 3 and
        // 4.
        if (i == GetSize())
            Resize(i + 1);
        SerializePatternTree(archive, (*this)[i]);
    }
}

void CQuadratureParamArray::Write(CFileArchive& file) const
{
    // Each write is skipped once the file reports an error, so nothing more is put out after a
    // failure.
    if (file.GetError() == 0)
        file << GetSize();
    for (const auto& pattern : m_Patterns) {
        if (file.GetError() == 0)
            file << CountPatternNodes(file, *pattern);
        if (file.GetError() == 0)
            WritePatternNodes(file, *pattern);
    }
}

void CQuadratureParamArray::Read(CFileArchive& file)
{
    int count = 0;
    // On a refused count, the list keeps its old patterns and size.
    if (!file.ReadCount(count, kMinPatternBytes))
        return;
    if (count < GetSize())
        Resize(count);
    // The loop stops at the first file error. The pattern being read when the error arose stays in
    // the list.
    for (int i = 0; i < count && file.GetError() == 0; ++i) {
        if (i == GetSize())
            Resize(i + 1);
        ReadPatternTree(file, (*this)[i]);
    }
}
