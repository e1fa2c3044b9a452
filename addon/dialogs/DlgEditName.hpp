#pragma once
// Asks for a name that is not empty and not among the names in use: rounding
// sets and stored calculation patterns are named through it.

#include <vector>

#include "addon/dialogs/DlgModalCore.hpp"

class CDlgEditName : public CDlgModalCore {
public:
    enum { IDD = 32506, ITEM_NAME = 5 };

    CDlgEditName();

    bool UpdateData(short dialId, bool save) override;

    GS::UniString m_Name;
    // Compared exactly: letter case and character width count.
    std::vector<GS::UniString> m_NameArray;
};
