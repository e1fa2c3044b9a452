#pragma once
// The check points standing on one sun-shadow wall. The check-point record
// itself comes with the sun-shadow data; until then a list is always empty,
// and a stored list that holds points is refused rather than misread.

class CQelArchive2;

class CQelCpntParam {
public:
    int GetSize() const { return 0; }

    bool operator==(const CQelCpntParam&) const { return true; }
    bool operator!=(const CQelCpntParam& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CQelCpntParam&) const { return true; }

    // From archive version 2 the name "CQelCpntParam", then the count and
    // the points.
    bool Serialize2(CQelArchive2& ar);
    // The same without the name.
    static bool Serialize(CQelArchive2& ar, int unused, void* list, void* context);

private:
    bool SerializeCount(CQelArchive2& ar);
};
