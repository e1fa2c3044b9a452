#pragma once
// One story's record of the document, the list of them, and the lists of
// pattern codes a story leaves out.

#include <vector>

#include "UniString.hpp"
#include "addon/areas/Area1Object.hpp"
#include "addon/document/AutoCutType.hpp"

class CArchive;
class CQuadratureParam;

class CFloorParamArray;

class CTreeCodeArray : public std::vector<int> {
public:
    bool IsExisted2(int code) const;
    void Add(int code);
    void Erase(int code);
    // Count, then the codes. A damaged count throws like a read past the end.
    void Serialize(CArchive& archive);
};

class CFloorParam {
public:
    CFloorParam(short floor = 0, const GS::UniChar* name = u"", bool calc = true) :
        m_FloorIndex(floor), m_bCalc(calc), m_FloorName(name) {}
    CFloorParam(short floor, const GS::UniChar* name, bool calc, CTreeCodeArray noCalc, CTreeCodeArray noOutput,
                CArea1ObjectArray figures, CAutoAreaParamArray autoAreas, CHotLinkParamArray hotLinks);

    // The stored part of the record; the name and the automatic areas are
    // not stored. Figures read are handed to the document.
    void Serialize(CArchive& archive, CQuadratureParam* param);

    // Whether this story computes the pattern, under the list's mode.
    bool IsCalc(const CFloorParamArray* list, int treeCode) const;
    bool IsOutputWorksheet(int treeCode) const { return !m_NoOutputTree.IsExisted2(treeCode); }

    short m_FloorIndex;
    CTreeCodeArray m_NoCalcTree;
    CTreeCodeArray m_NoOutputTree;
    bool m_bCalc;
    GS::UniString m_FloorName;
    CArea1ObjectArray m_Area1ObjectArray;
    CAutoAreaParamArray m_AutoAreaArray;
    CHotLinkParamArray m_HotLinkArray;
};

class CFloorParamArray : public std::vector<CFloorParam> {
public:
    CFloorParam* Search(short floor);
    const CFloorParam* Search(short floor) const;
    // The number of stories that compute the pattern.
    int GetTotalLines(CQuadratureParam* param, int treeCode) const;
    // Count, the records, then the mode flag (read from version 1028 on).
    void Serialize(CArchive& archive, CQuadratureParam* param);

    // A story computes every pattern or none, by its own flag.
    bool m_bCalcByFloor = true;
};
