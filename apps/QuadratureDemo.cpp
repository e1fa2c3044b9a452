// The main job: starts the stand-in host with a sample project and runs the
// add-on inside it, printing what the user would see.
#include "addon/document/CrMark.hpp"
#include "addon/output/DlgOutputToWorksheet.hpp"
#include "addon/palettes/QuadratureFunc1.hpp"
#include "addon/palettes/QuadratureFunc2.hpp"
#include "addon/palettes/QuadratureFunc3.hpp"
#include "addon/shell/Quadrature.hpp"
#include "addon/shell/QuadraturePalette.hpp"
#include "apps/SampleProject.hpp"
#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Input.hpp"
#include "host/emulator/project/Menus.hpp"
#include "host/emulator/project/Project.hpp"
#include "host/emulator/project/User.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelShims.hpp"
#include "library/sky/SphereRatioBlock.hpp"
#include "tests/library/sky/SkyReference.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/progress/DlgProgress.hpp"
#include "platform/report/GSWriteReport.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Formats each byte as two uppercase hex digits, separated by single spaces. For example, the
// bytes 0x41 0x0A give "41 0A". An empty input gives an empty string.
std::string Hex(const std::string& bytes)
{
    std::string out;
    // Room for two digits, the space and the terminating null; snprintf is bounded by this size.
    char b[4];
    // Reading through unsigned char keeps bytes of 0x80 and above positive, so each prints as
    // exactly two digits rather than as a sign-extended int.
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    // Drops the trailing space; the check matters because pop_back on an empty string is
    // undefined.
    if (!out.empty())
        out.pop_back();
    return out;
}

std::string Utf8(const GS::UniString& s)
{
    // The std::string is built within the same full expression, so the converted buffer from
    // ToCStr is still alive when it is read.
    return s.ToCStr(CC_UTF8).Get();
}

std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps line endings byte for byte. A file that cannot be opened yields no
    // characters, so the result is an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The output command of the main palette, with the output dialog answered
// for one target.
void RunOutput(host::Host& h, int target)
{
    // Any target other than CSV checks the worksheet radio item.
    const short item = target == CDlgOutputToWorksheet::TARGET_CSV ? CDlgOutputToWorksheet::ITEM_TARGET_CSV
                                                                   : CDlgOutputToWorksheet::ITEM_TARGET_WORKSHEET;
    // The handler must be registered before the click, because the output command opens the dialog
    // during that click. The item is captured by value since the lambda runs later.
    h.dialogs().onDialog(CDlgOutputToWorksheet::IDD, [item](host::DialogDriver& d) {
        d.check(item, true);
        d.click(CDlgOutputToWorksheet::ITEM_OK);
    });
    h.user().click(QuadraturePalette.m_PaletteID, CQuadraturePalette::ITEM_OUTPUT);
}

// Worksheets by name with the number of elements each holds.
void PrintWorksheets(host::Host& h)
{
    // Elements per database index. operator[] default-inserts zero, so a worksheet with no
    // elements prints 0 instead of being skipped.
    std::map<Int32, std::size_t> counts;
    for (const API_Guid& guid : h.project().elements())
        ++counts[h.project().element(guid)->database];
    // A database's position in this vector is the value that element records carry in their
    // database field; the counts are keyed and looked up that way.
    const std::vector<host::StoredDatabase>& dbs = h.project().databases();
    for (std::size_t i = 0; i < dbs.size(); ++i) {
        // Only worksheet databases are listed; other database types are skipped even if they hold
        // elements.
        if (dbs[i].type != APIWind_WorksheetID)
            continue;
        std::printf("  worksheet \"%s\": %zu elements\n", Utf8(GS::UniString(dbs[i].name.c_str())).c_str(),
                    counts[static_cast<Int32>(i)]);
    }
}

short SubPaletteId(const std::unique_ptr<CQuadratureSubPalette>& sub)
{
    // Gives 0 when the sub-palette has not been created, so callers get an id instead of
    // dereferencing a null pointer.
    return sub ? sub->m_PaletteID : 0;
}

// A figure's formula on one line.
std::string Formula(CQuadratureParam& doc, CArea1Object& figure)
{
    std::string text;
    // The equation comes back split into lines; they are joined with no separator so the whole
    // formula prints on one line.
    for (const GS::UniString& line : SeparateEquation(figure.GetEquation(&doc, false, 1000), false))
        text += Utf8(line);
    return text;
}

void PrintFigures(CQuadratureParam& doc, short story)
{
    const CFloorParam* floor = doc.m_FloorParamArray.Search(story);
    // A story with no record prints nothing.
    if (floor == nullptr)
        return;
    // One line per figure: mark and item number, formula, and rounded area. Figures linked to an
    // automatic area (a non-null guid) are flagged.
    for (CArea1Object* figure : floor->m_Area1ObjectArray)
        std::printf("    %s%s  %s = %s m²%s\n", Utf8(figure->GetMarkStr(&doc)).c_str(),
                    Utf8(figure->GetItemNoStr(&doc)).c_str(), Formula(doc, *figure).c_str(),
                    Utf8(figure->GetRoundAreaStr(&doc)).c_str(),
                    figure->m_AutoArea.m_Guid.IsNull() ? "" : "  (automatic area)");
}

// On the first story the zones become automatic areas, cut into figures.
bool MakeAutomaticAreas(host::Host& h)
{
    // The story change comes first, so the commands below and the zone filter both concern story
    // 0.
    h.user().changeStory(0);
    h.user().click(QuadraturePalette.m_PaletteID, CQuadraturePalette::ITEM_AUTOAREA);
    // The id is read after the click that opens the sub-palette. Read before it, SubPaletteId
    // could only give 0.
    const short func3 = SubPaletteId(QuadraturePalette.m_pFunc3);
    std::vector<API_Guid> zones;
    // With the sample project this keeps the two first-story zones, 1F 事務所 and 1F 倉庫.
    for (const API_Guid& guid : h.project().elements(API_ZoneID))
        if (h.project().element(guid)->elem.header.floorInd == 0)
            zones.push_back(guid);
    h.user().select(zones);
    // Cut into rectangles along the horizontal.
    h.dialogs().onDialog(32504, [](host::DialogDriver& d) {
        d.check(5, true);
        d.click(1);
    });
    h.user().click(func3, CQuadratureFunc3::ITEM_CREATE);
    const short rows = DGListGetItemCount(func3, CQuadratureFunc3::ITEM_LIST);
    std::printf("automatic-area palette on 1F: %d areas\n", rows);
    // List rows are 1-based; column 1 holds each area's text.
    for (short row = 1; row <= rows; ++row)
        std::printf("  %s\n", Utf8(DGListGetItemText(func3, CQuadratureFunc3::ITEM_LIST, row, 1)).c_str());
    PrintFigures(QuadraturePalette.m_Param, 0);
    h.user().click(func3, CQuadratureFunc3::ITEM_CLOSE);
    // Success means one list row per selected zone: 2 rows for the sample's 2 zones.
    return rows == static_cast<short>(zones.size());
}

// On the upper stories the user draws figures with the figure list's
// create commands: one series of rectangles, then a triangle.
bool DrawFigures(host::Host& h)
{
    bool ok = true;
    // Story 1 gets 12 m wide figures and story 2 gets 8 m, matching the widths of the 2F and 3F
    // zones.
    for (short story : {1, 2}) {
        h.user().changeStory(story);
        h.user().click(QuadraturePalette.m_PaletteID, CQuadraturePalette::ITEM_AREALIST);
        const short func1 = SubPaletteId(QuadraturePalette.m_pFunc1);
        const double width = story == 1 ? 12 : 8;
        // Four clicks pair up as opposite corners of two rectangles: (0,0)-(w,5) and (0,5)-(w,8).
        // On 2F that covers 12 by 8, or 60 + 36 = 96 m².
        h.input().click(0, 0);
        h.input().click(width, 5);
        h.input().click(0, 5);
        h.input().click(width, 8);
        h.user().click(func1, CQuadratureFunc1::ITEM_RECT);
        // The triangle's corners are (w,0), (w+4,0) and (w,4), giving an area of 4 × 4 / 2 = 8 m².
        h.input().click(width, 0);
        h.input().click(width + 4, 0);
        h.input().moveAndClick({{width, 4}}, width, 4);
        h.user().click(func1, CQuadratureFunc1::ITEM_TRIANGLE);
        std::printf("figure list on %s: %d figures\n", story == 1 ? "2F" : "3F",
                    DGListGetItemCount(func1, CQuadratureFunc1::ITEM_LIST));
        PrintFigures(QuadraturePalette.m_Param, story);
        // Each story should show two rectangles plus one triangle, 3 figures. ok carries any
        // earlier story's failure forward.
        ok = ok && DGListGetItemCount(func1, CQuadratureFunc1::ITEM_LIST) == 3;
        h.user().click(func1, CQuadratureFunc1::ITEM_CLOSE);
    }
    return ok;
}

// The schedule tree palette. A calculation element sums automatic areas
// until its area type says otherwise: on 1F 事務所 takes the zones'
// automatic areas; above, 倉庫 and 会議室 become figure sums (求積区画) and
// take the drawn figures through the detail list's operator column.
bool AssignFigures(host::Host& h, CQuadratureParam& doc)
{
    using F2 = CQuadratureFunc2;
    // These are the calculation-element codes of 事務所, 倉庫 and 会議室 in the sample pattern. They are
    // indexed by story, so 1F takes 事務所, 2F 倉庫 and 3F 会議室.
    const int elements[] = {3, 4, 5};
    h.user().click(QuadraturePalette.m_PaletteID, CQuadraturePalette::ITEM_AREATREE);
    const short func2 = SubPaletteId(QuadraturePalette.m_pFunc2);
    // One driver is reused for every step on the schedule tree sub-palette.
    host::DialogDriver d = h.dialogs().driver(func2);
    // Depth-first search from the root: each child is tested, then pushed so its own children are
    // searched later. Returns the first item whose node has the given code, or 0 when none does.
    const auto treeItem = [&](int code) {
        std::vector<std::int32_t> stack{DG_TVI_ROOT};
        while (!stack.empty()) {
            const std::int32_t parent = stack.back();
            stack.pop_back();
            for (std::int32_t tv = DGTreeViewGetItem(func2, F2::ITEM_TREE, parent, DG_TVG_FIRSTCHILD); tv != 0;
                 tv = DGTreeViewGetItem(func2, F2::ITEM_TREE, tv, DG_TVG_NEXT)) {
                // Each tree item's user data is read as a CAreaTree node; items without one are
                // skipped.
                auto* node = reinterpret_cast<CAreaTree*>(DGTreeViewGetItemUserData(func2, F2::ITEM_TREE, tv));
                if (node != nullptr && node->m_AreaCode == code)
                    return tv;
                stack.push_back(tv);
            }
        }
        // Typed explicitly so every return in the lambda has the same type.
        return std::int32_t{0};
    };
    // Collects every 1-based row index of a list, in order to select them all.
    const auto allRows = [&](short list) {
        std::vector<short> rows;
        for (short row = 1; row <= DGListGetItemCount(func2, list); ++row)
            rows.push_back(row);
        return rows;
    };
    // Selects the pop-up entry whose value matches, rather than relying on a fixed position.
    const auto choose = [&](short popUp, long long value) {
        d.selectPopUp(popUp, CDGDlgCore::PopUpSearchIndex(func2, popUp, value));
    };
    for (short story = 0; story < 3; ++story) {
        h.user().changeStory(story);
        // Tree nodes and list rows are matched against the negated element code, while the
        // document lookup further down uses the positive code.
        const int code = -elements[story];
        // On 1F the element keeps summing automatic areas: its tree node is selected, then every
        // automatic area is added with the plus operator.
        if (story == 0) {
            d.check(F2::ITEM_RADIO_AUTOAREA, true);
            d.selectTreeItems(F2::ITEM_TREE, {treeItem(code)});
            d.selectRows(F2::ITEM_AUTOAREALIST, allRows(F2::ITEM_AUTOAREALIST));
            choose(F2::ITEM_AUTOAREA_OPERATOR, COperatorTable::OPERATOR_PLUS);
            continue;
        }
        // On upper stories the element's area type is set to figure sum before the detail list is
        // used, since the drawn figures only go to a figure sum.
        d.check(F2::ITEM_RADIO_AREA, true);
        for (short row = 1; row <= DGListGetItemCount(func2, F2::ITEM_AREALIST); ++row) {
            auto* node = reinterpret_cast<CAreaTree*>(DGListGetItemUserData(func2, F2::ITEM_AREALIST, row));
            if (node != nullptr && node->m_AreaCode == code)
                d.selectRows(F2::ITEM_AREALIST, {row});
        }
        choose(F2::ITEM_AREA_AREATYPE, CArea2ObjectFloor::MODE_LIST);
        d.check(F2::ITEM_RADIO_DETAIL, true);
        d.selectTreeItems(F2::ITEM_TREE, {treeItem(code)});
        d.selectRows(F2::ITEM_DETAILLIST, allRows(F2::ITEM_DETAILLIST));
        choose(F2::ITEM_DETAIL_OPERATOR, COperatorTable::OPERATOR_PLUS);
    }
    // The driver records each action it could not perform; these are printed and make the run
    // fail.
    for (const std::string& problem : h.dialogs().problems())
        std::printf("  the user could not: %s\n", problem.c_str());
    h.user().click(func2, F2::ITEM_CLOSE);
    // Returns to the first story after the palette is closed.
    h.user().changeStory(0);
    std::printf("calculation elements:\n");
    int summing = 0;
    // Codes missing from the document are skipped. Records whose list is empty are skipped too, so
    // only story and element pairs that received figures are counted.
    for (int code : elements) {
        CArea2Object* element = doc.m_Area2ObjectArray.Search(code);
        if (element == nullptr)
            continue;
        for (short story = 0; story < 3; ++story) {
            CArea2ObjectFloor* record = element->m_FloorArray.SearchFloor(story);
            if (record == nullptr || record->m_Area2ListArray.empty())
                continue;
            std::printf("  %s on %s (%s): %zu figures, %s m²\n", Utf8(element->m_NameArray.m_CommonName).c_str(),
                        Utf8(doc.m_FloorParamArray.Search(story)->m_FloorName).c_str(),
                        Utf8(CArea2ObjectFloor::GetAreaTypeName(record->m_Mode)).c_str(),
                        record->m_Area2ListArray.size(), Utf8(doc.GetAreaStr(record->GetOrgArea(&doc), 6)).c_str());
            ++summing;
        }
    }
    // Expects exactly one filled record per element, on its own story, giving 3 in all, and no
    // recorded problems.
    return summing == 3 && h.dialogs().problems().empty();
}

std::string MenuText(host::Host& h)
{
    // Looks up the palette command in the add-on's menu and returns an empty string when the item
    // is absent.
    const host::Menus::Item* item = h.menus().findItem(CQuadraturePalette::kMenuResId, 1);
    return item ? Utf8(GS::UniString(item->text.c_str(), CC_Default)) : std::string();
}

void PrintPalette(CQuadraturePalette& pal)
{
    const short id = pal.m_PaletteID;
    // Shows whether the palette is open, its client size, and the text of the item shown as the
    // story.
    std::printf("main palette open: %s, %dx%d, story \"%s\"\n", pal.IsToolPaletteOpened() ? "yes" : "no",
                DGGetClientWidth(id), DGGetClientHeight(id), Utf8(DGGetItemText(id, 13)).c_str());
    std::printf("  patterns:");
    // Pop-up entries are 1-based; the selected one is prefixed with ">".
    for (short i = 1; i <= DGPopUpGetItemCount(id, 8); ++i)
        std::printf(" %s\"%s\"", i == DGPopUpGetSelected(id, 8) ? ">" : "", Utf8(DGPopUpGetItemText(id, 8, i)).c_str());
    std::printf("\n  rounding sets:");
    for (short i = 1; i <= DGPopUpGetItemCount(id, 9); ++i)
        std::printf(" %s\"%s\"", i == DGPopUpGetSelected(id, 9) ? ">" : "", Utf8(DGPopUpGetItemText(id, 9, i)).c_str());
    std::printf("\n");
}

void PrintDocument(CQuadratureParam& doc)
{
    // The pattern count is the number of children of the second area tree.
    std::printf("document: %zu patterns, %zu calculation elements, %zu subtotal folders, figure code %d\n",
                doc.m_AreaTree2.m_Child.size(), doc.m_Area2ObjectArray.size(), doc.m_Area4ObjectArray.size(),
                doc.m_Area1Code);
    // One line per story record: whether it is computed and how many figures it holds.
    for (const CFloorParam& floor : doc.m_FloorParamArray)
        std::printf("  story %d \"%s\": %s, %zu figures\n", floor.m_FloorIndex, Utf8(floor.m_FloorName).c_str(),
                    floor.m_bCalc ? "computed" : "not computed", floor.m_Area1ObjectArray.size());
}

// A block of the sample block model: its top rises by `rise` over 10 m
// along x from its first vertex.
CQelBlockCube SampleBlock(std::initializer_list<std::pair<double, double>> plan, double top, double bottom,
                          double rise = 0)
{
    CQelBlockCube b;
    // Every vertex gets the same bottom. The top rises linearly with the vertex's x distance from
    // the first vertex. For example, with rise 4 over a plan from x = -4 to 6, the top goes from
    // 12 to 12 + 4 × 10 / 10 = 16.
    for (const auto& [x, y] : plan) {
        CQelBlockCoord v(x, y);
        v.SetZH(top + rise * (x - plan.begin()->first) / 10, nullptr);
        v.SetZL(bottom, nullptr);
        b.m_Coord.push_back(v);
    }
    // Bounds, plane equations for both faces, and the type are derived only after all vertices
    // have been added.
    b.SetMinMax();
    b.GetPlaneEquation(false);
    b.GetPlaneEquation(true);
    b.SetType();
    return b;
}

// The sky factor of one check point of a small block model, in one pass by
// areas and sector by sector by triangles at steps of 10 and 1 degrees,
// beside a reference worked out without the engine, with the covered share
// of each 10-degree sector from the triangles and horizon segments at 10.
bool PrintSkyFactor()
{
    CQelBlockCubeArray model;
    model.push_back(SampleBlock({{8, -6}, {16, -6}, {16, 4}, {8, 4}}, 24, 0));
    model.push_back(SampleBlock({{-4, 10}, {6, 10}, {6, 16}, {-4, 16}}, 12, 0, 4));
    model.push_back(SampleBlock({{-18, -14}, {-10, -14}, {-10, -8}, {-18, -8}}, 15, 6));
    // The four blocks lie around the check point on different sides. The third block spans from 6
    // to 15 m, so it stands off the ground.
    model.push_back(SampleBlock({{-12, 6}, {-8, 6}, {-8, 20}, {-12, 20}}, 9, 0));
    const CQelCoord3D point(0, 0, 1.5);
    const double view = 0.25;
    std::printf("sky factor of the check point (0, 0) at 1.5 m, view %.2f rad, %zu blocks:\n", view, model.size());
    bool ok = true;
    CSphereRatioBlock perSector;
    // Four runs in all: 10- and 1-degree steps, each done once by areas and once by triangles.
    for (int step : {10, 1}) {
        for (bool byTriangles : {false, true}) {
            CSphereRatioBlock result;
            result.m_AngleStep = step;
            // Each run works on a fresh copy of the model.
            CQelBlockCubeArray blocks = model;
            CDlgProgress progress;
            // A progress window is opened for every run, but it is handed to the engine only for
            // the triangle runs.
            progress.OpenProgress("天空率", true);
            // The -1 start value cannot pass the 0 < ratio < 1 check below if the call never sets
            // it.
            double ratio = -1;
            const int code = result.CalcSphereRatio(byTriangles ? &progress : nullptr, view, false, blocks, point,
                                                    &ratio, byTriangles, nullptr);
            progress.Close();
            std::printf("  step %2d, %s: %.6f (code %d, %d outline blocks)\n", step,
                        byTriangles ? "by triangles per sector" : "one pass by areas", ratio, code,
                        result.BlockSize());
            ok = ok && code == 0 && ratio > 0 && ratio < 1;
            // The 10-degree triangle result is kept for the per-sector breakdown below.
            if (byTriangles && step == 10) perSector = result;
        }
    }
    // Worked out apart from the engine: the covered elevations of the
    // blocks integrated over azimuth.
    std::vector<skyref::Prism> prisms;
    for (const CQelBlockCube& b : model) prisms.push_back(skyref::FromBlock(b));
    // The reference is printed for comparison only; it does not affect the pass result.
    std::printf("  reference (covered elevations integrated over azimuth): %.6f\n",
                1 - skyref::IntegratedCovered(prisms, {point.m_x, point.m_y, point.m_z}));
    // Each triangle and segment counts in the sector of its middle azimuth;
    // sectors run from the back direction round to it again.
    const double pi = std::acos(-1.0), width = pi / 18;
    std::vector<double> covered(36, 0.0);
    auto add = [&](double azimuth, double area) {
        // Maps azimuth (-π, π] onto sectors 0 to 35. For example, 0 maps to sector 18 (0 to 10
        // degrees) and -π/2 maps to sector 9 (-90 to -80). An azimuth of exactly π gives 36 and is
        // clamped into the last sector.
        const int k = static_cast<int>(std::floor((azimuth + pi) / width));
        covered[static_cast<std::size_t>(std::clamp(k, 0, 35))] += area;
    };
    for (int i = 0; i < perSector.BlockSize(); ++i) {
        // Triangles of blocks with a negative area are subtracted from their sector.
        const double sign = perSector.m_Block[static_cast<std::size_t>(i)].m_area < 0 ? -1 : 1;
        for (int j = 0; j < perSector.GetTriangleSize(i); ++j) {
            // Only the first three points are read here.
            CQelCoord2D t[5];
            perSector.GetTriangleData(i, j, t);
            const double x = (t[0].m_x + t[1].m_x + t[2].m_x) / 3, y = (t[0].m_y + t[1].m_y + t[2].m_y) / 3;
            // Half the absolute cross product of two edges. For example, (0,0), (2,0), (0,2) gives
            // |2 × 2 - 0 × 0| / 2 = 2.
            const double area = std::fabs((t[1].m_x - t[0].m_x) * (t[2].m_y - t[0].m_y) -
                                          (t[2].m_x - t[0].m_x) * (t[1].m_y - t[0].m_y)) / 2;
            // The chart shows the view direction on the negative x axis.
            add(std::atan2(y, -x), sign * area);
        }
        // Horizon segments always add: each one goes into the sector of its mid-angle, with an
        // area computed from its angular span.
        for (int j = 0; j < perSector.GetBowShapeSize(i); ++j) {
            const CSphereBowShapeParam bow = perSector.GetBowShape(i, j);
            add((bow.m_begA + bow.m_endA) / 2, CSphereRatioBlock::CalcBowShapeArea(bow.m_endA - bow.m_begA));
        }
    }
    double total = 0;
    std::printf("  covered share of each sector (degrees from the view direction):\n");
    for (int k = 0; k < 36; ++k) {
        total += covered[static_cast<std::size_t>(k)];
        // Each sector prints as its covered percentage, where 100% means the whole sector area
        // width/2 is covered. Six sectors go on each line; the first is labelled -180..-170.
        std::printf("%s%4d..%4d %5.1f%%%s", k % 6 == 0 ? "   " : "", -180 + 10 * k, -170 + 10 * k,
                    100 * covered[static_cast<std::size_t>(k)] / (width / 2), k % 6 == 5 ? "\n" : "  ");
    }
    // Sky factor is the uncovered share of the unit disc, 1 - covered / π.
    std::printf("  sky factor from the sectors: %.6f\n", 1 - total / pi);
    // The check passes only when the summed sectors reproduce the engine's own ratio to within
    // 1e-9.
    return ok && std::fabs(1 - total / pi - perSector.GetRatio()) < 1e-9;
}

} // namespace

int main(int argc, char** argv)
{
    // The first argument, when given, sets the host's root folder; otherwise a folder under the
    // system temp directory is used.
    std::filesystem::path root = argc > 1 ? argv[1] : std::filesystem::temp_directory_path() / "quadrature-demo";
    host::Host h{root};
    std::printf("host started, root folder %s\n", h.rootFolder().c_str());
    std::printf("add-on folder: %s\n", GetExecFolder().c_str());

    // The add-on's name and description, as the host asks for them.
    std::printf("add-on: %s - %s\n", CGSUtil::GetStringFromResourceU(32000, 1).ToCStr(CC_UTF8).Get(),
                CGSUtil::GetStringFromResourceU(32000, 2).ToCStr(CC_UTF8).Get());

    // The settings file's name through Shift-JIS and back.
    GS::UniString name(u"ソルカ　設定ファイル Pava.dat");
    // The Shift-JIS bytes are printed in hex. The run fails unless decoding them gives back
    // exactly the original name.
    std::string sjis = CGSUtil::Unicode2Sjis(name);
    GS::UniString back(sjis, CC_Japanese);
    std::printf("Shift-JIS of %s: %s (round trip %s)\n", CGSUtil::Unicode2Utf8(name).c_str(), Hex(sjis).c_str(),
                back == name ? "exact" : "LOST");

    // The alert a failed command shows, raised here on purpose with the
    // host's general error code: nothing has failed.
    GSWriteReport(static_cast<int>(0x81060001));
    // Reads the newest alert, which is the one the report above just raised.
    const host::AlertRecord& alert = h.dialogs().alerts().back();
    std::printf("sample only, nothing failed: a command that fails with the host's general error shows the alert "
                "\"%s\": %s\n",
                alert.title.c_str(), alert.largeText.c_str());
    bool ok = back == name;

    // The host loads the add-on through its four entry points.
    sample::BuildSampleProject(h.project());
    // The project and the pattern in the add-on's folder are both in place before any entry point
    // runs.
    sample::WriteSamplePattern(GetExecFolder());
    API_EnvirParams envir;
    // CheckEnvironment fills envir, whose add-on name is printed below.
    API_AddonType type = CheckEnvironment(&envir);
    GSErrCode err = RegisterInterface();
    // Initialize runs only after a successful registration; err holds the first failure.
    if (err == NoError)
        err = Initialize();
    std::printf("add-on loaded: type %d, %s (%d)\n", static_cast<int>(type), Utf8(envir.addOnInfo.name).c_str(),
                static_cast<int>(err));
    ok = ok && err == NoError;

    // The user chooses the menu command: the main palette opens.
    h.user().chooseMenu(CQuadraturePalette::kMenuResId, 1);
    // The menu text is read after the command, so any change it makes to the item shows.
    std::printf("menu item now reads \"%s\"\n", MenuText(h).c_str());
    PrintPalette(QuadraturePalette);
    ok = ok && QuadraturePalette.IsToolPaletteOpened();

    // Figures: automatic areas from the zones, then drawn ones; the
    // calculation elements take them.
    ok = MakeAutomaticAreas(h) && ok;
    ok = DrawFigures(h) && ok;
    ok = AssignFigures(h, QuadraturePalette.m_Param) && ok;

    // Output: the worksheets, then the schedules as CSV.
    RunOutput(h, CDlgOutputToWorksheet::TARGET_WORKSHEET);
    std::printf("worksheets made:\n");
    PrintWorksheets(h);
    h.user().showFloorPlan();
    // The CSV file name uses non-ASCII characters, including a full-width space.
    const std::filesystem::path csv = h.rootFolder() / "sample　求積表.csv";
    // The file choice is queued before the output command asks for it.
    h.dialogs().chooseFile(csv.string());
    RunOutput(h, CDlgOutputToWorksheet::TARGET_CSV);
    // The file is read back both to print it and to check that something was written.
    const std::string table = ReadFile(csv);
    std::printf("CSV written to %s (%zu bytes):\n%s", csv.filename().c_str(), table.size(), table.c_str());
    ok = ok && !table.empty();

    // A second pattern, copied from the first; the project keeps it.
    h.user().click(QuadraturePalette.m_PaletteID, CQuadraturePalette::ITEM_TREE_COPY);
    // Printed again so the copied pattern shows in the pattern pop-up.
    PrintPalette(QuadraturePalette);
    h.user().changeStory(1);
    std::printf("story changed: palette shows \"%s\"\n", Utf8(DGGetItemText(QuadraturePalette.m_PaletteID, 13)).c_str());

    // Saving the project, then opening it again.
    const std::filesystem::path file = h.rootFolder() / "sample.qhproj";
    // The reason text for any save or open failure is filled in here.
    std::string why;
    err = h.saveProject(file, &why);
    std::printf("project saved to %s: %d %s\n", file.filename().c_str(), static_cast<int>(err), why.c_str());
    ok = ok && err == NoError;
    // Chosen while the palette is open, the same command closes it; the print reports the
    // palette's state.
    h.user().chooseMenu(CQuadraturePalette::kMenuResId, 1);
    std::printf("menu again: palette %s, menu item reads \"%s\"\n",
                QuadraturePalette.IsToolPaletteOpened() ? "open" : "closed", MenuText(h).c_str());
    // Reopening the saved file replaces the project; the number of stories shows what was read
    // back.
    err = h.openProjectFile(file, &why);
    std::printf("project reopened: %d %s (%zu stories)\n", static_cast<int>(err), why.c_str(),
                h.project().stories().size());
    ok = ok && err == NoError;
    // Opening the palette over the reopened project should restore the saved patterns; the check
    // below requires at least one.
    h.user().chooseMenu(CQuadraturePalette::kMenuResId, 1);
    PrintPalette(QuadraturePalette);
    PrintDocument(QuadraturePalette.m_Param);
    ok = ok && QuadraturePalette.IsToolPaletteOpened() && !QuadraturePalette.m_Param.m_AreaTree2.m_Child.empty();

    // The developers' whole-document file, with the plan's zones.
    const std::filesystem::path exported = h.rootFolder() / "Quadrature.dat";
    // The add-on takes its path as a GS::UniString built from the UTF-8 path.
    const GS::UniString exportPath(exported.string().c_str(), CC_UTF8);
    err = QuadraturePalette.Export(exportPath);
    std::printf("whole-document file: %d, %ju bytes\n", static_cast<int>(err),
                static_cast<std::uintmax_t>(std::filesystem::file_size(exported)));
    // Zone and object counts are taken before the import, so the printout shows what importing the
    // file changes.
    const size_t zones = h.project().elements(API_ZoneID).size();
    const size_t parts = h.project().elements(API_ObjectID).size();
    err = QuadraturePalette.Import(exportPath);
    std::printf("imported again: %d, zones %zu -> %zu, figure parts %zu -> %zu, %zu patterns\n",
                static_cast<int>(err), zones, h.project().elements(API_ZoneID).size(), parts,
                h.project().elements(API_ObjectID).size(), QuadraturePalette.m_Param.m_AreaTree2.m_Child.size());
    ok = ok && err == NoError;
    // Closes the palette again before the sky factor run and the final entry point.
    h.user().chooseMenu(CQuadraturePalette::kMenuResId, 1);

    // The library's sky factor, which no command of the add-on calls.
    ok = PrintSkyFactor() && ok;

    // FreeData is the last of the four entry points.
    FreeData();
    std::printf("%s\n", ok ? "demo finished" : "demo FAILED");
    // The process exits with 0 only when every check above passed.
    return ok ? 0 : 1;
}
