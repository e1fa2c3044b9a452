#pragma once
// A node of a calculation tree: it names one area item by its code (a
// folder's code, or minus an element's code; 0 at the root) and carries what
// belongs to the item's place in a schedule: its operator towards the parent
// folder, a line break after it, and its two rounding rules.

#include <cstdio>
#include <vector>

#include "UniString.hpp"
#include "addon/areas/Table.hpp"
#include "addon/document/CrMark.hpp"
#include "addon/document/RoundTypeParam.hpp"

class CArchive;
class CAreaObject;
class CAreaTree;
class CFileArchive;
class CQelProgressCore;
class CQuadratureParam;

class CAreaTreeIndent;
class CAreaTreeIndentArray;

class CAreaTree {
public:
    CAreaTree() = default;

    bool operator==(const CAreaTree&) const = default;
    bool operator!=(const CAreaTree& other) const { return !(*this == other); }

    // --- structure ---------------------------------------------------------
    // The node of that code (this one included); marked subtrees are skipped.
    CAreaTree* Search(int code);
    // The node among whose children one has the given node's code.
    CAreaTree* GetParent(CAreaTree* node);
    // Appends a new node under the node of the parent code.
    bool Insert2(int parentCode, int code, CRoundTypeItem all, CRoundTypeItem floor);
    bool DeleteMask(int code);
    void ClearDeleteMask();
    // Erases the first marked node below this one.
    bool Delete();
    bool MoveAbove(int code, CAreaTree* node);
    bool MoveUnder(int code, CAreaTree* node);
    bool MoveChild(int code, CAreaTree* node);
    bool Remove(int code);
    // No children, code 0; the other fields stay.
    void Clear();
    static void GetFlat(CAreaTree& node, int level, CAreaTreeIndentArray& rows);
    std::vector<CAreaTreeIndentArray> GetFlat();

    // --- copies, numbering, totals -----------------------------------------
    void Duplicate(CQuadratureParam* param);
    void CopyTree(CQuadratureParam* param, CQuadratureParam& source, CAreaTree& sourceNode);
    bool InsertTree(CQuadratureParam* param, CQuadratureParam& source, CAreaTree& sourcePattern);
    void Insert(CQuadratureParam* param, const GS::UniString& name, int code, int parentCode, int kind,
                CRoundTypeItem all, CRoundTypeItem floor);
    void SetItemNo(CQuadratureParam* param);
    long long GetAllFloorTotalArea(CQuadratureParam* param);
    // The same, one progress step per floor of the document.
    long long GetAllFloorTotalArea(CQuadratureParam* param, CQelProgressCore& progress);

    // --- texts ---------------------------------------------------------------
    GS::UniString GetOperatorStr(CQuadratureParam* param) const;
    GS::UniString GetTextTotal(CQuadratureParam* param);
    GS::UniString GetTextTotal(CQuadratureParam* param, CQelProgressCore& progress);
    GS::UniString GetTextTotalTubo(CQuadratureParam* param);
    GS::UniString GetTextTotalTubo(CQuadratureParam* param, CQelProgressCore& progress);
    // The label suffix of the schedule tree on the given story.
    GS::UniString GetText(CQuadratureParam* param, short currentFloor);
    GS::UniString GetText(CQuadratureParam* param, short currentFloor, CQelProgressCore& progress);
    // The same on the host's current story.
    GS::UniString GetText(CQuadratureParam* param, CQelProgressCore& progress);
    GS::UniString GetTextEnv(CQuadratureParam* param);
    // Fills a host tree view below the parent tree item: the schedule tree
    // palette's labels and icons on the given story, or the settings
    // dialog's. Each tree item carries the node's address.
    void UpdateTree(CQuadratureParam* param, short dialId, short item, int parent, short currentFloor);
    void UpdateTreeEnv(CQuadratureParam* param, short dialId, short item, int parent);
    void SetIcon(CAreaObject* object, short dialId, short item, int tvItem, short currentFloor);
    // Debug print of the subtree.
    void Dump(CQuadratureParam* param, int depth);

    // --- comparisons --------------------------------------------------------
    bool ChangeCheck(const CAreaTree& other) const;
    bool IsTreeChanged(CQuadratureParam* param, const CAreaTree& other, CQuadratureParam* otherParam) const;

    // --- storage (document record, pattern lists, pattern text files) --------
    // Reading drops the nodes that name no item of the document (whose
    // elements and folders are read first).
    void Serialize(CArchive& archive, CQuadratureParam* param);
    void SerializeEnv(CArchive& archive, CQuadratureParam* param, int* count);
    void Write3(CFileArchive& file, CQuadratureParam* param, int* count);
    void Read3(CFileArchive& file, CQuadratureParam* param);
    bool Save3(CQuadratureParam* param, const GS::UniString& path);
    bool Save(CQuadratureParam* param, std::FILE* file);
    int Load3(CQuadratureParam* param, const GS::UniString& path);
    // The tab-separated fields of one line of a pattern file; no fields when
    // the line holds no tab and no line break.
    static std::vector<std::string> GetString(const std::string& line);

    std::vector<CAreaTree> m_Child;
    int m_AreaCode = 0;
    short m_Layer = 0;
    bool m_bExpand = true;
    bool m_bDeleteMask = false;
    CCrMark m_CrMark;
    int m_Operator = COperatorTable::OPERATOR_PLUS;
    int m_RoundTypeParamID = 0;
    CRoundTypeItem m_RoundTypeAll{CRoundTypeTable::ROUNDTYPE_DOWN, 2};
    CRoundTypeItem m_RoundTypeFloor{CRoundTypeTable::ROUNDTYPE_DOWN, 2};

private:
    enum class Place { Above, Under, Child };
    bool MoveTo(int code, const CAreaTree& node, Place place);
    CAreaTree* FindMarked();
    void ResetItems(CQuadratureParam* param);
    void FallBack(CQuadratureParam* param);
    void WriteFlat(CArchive* archive, CFileArchive* file, CQuadratureParam* param, int* count);
};

class CAreaTreeArray : public std::vector<CAreaTree> {
public:
    bool IsTreeChanged(CQuadratureParam* param, const CAreaTreeArray& other, CQuadratureParam* otherParam) const;
};

// One row of a flattened tree: a copy of the node and its indent level.
class CAreaTreeIndent {
public:
    CAreaTreeIndent(const CAreaTree& node, int level) : m_Tree(node), m_Level(level) {}
    CAreaTree m_Tree;
    int m_Level;
};

class CAreaTreeIndentArray : public std::vector<CAreaTreeIndent> {
public:
    // Whether the header cell of a row at a depth has a border on its left
    // towards the previous row (addon/output/WorksheetTotal.cpp).
    bool IsLeftLine(int row, int previous, int depth) const;
};

// Kinds of the stored pattern records.
constexpr int kTreeKindElement = 0;
constexpr int kTreeKindFormulaElement = 1;
constexpr int kTreeKindFolder = 2;
