#pragma once
// The document of one project: its calculation trees, elements, folders,
// story records and figures, the fixed code tables, the settings, and the
// rounding engine and number texts that every area and length goes through.
// The same class serves as a stored calculation pattern.

#include <memory>
#include <vector>

#include "addon/areas/Area2Object.hpp"
#include "addon/areas/Area4Object.hpp"
#include "addon/areas/AreaTree.hpp"
#include "addon/areas/Table.hpp"
#include "addon/document/EnvParam.hpp"
#include "addon/document/FloorParam.hpp"
#include "addon/document/PaiTable.hpp"
#include "addon/document/RoundTypeParam.hpp"

class CQuadratureParam {
public:
    CQuadratureParam();

    bool operator==(const CQuadratureParam& other) const;
    bool operator!=(const CQuadratureParam& other) const { return !(*this == other); }

    // Empties the trees, items, story records and figures; keeps the
    // settings and the tables.
    void Clear();

    // The current pattern node; null when there is none.
    CAreaTree* GetTree();
    // The layer of the current pattern's figures.
    short GetLayer();
    // The folder of a positive code, the element of a negative one.
    CAreaObject* GetAreaObject(int code);
    // The same without the assertion, for codes read from storage.
    CAreaObject* SearchAreaObject(int code);
    // Takes ownership of a figure; copies of the document share it.
    CArea1Object* AddArea1(std::unique_ptr<CArea1Object> figure);

    // --- rounding engine (QuadratureParamRound.cpp) ---------------------------
    // Raw area (1e-8 m²) to 1e-6 m² by the type at the rule's digit.
    long long GetRoundArea1(long long raw, CRoundTypeTable::ROUNDTYPE type, const CRoundTypeItem* rule);
    // An area in 1e-6 m² to the step of the rule's digit.
    long long GetRoundArea3(long long area, CRoundTypeTable::ROUNDTYPE type, const CRoundTypeItem* rule);
    // Metres to whole 0.1 mm by the current length rule.
    long long GetRoundLength(double metres);
    // Micrometres cleaned by the length-noise mode.
    static long long GetRoundLength2(long long micrometres, int noiseMode);
    long long GetRoundLength2(long long micrometres);
    CRoundTypeItem* GetArea1DefaultRoundType();
    CRoundTypeItem* GetArea2ListDefaultRoundType();
    CRoundTypeItem* GetAngleDefaultRoundType();
    CRoundTypeItem* GetLengthDefaultRoundType();
    const CPaiTable* GetPai();
    static int GetDigitMin() { return 0; }
    static int GetDigitMax() { return 6; }

    // --- number texts (QuadratureParamRound.cpp) ------------------------------
    GS::UniString GetAreaStr(long long area, int digit);
    static GS::UniString AddComma(const GS::UniString& digits);
    static GS::UniString TrimRight(const GS::UniString& text);
    GS::UniString GetLengthStrCad(long long length);
    GS::UniString GetLengthStrList(long long length);
    GS::UniString GetDefaultShortStr(const CRoundTypeItem* rule);
    GS::UniString GetDefaultStr2(const CRoundTypeItem& rule);
    GS::UniString GetDefaultStr(const CRoundTypeItem& rule);

    short m_ListType = 3;
    CAreaTree m_AreaTree2;
    CAreaTree m_AreaTreeStore;
    CArea2ObjectArray m_Area2ObjectArray;
    CArea4ObjectArray m_Area4ObjectArray;
    CItemType1Table::ITEMTYPE m_ItemType1 = CItemType1Table::ITEMTYPE_CIRCLE;
    CItemType2Table::ITEMTYPE m_ItemType2 = CItemType2Table::ITEMTYPE_DECIMAL;
    int m_Area1Code = 0;
    int m_AreaObjectCode = 0;
    CFloorParamArray m_FloorParamArray;
    CArea2ListTypeTableArray m_Area2ListTypeTable;
    CRoundTypeTableArray m_RoundTypeTable;
    COperatorTableArray m_OperatorTable;
    CItemType1TableArray m_ItemType1Table;
    CItemType2TableArray m_ItemType2Table;
    CAutoCrTableArray m_AutoCrTable;
    CPaiTableArray m_PaiTable;
    CEnvParam m_EnvParam;
    int m_CurrentTree = 0;
    short m_UserId = 0;

private:
    // The rounding set of the current pattern; the first set when the
    // pattern names none, a default set when the list is empty.
    CRoundTypeParam& GetRoundTypeParam();

    CRoundTypeParam m_FallbackRoundTypeParam;
    // The figures this document owns; copies share them.
    std::vector<std::shared_ptr<CArea1Object>> m_Area1Store;
};
