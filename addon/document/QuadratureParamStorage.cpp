// The document record "QUADRATURE" in the project's module data, its
// loading inside the host's undoable command, and the defaults a loaded
// document starts from.

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "InputOutput.hpp"
#include "addon/document/Archive.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/report/GSWriteReport.hpp"

namespace {

constexpr const char* kRecordName = "QUADRATURE";
constexpr const GS::UniChar* kPatternFileName = u"ソルカ　計算パターン.txt";

// A figure entry (type, code, sort index, item number) and a floor record's
// smallest stored form.
constexpr long long kMinFloorBytes = 2 + 1;
constexpr long long kMinCodeBytes = 4;

bool IsElementGone(GSErrCode err)
{
    return err == APIERR_BADID || err == APIERR_BADINDEX;
}

} // namespace

// --- sub-records -------------------------------------------------------------

void CTreeCodeArray::Serialize(CArchive& archive)
{
    int count = static_cast<int>(size());
    if (!archive.SerializeCount(count, kMinCodeBytes))
        return;
    if (!archive.m_bOpen) {
        for (int code : *this)
            archive << code;
        return;
    }
    clear();
    for (int i = 0; i < count; ++i) {
        int code = 0;
        archive >> code;
        push_back(code);
    }
}

void CFloorParam::Serialize(CArchive& archive, CQuadratureParam* param)
{
    const int version = archive.GetVersion();
    archive.Serialize(m_FloorIndex);
    archive.Serialize(m_bCalc);
    if (version >= 1028)
        m_NoCalcTree.Serialize(archive);
    if (version >= 1030) {
        if (!m_Area1ObjectArray.Serialize(archive, param))
            archive.RefuseRecord();
        m_HotLinkArray.Serialize(archive);
    }
    if (version >= 1031)
        m_NoOutputTree.Serialize(archive);
}

void CFloorParamArray::Serialize(CArchive& archive, CQuadratureParam* param)
{
    int count = static_cast<int>(size());
    if (!archive.SerializeCount(count, kMinFloorBytes))
        return;
    if (!archive.m_bOpen) {
        for (CFloorParam& floor : *this)
            floor.Serialize(archive, param);
        archive << m_bCalcByFloor;
        return;
    }
    clear();
    for (int i = 0; i < count; ++i) {
        CFloorParam floor;
        floor.Serialize(archive, param);
        push_back(std::move(floor));
    }
    if (archive.GetVersion() >= 1028)
        archive >> m_bCalcByFloor;
}

// --- the record ----------------------------------------------------------------

bool CQuadratureParam::Serialize(CArchive& archive)
{
    const bool reading = archive.m_bOpen;
    const int version = archive.GetVersion();
    try {
        archive.Serialize(m_Area1Code);
        archive.Serialize(m_AreaObjectCode);
        if (reading && (!IsStoredCode(m_Area1Code) || !IsStoredCode(m_AreaObjectCode)))
            return false;
        int cutType = m_AutoCutType.m_Type;
        archive.Serialize(cutType);
        m_AutoCutType.m_Type = static_cast<CAutoCutType::AUTOCUTTYPE>(cutType);
        if (version >= 1017)
            archive.Serialize(m_AutoCutType.m_bHole);
        if (version >= 1039) {
            archive.Serialize(m_AutoCutType.m_bCross);
            archive.Serialize(m_AutoCutType.m_bMainDirection);
        }
        if (version >= 1043) {
            archive.Serialize(m_PrefsPath);
        } else if (version >= 1014) {
            std::string path = m_PrefsPath.ToCStr(CC_Japanese).Get();
            archive.Serialize(path);
            m_PrefsPath = GS::UniString(path, CC_Japanese);
        }
        if (version >= 1014) {
            m_EnvParam.Serialize(archive);
            m_EnvParamFile.Serialize(archive, CEnvParam::StoredNoLayer::Keep);
            m_FloorParamArray.Serialize(archive, this);
        } else {
            archive.Serialize(m_EnvParam.m_TriangleAttr.m_bRotate);
            archive.Serialize(m_EnvParam.m_bBlankAreaDecimals);
            if (version >= 1012)
                archive.Serialize(m_EnvParam.m_bOmitZeroLengthDigit);
        }
        if (reading) {
            if (version <= 1028) {
                CHotLinkParamArray old;
                old.LoadData();
                for (const CAutoAreaParam& record : old) {
                    if (CFloorParam* floor = m_FloorParamArray.Search(record.m_Head.floorInd))
                        floor->m_HotLinkArray.Add(record);
                }
            }
            // The automatic areas are not stored: the elements' records say.
            // One that cannot be read is left out and said; the rest stay.
            GSWriteReport(GetAutoElement2());
        }
        if (version <= 1007) {
            int unused = 0;
            archive.Serialize(unused);
        }
        if (version <= 1013)
            archive.Serialize(m_EnvParam.m_bItemNoFromFirst);
        archive.Serialize(m_CurrentTree);
        if (version <= 1013) {
            archive.Serialize(m_EnvParam.m_bCommaDrawnLength);
            archive.Serialize(m_EnvParam.m_bCommaArea);
        }
        if (version >= 1006 && version <= 1013) {
            m_EnvParam.m_RoundTypeParamArray.Serialize(archive);
            m_EnvParam.m_TriangleAttr.Serialize(archive);
            m_EnvParam.m_RectAttr.Serialize(archive);
            m_EnvParam.m_ArcAttr.Serialize(archive);
            m_EnvParam.m_TrapezoidAttr.Serialize(archive);
            m_EnvParam.m_CircleAttr.Serialize(archive);
            m_EnvParam.m_AttributeCommonParamArray.Serialize(archive);
            m_EnvParam.m_Area1ListAttr.Serialize(archive);
            m_EnvParam.m_Area4ListAttr.Serialize(archive);
            m_EnvParam.m_Area2ListAttr = m_EnvParam.m_Area4ListAttr;
        }
        if (version >= 1007 && version <= 1013)
            m_EnvParam.m_TotalAreaParam.Serialize(archive);
        if (version <= 1028) {
            CArea1ObjectArray figures;
            if (!figures.Serialize(archive, this))
                return false;
            for (CArea1Object* figure : figures) {
                if (CFloorParam* floor = m_FloorParamArray.Search(figure->m_FloorIndex))
                    floor->m_Area1ObjectArray.push_back(figure);
            }
        }
        if (reading)
            TakeBackFigures();
        if (!m_Area2ObjectArray.Serialize(archive, this))
            return false;
        if (!m_Area4ObjectArray.Serialize(archive, this))
            return false;
        m_AreaTree2.Serialize(archive, this);
        m_AreaTreeStore.Serialize(archive, this);
        if (reading) {
            // Patterns missing from either tree cannot be matched up.
            if (m_AreaTree2.m_Child.size() != m_AreaTreeStore.m_Child.size())
                return false;
            for (CFloorParam& floor : m_FloorParamArray)
                floor.m_Area1ObjectArray.SetSortIndex();
        }
        if (version >= 1006 && version <= 1013)
            m_EnvParam.m_QuadratureParamArray.SerializeEnv(archive);
        if (reading && version <= 1005)
            RepairRoundTypeParamIds();
        if (version >= 1032)
            archive.Serialize(m_OutputLayout);
        if (version >= 1033) {
            m_NoTotalTree.Serialize(archive);
            archive.Serialize(m_bTubo);
        }
        if (version >= 1034)
            archive.Serialize(m_OutputType);
        if (version >= 1041)
            m_AreaListItemArray.Serialize(archive);
        if (version >= 1044) {
            archive.Serialize(m_ExcelType);
            archive.Serialize(m_bOutputAutoArea);
        } else if (reading) {
            m_ExcelType = 0;
        }
    } catch (unsigned) {
        return false;
    }
    return true;
}

void CQuadratureParam::RepairRoundTypeParamIds()
{
    CRoundTypeParamArray& sets = m_EnvParam.m_RoundTypeParamArray;
    if (sets.empty())
        return;
    for (CAreaTree& pattern : m_AreaTree2.m_Child) {
        if (sets.Search(pattern.m_RoundTypeParamID) == nullptr)
            pattern.m_RoundTypeParamID = sets.front().m_ID;
    }
}

void CQuadratureParam::DropFiguresWithoutElement()
{
    CArea1ObjectPtrArray dropped;
    for (CFloorParam& floor : m_FloorParamArray) {
        CArea1ObjectArray& figures = floor.m_Area1ObjectArray;
        for (auto it = figures.begin(); it != figures.end();) {
            API_Elem_Head head{};
            head.guid = GSGuid2APIGuid((*it)->m_ElementGuid);
            if (IsElementGone(ACAPI_Element_GetHeader(&head))) {
                dropped.push_back(*it);
                it = figures.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (dropped.empty())
        return;
    // A document kept in memory may hold them in elements; its tree's undo
    // does not reach back over the drop.
    m_Area2ObjectArray.Remove(dropped);
    ClearUndo2();
}

void CQuadratureParam::TakeBackFigures()
{
    GetElement2();
    DropFiguresWithoutElement();
}

std::vector<char> CQuadratureParam::StoredForm() const
{
    CQuadratureParam copy(*this);
    for (CArea2Object& element : copy.m_Area2ObjectArray)
        std::erase_if(element.m_FloorArray, [](const CArea2ObjectFloor& record) { return record.IsBlank(); });
    CArchiveOld archive(kRecordName);
    archive.Save(kVersion);
    const bool written = copy.Serialize(archive);
    std::vector<char> bytes = archive.TakeWritten();
    if (!written)
        bytes.clear();
    return bytes;
}

int CQuadratureParam::SaveData()
{
    if (m_pKeptRecord != nullptr) {
        // An unreadable record stays in the project until the user changes
        // the document made in its place; what opening the palettes fills
        // in is no change.
        const std::vector<char> form = StoredForm();
        if (!form.empty() && form == *m_pKeptRecord)
            return NoError;
        m_pKeptRecord.reset();
    }
    CArchiveOld archive(kRecordName);
    archive.Save(kVersion);
    if (!Serialize(archive))
        return archive.GetError() != NoError ? archive.GetError() : APIERR_GENERAL;
    const int err = archive.Store();
    return err;
}

// --- loading ---------------------------------------------------------------------

int CQuadratureParam::LoadData2(bool skipRecord)
{
    // A reload that fails keeps what was in memory.
    CQuadratureParam before(*this);
    // The document in memory stays in place of an unreadable record (the
    // palette's close box keeps it), with the record it stands for, if any:
    // a document made anew for the same record still leaves it alone.
    const CQuadratureParam* kept = before.m_AreaTree2.m_Child.empty() ? nullptr : &before;
    m_pKeptRecord.reset();
    Clear();
    LoadDefault();
    m_AreaListItemArray.Initialize();

    int status = 0;
    bool damaged = false;
    ACAPI_CallUndoableCommand(GS::UniString(u"求積読込"), [&]() -> GSErrCode {
        status = LoadBody(skipRecord, kept, damaged);
        return NoError;
    });
    if (status == -1) {
        *this = before;
        return -1;
    }
    m_bRecordUnreadable = damaged;
    const bool followed = FollowStories();
    NoteShownCodes();
    // What the add-on filled in on its own since the record's form was
    // taken (stories the host added, placed figures taken in or dropped)
    // is no change of the user's: the form is taken again, unless the kept
    // document holds a change of the user's still to be stored.
    if (damaged && (kept == nullptr || m_pKeptRecord != nullptr))
        m_pKeptRecord = std::make_shared<const std::vector<char>>(StoredForm());
    return followed ? 1 : 0;
}

bool CQuadratureParam::FollowStories()
{
    API_StoryInfo info{};
    if (ACAPI_Environment(APIEnv_GetStorySettingsID, &info) != NoError || info.data == nullptr)
        return false;
    CFloorParamArray floors;
    floors.m_bCalcByFloor = m_FloorParamArray.m_bCalcByFloor;
    for (short index = info.firstStory; index <= info.lastStory; ++index) {
        const API_StoryType& story = (*info.data)[index - info.firstStory];
        GS::UniChar name[129] = {};
        std::memcpy(name, story.uName, sizeof story.uName);
        if (const CFloorParam* old = m_FloorParamArray.Search(index)) {
            floors.emplace_back(index, name, old->m_bCalc, old->m_NoCalcTree, old->m_NoOutputTree,
                                old->m_Area1ObjectArray, old->m_AutoAreaArray, old->m_HotLinkArray);
        } else {
            floors.emplace_back(index, name, true);
        }
    }
    BMKillHandle(reinterpret_cast<GSHandle*>(&info.data));
    m_FloorParamArray = std::move(floors);
    return true;
}

int CQuadratureParam::LoadBody(bool skipRecord, const CQuadratureParam* kept, bool& damaged)
{
    if (!skipRecord) {
        CArchiveOld archive(kRecordName);
        if (archive.Open() == NoError) {
            const int version = archive.GetVersion();
            if (version > kVersion)
                return -1;
            if (version < kOldestVersion) {
                // Not read, and kept in the project as a damaged one is.
                damaged = true;
            } else {
                // Bytes left over mean that a count or a length was read
                // wrong: the record does not hold together.
                // Settings read before the damage showed may hold any value:
                // a damaged record leaves the document as it was before.
                const CQuadratureParam fresh(*this);
                if (!Serialize(archive) || archive.GetRemaining() != 0) {
                    *this = fresh;
                    damaged = true;
                }
                if (version <= 1012 && !m_AreaTree2.m_Child.empty()) {
                    for (CAreaTree& node : m_AreaTree2.m_Child.front().m_Child) {
                        if (node.m_Child.size() != 1)
                            continue;
                        node.m_RoundTypeParamID = node.m_Child.front().m_RoundTypeParamID;
                        node.m_Child.front().m_RoundTypeParamID = 0;
                    }
                    if (m_CurrentTree != 0 && m_AreaTree2.Search(m_CurrentTree) != nullptr) {
                        CAreaTree* node = m_AreaTree2.Search(m_CurrentTree);
                        if (CAreaTree* parent = m_AreaTree2.GetParent(node))
                            m_CurrentTree = parent->m_AreaCode;
                    }
                }
                // Figures of these documents carry no operator yet.
                if (version <= 1018) {
                    for (CFloorParam& floor : m_FloorParamArray)
                        for (CAutoAreaParam& area : floor.m_AutoAreaArray)
                            area.CheckOldAutoArea(this);
                }
            }
        }
    }
    if (damaged) {
        if (kept != nullptr)
            *this = *kept;
        // The figures placed in the project stay there. The document made
        // or kept in place of the record takes them all in now, as reading
        // a record does: taken in one by one at later readings, under codes
        // that new figures had been given meanwhile, some were dropped for
        // a while; and the host may have deleted or copied some since the
        // kept document was shown.
        FollowStories();
        TakeBackFigures();
        for (CFloorParam& floor : m_FloorParamArray)
            floor.m_Area1ObjectArray.SetSortIndex();
    }
    RepairPatterns();
    QEL_ASSERT(m_AreaTree2.m_Child.size() == m_AreaTreeStore.m_Child.size());
    m_AreaTree2.SetItemNo(this);
    auto& patterns = m_AreaTree2.m_Child;

    for (CAreaTree& pattern : patterns) {
        for (CAreaTree& child : pattern.m_Child) {
            CAreaTreeIndentArray rows;
            CAreaTree::GetFlat(child, 0, rows);
            std::vector<CAreaObject*> objects;
            for (CAreaTreeIndent& row : rows) {
                if (CAreaObject* object = SearchAreaObject(row.m_Tree.m_AreaCode))
                    objects.push_back(object);
            }
            AreaObjectSetSortIndex(objects);
        }
    }

    RepairRoundingSets();
    // Figures drawn under another rounding than the document's get their
    // texts again; host codes are never -1, the refusal's status.
    const int status = ReplaceFigures(true, true);
    // Every reading ends with the change test of every automatic area.
    CheckAutoArea();
    return status;
}

void CQuadratureParam::RepairRoundingSets()
{
    GS::UniString message;
    CRoundTypeParamArray& sets = m_EnvParam.m_RoundTypeParamArray;
    for (CAreaTree& pattern : m_AreaTree2.m_Child) {
        const CAreaObject* folder = SearchAreaObject(pattern.m_AreaCode);
        if (folder == nullptr || sets.empty() || sets.Search(pattern.m_RoundTypeParamID) != nullptr)
            continue;
        pattern.m_RoundTypeParamID = sets.front().m_ID;
        message += folder->m_NameArray.m_CommonName;
        message += GS::UniString(u" の端数処理が見つかりません。\n");
        message += sets.front().m_Name;
        message += GS::UniString(u" に再設定しました\n\n");
    }
    if (!message.IsEmpty())
        GSWriteReport(message);
}

void CQuadratureParam::RepairPatterns()
{
    if (m_AreaTree2.m_Child.empty())
        MakeDefaultPattern();
    // A pattern without its one top folder cannot be shown or computed.
    auto& patterns = m_AreaTree2.m_Child;
    for (std::size_t i = 0; i < patterns.size();) {
        if (patterns[i].m_Child.size() != 1) {
            patterns.erase(patterns.begin() + static_cast<long>(i));
            if (i < m_AreaTreeStore.m_Child.size())
                m_AreaTreeStore.m_Child.erase(m_AreaTreeStore.m_Child.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    if (patterns.empty())
        MakeDefaultPattern();
    bool currentFound = false;
    for (const CAreaTree& pattern : patterns)
        currentFound = currentFound || pattern.m_AreaCode == m_CurrentTree;
    if (!currentFound)
        m_CurrentTree = patterns.front().m_AreaCode;
}

void CQuadratureParam::MakeDefaultPattern()
{
    m_AreaTree2.Clear();
    m_AreaTreeStore.Clear();
    // A stored counter below the items' codes (negative, say) would give the
    // new folders codes that name nothing or another item.
    m_AreaObjectCode = std::max(m_AreaObjectCode, 0);
    for (const CArea2Object& item : m_Area2ObjectArray)
        m_AreaObjectCode = std::max(m_AreaObjectCode, item.m_Code);
    for (const CArea4Object& item : m_Area4ObjectArray)
        m_AreaObjectCode = std::max(m_AreaObjectCode, item.m_Code);
    CQuadratureParam scratch;
    scratch.m_EnvParam = m_EnvParam;
    const GS::UniString path = GS::UniString(GetExecFolder(), CC_UTF8) + GS::UniString(kPatternFileName);
    if (scratch.m_AreaTree2.Load3(&scratch, path) > 0 && !scratch.m_AreaTree2.m_Child.empty() &&
        scratch.m_AreaTree2.m_Child.front().m_Child.size() == 1) {
        m_AreaTree2.InsertTree(this, scratch, scratch.m_AreaTree2.m_Child.front());
    }
    if (m_AreaTree2.m_Child.empty() || m_AreaTree2.m_Child.front().m_Child.size() != 1) {
        m_AreaTree2.Clear();
        const CRoundTypeItem rule{CRoundTypeTable::ROUNDTYPE_DOWN, 2};
        int codes[2] = {};
        for (int& code : codes) {
            code = ++m_AreaObjectCode;
            m_Area4ObjectArray.emplace_back(this, CAreaNameArray(u"未定義"), code,
                                            static_cast<CArea2ListTypeTable::LISTTYPE>(1),
                                            static_cast<CItemType1Table::ITEMTYPE>(7),
                                            static_cast<CItemType2Table::ITEMTYPE>(3), -1, -1);
        }
        m_AreaTree2.Insert2(0, codes[0], rule, rule);
        m_AreaTree2.Insert2(codes[0], codes[1], rule, rule);
    }
    m_AreaTreeStore = m_AreaTree2;
}

// --- defaults ------------------------------------------------------------------

std::string CQuadratureParam::GetExecFolder()
{
    IO::Location own;
    if (ACAPI_GetOwnLocation(&own) != NoError)
        return {};
    own.DeleteLastLocalName();
    GS::UniString path;
    if (own.ToPath(&path) != NoError)
        return {};
    return std::string(path.ToCStr(CC_UTF8).Get()) + "/";
}

std::string CQuadratureParam::GetAppDataPath()
{
    IO::Location folder;
    IO::FileSystem::GetSpecialLocation(static_cast<IO::FileSystem::SpecLocId>(13), &folder);
    for (const char* name : {"VORNA Software", "DiverODU24", "ソルカ"}) {
        folder.AppendToLocal(IO::Name(name));
        IO::FileSystem::CreateFolder(folder);
    }
    GS::UniString path;
    folder.ToPath(&path);
    return std::string(path.ToCStr(CC_UTF8).Get()) + "/";
}

void CQuadratureParam::LoadDefault()
{
    const GS::UniString first = GS::UniString(GetExecFolder(), CC_UTF8) + m_PrefsFileName;
    if (m_EnvParam.LoadData(first)) {
        m_PrefsPath = first;
        m_EnvParamFile = m_EnvParam;
        return;
    }
    const GS::UniString second = GS::UniString(GetAppDataPath(), CC_UTF8) + m_PrefsFileName;
    if (m_EnvParam.LoadData(second)) {
        m_PrefsPath = second;
        m_EnvParamFile = m_EnvParam;
        return;
    }
    m_PrefsPath = GS::UniString();
    m_EnvParamFile = CEnvParam();
}
