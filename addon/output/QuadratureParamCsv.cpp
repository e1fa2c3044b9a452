// The CSV output of the document: per pattern the story blocks, the totals
// table and the room list of the automatic areas.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "ACAPinc.h"
#include "DGFileDialog.h"
#include "addon/document/QuadratureParam.hpp"
#include "addon/document/StreamCodec.hpp"
#include "addon/output/CsvLine.hpp"
#include "addon/output/OutputSupport.hpp"
#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "platform/files/FileReplace.hpp"
#include "platform/progress/DlgProgress.hpp"
#include "platform/report/GSWriteReport.hpp"

// Asks for a CSV file to save to. The CSV type is registered with the type manager only when not
// found. The path is emptied and false returned when the user cancels or picks nothing.
bool GetSaveCsvFilename(GS::UniString& path)
{
    FTM::FileTypeManager manager("ソルカ");
    const FTM::FileType csvType("CSVﾌｧｲﾙ (*.csv)", "csv");
    FTM::TypeID type = manager.SearchForType(csvType);
    if (type == FTM::UnknownType)
        type = manager.AddType(csvType);

    DG::FileDialog dialog(DG::FileDialog::Save);
    dialog.AddFilter(type, 1);
    if (!dialog.Invoke() || dialog.GetSelectionCount() == 0) {
        path.Clear();
        return false;
    }
    // The chosen location goes through UTF-8 to become a UniString.
    path = GS::UniString(dialog.GetSelectedFile(0).ToUtf8(), CC_UTF8);
    return true;
}

namespace {

// The file beside a saved solo project, else the one the user chooses;
// empty when none was chosen.
GS::UniString GetCsvPath()
{
    // The three pointers the query fills are owned by the unique_ptrs and freed on every return,
    // whether or not the query succeeded.
    API_ProjectInfo info{};
    const bool known = ACAPI_Environment(APIEnv_ProjectID, &info) == NoError;
    std::unique_ptr<IO::Location> location(info.location);
    std::unique_ptr<IO::Location> shared(info.location_team);
    std::unique_ptr<GS::UniString> name(info.projectName);

    GS::UniString path;
    if (known && !info.untitled && !info.teamwork && location != nullptr) {
        const std::string file = location->ToUtf8();
        const std::size_t slash = file.find_last_of('/');
        const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
        std::string base = file.substr(nameStart);
        const std::size_t dot = base.find_last_of('.');
        if (dot != std::string::npos && dot > 0)
            base.erase(dot);
        path = GS::UniString(file.substr(0, nameStart) + base + "　求積表.csv", CC_UTF8);
        return path;
    }
    GetSaveCsvFilename(path);
    return path;
}

// Figures of a story by ascending sort index. Distinct indices have one
// order, which a sort finds in N log N; indices met twice (only in damaged
// documents) keep the order the exchange sort has always given them.
std::vector<CArea1Object*> SortedFigures(const CArea1ObjectArray& list)
{
    std::vector<CArea1Object*> figures(list.begin(), list.end());
    const auto before = [](const CArea1Object* a, const CArea1Object* b) { return a->m_SortIndex < b->m_SortIndex; };
    std::vector<CArea1Object*> sorted = figures;
    std::sort(sorted.begin(), sorted.end(), before);
    const auto same = [](const CArea1Object* a, const CArea1Object* b) { return a->m_SortIndex == b->m_SortIndex; };
    // No two neighbours share an index after the sort, so it is the only possible order and is
    // returned.
    if (std::adjacent_find(sorted.begin(), sorted.end(), same) == sorted.end())
        return sorted;
    // The exchange sort need not keep the input order of equal indices: A3, B3, C1 becomes C1, B3,
    // A3.
    for (std::size_t i = 0; i < figures.size(); ++i)
        for (std::size_t j = i + 1; j < figures.size(); ++j)
            if (figures[j]->m_SortIndex < figures[i]->m_SortIndex)
                std::swap(figures[i], figures[j]);
    return figures;
}

GS::UniString MarkAndNumber(CQuadratureParam* param, const CArea1Object* figure)
{
    return figure->GetMarkStr(param) + figure->GetItemNoStr(param);
}

GS::UniString MarkAndNumber(CQuadratureParam* param, CAreaObject* object)
{
    return object->GetMarkStr(param) + object->GetItemNoStr(param);
}

// Writes the CSV lines of one pattern's story blocks and automatic areas. A failed line only sets
// m_bFailed, so writing goes on, and ToCsv decides at the end whether to keep the file.
class CCsvWriter {
public:
    CCsvWriter(CQuadratureParam* param, CQelFileIO& file, CDlgProgress& progress)
        : m_pParam(param), m_File(file), m_Progress(progress) {}

    void Write(const CCsvLine& line)
    {
        if (!line.Write(m_File))
            m_bFailed = true;
    }

    // Called once per figure or element block, within the range WriteBlock sets.
    void Step()
    {
        m_Progress.StepIt();
        m_Progress.CheckAbort();
    }

    // Formula lines: the first line with `first` before and `last` after it,
    // each further one with `further` before and `furtherLast` after it.
    void WriteFormula(const GS::UniString& formula, const CCsvLine& first, const GS::UniString& last,
                      const CCsvLine& further, bool furtherEmptyAfter)
    {
        const std::vector<GS::UniString> lines = SeparateEquation(formula, true);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            CCsvLine line = i == 0 ? first : further;
            line.Add(lines[i]);
            if (i == 0)
                line.Add(last);
            else if (furtherEmptyAfter)
                line.AddEmpty();
            Write(line);
        }
    }

    void WriteBlock(CFloorParam& floor, CAreaObject* root, CAreaTreeIndentArray& rows);
    void WriteAutoAreas(CFloorParam& floor);

    bool m_bFailed = false;

private:
    CQuadratureParam* m_pParam;
    CQelFileIO& m_File;
    CDlgProgress& m_Progress;
};

void CCsvWriter::WriteBlock(CFloorParam& floor, CAreaObject* root, CAreaTreeIndentArray& rows)
{
    CQuadratureParam* param = m_pParam;
    const short story = floor.m_FloorIndex;
    // Story indices from 0 are shown one higher, negative ones unchanged: index 0 prints (1),
    // index -1 prints (-1).
    const int shown = story >= 0 ? story + 1 : story;
    GS::UniString title = root->m_NameArray.GetName(story) + GS::UniString(u" ") + floor.m_FloorName +
                          GS::UniString::Printf("(%d)", shown);
    // One step per figure and per tree row at most, so the bar cannot run past its range.
    m_Progress.SetRange(static_cast<int>(rows.size() + floor.m_Area1ObjectArray.size()), "");
    Write(CCsvLine{title, u"記号", u"計算式", u"面積"});

    const CEnvParam& env = param->m_EnvParam;
    for (CArea1Object* figure : SortedFigures(floor.m_Area1ObjectArray)) {
        Step();
        WriteFormula(figure->GetEquation(param, false, env.m_Area1ListAttr.m_ColWidth2),
                     CCsvLine{GS::UniString(), MarkAndNumber(param, figure)}, figure->GetRoundAreaStr(param),
                     CCsvLine{GS::UniString(), GS::UniString()}, false);
    }

    // Folders and formula elements first, list elements after them.
    for (CAreaTreeIndent& row : rows) {
        CAreaObject* object = param->GetAreaObject(row.m_Tree.m_AreaCode);
        QEL_ASSERT(object != NULL);
        if (object == nullptr)
            continue;
        // Positive codes are folders. A formula element's heading gets one more empty cell, and
        // its block ends with a two-cell line instead of one.
        const bool folder = row.m_Tree.m_AreaCode > 0;
        if (!folder && object->m_ListType != CArea2ListTypeTable::LISTTYPE_FORMULA)
            continue;
        Step();
        CCsvLine heading{GS::UniString(), MarkAndNumber(param, object), object->m_NameArray.GetName(story)};
        if (!folder)
            heading.AddEmpty();
        Write(heading);
        Write(CCsvLine{GS::UniString(), u"計算式", u"面積"});
        WriteFormula(object->GetEquation(param, story, false, 0), CCsvLine{GS::UniString()},
                     object->GetOrgAreaStr(param, story), CCsvLine{GS::UniString()}, true);
        Write(CCsvLine{GS::UniString(), u"合計", object->GetRoundAreaStr(param, &row.m_Tree, story)});
        if (folder)
            Write(CCsvLine{GS::UniString()});
        else
            Write(CCsvLine{GS::UniString(), GS::UniString()});
    }

    for (CAreaTreeIndent& row : rows) {
        if (row.m_Tree.m_AreaCode >= 0)
            continue;
        auto* element = static_cast<CArea2Object*>(param->GetAreaObject(row.m_Tree.m_AreaCode));
        if (element == nullptr || element->m_ListType != CArea2ListTypeTable::LISTTYPE_LIST)
            continue;
        Step();
        Write(CCsvLine{GS::UniString(), element->m_NameArray.GetName(story)});
        Write(CCsvLine{GS::UniString(), u"記号", u"計算式", u"面積"});
        CArea2ObjectFloor* record = element->m_FloorArray.SearchFloor(story);
        for (CArea2List& entry : record->m_Area2ListArray) {
            if (entry.m_pArea1 == nullptr)
                continue;
            WriteFormula(entry.m_pArea1->GetEquation(param, false, env.m_Area2ListAttr.m_ColWidth2),
                         CCsvLine{GS::UniString(), MarkAndNumber(param, entry.m_pArea1)},
                         entry.GetRoundAreaStr(param), CCsvLine{GS::UniString(), GS::UniString()}, true);
        }
        // Two total lines: the unrounded sum beside the element's mark, then the rounded sum.
        Write(CCsvLine{GS::UniString(), MarkAndNumber(param, element), u"合計", element->GetOrgAreaStr(param, story)});
        Write(CCsvLine{GS::UniString(), GS::UniString(), u"合計",
                       element->GetRoundAreaStr(param, &row.m_Tree, story)});
        Write(CCsvLine{GS::UniString(), GS::UniString()});
    }

    // The automatic areas' schedules follow the story's blocks only when that output is chosen.
    if (param->m_bOutputAutoArea)
        WriteAutoAreas(floor);
}

void CCsvWriter::WriteAutoAreas(CFloorParam& floor)
{
    CQuadratureParam* param = m_pParam;
    for (CAutoAreaParam& area : floor.m_AutoAreaArray) {
        CArea2ObjectFloor record = MakeAutoAreaRecord(param, floor, area);
        // Areas with no figures on this story write nothing, not even a heading.
        if (record.m_Area2ListArray.empty())
            continue;
        Write(CCsvLine{area.GetName(), u"記号", u"計算式", u"面積"});
        for (CArea2List& entry : record.m_Area2ListArray) {
            // Figures with the minus operator carry "-" before their rounded area.
            const GS::UniString sign =
                entry.m_Operator == COperatorTable::OPERATOR_MINUS ? GS::UniString(u"-") : GS::UniString();
            WriteFormula(entry.m_pArea1->GetEquation(param, false, param->m_EnvParam.m_Area2ListAttr.m_ColWidth2),
                         CCsvLine{GS::UniString(), MarkAndNumber(param, entry.m_pArea1)},
                         sign + entry.GetRoundAreaStr(param), CCsvLine{GS::UniString(), GS::UniString()}, true);
        }
        // The total is the record's unrounded sum, formatted with the list's default rounding
        // digits.
        Write(CCsvLine{GS::UniString(), u"合計", GS::UniString(),
                       param->GetAreaStr(record.GetOrgArea(param), param->GetArea2ListDefaultRoundType()->m_Digit)});
    }
}

// The pattern's top item flattened; no rows for a pattern without one.
CAreaTreeIndentArray PatternRows(CAreaTree& pattern)
{
    std::vector<CAreaTreeIndentArray> lists = pattern.GetFlat();
    return lists.empty() ? CAreaTreeIndentArray() : lists.front();
}

} // namespace

int CQuadratureParam::ToCsv()
{
    // An empty path means nothing was chosen, reported as APIERR_CANCEL.
    const GS::UniString path = GetCsvPath();
    if (path.IsEmpty())
        return APIERR_CANCEL;

    // The old table stays until the new one is written whole.
    CFileReplace target;
    // Returns before any writing when the replacement can't be started.
    if (!target.Begin(quad::ToBytes(path, CC_UTF8).c_str(), true)) {
        GSWriteReport(path + GS::UniString(u"が保存できません"));
        return APIERR_GENERAL;
    }
    CQelFileIO& file = target.File();

    const GS::UniString title(u"求積表出力中");
    CDlgProgress progress;
    progress.OpenProgress(title, true);
    const int patterns = static_cast<int>(m_AreaTree2.m_Child.size());
    // One step per story and one more per pattern: 2 patterns and 3 stories give 2 × 4 = 8.
    progress.SetPhase(patterns * (static_cast<int>(m_FloorParamArray.size()) + 1), title);

    CCsvWriter writer(this, file, progress);
    // m_CurrentTree is set to each pattern while it is written and put back after the loop.
    const int current = m_CurrentTree;
    for (std::size_t p = 0; p < m_AreaTree2.m_Child.size(); ++p) {
        CAreaTree& pattern = m_AreaTree2.m_Child[p];
        const int code = pattern.m_AreaCode;
        m_CurrentTree = code;
        CAreaObject* root = GetAreaObject(code);
        QEL_ASSERT(root != NULL);
        if (root == nullptr)
            continue;
        CAreaTreeIndentArray rows = PatternRows(pattern);
        for (CFloorParam& floor : m_FloorParamArray) {
            // A story block is written only when the story is calculated for the pattern and its
            // worksheet is not excluded.
            if (floor.IsCalc(&m_FloorParamArray, code) && floor.IsOutputWorksheet(code))
                writer.WriteBlock(floor, root, rows);
        }
        GS::UniString name = root->m_NameArray.m_CommonName;
        CsvOutputList2(file, progress, name);
        CsvOutputList3(file, progress, name);
    }
    m_CurrentTree = current;

    // A failed line abandons the replacement, so the file already on disk stays; a failed Commit
    // is reported the same way.
    const bool failed = writer.m_bFailed;
    progress.Close();
    if (failed)
        target.Abandon();
    if (failed || !target.Commit()) {
        GSWriteReport(path + GS::UniString(u"が保存できません"));
        return APIERR_GENERAL;
    }
    GSWriteReport(GS::UniString(u" ") + path + GS::UniString(u" に保存しました"));
    return NoError;
}

bool CQuadratureParam::CsvOutputList2(CQelFileIO& file, CDlgProgress& progress, GS::UniString& title)
{
    CCsvWriter writer(this, file, progress);
    CAreaTree* pattern = GetTree();
    CAreaTreeIndentArray rows = pattern != nullptr ? PatternRows(*pattern) : CAreaTreeIndentArray();
    const int code = pattern != nullptr ? pattern->m_AreaCode : 0;

    writer.Write(CCsvLine{title});
    progress.SetRange(static_cast<int>(m_FloorParamArray.size()), "");

    // One header line per tree depth, each row's name on the line of its level. For example,
    // levels 0, 1, 1 give [ , A, , ] and [ , , B, C].
    int depth = 0;
    for (const CAreaTreeIndent& row : rows)
        depth = std::max(depth, row.m_Level);
    for (int d = 0; d <= depth; ++d) {
        CCsvLine line;
        line.AddEmpty();
        for (const CAreaTreeIndent& row : rows) {
            if (row.m_Level == d)
                line.Add(GetAreaObject(row.m_Tree.m_AreaCode)->m_NameArray.m_CommonName);
            else
                line.AddEmpty();
        }
        writer.Write(line);
    }
    writer.Write(CCsvLine{GS::UniString()});

    bool cancelled = false;
    // Stories run from the array's end, as in the dialog. An uncalculated story writes no line but
    // still steps the progress. Abort stops only the story lines: the totals are still written and
    // true is returned.
    for (auto floor = m_FloorParamArray.rbegin(); floor != m_FloorParamArray.rend(); ++floor) {
        if (floor->IsCalc(&m_FloorParamArray, code)) {
            CCsvLine line{floor->m_FloorName};
            for (CAreaTreeIndent& row : rows) {
                // Rows no longer in the tree get an empty cell so the values stay under their
                // headings.
                if (m_AreaTree2.Search(row.m_Tree.m_AreaCode) == nullptr) {
                    line.AddEmpty();
                    continue;
                }
                CAreaObject* object = GetAreaObject(row.m_Tree.m_AreaCode);
                QEL_ASSERT(object != NULL);
                line.Add(object != nullptr ? object->GetRoundAreaStr(this, &row.m_Tree, floor->m_FloorIndex)
                                           : GS::UniString());
            }
            line.AddEmpty();
            writer.Write(line);
        }
        progress.StepIt();
        if (progress.CheckAbort()) {
            cancelled = true;
            break;
        }
    }

    // The tsubo line is filled and written only when m_bTubo is set.
    CCsvLine total{u"合計"};
    CCsvLine tubo{u"合計(坪)"};
    for (CAreaTreeIndent& row : rows) {
        CAreaTree* node = m_AreaTree2.Search(row.m_Tree.m_AreaCode);
        total.Add(node != nullptr ? node->GetTextTotal(this) : GS::UniString());
        if (m_bTubo)
            tubo.Add(node != nullptr ? node->GetTextTotalTubo(this) : GS::UniString());
    }
    total.AddEmpty();
    tubo.AddEmpty();
    writer.Write(total);
    if (m_bTubo)
        writer.Write(tubo);
    return cancelled;
}

int CQuadratureParam::CsvOutputList3(CQelFileIO& file, CDlgProgress& progress, GS::UniString& title)
{
    CCsvWriter writer(this, file, progress);
    writer.Write(CCsvLine{GS::UniString(u"各室 ") + title});
    // The stored head: "ソーン名" is spelled as it has always been written.
    std::string head = "階";
    for (const char* field : {",ゾーンカテゴリ", ",ソーン名", ",ゾーンのID", ",ゾーンの番号", ",オブジェクトのID",
                              ",オブジェクトのレイヤ名", ",オブジェクトの所属する求積要素", ",記号", ",番号",
                              ",計算式", ",面積"})
        head += field;
    if (file.m_pStream != nullptr)
        std::fprintf(file.m_pStream, "%s\n", head.c_str());

    CAreaTree* pattern = GetTree();
    // Without a current pattern only the title and header are written.
    if (pattern == nullptr)
        return 0;
    const int code = pattern->m_AreaCode;
    for (auto floor = m_FloorParamArray.rbegin(); floor != m_FloorParamArray.rend(); ++floor) {
        if (!floor->IsCalc(&m_FloorParamArray, code))
            continue;
        const short story = floor->m_FloorIndex;
        progress.SetRange(static_cast<int>(floor->m_AutoAreaArray.size()), "");
        for (CAutoAreaParam& area : floor->m_AutoAreaArray) {
            CArea2ObjectFloor record = MakeAutoAreaRecord(this, *floor, area);
            for (CArea2List& entry : record.m_Area2ListArray) {
                CArea1Object* figure = entry.m_pArea1;
                // Every tree item is flattened again for each figure. names gathers, comma-joined,
                // each element that includes the figure on this story.
                CAreaTreeIndentArray all;
                CAreaTree::GetFlat(*pattern, 0, all);
                GS::UniString names;
                for (CAreaTreeIndent& row : all) {
                    if (row.m_Tree.m_AreaCode >= 0)
                        continue;
                    auto* element = static_cast<CArea2Object*>(GetAreaObject(row.m_Tree.m_AreaCode));
                    if (element == nullptr || !element->IsIncluded(figure, story))
                        continue;
                    if (!names.IsEmpty())
                        names += GS::UniString(u",");
                    names += element->m_NameArray.GetName(story);
                }
                const std::vector<GS::UniString> lines = SeparateEquation(
                    figure->GetEquation(this, false, m_EnvParam.m_AutoAreaListAttr.m_ColWidth2), true);
                // The first line fills all twelve columns. Later lines pad ten empty cells so the
                // formula stays in the eleventh column under its heading.
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    CCsvLine line;
                    if (i == 0) {
                        const GS::UniString sign = entry.m_Operator == COperatorTable::OPERATOR_MINUS
                                                       ? GS::UniString(u"-")
                                                       : GS::UniString();
                        line.Add(floor->m_FloorName)
                            .Add(area.GetZoneCategory())
                            .Add(area.GetRoomName())
                            .Add(area.GetInfo())
                            .Add(area.GetRoomNo())
                            .Add(figure->GetInfo())
                            .Add(figure->GetLayerName())
                            .Add(names)
                            .Add(figure->GetMarkStr(this))
                            .Add(figure->GetItemNoStr(this))
                            .Add(lines[i])
                            .Add(sign + entry.GetRoundAreaStr(this));
                    } else {
                        line.AddEmpty(10).Add(lines[i]);
                    }
                    writer.Write(line);
                }
            }
            // One progress step per automatic area, the range set per story above.
            progress.StepIt();
            progress.CheckAbort();
        }
    }
    // Always 0, whether or not the user aborts.
    return 0;
}
