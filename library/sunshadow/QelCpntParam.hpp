#pragma once
// The check points standing on one sun-shadow wall, in order.

#include "library/geometry/QelObject.hpp"
#include "library/geometry/SelectList.hpp"
#include "library/sunshadow/QelCpntTable.hpp"

#include <vector>

class CQelArchive2;
class CQelBaseParam;
class CQelFileIO;

class CQelCpntParam : public std::vector<CQelCpntTable>, public CQelObjectArray {
public:
    CQelCpntParam() = default;
    CQelCpntParam(const CQelCpntParam&) = default;
    CQelCpntParam& operator=(const CQelCpntParam&) = default;
    ~CQelCpntParam() override = default;

    int GetSize() const override { return static_cast<int>(size()); }
    CQelObject* GetElement(int Index) override;
    void AddElement(CQelObject* pObject) override;
    void Erase(int Index) override;

    bool operator==(const CQelCpntParam& other) const;
    bool operator!=(const CQelCpntParam& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CQelCpntParam& other) const;

    // From archive version 2 the name "CQelCpntParam", then the count and
    // the points.
    bool Serialize2(CQelArchive2& ar);
    // The same without the name.
    static bool Serialize(CQelArchive2& ar, int unused, void* list, void* context);

    // The file block: the count and the 58-byte records. 1 an empty block,
    // -1 a block read to its last byte, 0 a failure or bytes left over.
    static int ReadCPntData(CQelFileIO& file, int size, void* list);
    static bool WriteCPntData(CQelFileIO& file, void* list);

    // The point most over its zone's regulation time at the measuring
    // height, within the second measuring line; -1 when none is over.
    int SearchMaxTimeCpnt(CQelBaseParam& settings) const;

    // Drops the free slots (negative numbers) and resets the tail; returns
    // the new position of the point at index, -1 when it was dropped.
    int DoRenumber(int index);
    int GetCpntSize(int IdxNo) const;
    CSelectList GetCalcMarkSize() const;

private:
    bool SerializeItems(CQelArchive2& ar);
};
