#pragma once
// The indices selected in a list (rows, tree items, item numbers), in the
// order they were added. Callers may fill m_Array directly.

#include <string>
#include <vector>

class CQelArchive2;

class CSelectList {
public:
    std::vector<int> m_Array;

    CSelectList() = default;

    bool IsSelected(int index) const;
    // Removes the first occurrence; false, and no change, when absent.
    bool Delete(int index);
    // Without toggle the set becomes {index}; with toggle the index is
    // removed when present, else put in front.
    void AddSelect(int index, bool toggle);
    void Sort();
    int GetSingleSel() const;
    // "" for none, the 1-based number of a single index, "**" for several.
    std::string GetCurSelName2() const;

    // Order matters: {1, 2} differs from {2, 1}.
    bool operator==(const CSelectList& other) const { return m_Array == other.m_Array; }

    bool Serialize(CQelArchive2& ar);
};
