/*
 * Writes area schedules into a library part's parameters through the emulated host. ScheduleHost
 * starts a host in a fresh root, registers the built-in library and finds the schedule part. It
 * then reads back the parameters from the host's last edit of a parameter list. The subclasses
 * build an element, a story's figures or a folder. Each Write frees the previous parameter handle,
 * then calls the object's SetParam. SetParam pages rows forward through start and updates lines.
 */
#include "AreaTestSupport.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "addon/areas/Area2Object.hpp"
#include "addon/areas/Area4Object.hpp"
#include "addon/areas/AreaTree.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"
#include "host/emulator/project/ProjectSide.hpp"
#include "platform/gsutil/GSUtil.hpp"

namespace {

using areatest::PatternDoc;
using areatest::TestFigure;

// A running host with the built-in library; the parameters written are read
// back from the host's last edit of a parameter list.
class ScheduleHost : public ::testing::Test {
protected:
    ScheduleHost()
    {
        m_Root = areatest::FreshRoot("areas-schedule");
        m_Host = std::make_unique<host::Host>(m_Root);
        EXPECT_EQ(ACAPI_Register_BuiltInLibrary(), NoError);
        EXPECT_EQ(CGSUtil::GetLibPartInd(APILib_ObjectID,
                                         reinterpret_cast<const GS::UniChar*>(u"VornaSoftwareAreaSchedule"),
                                         &m_Owner.libInd),
                  NoError);
        m_Owner.typeID = API_ObjectID;
    }

    // Write frees the handle before each call, so only the last one is left to free here.
    ~ScheduleHost() override { ACAPI_DisposeAddParHdl(&m_Params.params); }

    const host::StoredParam& Param(const char* name)
    {
        for (const host::StoredParam& p : m_Host->side().params.params)
            if (p.name == name)
                return p;
        // A missing name fails the test, and a static empty parameter is returned so the remaining
        // checks still run.
        ADD_FAILURE() << name;
        static host::StoredParam none;
        return none;
    }
    std::string Text(const char* name) { return Utf8(Param(name).text); }
    double Real(const char* name) { return Param(name).real; }
    std::string Cell(int row, int col)
    {
        const host::StoredParam& p = Param("matrix_area");
        // Rows and columns are 1-based over a flat array with dim2 cells per row. With dim2 = 4,
        // Cell(2, 3) reads index 6. An index outside the array throws.
        return Utf8(p.texts.at(static_cast<std::size_t>((row - 1) * p.dim2 + col - 1)));
    }
    static std::string Utf8(const std::u16string& s) { return areatest::Utf8(GS::UniString(s.c_str())); }

    std::filesystem::path m_Root;
    std::unique_ptr<host::Host> m_Host;
    API_ParamOwnerType m_Owner{};
    API_GetParamsType m_Params{};
    PatternDoc d;
};

// One element on story 0 with entries of 2, 1 and -0.5 m².
class ElementSchedule : public ScheduleHost {
protected:
    ElementSchedule()
    {
        code = d.AddItem(2, kTreeKindElement, u"LDK");
        element = d.Element(code);
        element->m_ItemNo = 0;
        record = element->m_FloorArray.SearchFloor(0);
        record->m_Mode = CArea2ObjectFloor::MODE_LIST;
        // Only the 50000000 raw value, 0.5 m², gets the minus operator.
        for (long long raw : {200000000LL, 100000000LL, 50000000LL}) {
            TestFigure* figure = d.AddFigure(0, raw, static_cast<int>(record->m_Area2ListArray.size()));
            record->m_Area2ListArray.emplace_back(figure, raw == 50000000LL ? COperatorTable::OPERATOR_MINUS
                                                                           : COperatorTable::OPERATOR_PLUS);
        }
    }

    GSErrCode Write(int* start, int rowsPerTable, int* lines)
    {
        ACAPI_DisposeAddParHdl(&m_Params.params);
        std::vector<CArea2List*> entries = element->GetList(record);
        return element->SetParam(&d.doc, 0, d.Node(-code), start, &entries, lines, rowsPerTable, m_Owner,
                                 m_Params);
    }

    int code = 0;
    CArea2Object* element = nullptr;
    CArea2ObjectFloor* record = nullptr;
};

TEST_F(ElementSchedule, ListTableEndingAtTheLastEntryGetsTheTotalRow)
{
    element->m_ListType = CArea2ListTypeTable::LISTTYPE_LIST;
    element->m_ShowTotal = CArea2Object::SHOWTOTAL_MARK;
    int start = 0;
    int lines = 0;
    ASSERT_EQ(Write(&start, 100, &lines), NoError);
    // Three entries plus the total row give four rows, and start moves past the last entry.
    EXPECT_EQ(start, 3);
    EXPECT_EQ(Text("type"), "求積表");
    EXPECT_EQ(Text("matrix_title"), "LDK");
    EXPECT_EQ(Real("matrix_rowcnt"), 4);
    // The minus entry's area cell carries its sign.
    EXPECT_EQ(Cell(3, 4).front(), '-');
    EXPECT_EQ(Cell(4, 1), areatest::Utf8(element->GetMarkStr(&d.doc)));
    EXPECT_EQ(Cell(4, 3), "合計");
    EXPECT_EQ(Cell(4, 4), areatest::Utf8(element->GetOrgAreaStr(&d.doc, 0)));
    EXPECT_EQ(Real("total_show"), 1.0);
    EXPECT_EQ(Text("total_text"), "合計");
    EXPECT_EQ(Text("total_val_text"), areatest::Utf8(element->GetRoundAreaStr(&d.doc, d.Node(-code), 0)));
    EXPECT_EQ(Utf8(Param("matrix_heder_text").texts[1]), "計算式");
    // Three rows with one set break mark each, two lines after them and the total row.
    const int breaks = record->m_Area2ListArray[0].m_pArea1->GetEquationLines() * 3;
    EXPECT_EQ(lines, 3 + breaks + 2 + 1);
    // Every list the host opened was closed again.
    EXPECT_EQ(m_Host->side().params.opened, m_Host->side().params.closed);
}

TEST_F(ElementSchedule, ListTableStoppingEarlierShowsNoTotal)
{
    element->m_ListType = CArea2ListTypeTable::LISTTYPE_LIST;
    int start = 0;
    int lines = 0;
    // The first page writes two entries without a total. The second page writes the third entry
    // and the total row.
    ASSERT_EQ(Write(&start, 2, &lines), NoError);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(Real("matrix_rowcnt"), 2);
    EXPECT_EQ(Real("total_show"), 0.0);

    ASSERT_EQ(Write(&start, 2, &lines), NoError);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(Real("matrix_rowcnt"), 2);  // the last entry and the 合計 row
    EXPECT_EQ(Cell(2, 3), "合計");

    // A start beyond the entries reads nothing past them.
    start = 50;
    ASSERT_EQ(Write(&start, 2, &lines), NoError);
    EXPECT_EQ(start, 3);
    // Start is brought back to the entry count of 3, and one row is written.
    EXPECT_EQ(Real("matrix_rowcnt"), 1);
}

TEST_F(ElementSchedule, ManualStoryIsAFormulaTableWithItsTypedText)
{
    element->m_ListType = CArea2ListTypeTable::LISTTYPE_LIST;
    record->m_Mode = CArea2ObjectFloor::MODE_MANUAL;
    record->m_ManualText = GS::UniString(u"10.00×5.00");
    record->m_ManualArea = 50000000;
    int start = 0;
    // In formula tables, lines is replaced rather than added to: 7 becomes 4.
    int lines = 7;
    ASSERT_EQ(Write(&start, 100, &lines), NoError);
    EXPECT_EQ(Text("type"), "求積表の合計");
    EXPECT_EQ(Real("matrix_rowcnt"), 1);
    EXPECT_EQ(Cell(1, 3), "10.00×5.00");
    // This flag is set on the row holding the typed text.
    EXPECT_EQ(Param("matrix_freeinput").reals[0], 1.0);
    EXPECT_EQ(lines, 4);
}

TEST_F(ElementSchedule, PensFollowTheColourAndTotalDisplay)
{
    struct Case {
        short color;
        CArea2Object::SHOWTOTAL total;
        double pen, textPen, minusPen;
        bool totalShown;
    };
    // Colour 0 gives pens 4, 1 and 20 for minus values. Colour 5 is used for all three pens. The
    // total is shown for NOMARK but not for NONE.
    const Case cases[] = {
        {0, CArea2Object::SHOWTOTAL_NONE, 4, 1, 20, false},
        {5, CArea2Object::SHOWTOTAL_NOMARK, 5, 5, 5, true},
    };
    element->m_ListType = CArea2ListTypeTable::LISTTYPE_FORMULA;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        element->m_Color = c.color;
        element->m_ShowTotal = c.total;
        int start = 0;
        int lines = 0;
        ASSERT_EQ(Write(&start, 100, &lines), NoError);
        EXPECT_EQ(Real("matrix_pen"), c.pen);
        EXPECT_EQ(Real("text_pen"), c.textPen);
        EXPECT_EQ(Real("text_pen_minus"), c.minusPen);
        EXPECT_EQ(Real("total_show"), c.totalShown ? 1.0 : 0.0);
        // The formula row carries no mark unless the total display asks for it.
        EXPECT_EQ(Cell(1, 1), "");
        EXPECT_EQ(Text("total_val_text").empty(), !c.totalShown);
    }
}

TEST_F(ElementSchedule, HostErrorEndsTheWriteAndClosesTheList)
{
    int start = 0;
    int lines = 0;
    // No part has this index, so the write fails.
    m_Owner.libInd = 9999;
    EXPECT_NE(Write(&start, 100, &lines), NoError);
    // A part without the schedule's parameters fails on the first write.
    ASSERT_EQ(CGSUtil::GetLibPartInd(APILib_ObjectID,
                                     reinterpret_cast<const GS::UniChar*>(u"VornaSoftwareAreaTriangle"),
                                     &m_Owner.libInd),
              NoError);
    const int opened = m_Host->side().params.opened;
    // A part without the schedule's parameters fails with APIERR_BADNAME. The list is opened once
    // more, closed again, and the handle is left null.
    EXPECT_EQ(Write(&start, 100, &lines), APIERR_BADNAME);
    EXPECT_EQ(m_Params.params, nullptr);
    EXPECT_FALSE(m_Host->side().params.open);
    EXPECT_EQ(m_Host->side().params.opened, opened + 1);
    EXPECT_EQ(m_Host->side().params.closed, opened + 1);
}

} // namespace

namespace {

// 150 figures on the pattern's layer 3 and two on layer 5, story 0.
class FigureSchedule : public ScheduleHost {
protected:
    FigureSchedule()
    {
        // The pattern's layer is 3. The first two figures go on layer 5, so 150 figures are paged.
        d.Node(1)->m_Layer = 3;
        for (int i = 0; i < 152; ++i) {
            TestFigure* figure = d.AddFigure(0, 100000000, i);
            figure->m_Layer = i < 2 ? 5 : 3;
            // Reversed sort order: the table follows it, not the list.
            figure->m_SortIndex = 1000 - i;
        }
    }

    GSErrCode Write(int* start, int* lines)
    {
        ACAPI_DisposeAddParHdl(&m_Params.params);
        return d.doc.m_FloorParamArray.Search(0)->m_Area1ObjectArray.SetParam(&d.doc, 0, start, 100, lines,
                                                                             m_Owner, m_Params);
    }
};

TEST_F(FigureSchedule, PagesTheFiguresOfThePatternsLayer)
{
    int start = 0;
    int lines = 0;
    ASSERT_EQ(Write(&start, &lines), NoError);
    // With 100 rows per table, the pages hold 100, 50 and then 0 figures. Start and lines both
    // move to 100 and then 150.
    EXPECT_EQ(start, 100);
    EXPECT_EQ(lines, 100);
    EXPECT_EQ(Real("matrix_rowcnt"), 100);
    EXPECT_EQ(Text("type"), "求積表");
    EXPECT_EQ(Text("matrix_title"), "");
    EXPECT_EQ(Real("matrix_title_b"), 0.0);
    EXPECT_EQ(Real("total_show"), 0.0);
    // Sort order: the last figure of the list comes first.
    const CArea1Object* last = d.doc.m_FloorParamArray.Search(0)->m_Area1ObjectArray.back();
    // The last listed figure has the lowest sort index.
    EXPECT_EQ(Cell(1, 2), areatest::Utf8(last->GetItemNoStr(&d.doc)));
    EXPECT_EQ(Cell(1, 4), "1.000000");
    // Every figure of the story counts towards the total, the other layer too.
    EXPECT_EQ(Text("total_val_text"), "152.000000");

    ASSERT_EQ(Write(&start, &lines), NoError);
    EXPECT_EQ(start, 150);
    EXPECT_EQ(Real("matrix_rowcnt"), 50);
    EXPECT_EQ(lines, 150);

    ASSERT_EQ(Write(&start, &lines), NoError);
    // Nothing is left to write.
    EXPECT_EQ(Real("matrix_rowcnt"), 0);
}

TEST_F(FigureSchedule, NoTotalWithTheStylesTotalSwitchOff)
{
    // With the style's total switch off, no total value is written.
    d.doc.m_EnvParam.m_Area1ListAttr.m_bTotalShow = false;
    int start = 0;
    int lines = 0;
    ASSERT_EQ(Write(&start, &lines), NoError);
    EXPECT_EQ(Text("total_val_text"), "");
}

} // namespace

namespace {

// Folder "Sub" under the top folder, holding one element.
class FolderSchedule : public ScheduleHost {
protected:
    FolderSchedule()
    {
        code = d.AddItem(2, kTreeKindFolder, u"Sub");
        d.AddItem(code, kTreeKindElement, u"Room");
        folder = d.Folder(code);
        folder->m_ItemNo = 0;
    }

    GSErrCode Write(std::vector<std::vector<GS::UniString>>* rows, int* start, int rowsPerTable, int* lines)
    {
        ACAPI_DisposeAddParHdl(&m_Params.params);
        return folder->SetParam(&d.doc, d.Node(code), 0, rows, start, rowsPerTable, lines, m_Owner, m_Params);
    }

    int code = 0;
    CArea4Object* folder = nullptr;
};

TEST_F(FolderSchedule, ListTablePagesTheRowsAndEndsWithTheFoldersRow)
{
    folder->m_ListType = CArea2ListTypeTable::LISTTYPE_LIST;
    std::vector<std::vector<GS::UniString>> rows;
    for (const char16_t* m : {u"a", u"b", u"c"})
        rows.push_back({GS::UniString(m), GS::UniString(u"1"), GS::UniString(u"f"), GS::UniString(u"9")});
    int start = 0;
    int lines = 0;
    // With two rows per table, the first page writes rows a and b.
    ASSERT_EQ(Write(&rows, &start, 2, &lines), NoError);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(lines, 2 + 2);
    EXPECT_EQ(Text("type"), "求積表");
    EXPECT_EQ(Real("matrix_rowcnt"), 2);
    EXPECT_EQ(Real("total_show"), 0.0);
    EXPECT_EQ(Cell(2, 1), "b");
    // The folder's own row always follows the written rows.
    EXPECT_EQ(Cell(3, 1), areatest::Utf8(folder->GetMarkStr(&d.doc)));
    // Index 2 is the third row, the folder's row.
    EXPECT_EQ(Param("matrix_freeinput").reals[2], 1.0);
    EXPECT_EQ(Text("matrix_title"), "Sub");
    EXPECT_FALSE(Text("total_val_text").empty());

    // The second page writes row c, then the folder's row carrying its formula with "#" marks, and
    // the total. Lines keeps adding up: 4 + 1 + 4.
    ASSERT_EQ(Write(&rows, &start, 2, &lines), NoError);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(lines, 4 + 1 + 4);
    EXPECT_EQ(Real("matrix_rowcnt"), 2);
    EXPECT_EQ(Real("total_show"), 1.0);
    EXPECT_EQ(Cell(1, 1), "c");
    EXPECT_EQ(Cell(2, 3), areatest::Utf8(folder->GetEquation(&d.doc, 0, false, '#')));
}

TEST_F(FolderSchedule, FormulaTableMarksATypedFormula)
{
    folder->m_ListType = CArea2ListTypeTable::LISTTYPE_FORMULA;
    d.doc.m_EnvParam.m_Area4ListAttr.m_bTotalShow = false;
    d.Node(code)->m_Child[0].m_CrMark.m_bMark = true;
    int start = 0;
    int lines = 9;
    // A formula table takes no caller rows, so null is passed.
    ASSERT_EQ(Write(nullptr, &start, 100, &lines), NoError);
    EXPECT_EQ(Text("type"), "求積表の合計");
    EXPECT_EQ(Real("matrix_rowcnt"), 1);
    EXPECT_EQ(Real("total_show"), 0.0);
    // Without a typed formula, the free-input flag stays 0, and lines is replaced: 9 becomes 5.
    EXPECT_EQ(Param("matrix_freeinput").reals[0], 0.0);
    EXPECT_EQ(lines, 5);

    CAreaObjectManualEquation typed;
    typed.m_FloorIndex = 0;
    typed.m_Text = GS::UniString(u"1+2");
    folder->m_ManualEquationArray.push_back(typed);
    // A typed formula for story 0 is written as the text and flagged, and lines becomes 4.
    ASSERT_EQ(Write(nullptr, &start, 100, &lines), NoError);
    EXPECT_EQ(Cell(1, 3), "1+2");
    EXPECT_EQ(Param("matrix_freeinput").reals[0], 1.0);
    EXPECT_EQ(lines, 4);
}

} // namespace
