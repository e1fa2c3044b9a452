// Making an automatic area's figures from its element and remaking them after
// a change: cut types, holes, item numbers offered again, the calculation
// elements' lists and a refused teamwork reservation.

#include <algorithm>
#include <cmath>

#include "addon/document/Archive.hpp"
#include "addon/figures/FigureFactory.hpp"
#include "library/geometry/SelectList.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/project/Teamwork.hpp"
#include "tests/addon/figures/AutoAreaTestSupport.hpp"
#include "tests/addon/figures/FigureTestSupport.hpp"

namespace {

using testauto::Contour;

constexpr auto kPlus = COperatorTable::OPERATOR_PLUS;
constexpr auto kMinus = COperatorTable::OPERATOR_MINUS;

class AutoAreaCreate : public figuretest::FigureFixture {
protected:
    // A slab on story 0 registered as an automatic area with the cut type.
    CAutoAreaParam& AddArea(const std::vector<Contour>& contours, int cutType = 1)
    {
        // The element is made first so its header can seed the area's parameters; AddArea replaces
        // m_Element each time, so a test that clears the story and calls it again works on the
        // newest slab only.
        m_Element = testauto::AddPolygonElement(h.project(), API_SlabID, contours);
        API_Elem_Head head = h.project().element(m_Element)->elem.header;
        CAutoAreaParam area(&head);
        // cutType is cast straight to the enum; the tests use 1 to 4, where 1 splits a rectangle
        // into two triangles and 2 to 4 keep it as one slanted rectangle.
        area.m_AutoCutType.m_Type = static_cast<CAutoCutType::AUTOCUTTYPE>(cutType);
        area.m_ItemType1 = CItemType1Table::ITEMTYPE_CIRCLE;
        area.m_ItemType2 = CItemType2Table::ITEMTYPE_DECIMAL;
        Floor().m_AutoAreaArray.push_back(area);
        // The returned reference is to the copy stored on the story, not the local, so changes
        // made through it reach the document.
        return Floor().m_AutoAreaArray.back();
    }
    void Reshape(const std::vector<Contour>& contours)
    {
        host::StoredElement* e = h.project().element(m_Element);
        // Rewrites the stored element's polygon in place without telling the area, so m_bChanged
        // keeps its value until CheckAutoArea compares the area with its element;
        // AnUnchangedAreaIsNotRemade relies on this.
        testauto::SetPolygon(e->elem, e->memo, contours);
    }
    // Story 0 is assumed to exist: Search's result is dereferenced without a null check.
    CFloorParam& Floor() { return *Doc().m_FloorParamArray.Search(0); }
    // Every test keeps a single area on the story, so the first one is the one AddArea made.
    CAutoAreaParam& Area() { return Floor().m_AutoAreaArray.front(); }
    // Fetched afresh on each call, so a list taken before UpdateAutoArea keeps the old figure
    // pointers, which tests compare with the new list.
    CArea1ObjectPtrArray Figures() { return Area().GetAutoArea(&Doc()); }

    // Item numbers in list order, for example {4, 5, 6} for a pentagon's three triangles.
    std::vector<int> Numbers(const CArea1ObjectPtrArray& figures)
    {
        std::vector<int> numbers;
        for (const CArea1Object* f : figures)
            numbers.push_back(f->m_ItemNo);
        return numbers;
    }
    CArea2ObjectFloor& ElementRecord(CArea2ObjectFloor::MODE mode)
    {
        // Adds a calculation element named E and takes its story-0 record, which is dereferenced
        // without a check.
        Doc().m_Area2ObjectArray.push_back(CArea2Object::MakeNew(&Doc(), CAreaNameArray(u"E"), -1));
        CArea2ObjectFloor* record = Doc().m_Area2ObjectArray.back().m_FloorArray.SearchFloor(0);
        record->m_Mode = mode;
        // Links the record to the slab by guid, so an update of the area can find the record and
        // refresh its figure list according to its mode.
        record->m_AutoAreaArray.push_back(APIGuid2GSGuid(m_Element));
        return *record;
    }
    // A figure of the story outside the area, numbered in the area's group.
    CArea1Object* Other(int itemNo)
    {
        int start = itemNo;
        // The triangle near (50, 50) lies far from every test slab, which spans at most 20 by 15,
        // so it never overlaps the area's figures.
        CQelAreaCoord2D t = Outline({{50, 50}, {51, 50}, {50, 51}});
        // It carries the same circle and decimal item types as AddArea's area, which puts it in
        // the area's numbering group.
        EXPECT_EQ(Doc().AddTriangle(t, kPlus, nullptr, start, CItemType1Table::ITEMTYPE_CIRCLE,
                                    CItemType2Table::ITEMTYPE_DECIMAL, 0),
                  NoError);
        // The new figure is taken as the story's last; tests that clear the story first rely on
        // this.
        return Floor().m_Area1ObjectArray.back();
    }

    API_Guid m_Element{};
};

// A 10 by 4 rectangle, 40 m², counter-clockwise from the origin.
const Contour kSlab{{0, 0}, {10, 0}, {10, 4}, {0, 4}};

TEST_F(AutoAreaCreate, ARectangularSlabByCutType)
{
    struct Case {
        int cutType;
        std::vector<CArea1Object::TYPE> kinds;
    };
    // Cut type 1 splits the rectangle along a diagonal into two triangles; 2 to 4 keep it as one
    // slanted rectangle.
    const std::vector<Case> cases{
        {1, {CArea1Object::TYPE_TRIANGLE, CArea1Object::TYPE_TRIANGLE}},
        {2, {CArea1Object::TYPE_RECTSLANT}},
        {3, {CArea1Object::TYPE_RECTSLANT}},
        {4, {CArea1Object::TYPE_RECTSLANT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutType);
        Floor().m_AutoAreaArray.clear();
        CAutoAreaParam& area = AddArea({kSlab}, c.cutType);
        int start = 0;
        ASSERT_EQ(area.DoCreateArea1(&Doc(), start), NoError);
        const CArea1ObjectPtrArray figures = Figures();
        std::vector<CArea1Object::TYPE> kinds;
        long long sum = 0;
        for (CArea1Object* f : figures) {
            kinds.push_back(f->m_Type);
            // GetOrgArea counts 100'000'000 per m², so the 40 m² slab sums to 4'000'000'000
            // whatever the cut.
            sum += f->GetOrgArea(&Doc());
            EXPECT_EQ(f->m_AutoArea.m_Operator, kPlus);
            // The figure's own record names the area.
            auto reread = MakeFigure(&Doc(), f->m_Type);
            ASSERT_NE(reread, nullptr);
            API_Elem_Head head = f->GetHead();
            ASSERT_EQ(reread->Load(&Doc(), &head), NoError);
            EXPECT_EQ(reread->m_AutoArea, f->m_AutoArea);
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(sum, 4'000'000'000);
        EXPECT_TRUE(area.IsHaveData(&Doc()));
        // Right after creation, CheckAutoArea must find the area agreeing with its element.
        ASSERT_EQ(area.CheckAutoArea(&Doc()), NoError);
        EXPECT_FALSE(area.m_bChanged);
    }
}

TEST_F(AutoAreaCreate, AHoleGivesFiguresThatSubtract)
{
    // A clockwise 3 by 2 hole, 6 m², which shows up as 600'000'000 below.
    const Contour hole{{2, 1}, {2, 3}, {5, 3}, {5, 1}};
    CAutoAreaParam& area = AddArea({kSlab, hole}, 2);
    int start = 0;
    ASSERT_EQ(area.DoCreateArea1(&Doc(), start), NoError);
    const CArea1ObjectPtrArray figures = Figures();
    // Cut 2 makes one figure for the outer rectangle and one for the hole, listed outer first.
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0]->m_AutoArea.m_Operator, kPlus);
    EXPECT_EQ(figures[0]->GetOrgArea(&Doc()), 4'000'000'000);
    EXPECT_EQ(figures[1]->m_AutoArea.m_Operator, kMinus);
    EXPECT_EQ(figures[1]->GetOrgArea(&Doc()), 600'000'000);
    ASSERT_EQ(area.CheckAutoArea(&Doc()), NoError);
    EXPECT_FALSE(area.m_bChanged);
}

TEST_F(AutoAreaCreate, AnUpdateOffersTheOldNumbersFirstUnlessNumberingIsGapless)
{
    // Three triangles of a pentagon numbered 4, 5 and 6 become the four of
    // a hexagon; another figure of the group holds 0.
    const Contour pentagon{{0, 0}, {10, 0}, {10, 10}, {5, 15}, {0, 10}};
    // The hexagon adds a vertex at (12, 5), so cut type 1 makes four triangles where the pentagon
    // made three.
    const Contour hexagon{{0, 0}, {10, 0}, {12, 5}, {10, 10}, {5, 15}, {0, 10}};
    struct Case {
        bool gapless;
        std::vector<int> numbers;
    };
    // Without gapless numbering, the three freed numbers 4, 5 and 6 are offered again and 7 is
    // added. With it, numbering starts at the lowest number after the other figure's 0, giving 1
    // to 4.
    for (const Case& c : {Case{false, {4, 5, 6, 7}}, Case{true, {1, 2, 3, 4}}}) {
        SCOPED_TRACE(c.gapless);
        Floor().m_AutoAreaArray.clear();
        Floor().m_Area1ObjectArray.clear();
        // Gapless numbering stays off while the first figures are made, so they take 4, 5 and 6
        // from start.
        Doc().m_EnvParam.m_bItemNoFromFirst = false;
        Other(0);
        CAutoAreaParam& area = AddArea({pentagon}, 1);
        int start = 4;
        ASSERT_EQ(area.DoCreateArea1(&Doc(), start), NoError);
        ASSERT_EQ(Numbers(Figures()), (std::vector<int>{4, 5, 6}));

        Doc().m_EnvParam.m_bItemNoFromFirst = c.gapless;
        Reshape({hexagon});
        // The update only remakes figures when m_bChanged is set, and CheckAutoArea sets it after
        // seeing the new outline.
        ASSERT_EQ(area.CheckAutoArea(&Doc()), NoError);
        ASSERT_TRUE(area.m_bChanged);
        // The old pointers are kept to prove below that none of them survives in the new list.
        const CArea1ObjectPtrArray old = Figures();
        ASSERT_EQ(area.UpdateAutoArea(&Doc()), NoError);
        EXPECT_FALSE(area.m_bChanged);
        const CArea1ObjectPtrArray made = Figures();
        EXPECT_EQ(Numbers(made), c.numbers);
        for (CArea1Object* f : old)
            EXPECT_EQ(std::find(made.begin(), made.end(), f), made.end());
        // One other figure plus four new ones: the three old triangles were removed, not kept
        // beside the new ones.
        EXPECT_EQ(Floor().m_Area1ObjectArray.size(), 5u);
        ASSERT_EQ(area.CheckAutoArea(&Doc()), NoError);
        EXPECT_FALSE(area.m_bChanged);
    }
}

TEST_F(AutoAreaCreate, AnUpdateRelinksTheElementsThatTakeTheArea)
{
    CAutoAreaParam& area = AddArea({kSlab}, 1);
    int start = 0;
    ASSERT_EQ(area.DoCreateArea1(&Doc(), start), NoError);
    CArea2ObjectFloor& automatic = ElementRecord(CArea2ObjectFloor::MODE_AUTO);
    automatic.m_Area2ListArray.SetAutoArea(Figures());
    CArea2ObjectFloor& mixed = ElementRecord(CArea2ObjectFloor::MODE_AUTO_LIST);
    CArea1Object* own = Other(20);
    mixed.m_Area2ListArray.push_back(CArea2List(own));
    mixed.m_Area2ListArray.SetAutoArea(Figures());
    // A MODE_LIST record linked to the area gets no figures from the update.
    CArea2ObjectFloor& listOnly = ElementRecord(CArea2ObjectFloor::MODE_LIST);

    // The cut type is changed directly and m_bChanged set by hand, skipping CheckAutoArea; the
    // horizontal cut makes the slab a single figure.
    area.m_AutoCutType.m_Type = CAutoCutType::AUTOCUTTYPE_HORIZONTAL;
    area.m_bChanged = true;
    ASSERT_EQ(area.UpdateAutoArea(&Doc()), NoError);
    const CArea1ObjectPtrArray made = Figures();
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(automatic.m_Area2ListArray.size(), 1u);
    // The automatic record's two triangle entries are replaced by the single new figure, with
    // kPlus.
    EXPECT_EQ(automatic.m_Area2ListArray[0].m_pArea1, made[0]);
    EXPECT_EQ(automatic.m_Area2ListArray[0].m_Operator, kPlus);
    ASSERT_EQ(mixed.m_Area2ListArray.size(), 2u);
    // The hand-added figure keeps its place at the head, and the area's new figure follows it.
    EXPECT_EQ(mixed.m_Area2ListArray[0].m_pArea1, own);
    EXPECT_EQ(mixed.m_Area2ListArray[1].m_pArea1, made[0]);
    EXPECT_TRUE(listOnly.m_Area2ListArray.empty());
    ASSERT_EQ(area.CheckAutoArea(&Doc()), NoError);
    EXPECT_FALSE(area.m_bChanged);
}

TEST_F(AutoAreaCreate, AnUnchangedAreaIsNotRemade)
{
    CAutoAreaParam& area = AddArea({kSlab}, 1);
    int start = 0;
    ASSERT_EQ(area.DoCreateArea1(&Doc(), start), NoError);
    const CArea1ObjectPtrArray before = Figures();
    // The slab doubles in length, but CheckAutoArea is not called. m_bChanged is therefore still
    // false from creation, and the update leaves the figures as they were.
    Reshape({{{0, 0}, {20, 0}, {20, 4}, {0, 4}}});
    ASSERT_EQ(area.UpdateAutoArea(&Doc()), NoError);
    EXPECT_EQ(Figures(), before);
}

TEST_F(AutoAreaCreate, ARefusedReservationDeletesNothingAndMakesNothing)
{
    CAutoAreaParam& area = AddArea({kSlab}, 1);
    int start = 0;
    ASSERT_EQ(area.DoCreateArea1(&Doc(), start), NoError);
    const CArea1ObjectPtrArray before = Figures();
    ASSERT_EQ(before.size(), 2u);
    CArea2ObjectFloor& automatic = ElementRecord(CArea2ObjectFloor::MODE_AUTO);
    automatic.m_Area2ListArray.SetAutoArea(before);
    // A copy of the entries, to show that the refused update leaves the list untouched.
    const CArea2ListArray2 entries = automatic.m_Area2ListArray;

    // User 1 is this document's user. The second figure's element is reserved by user 2, which
    // makes the update fail.
    Doc().m_UserId = 1;
    h.teamwork().connect(true);
    h.teamwork().reserveByOther(GSGuid2APIGuid(before[1]->m_ElementGuid), 2);
    // The figure code counter and the object count are recorded to show that no figure was
    // numbered or placed.
    const int code = Doc().m_Area1Code;
    const std::size_t elements = h.project().elements(API_ObjectID).size();
    Reshape({{{0, 0}, {20, 0}, {20, 4}, {0, 4}}});
    area.m_bChanged = true;
    // The update must refuse before deleting anything. Figures, elements, the code counter and the
    // record's list all stay as before, and m_bChanged remains set so a later update can try
    // again.
    EXPECT_NE(area.UpdateAutoArea(&Doc()), NoError);
    EXPECT_TRUE(area.m_bChanged) << "the area is still to be updated";
    EXPECT_EQ(Figures(), before);
    EXPECT_EQ(Doc().m_Area1Code, code);
    EXPECT_EQ(h.project().elements(API_ObjectID).size(), elements);
    for (const CArea1Object* f : before)
        EXPECT_NE(h.project().element(GSGuid2APIGuid(f->m_ElementGuid)), nullptr);
    EXPECT_EQ(automatic.m_Area2ListArray, entries);
}

TEST_F(AutoAreaCreate, AFlatArcTheFormulaCannotExpressIsReportedAndLeavesNoAbsurdFigure)
{
    // A 2 m edge bulging on a radius of 100 m: 0.0067 m² that the cut pi and
    // angle would turn negative.
    CAutoAreaParam& area = AddArea({{{0, 0}, {2, 0}, {2, 5}, {0, 5}}}, 1);
    host::StoredElement* e = h.project().element(m_Element);
    // The arc spans vertices 1 and 2, the 2 m bottom edge. From chord/2 = r·sin(θ/2), 1 =
    // 100·sin(θ/2), which gives θ = 2·asin(0.01) for radius 100.
    e->memo.parcs = {{1, 2, 2 * std::asin(0.01)}};
    // nArcs is kept equal to the number of arcs in parcs.
    e->elem.slab.poly.nArcs = 1;
    int start = 0;
    ASSERT_EQ(area.DoCreateArea1(&Doc(), start), NoError);
    // Exactly one alert reports the segment, yet creation itself still succeeds.
    ASSERT_EQ(h.dialogs().alerts().size(), 1u);
    EXPECT_NE(h.dialogs().alerts()[0].largeText.find("弓形"), std::string::npos);
    ASSERT_FALSE(Figures().empty());
    for (CArea1Object* f : Figures()) {
        // Every figure left has a positive area, and no arc-centre segment is made for the tiny
        // bulge.
        EXPECT_GT(f->GetOrgArea(&Doc()), 0);
        EXPECT_NE(f->m_Type, CArea1Object::TYPE_ARCCENTER);
    }
    ASSERT_EQ(area.CheckAutoArea(&Doc()), NoError);
    EXPECT_FALSE(area.m_bChanged) << "a fresh area agrees with its element";
}

TEST_F(AutoAreaCreate, AFreshAreaWithASoundArcIsNotChangedByItsFormulasPi)
{
    // A quarter circle of radius 10 on the bottom edge: pi cut to 3.14 puts
    // its formula 0.04 m² below the drawn segment.
    const double chord = 10 * std::sqrt(2.0);
    CAutoAreaParam& area = AddArea({{{0, 0}, {chord, 0}, {chord, 5}, {0, 5}}}, 1);
    host::StoredElement* e = h.project().element(m_Element);
    e->memo.parcs = {{1, 2, 1.5707963267948966}};
    e->elem.slab.poly.nArcs = 1;
    int start = 0;
    ASSERT_EQ(area.DoCreateArea1(&Doc(), start), NoError);
    // No alert: the 0.04 m² gap from the cut π is accepted, and CheckAutoArea below still finds
    // the area unchanged.
    EXPECT_TRUE(h.dialogs().alerts().empty());
    bool segment = false;
    for (CArea1Object* f : Figures())
        segment = segment || f->m_Type == CArea1Object::TYPE_ARCCENTER;
    EXPECT_TRUE(segment);
    ASSERT_EQ(area.CheckAutoArea(&Doc()), NoError);
    EXPECT_FALSE(area.m_bChanged);
}

// The operators of an old document's area, taken away and repaired, come
// back as the division gave them.
class OldAutoArea : public AutoAreaCreate,
                    public ::testing::WithParamInterface<std::vector<API_PolyArc>> {
protected:
    // Operators of the area's figures in list order, compared as a whole before and after the
    // repair.
    std::vector<COperatorTable::OPERATOR> Operators()
    {
        std::vector<COperatorTable::OPERATOR> ops;
        for (const CArea1Object* f : Figures())
            ops.push_back(f->m_AutoArea.m_Operator);
        return ops;
    }
};

TEST_P(OldAutoArea, TheRepairGivesTheOperatorsOfTheDivision)
{
    // Outer 10 by 4, counter-clockwise; a clockwise hole (2..5, 1..3).
    CAutoAreaParam& area = AddArea({kSlab, {{2, 1}, {2, 3}, {5, 3}, {5, 1}}}, 1);
    host::StoredElement* e = h.project().element(m_Element);
    e->memo.parcs = GetParam();
    // nArcs follows the length of each parameter's arc list.
    e->elem.slab.poly.nArcs = static_cast<Int32>(GetParam().size());
    int start = 0;
    ASSERT_EQ(area.DoCreateArea1(&Doc(), start), NoError);
    ASSERT_EQ(area.CheckAutoArea(&Doc()), NoError);
    ASSERT_FALSE(area.m_bChanged);
    const std::vector<COperatorTable::OPERATOR> made = Operators();
    // The hole must yield at least one subtracting figure; otherwise the repair check below would
    // prove nothing.
    EXPECT_NE(std::find(made.begin(), made.end(), kMinus), made.end());

    for (CArea1Object* f : Figures())
        f->m_AutoArea.m_Operator = COperatorTable::OPERATOR_NONE;
    // The first figure's saved record is copied so the comparison after the repair can show
    // CheckOldAutoArea wrote nothing.
    const std::vector<char> record = h.project().element(GSGuid2APIGuid(Figures()[0]->m_ElementGuid))->userData->bytes;
    ASSERT_EQ(area.CheckOldAutoArea(&Doc()), NoError);
    EXPECT_EQ(Operators(), made);
    // The repair writes no record.
    EXPECT_EQ(h.project().element(GSGuid2APIGuid(Figures()[0]->m_ElementGuid))->userData->bytes, record);
}

// π/2 as an arc angle in radians; the parameters below negate it to turn an arc the other way.
constexpr double kQuarter = 1.5707963267948966;

INSTANTIATE_TEST_SUITE_P(Arcs, OldAutoArea,
                         ::testing::Values(std::vector<API_PolyArc>{},
                                           // A bulge out of and one into the outer contour's long sides.
                                           std::vector<API_PolyArc>{{1, 2, kQuarter}, {3, 4, -kQuarter}},
                                           // Three quarters of a circle on a short side: a sector.
                                           std::vector<API_PolyArc>{{2, 3, 3 * kQuarter}},
                                           // Arcs on the hole's sides, either way.
                                           std::vector<API_PolyArc>{{6, 7, kQuarter}, {8, 9, -kQuarter}}));

TEST_F(AutoAreaCreate, TheRepairSubtractsWhatTouchesTheHole)
{
    // Cut 2 gives one outer figure and one hole figure, so the expected operators are plus, then
    // minus.
    CAutoAreaParam& area = AddArea({kSlab, {{2, 1}, {2, 3}, {5, 3}, {5, 1}}}, 2);
    int start = 0;
    ASSERT_EQ(area.DoCreateArea1(&Doc(), start), NoError);
    const CArea1ObjectPtrArray figures = Figures();
    ASSERT_EQ(figures.size(), 2u);
    for (CArea1Object* f : figures)
        f->m_AutoArea.m_Operator = COperatorTable::OPERATOR_NONE;
    ASSERT_EQ(area.CheckOldAutoArea(&Doc()), NoError);
    EXPECT_EQ(figures[0]->m_AutoArea.m_Operator, kPlus);
    EXPECT_EQ(figures[1]->m_AutoArea.m_Operator, kMinus);
    // A figure listed by an old record but gone marks the area changed.
    area.m_OldCodeList = {figures[0]->m_Code, 9999};
    area.m_bChanged = false;
    ASSERT_EQ(area.CheckOldAutoArea(&Doc()), NoError);
    EXPECT_TRUE(area.m_bChanged);
    // An element that cannot be read is an error.
    h.project().removeElement(m_Element);
    EXPECT_NE(area.CheckOldAutoArea(&Doc()), NoError);
}

// The payload that a writer leaves in a module-data record at a version.
template <class Write>
std::vector<unsigned char> Payload(host::Project& project, int version, Write write)
{
    {
        // In its own scope, the archive is saved at the given version, filled by write and stored
        // as the module-data record PART. Its bytes are then read back, or an empty payload is
        // returned if none was stored.
        CArchiveOld archive("PART");
        archive.Save(version);
        write(archive);
        // Store returns 0 on success here.
        EXPECT_EQ(archive.Store(), 0);
    }
    const host::StoredModule* record = project.moduleData(GS::UniString("PART"));
    return record != nullptr ? std::vector<unsigned char>(record->bytes.begin(), record->bytes.end())
                               : std::vector<unsigned char>();
}

TEST_F(AutoAreaCreate, ReadingADocumentOf1018OrOlderRepairsTheOperators)
{
    InstallFigureFactory();
    CAutoAreaParam& area = AddArea({kSlab, {{2, 1}, {2, 3}, {5, 3}, {5, 1}}}, 1);
    int start = 0;
    ASSERT_EQ(area.DoCreateArea1(&Doc(), start), NoError);
    // Figures of such documents were written without an operator.
    for (CArea1Object* f : Figures()) {
        f->m_AutoArea.m_Operator = COperatorTable::OPERATOR_NONE;
        // Each figure is saved with OPERATOR_NONE, so its record matches a document of those
        // versions.
        ASSERT_EQ(f->Save(), NoError);
    }
    host::Project& project = h.project();
    // 1015 and 1018 are at or below the repair limit; 1019 lies above it and must be left alone.
    for (int version : {1015, 1018, 1019}) {
        SCOPED_TRACE(version);
        // Today's writers add fields that records of these versions lack:
        // the floor list's last flag and a tree node's expansion and layer.
        CQuadratureParam old;
        // The floors are copied from the live document, so the written record carries the area and
        // its figures.
        old.m_FloorParamArray = Doc().m_FloorParamArray;
        std::vector<unsigned char> floors =
            Payload(project, version, [&](CArchive& a) { old.m_FloorParamArray.Serialize(a, &old); });
        // Drops the last byte, the floor list's final flag that older records lack.
        floors.pop_back();
        std::vector<unsigned char> root =
            Payload(project, version, [&](CArchive& a) { old.m_AreaTree2.Serialize(a, &old); });
        // Removes the three bytes that lie just before the last four: the tree node's expansion
        // and layer fields.
        root.erase(root.end() - 7, root.end() - 4);
        std::vector<unsigned char> record;
        auto add = [&](const std::vector<unsigned char>& part) {
            record.insert(record.end(), part.begin(), part.end());
        };
        // Header: the code counter, the item count, the cut, the hole flag only from 1017, an
        // empty path and both environment blocks.
        add(Payload(project, version, [&](CArchive& a) {
            int code = Doc().m_Area1Code, items = 0, cut = 1;
            a.Serialize(code);
            a.Serialize(items);
            a.Serialize(cut);
            if (version >= 1017) {
                bool hole = true;
                a.Serialize(hole);
            }
            std::string path;
            a.Serialize(path);
            old.m_EnvParam.Serialize(a);
            old.m_EnvParamFile.Serialize(a);
        }));
        add(floors);
        add(Payload(project, version, [&](CArchive& a) {
            // Four counts, all zero, so no extra figures, elements or folders are read.
            int current = 0, figures = 0, elements = 0, folders = 0;
            a.Serialize(current);
            a.Serialize(figures);
            a.Serialize(elements);
            a.Serialize(folders);
        }));
        add(root);
        add(root);

        host::StoredModule stored;
        stored.version = version;
        stored.platformSign = 0x5757;
        stored.bytes.assign(record.begin(), record.end());
        // The assembled bytes replace the QUADRATURE record, which LoadData2 reads below.
        project.moduleRecords()[GS::UniString("QUADRATURE").ToU16String()] = stored;

        CQuadratureParam read;
        // LoadData2 returns 1 when the record was read.
        ASSERT_EQ(read.LoadData2(false), 1);
        CFloorParam* floor = read.m_FloorParamArray.Search(0);
        ASSERT_NE(floor, nullptr);
        ASSERT_EQ(floor->m_AutoAreaArray.size(), 1u);
        CAutoAreaParam& readArea = floor->m_AutoAreaArray.front();
        const CArea1ObjectPtrArray figures = readArea.GetAutoArea(&read);
        // Four figures: the outer rectangle's two triangles and the hole's two.
        ASSERT_EQ(figures.size(), 4u);
        const bool repaired = version <= 1018;
        for (CArea1Object* f : figures) {
            // The outer triangles are 20 m² each, the hole's 3 m².
            if (repaired)
                EXPECT_EQ(f->m_AutoArea.m_Operator == kMinus ? 300'000'000 : 2'000'000'000,
                          f->GetOrgArea(&read));
            else
                EXPECT_EQ(f->m_AutoArea.m_Operator, COperatorTable::OPERATOR_NONE);
        }
        // A 1019 area keeps the missing operators and is left marked changed; a repaired one is
        // not.
        EXPECT_EQ(readArea.m_bChanged, !repaired);
    }
}

} // namespace
