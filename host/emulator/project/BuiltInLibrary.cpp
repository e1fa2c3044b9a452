/*
 * Reads the built-in library file line by line into library parts. A part line opens a new part,
 * and each kind line adds a parameter to the part opened last. The whole file is parsed before any
 * part reaches the project, so a failing line leaves the project without any of the file's parts.
 */
#include "BuiltInLibrary.hpp"

#include <fstream>
#include <map>
#include <sstream>

namespace host {

namespace {

// Lists the parameter kind words the file accepts, matched case-sensitively, with their parameter
// types.
const std::map<std::string, API_AddParID>& kinds()
{
    static const std::map<std::string, API_AddParID> k{
        {"Integer", APIParT_Integer}, {"Length", APIParT_Length}, {"Angle", APIParT_Angle},
        {"RealNum", APIParT_RealNum}, {"PenCol", APIParT_PenCol}, {"LineTyp", APIParT_LineTyp},
        {"FillPat", APIParT_FillPat}, {"Mater", APIParT_Mater},   {"Boolean", APIParT_Boolean},
        {"CString", APIParT_CString}};
    return k;
}

} // namespace

std::filesystem::path BuiltInLibrary::file()
{
    // The file lies under the resource directory given by the QUAD_RESOURCE_DIR macro.
    return std::filesystem::path(QUAD_RESOURCE_DIR) / "library" / "builtin.txt";
}

GSErrCode BuiltInLibrary::load(Project& project) { return load(project, file()); }

GSErrCode BuiltInLibrary::load(Project& project, const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
        return APIERR_NOLIB;
    std::vector<StoredLibPart> parts;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        // Blank lines and lines whose first word starts with # are skipped.
        if (!(words >> word) || word[0] == '#')
            continue;
        if (word == "part") {
            int type = 0;
            std::string name;
            if (!(words >> type >> name))
                return APIERR_NOLIB;
            StoredLibPart part;
            part.type = static_cast<API_LibTypeID>(type);
            part.name = GS::UniString(name, CC_UTF8).ToU16String();
            // a and b are optional, and their absence is not an error.
            words >> part.a >> part.b;
            parts.push_back(std::move(part));
            continue;
        }
        auto kind = kinds().find(word);
        std::string name;
        // The whole load fails on an unknown kind, a parameter line before any part line, a
        // missing name, or a name of API_NameLen characters or more.
        if (kind == kinds().end() || parts.empty() || !(words >> name) || name.size() >= API_NameLen)
            return APIERR_NOLIB;
        Int32 rows = 0, cols = 0;
        // Without a readable row and column pair, the parameter is a single value. When both are
        // given, each must be at least 1 and their product at most 100000, so 100 x 1000 passes
        // and 101 x 1000 fails.
        if (!(words >> rows >> cols))
            rows = cols = 0;
        else if (rows < 1 || cols < 1 || static_cast<Int64>(rows) * cols > 100000)
            return APIERR_NOLIB;
        StoredParam p = StoredParam::named(name, kind->second, rows, cols);
        parts.back().params.push_back(std::move(p));
    }
    for (auto& part : parts)
        project.addLibPart(std::move(part));
    return NoError;
}

} // namespace host
