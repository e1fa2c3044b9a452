// CGSUtil members that serve the error report: the host's error names and
// the printf formatter into UTF-16 buffers.

#include "platform/gsutil/GSUtil.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <iterator>
#include <vector>

namespace {

// One row per host error code, matched by ErrID_To_Name as kErrorBase + row.
struct ErrorName {
    int row;           // the code less the host's error base
    const char* name;
};

constexpr int kErrorBase = static_cast<int>(0x81060000);

// The host's published names of its error codes.
constexpr ErrorName kErrorNames[] = {
    {1, "APIERR_GENERAL"}, {2, "APIERR_MEMFULL"}, {3, "APIERR_CANCEL"},
    {101, "APIERR_BADID"}, {102, "APIERR_BADINDEX"}, {103, "APIERR_BADNAME"}, {104, "APIERR_BADPARS"},
    {105, "APIERR_BADPOLY"}, {106, "APIERR_BADDATABASE"}, {107, "APIERR_BADWINDOW"},
    {108, "APIERR_BADKEYCODE"}, {109, "APIERR_BADPLATFORMSIGN"}, {110, "APIERR_BADPLANE"},
    {111, "APIERR_BADUSERID"}, {112, "APIERR_BADVALUE"}, {113, "APIERR_BADELEMENTTYPE"},
    {114, "APIERR_IRREGULARPOLY"},
    {201, "APIERR_NO3D"}, {202, "APIERR_NOMORE"}, {203, "APIERR_NOPLAN"}, {204, "APIERR_NOLIB"},
    {205, "APIERR_NOLIBSECT"}, {206, "APIERR_NOSEL"}, {207, "APIERR_NOTEDITABLE"},
    {208, "APIERR_NOTSUBTYPEOF"}, {209, "APIERR_NOTEQUALMAIN"}, {210, "APIERR_NOTEQUALREVISION"},
    {211, "APIERR_NOTEAMWORKPROJECT"},
    {220, "APIERR_NOUSERDATA"}, {221, "APIERR_MOREUSER"}, {222, "APIERR_LINKEXIST"},
    {223, "APIERR_LINKNOTEXIST"}, {224, "APIERR_WINDEXIST"}, {225, "APIERR_WINDNOTEXIST"},
    {226, "APIERR_UNDOEMPTY"}, {227, "APIERR_REFERENCEEXIST"},
    {301, "APIERR_ATTREXIST"}, {302, "APIERR_DELETED"}, {303, "APIERR_LOCKEDLAY"}, {304, "APIERR_HIDDENLAY"},
    {305, "APIERR_INVALFLOOR"}, {306, "APIERR_NOTMINE"}, {307, "APIERR_NOACCESSRIGHT"},
    {401, "APIERR_MODULNOTINSTALLED"}, {402, "APIERR_MODULCMDMINE"}, {403, "APIERR_MODULCMDNOTSUPPORTED"},
    {404, "APIERR_MODULCMDVERSNOTSUPPORTED"}, {405, "APIERR_NOMODULEDATA"},
    {501, "APIERR_PAROVERLAP"}, {502, "APIERR_PARMISSING"}, {503, "APIERR_PAROVERFLOW"},
    {504, "APIERR_PARIMPLICIT"}, {510, "APIERR_RUNOVERLAP"}, {511, "APIERR_RUNMISSING"},
    {512, "APIERR_RUNOVERFLOW"}, {513, "APIERR_RUNIMPLICIT"}, {514, "APIERR_RUNPROTECTED"},
    {520, "APIERR_EOLOVERLAP"}, {530, "APIERR_TABOVERLAP"},
    {901, "APIERR_NOTINIT"}, {902, "APIERR_NESTING"}, {903, "APIERR_NOTSUPPORTED"},
    {904, "APIERR_REFUSEDCMD"}, {905, "APIERR_REFUSEDPAR"}, {906, "APIERR_READONLY"},
    {907, "APIERR_SERVICEFAILED"},
    {1001, "APIERR_MISSINGCODE"}, {1002, "APIERR_MISSINGDEF"},
};

// The width the table's names are padded to; names already this long or longer are left unchanged.
constexpr int kNameWidth = 31;

// The names as the table stores them: filled up with blanks to 31
// characters, all but APIERR_IRREGULARPOLY.
const std::vector<std::string>& StoredNames()
{
    // Built once on first use and kept for the whole run. This is why ErrID_To_Name can hand out
    // c_str pointers that stay valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const ErrorName& e : kErrorNames) {
            std::string name = e.name;
            // Every name shorter than the width is padded with blanks except row 114, which keeps
            // its own length. For example, APIERR_GENERAL has 14 characters and gains 17 blanks.
            if (e.row != 114 && name.size() < kNameWidth)
                name.resize(kNameWidth, ' ');
            out.push_back(std::move(name));
        }
        return out;
    }();
    return names;
}

// Length of the longest prefix of a CP932 text that ends on a character
// boundary, so that cutting a text never leaves half a character.
std::size_t WholeCharacters(const char* text, std::size_t length)
{
    // Walks from the start, stepping two bytes over each lead byte and one over the rest. A lead
    // byte whose partner would fall past length stops the walk there. With length 1023 and a lead
    // byte at 1022, the result is 1022.
    std::size_t i = 0;
    while (i < length) {
        auto b = static_cast<unsigned char>(text[i]);
        bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        std::size_t size = lead ? 2 : 1;
        if (i + size > length)
            break;
        i += size;
    }
    return i;
}

} // namespace

const char* CGSUtil::ErrID_To_Name(int code)
{
    const auto& names = StoredNames();
    for (std::size_t i = 0; i < std::size(kErrorNames); ++i)
        if (kErrorBase + kErrorNames[i].row == code)
            return names[i].c_str();
    return "???";
}

void CGSUtil::usprintf(unsigned short* dest, int size, const char* format, ...)
{
    // The text is formatted in this one shared buffer before it is widened.
    static char buffer[1024];
    // size counts bytes of dest, not characters; below 2 there is no room even for the terminator,
    // so nothing is written.
    if (!dest || size < 2 || !format)
        return;
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // A formatting error leaves an empty text. When vsnprintf reports more than fits, it has
    // already cut the output at byte 1023; the cut is moved back so it does not split a two-byte
    // character.
    if (written < 0)
        buffer[0] = '\0';
    else if (static_cast<std::size_t>(written) >= sizeof buffer)
        buffer[WholeCharacters(buffer, sizeof buffer - 1)] = '\0';
    GS::UniString text(buffer, CC_Default);
    // Half the byte size, less one unit for the terminator. For example, size 2048 leaves room for
    // 1023 units, with the zero at index 1023; size 2 leaves room only for the zero.
    std::size_t room = static_cast<std::size_t>(size / 2 - 1);
    std::size_t count = std::min<std::size_t>(text.GetLength(), room);
    const GS::UniChar* units = text.ToUStr();
    for (std::size_t i = 0; i < count; ++i)
        dest[i] = static_cast<unsigned short>(units[i]);
    dest[count] = 0;
}
