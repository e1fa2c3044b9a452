#pragma once
// The calculation settings of one slant-line edge condition. Only the
// carried settings are here so far; the calculation kind, the comparison and
// the archive form come with the edge conditions themselves.

class CLineCondExCondition {
public:
    int m_Index = -1;
    bool m_bFlag1 = false;
    bool m_bFlag2 = false;
    char m_Mode1 = 0;
    char m_Mode2 = 0;
    double m_Value1 = 0.0;
    double m_Value2 = 0.0;
    // Not part of the condition's own archive form: the site's legacy edge
    // record stores it for archive versions 20 to 29.
    int m_Mode3 = 1;
    bool m_bFlag3 = false;
    char m_Mode4 = 0;
};
