// The main job: starts the stand-in host with a sample project and runs the
// add-on inside it, printing what the user would see.
#include "addon/output/DlgOutputToWorksheet.hpp"
#include "addon/shell/Quadrature.hpp"
#include "addon/shell/QuadraturePalette.hpp"
#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Menus.hpp"
#include "host/emulator/project/Project.hpp"
#include "host/emulator/project/User.hpp"
#include "library/core/QelShims.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/report/GSWriteReport.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string Hex(const std::string& bytes)
{
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

std::string Utf8(const GS::UniString& s)
{
    return s.ToCStr(CC_UTF8).Get();
}

// Several stories with zones; no teamwork.
void BuildSampleProject(host::Project& p)
{
    p.addStory(1, 3.0, u"2F");
    p.addStory(2, 6.0, u"3F");
    p.addZone(0, {{0, 0}, {12, 0}, {12, 8}, {0, 8}}, u"1F 事務所");
    p.addZone(0, {{12, 0}, {16, 0}, {16, 4}, {12, 4}}, u"1F 倉庫");
    p.addZone(1, {{0, 0}, {12, 0}, {12, 8}, {0, 8}}, u"2F 事務所");
    p.addZone(2, {{0, 0}, {8, 0}, {8, 8}, {0, 8}}, u"3F 会議室");
}

// The default calculation pattern a new document starts with, as the
// add-on's folder holds it (Shift-JIS, tab-separated): the floor-area
// folder with one calculation element per use.
void WriteSamplePattern(const std::filesystem::path& addOnFolder)
{
    const char16_t* lines[] = {
        u"計画\t1\t2\t2\t2\t2",
        u"延べ面積\t2\t1\t2\t2\t2\t2\t2",
        u"事務所\t3\t2\t0\t2\t2\t2\t2",
        u"倉庫\t4\t2\t0\t2\t2\t2\t2",
        u"会議室\t5\t2\t0\t2\t2\t2\t2",
    };
    std::filesystem::create_directories(addOnFolder);
    std::ofstream out(addOnFolder / "ソルカ　計算パターン.txt", std::ios::binary);
    for (const char16_t* line : lines)
        out << GS::UniString(line).ToCStr(CC_Japanese).Get() << "\r\n";
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The output command of the main palette, with the output dialog answered
// for one target.
void RunOutput(host::Host& h, int target)
{
    const short item = target == CDlgOutputToWorksheet::TARGET_CSV ? CDlgOutputToWorksheet::ITEM_TARGET_CSV
                                                                   : CDlgOutputToWorksheet::ITEM_TARGET_WORKSHEET;
    h.dialogs().onDialog(CDlgOutputToWorksheet::IDD, [item](host::DialogDriver& d) {
        d.check(item, true);
        d.click(CDlgOutputToWorksheet::ITEM_OK);
    });
    h.user().click(QuadraturePalette.m_PaletteID, CQuadraturePalette::ITEM_OUTPUT);
}

// Worksheets by name with the number of elements each holds.
void PrintWorksheets(host::Host& h)
{
    std::map<Int32, std::size_t> counts;
    for (const API_Guid& guid : h.project().elements())
        ++counts[h.project().element(guid)->database];
    const std::vector<host::StoredDatabase>& dbs = h.project().databases();
    for (std::size_t i = 0; i < dbs.size(); ++i) {
        if (dbs[i].type != APIWind_WorksheetID)
            continue;
        std::printf("  worksheet \"%s\": %zu elements\n", Utf8(GS::UniString(dbs[i].name.c_str())).c_str(),
                    counts[static_cast<Int32>(i)]);
    }
}

std::string MenuText(host::Host& h)
{
    const host::Menus::Item* item = h.menus().findItem(CQuadraturePalette::kMenuResId, 1);
    return item ? Utf8(GS::UniString(item->text.c_str(), CC_Default)) : std::string();
}

void PrintPalette(CQuadraturePalette& pal)
{
    const short id = pal.m_PaletteID;
    std::printf("main palette open: %s, %dx%d, story \"%s\"\n", pal.IsToolPaletteOpened() ? "yes" : "no",
                DGGetClientWidth(id), DGGetClientHeight(id), Utf8(DGGetItemText(id, 13)).c_str());
    std::printf("  patterns:");
    for (short i = 1; i <= DGPopUpGetItemCount(id, 8); ++i)
        std::printf(" %s\"%s\"", i == DGPopUpGetSelected(id, 8) ? ">" : "", Utf8(DGPopUpGetItemText(id, 8, i)).c_str());
    std::printf("\n  rounding sets:");
    for (short i = 1; i <= DGPopUpGetItemCount(id, 9); ++i)
        std::printf(" %s\"%s\"", i == DGPopUpGetSelected(id, 9) ? ">" : "", Utf8(DGPopUpGetItemText(id, 9, i)).c_str());
    std::printf("\n");
}

void PrintDocument(CQuadratureParam& doc)
{
    std::printf("document: %zu patterns, %zu calculation elements, %zu subtotal folders, figure code %d\n",
                doc.m_AreaTree2.m_Child.size(), doc.m_Area2ObjectArray.size(), doc.m_Area4ObjectArray.size(),
                doc.m_Area1Code);
    for (const CFloorParam& floor : doc.m_FloorParamArray)
        std::printf("  story %d \"%s\": %s, %zu figures\n", floor.m_FloorIndex, Utf8(floor.m_FloorName).c_str(),
                    floor.m_bCalc ? "computed" : "not computed", floor.m_Area1ObjectArray.size());
}

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path root = argc > 1 ? argv[1] : std::filesystem::temp_directory_path() / "quadrature-demo";
    host::Host h{root};
    std::printf("host started, root folder %s\n", h.rootFolder().c_str());
    std::printf("add-on folder: %s\n", GetExecFolder().c_str());

    // The add-on's name and description, as the host asks for them.
    std::printf("add-on: %s - %s\n", CGSUtil::GetStringFromResourceU(32000, 1).ToCStr(CC_UTF8).Get(),
                CGSUtil::GetStringFromResourceU(32000, 2).ToCStr(CC_UTF8).Get());

    // The settings file's name through Shift-JIS and back.
    GS::UniString name(u"ソルカ　設定ファイル Pava.dat");
    std::string sjis = CGSUtil::Unicode2Sjis(name);
    GS::UniString back(sjis, CC_Japanese);
    std::printf("Shift-JIS of %s: %s (round trip %s)\n", CGSUtil::Unicode2Utf8(name).c_str(), Hex(sjis).c_str(),
                back == name ? "exact" : "LOST");

    // A failed command's code as the user sees it.
    GSWriteReport(static_cast<int>(0x81060001));
    const host::AlertRecord& alert = h.dialogs().alerts().back();
    std::printf("error alert \"%s\": %s\n", alert.title.c_str(), alert.largeText.c_str());
    bool ok = back == name;

    // The host loads the add-on through its four entry points.
    BuildSampleProject(h.project());
    WriteSamplePattern(GetExecFolder());
    API_EnvirParams envir;
    API_AddonType type = CheckEnvironment(&envir);
    GSErrCode err = RegisterInterface();
    if (err == NoError)
        err = Initialize();
    std::printf("add-on loaded: type %d, %s (%d)\n", static_cast<int>(type), Utf8(envir.addOnInfo.name).c_str(),
                static_cast<int>(err));
    ok = ok && err == NoError;

    // The user chooses the menu command: the main palette opens.
    h.user().chooseMenu(CQuadraturePalette::kMenuResId, 1);
    std::printf("menu item now reads \"%s\"\n", MenuText(h).c_str());
    PrintPalette(QuadraturePalette);
    ok = ok && QuadraturePalette.IsToolPaletteOpened();

    // Output: the worksheets, then the schedules as CSV.
    RunOutput(h, CDlgOutputToWorksheet::TARGET_WORKSHEET);
    std::printf("worksheets made:\n");
    PrintWorksheets(h);
    h.user().showFloorPlan();
    const std::filesystem::path csv = h.rootFolder() / "sample　求積表.csv";
    h.dialogs().chooseFile(csv.string());
    RunOutput(h, CDlgOutputToWorksheet::TARGET_CSV);
    const std::string table = ReadFile(csv);
    std::printf("CSV written to %s (%zu bytes):\n%s", csv.filename().c_str(), table.size(), table.c_str());
    ok = ok && !table.empty();

    // A second pattern, copied from the first; the project keeps it.
    h.user().click(QuadraturePalette.m_PaletteID, CQuadraturePalette::ITEM_TREE_COPY);
    PrintPalette(QuadraturePalette);
    h.user().changeStory(1);
    std::printf("story changed: palette shows \"%s\"\n", Utf8(DGGetItemText(QuadraturePalette.m_PaletteID, 13)).c_str());

    // Saving the project, then opening it again.
    const std::filesystem::path file = h.rootFolder() / "sample.qhproj";
    std::string why;
    err = h.saveProject(file, &why);
    std::printf("project saved to %s: %d %s\n", file.filename().c_str(), static_cast<int>(err), why.c_str());
    ok = ok && err == NoError;
    h.user().chooseMenu(CQuadraturePalette::kMenuResId, 1);
    std::printf("menu again: palette %s, menu item reads \"%s\"\n",
                QuadraturePalette.IsToolPaletteOpened() ? "open" : "closed", MenuText(h).c_str());
    err = h.openProjectFile(file, &why);
    std::printf("project reopened: %d %s (%zu stories)\n", static_cast<int>(err), why.c_str(),
                h.project().stories().size());
    ok = ok && err == NoError;
    h.user().chooseMenu(CQuadraturePalette::kMenuResId, 1);
    PrintPalette(QuadraturePalette);
    PrintDocument(QuadraturePalette.m_Param);
    ok = ok && QuadraturePalette.IsToolPaletteOpened() && !QuadraturePalette.m_Param.m_AreaTree2.m_Child.empty();

    // The developers' whole-document file, with the plan's zones.
    const std::filesystem::path exported = h.rootFolder() / "Quadrature.dat";
    const GS::UniString exportPath(exported.string().c_str(), CC_UTF8);
    err = QuadraturePalette.Export(exportPath);
    std::printf("whole-document file: %d, %ju bytes\n", static_cast<int>(err),
                static_cast<std::uintmax_t>(std::filesystem::file_size(exported)));
    const size_t zones = h.project().elements(API_ZoneID).size();
    err = QuadraturePalette.Import(exportPath);
    std::printf("imported again: %d, zones %zu -> %zu, %zu patterns\n", static_cast<int>(err), zones,
                h.project().elements(API_ZoneID).size(), QuadraturePalette.m_Param.m_AreaTree2.m_Child.size());
    ok = ok && err == NoError;
    h.user().chooseMenu(CQuadraturePalette::kMenuResId, 1);

    FreeData();
    std::printf("%s\n", ok ? "demo finished" : "demo FAILED");
    return ok ? 0 : 1;
}
