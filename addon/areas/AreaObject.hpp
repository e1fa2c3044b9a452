#pragma once
// The common base of the area items of a calculation tree (calculation
// elements and subtotal folders), their per-story names and the typed
// per-story formulas of folders.

#include <climits>
#include <utility>
#include <vector>

#include "UniString.hpp"
#include "addon/areas/Table.hpp"
#include "addon/document/CrMark.hpp"

class CArchive;
class CAreaTree;
class CQuadratureParam;

// One story's name of an item.
class CAreaName {
public:
    CAreaName(short floor = 0, const GS::UniString& name = GS::UniString()) : m_FloorIndex(floor), m_Name(name) {}
    bool operator==(const CAreaName&) const = default;
    void Serialize(CArchive& archive);

    short m_FloorIndex;
    GS::UniString m_Name;
};

// Per-story names and the common name used for every other story.
class CAreaNameArray : public std::vector<CAreaName> {
public:
    CAreaNameArray() = default;
    explicit CAreaNameArray(const GS::UniChar* commonName) : m_CommonName(commonName) {}
    explicit CAreaNameArray(const GS::UniString& commonName) : m_CommonName(commonName) {}

    // The common name counts too, so that a rename is seen as a change.
    bool operator==(const CAreaNameArray& other) const
    {
        return m_CommonName == other.m_CommonName &&
               static_cast<const std::vector<CAreaName>&>(*this) == other;
    }
    bool operator!=(const CAreaNameArray& other) const { return !(*this == other); }

    // The story's own name, else the common name.
    GS::UniString GetName(short floor) const;
    // The story's own name; the common name drops the story's entry.
    void SetName2(short floor, const GS::UniString& name);
    // Removes the story's first entry; the others keep their order.
    void Erase(short floor);
    void Serialize(CArchive& archive);

    GS::UniString m_CommonName;
};

// A folder's hand-typed formula for one story.
class CAreaObjectManualEquation {
public:
    CAreaObjectManualEquation(short floor = 0, const GS::UniString& text = GS::UniString())
        : m_FloorIndex(floor), m_Text(text) {}
    bool operator==(const CAreaObjectManualEquation&) const = default;
    void Serialize(CArchive& archive);

    short m_FloorIndex;
    GS::UniString m_Text;
};

class CAreaObjectManualEquationArray : public std::vector<CAreaObjectManualEquation> {
public:
    // The story's text, or null.
    const CAreaObjectManualEquation* Search(short floor) const;
    // The story's text, replacing its entry or appending one.
    void Add(short floor, const GS::UniString& text);
    void Erase(short floor);
    void Serialize(CArchive& archive);
};

class CAreaObject {
public:
    CAreaObject(CQuadratureParam* param, const CAreaNameArray& names, int code,
                CArea2ListTypeTable::LISTTYPE listType, CItemType1Table::ITEMTYPE mark,
                CItemType2Table::ITEMTYPE numbering, int itemNo, int sortIndex);
    // Items are held and destroyed through this base.
    virtual ~CAreaObject() = default;

    // Story area before the item's own rounding, 1e-6 m².
    virtual long long GetOrgArea(CQuadratureParam* param, short floor) = 0;
    // Story area rounded by the item's type at the node's per-story rule.
    virtual long long GetRoundArea(CQuadratureParam* param, CAreaTree* node, short floor) = 0;
    virtual GS::UniString GetEquation(CQuadratureParam* param, short floor, bool force, char after) = 0;
    // Elements and folders write their numbers and areas alike.
    virtual GS::UniString GetItemNoStr(CQuadratureParam* param);
    // The story area with the list-area rule's digits.
    virtual GS::UniString GetOrgAreaStr(CQuadratureParam* param, short floor);
    // "*" when the type is not the node's default, then the rounded area.
    virtual GS::UniString GetRoundAreaStr(CQuadratureParam* param, CAreaTree* node, short floor);
    virtual GS::UniString GetRoundTypeStr(CQuadratureParam* param);
    virtual bool IsDefaultRoundType(CQuadratureParam* param, CAreaTree* node);

    GS::UniString GetMarkStr(CQuadratureParam* param) const;
    // Everything but the code.
    virtual void Duplicate(CAreaObject* source);

    bool operator==(const CAreaObject& other) const;
    bool operator!=(const CAreaObject& other) const { return !(*this == other); }

    // Sets the break marks of a formula's terms by width: each term is its
    // operator (a code) and the mark that follows it.
    static void SetBreaksByWidth(CQuadratureParam* param, int width, const std::vector<std::pair<int, CCrMark*>>& terms);

    // The common record; throws the archive's error past the end.
    void Serialize(CArchive& archive);

    CItemType1Table::ITEMTYPE m_ItemType1;
    CItemType2Table::ITEMTYPE m_ItemType2;
    CAreaNameArray m_NameArray;
    CRoundTypeTable::ROUNDTYPE m_RoundType = CRoundTypeTable::ROUNDTYPE_DEFAULT;
    int m_SortIndex;
    int m_ItemNo;
    int m_Code;
    bool m_bAutoCr = true;
    CArea2ListTypeTable::LISTTYPE m_ListType;
    short m_Color = 0;

protected:
    // Shared by elements and folders: the rounding of a story area by the
    // item's type at the node's per-story rule.
    long long RoundByNode(CQuadratureParam* param, CAreaTree* node, long long area) const;
};

// Sums of stored areas: a damaged record may hold any value, so a sum
// stops at the ends of the range instead of overflowing.
inline long long AddArea(long long sum, long long value)
{
    long long result = 0;
    if (__builtin_add_overflow(sum, value, &result))
        return value > 0 ? LLONG_MAX : LLONG_MIN;
    return result;
}

inline long long SubtractArea(long long sum, long long value)
{
    long long result = 0;
    if (__builtin_sub_overflow(sum, value, &result))
        return value < 0 ? LLONG_MAX : LLONG_MIN;
    return result;
}

// Reads a text stored as the archive's text from version 1043 on and as
// 8-bit Shift-JIS before.
void SerializeVersionedText(CArchive& archive, GS::UniString& text);
