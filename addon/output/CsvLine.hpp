#pragma once
// One line of the CSV output: its fields joined by ",". A field holding a
// ",", a quote or a line break is quoted, so that names, formulas and
// areas with thousands separators stay one field each.

#include <string>
#include <vector>

#include "UniString.hpp"

class CQelFileIO;

class CCsvLine {
public:
    CCsvLine() = default;
    CCsvLine(std::initializer_list<GS::UniString> fields) : m_Fields(fields) {}

    CCsvLine& Add(const GS::UniString& field)
    {
        m_Fields.push_back(field);
        return *this;
    }
    CCsvLine& AddEmpty(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            m_Fields.emplace_back();
        return *this;
    }
    std::size_t GetSize() const { return m_Fields.size(); }

    // The fields as UTF-8 text, without the line feed.
    std::string Get() const;
    // Writes the line and its line feed; false when the stream failed.
    bool Write(CQelFileIO& file) const;

    static std::string Quote(const std::string& field);

private:
    std::vector<GS::UniString> m_Fields;
};
