/*
 * Reads and writes the line-break marks of formula texts, and cuts those texts into lines at each
 * "#". Marks and their array are read only from archives of version 1001 on; older records leave
 * them as they are. GetEquationList and SeparateEquation cut alike, and SeparateEquation can also
 * quote lines that begin with a sign.
 */
#include "addon/document/CrMark.hpp"

#include "addon/areas/ItemListRecord.hpp"
#include "addon/document/Archive.hpp"

namespace {

constexpr int kFirstMarkVersion = 1001;

} // namespace

void CCrMark::Serialize(CArchive& archive)
{
    if (archive.m_bOpen && archive.GetVersion() < kFirstMarkVersion)
        return;
    archive.Serialize(m_bMark);
}

void CCrMarkArray::Serialize(CArchive& archive)
{
    if (archive.m_bOpen && archive.GetVersion() < kFirstMarkVersion)
        return;
    int count = static_cast<int>(size());
    archive.Serialize(count);
    if (archive.m_bOpen) {
        // A count the archive cannot hold at one byte per mark refuses the record, and the array
        // stays as it was.
        if (!areas::CanHold(archive, count, 1)) {
            archive.RefuseRecord();
            return;
        }
        resize(static_cast<std::size_t>(count));
    }
    for (CCrMark& mark : *this)
        mark.Serialize(archive);
}

std::vector<GS::UniString> CCrMarkArray::GetEquationList(const GS::UniString& text)
{
    std::vector<GS::UniString> lines;
    GS::UniString rest = text;
    // A trailing "#" gives no empty line because the loop ends on an empty rest: "a##b#" yields
    // "a", "", "b". Empty text gives no lines.
    while (!rest.IsEmpty()) {
        const UIndex pos = rest.FindFirst(u'#');
        if (pos == MaxUIndex) {
            lines.push_back(rest);
            break;
        }
        lines.push_back(rest.GetSubstring(0, pos));
        rest = rest.GetSubstring(pos + 1, rest.GetLength() - pos - 1);
    }
    return lines;
}

std::vector<GS::UniString> SeparateEquation(const GS::UniString& text, bool quoteSigns)
{
    std::vector<GS::UniString> lines;
    auto add = [&](const std::u16string& line) {
        GS::UniString out;
        // With quoteSigns, "-3#+4" gives "'-3" and "'+4"; an empty line is never quoted.
        if (quoteSigns && !line.empty() && (line[0] == u'+' || line[0] == u'-'))
            out += u'\'';
        out += GS::UniString(line);
        lines.push_back(out);
    };
    std::u16string rest = text.ToU16String();
    for (std::size_t at = rest.find(u'#'); at != std::u16string::npos; at = rest.find(u'#')) {
        add(rest.substr(0, at));
        rest.erase(0, at + 1);
    }
    if (!rest.empty())
        add(rest);
    return lines;
}
