// The stored forms of calculation trees: the node record of the document,
// the flat pattern records of the document and of the settings file, and the
// pattern text files.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <string>

#include "addon/areas/Area2Object.hpp"
#include "addon/areas/Area4Object.hpp"
#include "addon/areas/AreaTree.hpp"
#include "addon/areas/ItemListRecord.hpp"
#include "addon/document/Archive.hpp"
#include "addon/document/FileArchive.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"

namespace {

// Archive versions from which each optional field of the records below is stored; an older
// document lacks the field, and the reader skips it. The last constant uses the file archive's own
// numbering, compared with CFileArchive::GetVersion.
constexpr int kCrMarkVersion = 1001;
constexpr int kRulesVersion = 1011;
constexpr int kExpandVersion = 1020;
constexpr int kLayerVersion = 1021;
constexpr int kUniStringVersion = 1043;
constexpr int kFileUniStringVersion = 22;

// Operator, set id, code, kind and child count.
constexpr long long kMinNodeBytes = 20;
// A name (length and NUL) and seven ints.
constexpr long long kMinFlatRecordBytes = 31;
// Deeper trees than this are not made by the add-on.
constexpr int kMaxDepth = 256;
// IsUsable never accepts this as an item code. In Read3 a first record may also use it as its
// parent.
constexpr int kReservedCode = INT_MAX;
// Load3 reads each line with fgets into a buffer of this size, so a line of 1024 characters or
// more ends the load as damaged.
constexpr std::size_t kLineBuffer = 1024;

// A damaged record: the reader stops as at the end of its data.
[[noreturn]] void Refuse()
{
    // An unsigned int is thrown, which is the type areas::SerializeList catches.
    // CAreaTree::Serialize prunes what it has read and then rethrows it.
    throw 2u;
}

// One record of a flat pattern. The rule defaults equal the FallBack rule, so a text line without
// rule fields gets rounding down to 2 digits.
struct FlatRecord {
    GS::UniString name;
    int code = 0;
    int parent = 0;
    int kind = 0;
    CRoundTypeItem all{CRoundTypeTable::ROUNDTYPE_DOWN, 2};
    CRoundTypeItem floor{CRoundTypeTable::ROUNDTYPE_DOWN, 2};
};

// Whether a record read from storage can be inserted: a positive code not
// used yet, a known kind.
bool IsUsable(CQuadratureParam* param, const FlatRecord& r)
{
    // Codes must lie in 1..kMaxCode and must not be kReservedCode; a parent of 0 stands for the
    // root. For example, code 0, code -3 or parent -1 each make the record unusable. Whether the
    // parent exists is not checked here.
    if (r.code <= 0 || r.code > CQuadratureParam::kMaxCode || r.code == kReservedCode || r.parent < 0)
        return false;
    if (r.kind != kTreeKindElement && r.kind != kTreeKindFormulaElement && r.kind != kTreeKindFolder)
        return false;
    // A code already held as an element or a folder is refused, so a duplicate record ends the
    // read.
    return param->m_Area2ObjectArray.Search(r.code) == nullptr && param->m_Area4ObjectArray.Search(r.code) == nullptr;
}

// Only raises m_AreaObjectCode to the highest code held. The readers zero it first in ResetItems,
// so after loading codes 1, 5 and 3 it is 5.
void RaiseCounter(CQuadratureParam* param)
{
    for (const CArea2Object& element : param->m_Area2ObjectArray)
        param->m_AreaObjectCode = std::max(param->m_AreaObjectCode, element.m_Code);
    for (const CArea4Object& folder : param->m_Area4ObjectArray)
        param->m_AreaObjectCode = std::max(param->m_AreaObjectCode, folder.m_Code);
}

// Names go into a line of a tab-separated file: no tabs or line breaks.
std::string FileName(const GS::UniString& name)
{
    // Tabs and line breaks become spaces so that GetString splits the line back into the same
    // fields; "A\tB" is written as "A B".
    std::string bytes = name.ToCStr(CC_Japanese).Get();
    std::replace_if(bytes.begin(), bytes.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return bytes;
}

CRoundTypeItem RuleOf(const std::string& type, const std::string& digit)
{
    // atoi gives 0 for text that is not a number, and the type number is cast to the enum as it
    // stands.
    return CRoundTypeItem(static_cast<CRoundTypeTable::ROUNDTYPE>(std::atoi(type.c_str())), std::atoi(digit.c_str()));
}

int Positive(int code)
{
    // A negative m_AreaCode marks an element in this file, but the records store only the
    // magnitude, so -7 is written as 7.
    return code < 0 ? -code : code;
}

} // namespace

void CAreaTree::ResetItems(CQuadratureParam* param)
{
    // Every reader starts here, so a load replaces the items and the tree instead of adding to
    // them.
    Clear();
    param->m_Area2ObjectArray.clear();
    param->m_Area4ObjectArray.clear();
    param->m_AreaObjectCode = 0;
}

void CAreaTree::FallBack(CQuadratureParam* param)
{
    // Leaves one folder of code 1 under the root, rounding down to 2 digits: the state after a
    // damaged load.
    ResetItems(param);
    const CRoundTypeItem rule(CRoundTypeTable::ROUNDTYPE_DOWN, 2);
    Insert(param, GS::UniString(u"建物"), 1, 0, kTreeKindFolder, rule, rule);
}

// --- document record -------------------------------------------------------------

namespace {

// Writes when the archive is not open and reads otherwise, both in one pre-order pass over the
// same fields. kMaxDepth bounds the recursion that a damaged record could cause.
void SerializeNode(CAreaTree& node, CArchive& archive, int depth)
{
    if (depth > kMaxDepth)
        Refuse();
    // When writing, INT_MAX lets every versioned field pass its check.
    const int version = archive.m_bOpen ? archive.GetVersion() : INT_MAX;
    if (!archive.m_bOpen || version >= kCrMarkVersion)
        node.m_CrMark.Serialize(archive);
    archive.Serialize(node.m_Operator);
    archive.Serialize(node.m_RoundTypeParamID);
    archive.Serialize(node.m_AreaCode);
    // On reading, the kind read here is not kept; a node's kind follows from the sign of
    // m_AreaCode.
    int kind = node.m_AreaCode < 0 ? kTreeKindElement : kTreeKindFolder;
    archive.Serialize(kind);
    if (!archive.m_bOpen || version >= kRulesVersion) {
        node.m_RoundTypeAll.Serialize(archive);
        node.m_RoundTypeFloor.Serialize(archive);
    }
    if (!archive.m_bOpen || version >= kExpandVersion)
        archive.Serialize(node.m_bExpand);
    if (!archive.m_bOpen || version >= kLayerVersion)
        archive.Serialize(node.m_Layer);
    int count = static_cast<int>(node.m_Child.size());
    archive.Serialize(count);
    if (archive.m_bOpen) {
        // Each child needs at least kMinNodeBytes. With 100 bytes left, a count above 5 is
        // refused, and a negative count always is.
        if (!areas::CanHold(archive, count, kMinNodeBytes))
            Refuse();
        // Children are made as default nodes, and the loop below then reads each one in place.
        node.m_Child.assign(static_cast<std::size_t>(count), CAreaTree());
    }
    for (CAreaTree& child : node.m_Child)
        SerializeNode(child, archive, depth + 1);
}

// Drops the nodes of a tree read from storage that name no item of the
// document or an item named before (an item has one place; a folder below
// itself would sum itself without end), and the children of elements: the
// rest of the system may then rely on every code naming its item once.
void Prune(CAreaTree& node, CQuadratureParam* param, std::set<int>& seen)
{
    // An element has no children, so any children read below it are dropped.
    if (node.m_AreaCode < 0) {
        node.m_Child.clear();
        return;
    }
    // A whole level is filtered before descending, so a code is kept at the place nearest the
    // root. With root 1 holding 2 and 3, and 2 holding 3, the 3 under 2 is dropped. Code 0 and
    // codes with no item are dropped too.
    std::erase_if(node.m_Child, [&](const CAreaTree& child) {
        return child.m_AreaCode == 0 || param->SearchAreaObject(child.m_AreaCode) == nullptr ||
               !seen.insert(child.m_AreaCode).second;
    });
    for (CAreaTree& child : node.m_Child)
        Prune(child, param, seen);
}

void Prune(CAreaTree& root, CQuadratureParam* param)
{
    // The root's own code counts as seen from the start, so any node naming the root is dropped.
    std::set<int> seen{root.m_AreaCode};
    Prune(root, param, seen);
}

} // namespace

void CAreaTree::Serialize(CArchive& archive, CQuadratureParam* param)
{
    // Pruning runs only when reading with a param; writing leaves the tree unchanged.
    try {
        SerializeNode(*this, archive, 0);
    } catch (...) {
        // What was read before the damage stays, and must be sound too.
        if (archive.m_bOpen && param != nullptr)
            Prune(*this, param);
        // The caller still learns that the record was damaged.
        throw;
    }
    if (archive.m_bOpen && param != nullptr)
        Prune(*this, param);
}

// --- flat pattern records -----------------------------------------------------------

void CAreaTree::WriteFlat(CArchive* archive, CFileArchive* file, CQuadratureParam* param, int* count)
{
    // Walks this node's descendants in pre-order, but not the node itself. With count set, it only
    // counts the records it would write. Otherwise each child gives a name and seven ints, with
    // this node's code as its parent.
    for (CAreaTree& child : m_Child) {
        if (count != nullptr) {
            ++*count;
        } else {
            // A code with no item is written with an empty name.
            CAreaObject* pChildObject = param->SearchAreaObject(child.m_AreaCode);
            QEL_ASSERT(pChildObject != NULL);
            const GS::UniString name = pChildObject != nullptr ? pChildObject->m_NameArray.m_CommonName : GS::UniString();
            const int kind = child.m_AreaCode < 0 ? kTreeKindElement : kTreeKindFolder;
            // These values follow the order in which SerializeEnv and Read3 read the FlatRecord
            // fields.
            const int values[7] = {Positive(child.m_AreaCode), m_AreaCode, kind, child.m_RoundTypeAll.m_RoundType,
                                   child.m_RoundTypeAll.m_Digit, child.m_RoundTypeFloor.m_RoundType,
                                   child.m_RoundTypeFloor.m_Digit};
            if (archive != nullptr) {
                *archive << name;
                for (int v : values)
                    *archive << v;
            } else if (file->GetError() == 0) {
                *file << name;
                for (int v : values) {
                    if (file->GetError() == 0)
                        *file << v;
                }
            }
        }
        // A child's own children follow its record, so every parent record comes before its
        // children's, which is the order the readers insert in.
        child.WriteFlat(archive, file, param, count);
    }
}

// On writing no count is stored, yet the reading path below expects a record count before the
// records; a pass with count set can give that number.
void CAreaTree::SerializeEnv(CArchive& archive, CQuadratureParam* param, int* count)
{
    if (!archive.m_bOpen) {
        WriteFlat(&archive, nullptr, param, count);
        return;
    }
    ResetItems(param);
    int records = 0;
    archive >> records;
    // Each record needs at least kMinFlatRecordBytes, so 62 bytes left allow 2 records.
    if (!areas::CanHold(archive, records, kMinFlatRecordBytes))
        Refuse();
    // Older documents store names as byte strings in the Japanese code page.
    const bool uniString = archive.GetVersion() >= kUniStringVersion;
    for (int i = 0; i < records; ++i) {
        FlatRecord r;
        if (uniString) {
            archive >> r.name;
        } else {
            std::string bytes;
            archive >> bytes;
            r.name = GS::UniString(bytes, CC_Japanese);
        }
        archive >> r.code >> r.parent >> r.kind >> r.all.m_RoundType >> r.all.m_Digit >> r.floor.m_RoundType >>
            r.floor.m_Digit;
        // Records inserted before the bad one stay in place, and the throw reaches the caller.
        if (!IsUsable(param, r))
            Refuse();
        Insert(param, r.name, r.code, r.parent, r.kind, r.all, r.floor);
    }
    RaiseCounter(param);
}

void CAreaTree::Write3(CFileArchive& file, CQuadratureParam* param, int* count)
{
    // Writes the same records, with the same count mode, as SerializeEnv's writing path, but to a
    // file archive.
    WriteFlat(nullptr, &file, param, count);
}

// Damage never throws here; any failure or unusable record ends in FallBack.
void CAreaTree::Read3(CFileArchive& file, CQuadratureParam* param)
{
    ResetItems(param);
    int records = 0;
    if (file.GetError() == 0)
        file >> records;
    bool failed = file.GetError() != 0;
    // For example, with 62 bytes left, 3 records exceed 62 / 31 = 2, so the read fails before any
    // record is taken.
    if (!failed && records > 0 && records > file.GetRemaining() / kMinFlatRecordBytes) {
        // The rest of the file cannot hold them: it is damaged, and reading on
        // would take later fields from the wrong place.
        file.SetError();
        failed = true;
    }
    const bool uniString = file.GetVersion() >= kFileUniStringVersion;
    // An unusable record is still read to its end, so that the fields after
    // the pattern are read from their own place.
    bool unusable = false;
    for (int i = 0; !failed && i < records; ++i) {
        FlatRecord r;
        if (uniString) {
            file >> r.name;
        } else {
            std::string bytes;
            file >> bytes;
            r.name = GS::UniString(bytes, CC_Japanese);
        }
        int* fields[7] = {&r.code, &r.parent, &r.kind, &r.all.m_RoundType, &r.all.m_Digit, &r.floor.m_RoundType,
                          &r.floor.m_Digit};
        for (int* field : fields) {
            if (file.GetError() == 0)
                file >> *field;
        }
        if (file.GetError() != 0) {
            failed = true;
            break;
        }
        if (unusable)
            continue;
        // A first record may give kReservedCode as its parent, which stands for the root.
        if (i == 0 && r.parent == kReservedCode)
            r.parent = 0;
        // The first record must sit at the root. After any unusable record, the remaining records
        // are only read, not inserted.
        if ((i == 0 && r.parent != 0) || !IsUsable(param, r)) {
            unusable = true;
            continue;
        }
        Insert(param, r.name, r.code, r.parent, r.kind, r.all, r.floor);
    }
    // FallBack also removes the records inserted before the failure.
    if (failed || unusable)
        FallBack(param);
    RaiseCounter(param);
}

// --- pattern text files ----------------------------------------------------------------

bool CAreaTree::Save3(CQuadratureParam* param, const GS::UniString& path)
{
    // Writes a text file: a six-field header line for this node (name, code and four rule ints),
    // then Save's eight-field line for each descendant, which is the shape Load3 reads. Returns
    // false only when the file cannot be opened.
    std::FILE* file = CQelFileIO::Fopen(path.ToCStr(CC_UTF8).Get(), "wt");
    if (file == nullptr)
        return false;
    CAreaObject* pAreaObject = param->SearchAreaObject(m_AreaCode);
    QEL_ASSERT(pAreaObject != NULL);
    const std::string name = pAreaObject != nullptr ? FileName(pAreaObject->m_NameArray.m_CommonName) : std::string();
    std::fprintf(file, "%s\t%d\t%d\t%d\t%d\t%d\n", name.c_str(), Positive(m_AreaCode), m_RoundTypeAll.m_RoundType,
                 m_RoundTypeAll.m_Digit, m_RoundTypeFloor.m_RoundType, m_RoundTypeFloor.m_Digit);
    Save(param, file);
    std::fclose(file);
    return true;
}

bool CAreaTree::Save(CQuadratureParam* param, std::FILE* file)
{
    // The codes in each line come from the items found, and the kind comes from the sign of the
    // child's node code. A child whose item or parent item is missing writes no line, but its own
    // children are still walked.
    CAreaObject* pParentObject = param->SearchAreaObject(m_AreaCode);
    for (CAreaTree& child : m_Child) {
        CAreaObject* pChildObject = param->SearchAreaObject(child.m_AreaCode);
        QEL_ASSERT(pChildObject != NULL && pParentObject != NULL);
        if (pChildObject != nullptr && pParentObject != nullptr) {
            std::fprintf(file, "%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n", FileName(pChildObject->m_NameArray.m_CommonName).c_str(),
                         pChildObject->m_Code, pParentObject->m_Code,
                         child.m_AreaCode < 0 ? kTreeKindElement : kTreeKindFolder, child.m_RoundTypeAll.m_RoundType,
                         child.m_RoundTypeAll.m_Digit, child.m_RoundTypeFloor.m_RoundType,
                         child.m_RoundTypeFloor.m_Digit);
        }
        child.Save(param, file);
    }
    return true;
}

// Splits at each tab, and the field before the first CR or LF closes the list; CRLF or LFCR counts
// as one break. For example, "A\t1\t\t3\n" gives "A", "1", "" and "3".
std::vector<std::string> CAreaTree::GetString(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t tab = line.find('\t', pos);
        if (tab != std::string::npos) {
            fields.push_back(line.substr(pos, tab - pos));
            pos = tab + 1;
            continue;
        }
        const std::size_t cr = line.find('\r', pos);
        if (cr != std::string::npos) {
            fields.push_back(line.substr(pos, cr - pos));
            pos = cr + 1;
            if (pos < line.size() && line[pos] == '\n')
                ++pos;
            continue;
        }
        const std::size_t lf = line.find('\n', pos);
        if (lf != std::string::npos) {
            fields.push_back(line.substr(pos, lf - pos));
            pos = lf + 1;
            if (pos < line.size() && line[pos] == '\r')
                ++pos;
            continue;
        }
        // Neither a tab nor a line break follows: the line yields nothing.
        return {};
    }
    return fields;
}

int CAreaTree::Load3(CQuadratureParam* param, const GS::UniString& path)
{
    // Items are reset before the open, so a missing file returns -1 with no items and no fallback.
    // A result of 0 means damaged, with fallback, and 1 means read. A file of only blank lines
    // returns 1 with no items.
    ResetItems(param);
    std::FILE* file = CQelFileIO::Fopen(path.ToCStr(CC_UTF8).Get(), "rt");
    if (file == nullptr)
        return -1;
    int result = 1;
    bool first = true;
    char buffer[kLineBuffer];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        std::string line(buffer);
        const bool broken = !line.empty() && (line.back() == '\n' || line.back() == '\r');
        if (!broken) {
            // The last line may end without a break; a longer line than the
            // buffer may not.
            if (!std::feof(file)) {
                result = 0;
                break;
            }
            // A break is added so that GetString also yields the last field.
            line += '\n';
        }
        if (line.find_first_not_of("\r\n") == std::string::npos)
            continue;
        const std::vector<std::string> f = GetString(line);
        FlatRecord r;
        if (!f.empty())
            r.name = GS::UniString(f[0], CC_Japanese);
        // The header line has 2 fields (name and code) or 6 with rules, and always describes a
        // folder at the root.
        if (first && (f.size() == 2 || f.size() == 6)) {
            r.code = std::atoi(f[1].c_str());
            r.kind = kTreeKindFolder;
            if (f.size() == 6) {
                r.all = RuleOf(f[2], f[3]);
                r.floor = RuleOf(f[4], f[5]);
            }
        } else if (!first && (f.size() == 4 || f.size() == 8)) {
            r.code = std::atoi(f[1].c_str());
            r.parent = std::atoi(f[2].c_str());
            r.kind = std::atoi(f[3].c_str());
            if (f.size() == 8) {
                r.all = RuleOf(f[4], f[5]);
                r.floor = RuleOf(f[6], f[7]);
            }
        } else {
            result = 0;
            break;
        }
        if (!IsUsable(param, r)) {
            result = 0;
            break;
        }
        Insert(param, r.name, r.code, r.parent, r.kind, r.all, r.floor);
        first = false;
    }
    std::fclose(file);
    if (result == 0)
        FallBack(param);
    RaiseCounter(param);
    return result;
}
