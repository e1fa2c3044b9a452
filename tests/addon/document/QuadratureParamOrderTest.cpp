// Orderings by mark and number, sort-index repair, the document's
// comparison and clearing, and the area-list columns.

#include <gtest/gtest.h>

#include "addon/document/QuadratureParam.hpp"

namespace {

// AreaObjectSetSortIndex leaves the indices alone when they already are a permutation of 0..n-1,
// as {2,0,1} is; otherwise it renumbers in list order. A duplicate {0,0,1}, a gap {0,5,1} and a
// negative value all become {0,1,2}; empty and one-element lists pass through.
TEST(SortIndexRepair, RenumbersOnlyWhenTheIndicesAreNotAPermutation)
{
    struct Case {
        std::vector<int> before;
        std::vector<int> after;
    };
    const Case cases[] = {
        {{2, 0, 1}, {2, 0, 1}}, {{0, 0, 1}, {0, 1, 2}}, {{0, 5, 1}, {0, 1, 2}},
        {{-1, 0, 1}, {0, 1, 2}}, {{}, {}},            {{0}, {0}},
    };
    for (const Case& c : cases) {
        // Each case gets its own document, so objects from earlier cases cannot enter the list.
        CQuadratureParam doc;
        std::vector<CAreaObject*> objects;
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            doc.m_Area4ObjectArray.push_back(
                CArea4Object::MakeNew(&doc, CAreaNameArray(u"F"), static_cast<int>(i) + 1));
            doc.m_Area4ObjectArray.back().m_SortIndex = c.before[i];
            objects.push_back(&doc.m_Area4ObjectArray.back());
        }
        // Works on the collected pointers, so the result is read back through the same objects.
        AreaObjectSetSortIndex(objects);
        std::vector<int> got;
        for (CAreaObject* o : objects)
            got.push_back(o->m_SortIndex);
        EXPECT_EQ(got, c.after);
    }
}

// CompareASCII orders by mark and then by item number. With equal circle marks, item 3 against
// item 1 gives 1, the reverse gives -1, and equal numbers give 0. The differing names A and B do
// not enter the result.
TEST(CompareASCII, MarkTextThenNumber)
{
    CQuadratureParam doc;
    doc.m_Area4ObjectArray.push_back(CArea4Object::MakeNew(&doc, CAreaNameArray(u"A"), 1));
    doc.m_Area4ObjectArray.push_back(CArea4Object::MakeNew(&doc, CAreaNameArray(u"B"), 2));
    CAreaObject& a = doc.m_Area4ObjectArray.front();
    CAreaObject& b = doc.m_Area4ObjectArray.back();
    a.m_ItemType1 = CItemType1Table::ITEMTYPE_CIRCLE;
    b.m_ItemType1 = CItemType1Table::ITEMTYPE_CIRCLE;
    a.m_ItemNo = 3;
    b.m_ItemNo = 1;
    EXPECT_EQ(doc.CompareASCII(&a, &b), 1);
    EXPECT_EQ(doc.CompareASCII(&b, &a), -1);
    b.m_ItemNo = 3;
    EXPECT_EQ(doc.CompareASCII(&a, &b), 0);
}

// Values a new document starts with; the clearing test below checks which of them Clear restores.
TEST(DocumentModel, NewDocumentDefaults)
{
    CQuadratureParam doc;
    EXPECT_TRUE(doc.m_AreaTree2.m_Child.empty());
    EXPECT_TRUE(doc.m_FloorParamArray.empty());
    EXPECT_TRUE(doc.m_FloorParamArray.m_bCalcByFloor);
    EXPECT_EQ(doc.m_Area1Code, 0);
    EXPECT_EQ(doc.m_AreaObjectCode, 0);
    EXPECT_EQ(doc.m_CurrentTree, 0);
    EXPECT_EQ(doc.m_ListType, 3);
    EXPECT_EQ(doc.m_OutputType, 2);
    EXPECT_EQ(doc.m_ExcelType, 1);
    EXPECT_EQ(doc.m_OutputLayout, 1);
    EXPECT_TRUE(doc.m_bOutputAutoArea);
    EXPECT_EQ(doc.m_AutoCutType.m_Type, CAutoCutType::AUTOCUTTYPE_NONE);
    EXPECT_TRUE(doc.m_AutoCutType.m_bHole);
    EXPECT_FALSE(doc.m_AutoCutType.m_bCross);
    EXPECT_TRUE(doc.m_AutoCutType.m_bMainDirection);
    // Only a file name; LoadDefault joins it to a folder to form m_PrefsPath.
    EXPECT_EQ(doc.m_PrefsFileName, GS::UniString(u"ソルカ　設定ファイル Pava.dat"));
}

// Clear keeps the preferences path, cut type, list type, total-worksheet flag, column list,
// calc-by-floor mode and environment. It returns the output type, Excel type, layout and auto-area
// flag to their new-document values 2, 1, 1 and true. It clears the tsubo flag, the no-total list
// and the user id, and empties the undo history.
TEST(DocumentModel, ClearResetsTheContentAndKeepsSettings)
{
    CQuadratureParam doc;
    doc.m_PrefsPath = GS::UniString(u"p");
    doc.m_AutoCutType.m_Type = CAutoCutType::AUTOCUTTYPE_VERTICAL;
    doc.m_ListType = 1;
    doc.m_bTotalWorksheet = true;
    // Initialize fills the 18 default columns, so keeping the list is visible as its size.
    doc.m_AreaListItemArray.Initialize();
    doc.m_FloorParamArray.m_bCalcByFloor = false;
    doc.m_EnvParam.m_TuboRate = 0.5;
    doc.m_OutputType = 3;
    doc.m_ExcelType = 0;
    doc.m_OutputLayout = 2;
    doc.m_bOutputAutoArea = false;
    doc.m_bTubo = true;
    doc.m_NoTotalTree.Add(3);
    doc.m_UserId = 4;
    // Records a snapshot, so the check below shows that Clear empties the undo history too.
    doc.SetUndo2();
    doc.Clear();
    EXPECT_EQ(doc.m_PrefsPath, GS::UniString(u"p"));
    EXPECT_EQ(doc.m_AutoCutType.m_Type, CAutoCutType::AUTOCUTTYPE_VERTICAL);
    EXPECT_EQ(doc.m_ListType, 1);
    EXPECT_TRUE(doc.m_bTotalWorksheet);
    EXPECT_EQ(doc.m_AreaListItemArray.size(), 18u);
    EXPECT_FALSE(doc.m_FloorParamArray.m_bCalcByFloor);
    EXPECT_EQ(doc.m_EnvParam.m_TuboRate, 0.5);
    EXPECT_EQ(doc.m_OutputType, 2);
    EXPECT_EQ(doc.m_ExcelType, 1);
    EXPECT_EQ(doc.m_OutputLayout, 1);
    EXPECT_TRUE(doc.m_bOutputAutoArea);
    EXPECT_FALSE(doc.m_bTubo);
    EXPECT_TRUE(doc.m_NoTotalTree.empty());
    EXPECT_EQ(doc.m_UserId, 0);
    EXPECT_TRUE(doc.m_UndoParam2.empty());
}

// operator== ignores the floor list, output and Excel types, tsubo flag and column list. It does
// compare the auto-cut settings, the no-total list and the settings as read from file in
// m_EnvParamFile.
TEST(DocumentModel, ComparisonIgnoresFloorsAndOutputOptionsButNotTheCutType)
{
    CQuadratureParam a;
    CQuadratureParam b;
    b.m_FloorParamArray.emplace_back(0, u"1F");
    b.m_OutputType = 3;
    b.m_ExcelType = 0;
    b.m_bTubo = true;
    b.m_AreaListItemArray.Initialize();
    EXPECT_TRUE(a == b);
    b.m_AutoCutType.m_bCross = true;
    EXPECT_TRUE(a != b);
    CQuadratureParam c;
    c.m_NoTotalTree.Add(1);
    EXPECT_TRUE(a != c);
    CQuadratureParam d;
    d.m_EnvParamFile.m_TuboRate = 0.1;
    EXPECT_TRUE(a != d);
}

// GetTotalLines counts the stories that compute a pattern code. With calc-by-floor on, only 2F,
// built true, counts, whatever its no-calc list says, so pattern 5 gives 1. With it off, pattern 5
// is excluded on 2F and gives 1, while pattern 6 counts both stories and gives 2.
TEST(DocumentModel, FloorModesAndTreeCodes)
{
    CQuadratureParam doc;
    doc.m_FloorParamArray.emplace_back(0, u"1F", false);
    doc.m_FloorParamArray.emplace_back(1, u"2F", true);
    doc.m_FloorParamArray[1].m_NoCalcTree.Add(5);
    doc.m_FloorParamArray[1].m_NoCalcTree.Add(5);
    EXPECT_EQ(doc.m_FloorParamArray[1].m_NoCalcTree.size(), 1u);
    EXPECT_EQ(doc.m_FloorParamArray.GetTotalLines(&doc, 5), 1);
    doc.m_FloorParamArray.m_bCalcByFloor = false;
    EXPECT_EQ(doc.m_FloorParamArray.GetTotalLines(&doc, 5), 1);
    EXPECT_EQ(doc.m_FloorParamArray.GetTotalLines(&doc, 6), 2);
    doc.m_FloorParamArray[1].m_NoCalcTree.Erase(9);
    doc.m_FloorParamArray[1].m_NoCalcTree.Erase(5);
    EXPECT_TRUE(doc.m_FloorParamArray[1].m_NoCalcTree.empty());
}

// Initialize makes 18 columns, but SearchActIndex counts only the visible ones, so visible index
// 12 is already past the end. A column's m_Id need not match its position: entry 13 has id 8.
TEST(AreaListColumns, DefaultsStoredPairsAndVisibleIndex)
{
    CAreaListItemArray columns;
    columns.Initialize();
    ASSERT_EQ(columns.size(), 18u);
    EXPECT_EQ(columns.SearchActIndex(0)->m_Label, GS::UniString(u"記号"));
    EXPECT_EQ(columns.SearchActIndex(10)->m_Label, GS::UniString(u"合計欄表示"));
    EXPECT_EQ(columns.SearchActIndex(11)->m_Label, GS::UniString(u"色"));
    EXPECT_EQ(columns.SearchActIndex(12), nullptr);
    EXPECT_EQ(columns[13].m_Id, 8);
    EXPECT_EQ(columns.Search(99), nullptr);
}

} // namespace

namespace {

// IsTreeChanged looks only at the pattern trees, while operator== compares whole documents. Equal
// trees with a differing m_Area1Code are unchanged trees but unequal lists. A differing
// rounding-set id on a tree node counts as a tree change.
TEST(PatternLists, ComparisonAndTreeChanges)
{
    CQuadratureParamArray a;
    CQuadratureParamArray b;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.IsTreeChanged(b));

    CQuadratureParam pattern;
    pattern.m_AreaTree2.Insert(&pattern, GS::UniString(u"P"), 1, 0, kTreeKindFolder,
                               CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 2),
                               CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 2));
    // Add stores a copy: after pattern is changed and added to b, a[0] still differs from it.
    a.Add(pattern);
    EXPECT_TRUE(a.IsTreeChanged(b));
    EXPECT_FALSE(a == b);

    // Same trees, other members differ: only the comparison sees it.
    pattern.m_Area1Code = 9;
    b.Add(pattern);
    EXPECT_FALSE(a.IsTreeChanged(b));
    EXPECT_FALSE(a == b);

    b[0].m_AreaTree2.m_Child[0].m_RoundTypeParamID = 4;
    EXPECT_TRUE(a.IsTreeChanged(b));
}

} // namespace
