#pragma once
// One story's record of the document, the list of them, and the lists of
// pattern codes a story leaves out.

#include <vector>

#include "UniString.hpp"
#include "addon/areas/Area1Object.hpp"

class CFloorParamArray;

class CTreeCodeArray : public std::vector<int> {
public:
    bool IsExisted2(int code) const;
    void Add(int code);
    void Erase(int code);
};

class CFloorParam {
public:
    CFloorParam(short floor = 0, const GS::UniChar* name = u"", bool calc = true) :
        m_FloorIndex(floor), m_bCalc(calc), m_FloorName(name) {}

    // Whether this story computes the pattern, under the list's mode.
    bool IsCalc(const CFloorParamArray* list, int treeCode) const;
    bool IsOutputWorksheet(int treeCode) const { return !m_NoOutputTree.IsExisted2(treeCode); }

    short m_FloorIndex;
    CTreeCodeArray m_NoCalcTree;
    CTreeCodeArray m_NoOutputTree;
    bool m_bCalc;
    GS::UniString m_FloorName;
    CArea1ObjectArray m_Area1ObjectArray;
};

class CFloorParamArray : public std::vector<CFloorParam> {
public:
    CFloorParam* Search(short floor);
    const CFloorParam* Search(short floor) const;

    // A story computes every pattern or none, by its own flag.
    bool m_bCalcByFloor = true;
};
