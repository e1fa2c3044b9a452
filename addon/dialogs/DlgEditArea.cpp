/*
 * Parses typed area texts and runs the two dialogs that edit a calculation-tree node: the element
 * dialog (CDlgEditArea2) and the subtotal folder dialog (CDlgEditArea4). Their common base fills
 * and reads the rounding-rule popups and the element and pattern names, each name editable only
 * when its constructor flag allows it. The element dialog also keeps a calculation mode and a
 * manual area held in 1e-6 m² units, which ReadTypedArea makes from typed text. The folder dialog
 * shows the document's layer without letting it change.
 */
#include "addon/dialogs/DlgEditArea.hpp"

#include "addon/dialogs/DlgRoundRule.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/report/GSWriteReport.hpp"

#include <cctype>
#include <string>

namespace {

constexpr short kPatternNameEdit = 5;
constexpr short kNameEdit = 7;
constexpr short kAllFloorType = 10;
constexpr short kAllFloorDigit = 11;
constexpr short kFloorType = 13;
constexpr short kFloorDigit = 14;

// Items of the element dialog.
constexpr short kModeList = 16;
constexpr short kModeAuto = 17;
constexpr short kModeAutoList = 18;
constexpr short kModeManual = 19;
constexpr short kManualEquation = 21;
constexpr short kManualArea = 23;

// Item of the folder dialog.
constexpr short kLayer = 15;

// Exponents beyond this give a value no area holds, or 0.
constexpr long long kExponentCap = 100000;

// Matches a lowercase word at position at, ignoring the case of s; running past the end of s
// fails.
bool StartsWithNoCase(const std::string& s, std::size_t at, const char* word)
{
    for (std::size_t k = 0; word[k] != '\0'; ++k)
        if (at + k >= s.size() || std::tolower(static_cast<unsigned char>(s[at + k])) != word[k])
            return false;
    return true;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// Accepts text like the shown areas: leading spaces, a sign, digits with commas only before the
// point and only after a first digit, one point, and an optional exponent. Parsing stops at the
// first other character, so '12 m²' reads as 12 square metres. Text with no digits, such as '-',
// gives 0 and true; 'inf', 'nan' and a result beyond long long give false and leave area
// unchanged.
bool ReadTypedArea(const GS::UniString& text, long long& area)
{
    const std::string s = text.ToCStr(CC_UTF8).Get();
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (StartsWithNoCase(s, i, "inf") || StartsWithNoCase(s, i, "nan"))
        return false;

    std::string digits;
    long long pointAt = -1;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i]))
            digits += s[i];
        else if (s[i] == ',' && pointAt < 0 && !digits.empty())
            continue;  // thousands separators of the area texts
        else if (s[i] == '.' && pointAt < 0)
            pointAt = static_cast<long long>(digits.size());
        else
            break;
    }
    if (digits.empty()) {
        area = 0;
        return true;
    }
    if (pointAt < 0)
        pointAt = static_cast<long long>(digits.size());

    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            negativeExponent = s[j] == '-';
            ++j;
        }
        // Digits past the cap are still consumed but no longer added, so the exponent cannot
        // overflow.
        for (; j < s.size() && IsDigit(s[j]); ++j)
            if (exponent < kExponentCap)
                exponent = exponent * 10 + (s[j] - '0');
        if (negativeExponent)
            exponent = -exponent;
    }

    // Square metres to 1e-6 m²: the integer part of digits × 10^(point +
    // exponent + 6 − count), the places after it cut off.
    const long long wholeDigits = pointAt + exponent + 6;
    // Worked examples: '1,234.5' gives digits 12345 with the point at 4, so 4 + 0 + 6 = 10 places
    // and 1234500000. '1e-7' gives 1 + (−7) + 6 = 0 places and 0. '1e30' needs 37 places,
    // overflows and returns false.
    long long value = 0;
    for (long long k = 0; k < wholeDigits; ++k) {
        // Places beyond the typed digits are zeros, so '12.5' (digits 125, point at 2, 8 places)
        // gives 12500000.
        const int d = k < static_cast<long long>(digits.size()) ? digits[static_cast<std::size_t>(k)] - '0' : 0;
        if (__builtin_mul_overflow(value, 10LL, &value) || __builtin_add_overflow(value, d, &value))
            return false;
    }
    area = negative ? -value : value;
    return true;
}

// ---------------------------------------------------------------------------
// Common part

CDlgEditAreaCore::CDlgEditAreaCore(short resId, CQuadratureParam* param, bool editName, bool editPatternName)
    : CDGDlgCore(resId), m_pParam(param), m_bEditPatternName(editPatternName), m_bEditName(editName)
{
}

short CDlgEditAreaCore::DoMsgClose(short, short item)
{
    return item;
}

// Runs before UpdateData(false) so that SelectRule finds the entries to select; each type popup is
// offered by the rule's stored type.
void CDlgEditAreaCore::FillRulePopUps(short dialId)
{
    dlgrule::FillTypePopUp(dialId, kAllFloorType, m_pParam, m_AllFloorRoundType.m_RoundType,
                           dlgrule::Offer::ByStoredType);
    dlgrule::FillTypePopUp(dialId, kFloorType, m_pParam, m_FloorRoundType.m_RoundType,
                           dlgrule::Offer::ByStoredType);
    dlgrule::FillDigitPopUp(dialId, kAllFloorDigit);
    dlgrule::FillDigitPopUp(dialId, kFloorDigit);
}

void CDlgEditAreaCore::LoadNamesAndRules(short dialId)
{
    if (m_bEditName)
        DGSetItemText(dialId, kNameEdit, m_Name.m_CommonName);
    if (m_bEditPatternName)
        DGSetItemText(dialId, kPatternNameEdit, m_PatternName);
    dlgrule::SelectRule(dialId, kAllFloorType, kAllFloorDigit, m_AllFloorRoundType);
    dlgrule::SelectRule(dialId, kFloorType, kFloorDigit, m_FloorRoundType);
}

// A name that is not editable passes and m_PatternName keeps its value; an empty one is reported
// and refused.
bool CDlgEditAreaCore::StorePatternName(short dialId)
{
    if (!m_bEditPatternName)
        return true;
    m_PatternName = DGGetItemText(dialId, kPatternNameEdit);
    if (!m_PatternName.IsEmpty())
        return true;
    GSWriteReport(GS::UniString(u"パターン名を入力してください"));
    return false;
}

void CDlgEditAreaCore::StoreRules(short dialId)
{
    m_AllFloorRoundType = dlgrule::ReadRule(dialId, kAllFloorType, kAllFloorDigit);
    m_FloorRoundType = dlgrule::ReadRule(dialId, kFloorType, kFloorDigit);
}

void CDlgEditAreaCore::EnableNames(short dialId)
{
    EnableItem(dialId, kPatternNameEdit, m_bEditPatternName);
    EnableItem(dialId, kNameEdit, m_bEditName);
}

void CDlgEditAreaCore::ChangeType(short dialId, short item, bool defaultAllowed)
{
    // Only the type changes here; StoreRules reads the digit popup at save.
    CRoundTypeItem& rule = item == kAllFloorType ? m_AllFloorRoundType : m_FloorRoundType;
    const long long chosen = PopUpSelectedUserData(dialId, item);
    // Type none is always refused, and default is refused when not allowed; a refused pick puts
    // the popup back on the stored type. The folder dialog passes false, so picking default there
    // snaps the popup back, say to 2, and leaves the rule unchanged.
    const bool refused = chosen == CRoundTypeTable::ROUNDTYPE_NONE ||
                         (!defaultAllowed && chosen == CRoundTypeTable::ROUNDTYPE_DEFAULT);
    if (refused)
        PopUpSelectItemUserData(dialId, item, rule.m_RoundType);
    else
        rule.m_RoundType = static_cast<int>(chosen);
}

// ---------------------------------------------------------------------------
// Calculation element

CDlgEditArea2::CDlgEditArea2(CQuadratureParam* param, bool editName, bool editPatternName)
    : CDlgEditAreaCore(32522, param, editName, editPatternName)
{
}

void CDlgEditArea2::DoMsgInit(short dialId)
{
    FillRulePopUps(dialId);
    UpdateData(dialId, false);
}

void CDlgEditArea2::ShowManualArea(short dialId)
{
    // The area is written with the digits of the document's default area rule, whatever the
    // element's own rules are.
    DGSetItemText(dialId, kManualArea, m_pParam->GetAreaStr(m_ManualArea, m_pParam->GetArea1DefaultRoundType()->m_Digit));
}

bool CDlgEditArea2::UpdateData(short dialId, bool save)
{
    if (!save) {
        LoadNamesAndRules(dialId);
        DGSetItemValLong(dialId, kModeList, m_Mode == CArea2ObjectFloor::MODE_LIST ? 1 : 0);
        DGSetItemValLong(dialId, kModeAutoList, m_Mode == CArea2ObjectFloor::MODE_AUTO_LIST ? 1 : 0);
        DGSetItemValLong(dialId, kModeAuto, m_Mode == CArea2ObjectFloor::MODE_AUTO ? 1 : 0);
        DGSetItemValLong(dialId, kModeManual, m_Mode == CArea2ObjectFloor::MODE_MANUAL ? 1 : 0);
        ShowManualArea(dialId);
        DGSetItemText(dialId, kManualEquation, m_ManualEquation);
        EnableItem(dialId);
        return true;
    }
    // Save order is element name, pattern name, rules, then mode; a refused name returns before
    // the later members change.
    if (m_bEditName) {
        m_Name.m_CommonName = DGGetItemText(dialId, kNameEdit);
        if (m_Name.m_CommonName.IsEmpty()) {
            GSWriteReport(GS::UniString(u"要素名を入力してください"));
            return false;
        }
    }
    if (!StorePatternName(dialId))
        return false;
    StoreRules(dialId);
    const std::pair<short, CArea2ObjectFloor::MODE> radios[] = {{kModeList, CArea2ObjectFloor::MODE_LIST},
                                                                {kModeManual, CArea2ObjectFloor::MODE_MANUAL},
                                                                {kModeAuto, CArea2ObjectFloor::MODE_AUTO},
                                                                {kModeAutoList, CArea2ObjectFloor::MODE_AUTO_LIST}};
    // The first set radio in this order wins; if none is set, m_Mode keeps its value.
    for (const auto& [item, mode] : radios) {
        if (DGGetItemValLong(dialId, item) != 0) {
            m_Mode = mode;
            break;
        }
    }
    return true;
}

void CDlgEditArea2::EnableItem(short dialId)
{
    EnableNames(dialId);
    // The equation and area fields follow the manual radio; all four mode radios stay enabled.
    const bool manual = DGGetItemValLong(dialId, kModeManual) != 0;
    CDGDlgCore::EnableItem(dialId, kManualEquation, manual);
    CDGDlgCore::EnableItem(dialId, kManualArea, manual);
    for (short item : {kModeList, kModeAuto, kModeAutoList, kModeManual})
        CDGDlgCore::EnableItem(dialId, item, true);
}

void CDlgEditArea2::DoMsgChange(short dialId, short item, long long)
{
    switch (item) {
    case kAllFloorType:
    case kFloorType:
        ChangeType(dialId, item, true);
        break;
    case kManualEquation:
        // The equation is kept as typed, without any check.
        m_ManualEquation = DGGetItemText(dialId, kManualEquation);
        break;
    case kManualArea: {
        // A value beyond any area is refused: the area shown before stays.
        long long area = m_ManualArea;
        if (ReadTypedArea(DGGetItemText(dialId, kManualArea), area))
            m_ManualArea = area;
        // Rewriting the field shows the parsed value in the shown format, so any text the parser
        // stopped on is dropped.
        ShowManualArea(dialId);
        break;
    }
    default:
        break;
    }
    EnableItem(dialId);
}

void CDlgEditArea2::DoMsgTrack(short, short, long long) {}

void CDlgEditArea2::DoMsgResize(short dialId, DG::ResizeEventArg* arg)
{
    if (arg == nullptr || arg->subMessage != DG::Resizing)
        return;
    DGBeginMoveGrowItems(dialId);
    DGMoveItem(dialId, DG_OK, arg->hGrow, arg->vGrow);
    DGMoveItem(dialId, DG_CANCEL, arg->hGrow, arg->vGrow);
    // These three items grow in width only, while OK and Cancel move both ways.
    for (short item : {kManualEquation, short(15), short(3)})
        DGGrowItem(dialId, item, arg->hGrow, 0);
    DGEndMoveGrowItems(dialId);
}

// ---------------------------------------------------------------------------
// Subtotal folder

CDlgEditArea4::CDlgEditArea4(CQuadratureParam* param, bool editName, bool editPatternName)
    : CDlgEditAreaCore(32532, param, editName, editPatternName)
{
}

void CDlgEditArea4::DoMsgInit(short dialId)
{
    SetDialogSize(dialId, 0, 0);
    // The table must hold five entries, as many as ROUNDTYPE has codes.
    QEL_ASSERT(m_pParam->m_RoundTypeTable.size() == 5);
    FillRulePopUps(dialId);
    SetUserControlLayer(dialId, kLayer);
    UpdateData(dialId, false);
}

bool CDlgEditArea4::UpdateData(short dialId, bool save)
{
    if (!save) {
        LoadNamesAndRules(dialId);
        // The layer is shown from the document and never read back at save.
        DGUserControlSetValue(dialId, kLayer, m_pParam->GetLayer());
        EnableItem(dialId);
        return true;
    }
    if (m_bEditName) {
        // Folder names live in the host's 8-bit set.
        const GS::UniString typed = DGGetItemText(dialId, kNameEdit);
        m_Name.m_CommonName = GS::UniString(typed.ToCStr(CC_Default).Get(), CC_Default);
        if (m_Name.m_CommonName.IsEmpty()) {
            GSWriteReport(GS::UniString(u"小計名を入力してください"));
            return false;
        }
    }
    if (!StorePatternName(dialId))
        return false;
    StoreRules(dialId);
    return true;
}

void CDlgEditArea4::EnableItem(short dialId)
{
    EnableNames(dialId);
    // The layer is visible but disabled when the pattern name is editable, and hidden otherwise.
    if (m_bEditPatternName) {
        DGShowItem(dialId, kLayer);
        DGDisableItem(dialId, kLayer);
    } else {
        DGHideItem(dialId, kLayer);
    }
}

void CDlgEditArea4::DoMsgChange(short dialId, short item, long long)
{
    // Folders refuse the default type, while elements accept it.
    if (item == kAllFloorType || item == kFloorType)
        ChangeType(dialId, item, false);
    EnableItem(dialId);
}
