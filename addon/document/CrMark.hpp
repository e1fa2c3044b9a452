#pragma once
// Line-break marks of formula texts: one mark per gap between two terms; a
// set mark is written as "#" and the texts are cut into lines there.

#include <vector>

#include "UniString.hpp"

class CArchive;

class CCrMark {
public:
    CCrMark() = default;
    explicit CCrMark(bool mark) : m_bMark(mark) {}

    bool operator==(const CCrMark&) const = default;

    static GS::UniString GetMarkStr() { return GS::UniString(u"#"); }
    // "#" when forced or set, else empty.
    GS::UniString GetStr(bool force) const { return force || m_bMark ? GetMarkStr() : GS::UniString(); }

    // Document stream: the bool, read from version 1001 on.
    void Serialize(CArchive& archive);

    bool m_bMark = false;
};

class CCrMarkArray : public std::vector<CCrMark> {
public:
    // Document stream: count then marks, read from version 1001 on.
    void Serialize(CArchive& archive);

    // The lines of a formula text, cut at every "#".
    static std::vector<GS::UniString> GetEquationList(const GS::UniString& text);
};

// The lines of a formula text for the CSV output; with quoteSigns a line
// that begins with a sign gets an apostrophe so that it stays text.
std::vector<GS::UniString> SeparateEquation(const GS::UniString& text, bool quoteSigns);
