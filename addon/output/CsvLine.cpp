/*
 * Builds and writes comma-joined CSV lines. Quote wraps a field in quotes only when it must,
 * doubling any quote inside it; for example a"b becomes "a""b".
 */
#include "addon/output/CsvLine.hpp"

#include <cstdio>

#include "library/core/QelFileIO.hpp"

std::string CCsvLine::Quote(const std::string& field)
{
    // A field with none of comma, quote, CR or LF is returned unchanged.
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string CCsvLine::Get() const
{
    std::string line;
    for (std::size_t i = 0; i < m_Fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += Quote(m_Fields[i].ToCStr(CC_UTF8).Get());
    }
    return line;
}

bool CCsvLine::Write(CQelFileIO& file) const
{
    if (file.m_pStream == nullptr)
        return false;
    // fprintf returns a negative value on an output error, and that is reported as false.
    return std::fprintf(file.m_pStream, "%s\n", Get().c_str()) >= 0;
}
