#pragma once
// The document of one project: its calculation trees, elements, folders,
// story records and figures, the fixed code tables, the settings, and the
// rounding engine and number texts that every area and length goes through.
// The same class serves as a stored calculation pattern.

#include <climits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "addon/areas/Area2Object.hpp"
#include "addon/areas/Area4Object.hpp"
#include "addon/areas/AreaTree.hpp"
#include "addon/areas/Table.hpp"
#include "addon/document/AreaListItem.hpp"
#include "addon/document/AutoCutType.hpp"
#include "addon/document/EnvParam.hpp"
#include "addon/document/FloorParam.hpp"
#include "addon/document/PaiTable.hpp"
#include "addon/document/RoundTypeParam.hpp"
#include "addon/document/UndoParam2.hpp"
#include "addon/figures/AutoAreaDivide.hpp"

class CArchive;
class CDlgProgress;
class CQelFileIO;
class CSelectList;

class CQuadratureParam {
public:
    // Versions of the document record: the one written, the oldest read.
    static constexpr int kVersion = 1047;
    static constexpr int kOldestVersion = 1003;
    // Figure and item codes are handed out by counting up. A stored code or
    // counter beyond this either way is damage, so that no counter can run
    // over and no code's negation overflows. (Negative counters of older
    // files are repaired where they are used.)
    static constexpr int kMaxCode = INT_MAX / 2;
    static bool IsStoredCode(int code) { return code >= -kMaxCode && code <= kMaxCode; }

    CQuadratureParam();
    CQuadratureParam(const CQuadratureParam&) = default;
    CQuadratureParam& operator=(const CQuadratureParam&) = default;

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

    // --- internal undo stack (UndoParam2.cpp) -------------------------------
    void SetUndo2();
    // Restores the top snapshot; the figure code counter stays.
    void DoUndo2();
    void ClearUndo2();

    // --- record, loading and saving (QuadratureParamStorage.cpp) -------------
    // Reads or writes the record by the archive's mode; false when it could
    // not be read completely.
    bool Serialize(CArchive& archive);
    // Writes the record "QUADRATURE": 0 or the host's error.
    int SaveData();
    // Rebuilds the document from the project: -1 for a record of a newer
    // version (refused), 1 when the floor list follows the stories, 0 when
    // the stories could not be read.
    int LoadData2(bool skipRecord);
    // True after a load that found the project's record unreadable (damaged,
    // or older than the oldest version read): the record stays in the
    // project until a changed document is saved over it.
    bool RecordUnreadable() const { return m_bRecordUnreadable; }
    // After reading patterns: a pattern without its one top folder is
    // dropped, none left gives the default pattern, and a current code that
    // names no pattern falls back to the first one.
    void RepairPatterns();
    // A pattern that names no rounding set takes the first set, and the user
    // is told which patterns were set anew.
    void RepairRoundingSets();
    // The settings, the settings file's settings and its path.
    void LoadDefault();
    // The per-user data folder, with a trailing separator; made when missing.
    static std::string GetAppDataPath();
    // The folder of the add-on, with a trailing separator.
    static std::string GetExecFolder();

    // --- figures and elements (QuadratureParamFigures.cpp) --------------------
    // Takes the placed figure objects back into their stories' lists: 0 or
    // the host's error, already shown to the user.
    int GetElement2();
    // Places the figures that have an element again, story by story under a
    // progress window that a cancel does not stop: every one, or with
    // onlyOutdated those whose dimension texts differ from the rounding's.
    // The last re-placing's result, 0 when none ran.
    int ReplaceFigures(bool keepStyles, bool onlyOutdated);
    // The largest figure code in the elements' user data; 0 when none.
    int GetMaxCodeOfElements(const GS::Array<API_Guid>& elements);
    // Removes every figure of the story with its element and its entries.
    void DeleteArea1(short floor);
    // Removes the figures of the current story once their elements are
    // reserved: 0 or the host's error, nothing changed on failure.
    int DoDeleteArea1(const CArea1ObjectPtrArray& figures);
    bool GetTeamworkStatus2(const GS::PagedArray<API_Guid, 8>& elements);
    // Copies the current story's figures and their entries to the stories
    // the user ticks (QuadratureParamFloorCopy.cpp): 0, the user's cancel
    // or the host's error; what was copied before a stop stays.
    int FloorCopy();
    int DoTeamworkReceive(GS::PagedArray<API_Guid, 8> elements);

    // --- codes shown, by element ---------------------------------------------
    // The host's undo can take back a code the add-on wrote into an element
    // (the loading command writes one into each copy it takes in), while the
    // code stays shown. The last code shown for each element is remembered
    // for the project open, whichever way the palette was closed, so that
    // the element's figure keeps it: taken back at an opening, restored by
    // a redo, or reloaded after the undo. No part of the record.
    void NoteShownCode(const CArea1Object& figure);
    // Every figure of the story lists.
    void NoteShownCodes();
    // The code last shown for the element; 0 when none.
    int ShownCode(const GS::Guid& element) const;
    // For another project.
    void ForgetShownCodes() { m_ShownCodes.clear(); }

    // --- automatic areas (addon/figures/AutoArea*.cpp) ------------------------
    // Slabs, zones and fills, and polylines whose first and last points meet.
    bool IsAutoElement(API_Element& element);
    // The element's outline, every contour or the outer one only.
    int GetAutoElement(API_Elem_Head& head, bool holes, CQelCoord3DCrsPntArrayArray& outline);
    int ElementToQelArea(API_Guid& guid, API_Polygon& polygon, bool holes, CQelCoord3DCrsPntArrayArray& outline);
    // Rebuilds every story's automatic areas from the model's elements.
    int GetAutoElement2();
    int GetAutoElement2(API_ElemTypeID type);
    // The change test of every automatic area, under a progress window.
    int CheckAutoArea();

    // --- shared figure creators (addon/figures/FigureCreators.cpp) -------------
    // Each makes one figure of its kind on the story: the next figure code,
    // the first free item number from start (read, not changed), placed,
    // dropped again when its area is nil, else listed on the story with its
    // parameters written; {figure, op} is appended to works when given.
    // 0 or the host's error.
    int AddTriangle(CQelAreaCoord2D& points, COperatorTable::OPERATOR op, std::vector<CArea1ObjectWork>* works,
                    int& start, CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering, short floor);
    int AddRect(CQelAreaCoord2D& points, COperatorTable::OPERATOR op, std::vector<CArea1ObjectWork>* works,
                int& start, CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering, short floor);
    // Sides 1 and 3 are the parallel ones.
    int AddTrapezoid(CQelAreaCoord2D& points, COperatorTable::OPERATOR op, std::vector<CArea1ObjectWork>* works,
                     int& start, CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering, short floor);
    int AddTrapezoid(CQelCoord2D& p0, CQelCoord2D& p1, CQelCoord2D& p2, CQelCoord2D& p3,
                     COperatorTable::OPERATOR op, std::vector<CArea1ObjectWork>* works, int& start,
                     CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering, short floor);
    // From an arc piece: centre, start, end.
    int AddArc(CQelAreaCoord2D& piece, COperatorTable::OPERATOR op, std::vector<CArea1ObjectWork>* works,
               int& start, CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering, short floor);
    int AddArcCenter(CQelAreaCoord2D& piece, COperatorTable::OPERATOR op, std::vector<CArea1ObjectWork>* works,
                     int& start, CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering, short floor);
    // The pieces of one contour made into figures, each taking its start
    // number from the front of the reuse list while it lasts.
    int AddPieces(const CAutoAreaPieceArray& pieces, std::vector<CArea1ObjectWork>* works, CSelectList& reuse,
                  int& start, CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering, short floor);
    int DivideContour(CQelCoord3DCrsPntArray& contour, bool hole, const CAutoCutType& cut,
                      std::vector<CArea1ObjectWork>* works, CSelectList& reuse, int& start,
                      CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering, short floor);

    // --- ordering (QuadratureParamOrder.cpp) ---------------------------------
    // 1 when a sorts after b, -1 before, 0 equal: mark text, then number.
    int CompareASCII(const CArea1Object* a, const CArea1Object* b);
    int CompareASCII(const CAreaObject* a, const CAreaObject* b);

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

    // --- outputs (addon/output) -------------------------------------------------
    // The schedules of every pattern into one CSV file: 0, the user's cancel
    // when no file was chosen, or the error already shown.
    int ToCsv();
    // The totals table of the current pattern; true when the user cancelled.
    bool CsvOutputList2(CQelFileIO& file, CDlgProgress& progress, GS::UniString& title);
    // The room list of the current pattern's automatic areas.
    int CsvOutputList3(CQelFileIO& file, CDlgProgress& progress, GS::UniString& title);
    // The worksheets of every story, then the building-area worksheets.
    int Output();
    // Removes the add-on's tagged texts and lines of the floor plan.
    int DeleteObject();
    // There is no Excel output: does nothing.
    int ToExcel() { return 0; }

    short m_ListType = 3;
    bool m_bOutputAutoArea = true;
    int m_ExcelType = 1;
    int m_OutputLayout = 1;
    int m_OutputType = 2;
    CUndoParam2Array m_UndoParam2;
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
    CEnvParam m_EnvParamFile;
    GS::UniString m_PrefsPath;
    CAutoCutType m_AutoCutType;
    int m_CurrentTree = 0;
    CTreeCodeArray m_NoTotalTree;
    bool m_bTubo = false;
    CAreaListItemArray m_AreaListItemArray;
    short m_UserId = 0;
    bool m_bTotalWorksheet = false;
    GS::UniString m_PrefsFileName{u"ソルカ　設定ファイル Pava.dat"};

private:
    // The body of the undoable loading command: -1 for a newer record. Over
    // an unreadable record the kept document, when given, goes on in place
    // of the default one.
    int LoadBody(bool skipRecord, const CQuadratureParam* kept, bool& damaged);
    void MakeDefaultPattern();
    void RepairRoundTypeParamIds();
    // Drops the figures whose placed element is gone, with their entries in
    // elements and the snapshots that hold them.
    void DropFiguresWithoutElement();
    // The placed figure objects taken into the story lists, without those
    // whose element is gone.
    void TakeBackFigures();
    // One floor record per story of the host, in story order, keeping the
    // records of stories that exist; false when the stories cannot be read.
    bool FollowStories();
    // The record as written, less the story records of elements that hold
    // nothing there (the palettes make them as they show an element): what
    // tells whether the user changed the document. Empty when it cannot be
    // written.
    std::vector<char> StoredForm() const;

    // The rounding set of the current pattern; the first set when the
    // pattern names none, a default set when the list is empty.
    CRoundTypeParam& GetRoundTypeParam();

    CRoundTypeParam m_FallbackRoundTypeParam;
    // The stored form of the document made in place of an unreadable
    // record, while that record stays in the project: saving leaves it
    // until the document's stored form changes.
    std::shared_ptr<const std::vector<char>> m_pKeptRecord;
    bool m_bRecordUnreadable = false;
    // Kept by Clear(): the palette clears the document on closing.
    std::unordered_map<GS::Guid, int> m_ShownCodes;
    // The figures this document owns; copies share them.
    std::vector<std::shared_ptr<CArea1Object>> m_Area1Store;
};

// Gives the objects their list positions as sort indices unless the indices
// are exactly 0..n-1 already.
void AreaObjectSetSortIndex(std::vector<CAreaObject*>& objects);
