// The copy of the reference story's figures to other stories.

#include "addon/dialogs/DlgSettingFloor.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "platform/progress/DlgProgress.hpp"

#include <map>

namespace {

// The entries of the source record for the copied figures, carried over to
// the target record with the operator, rounding and break of the first
// entry that holds each figure.
void CopyEntries(const CArea2ObjectFloor& source, CArea2ObjectFloor& target,
                 const std::map<int, CArea1Object*>& copies)
{
    // Each source entry whose figure was copied adds one entry to the target. Entries with no
    // figure, or whose code was not copied, add nothing.
    for (const CArea2List& entry : source.m_Area2ListArray) {
        if (entry.m_pArea1 == nullptr)
            continue;
        auto copy = copies.find(entry.m_pArea1->m_Code);
        if (copy == copies.end())
            continue;
        // `first` is never null, because `entry` itself matches. If a code appears in several
        // entries, every added entry takes the first one's operator, rounding and break.
        const CArea2List* first = nullptr;
        for (const CArea2List& other : source.m_Area2ListArray)
            if (other.m_pArea1 != nullptr && other.m_pArea1->m_Code == entry.m_pArea1->m_Code) {
                first = &other;
                break;
            }
        // The added entry points at the copied figure, not the source one.
        CArea2List added(copy->second, first->m_Operator);
        added.m_RoundType = first->m_RoundType;
        added.m_CrMark = first->m_CrMark;
        target.m_Area2ListArray.push_back(added);
    }
}

} // namespace

int CQuadratureParam::FloorCopy()
{
    CDlgFloorCopy dlg(this);
    // A cancelled dialog returns NoError and changes nothing.
    if (dlg.DoModal() != DG_OK)
        return NoError;
    const short reference = dlg.m_RefFloor;

    std::vector<CArea1Object*> sources;
    // With no record for the reference story, `sources` stays empty. Checked targets are still
    // cleared below.
    if (const CFloorParam* record = m_FloorParamArray.Search(reference))
        sources.assign(record->m_Area1ObjectArray.begin(), record->m_Area1ObjectArray.end());

    CDlgProgress progress;
    progress.OpenProgress(GS::UniString(), true);
    progress.SetPhase(static_cast<int>(m_FloorParamArray.size()), GS::UniString());
    int result = NoError;
    for (std::size_t position = 0; position < m_FloorParamArray.size() && result == NoError; ++position) {
        // m_TargetArray is indexed by position in m_FloorParamArray. Positions beyond its end
        // count as unchecked.
        if (position >= dlg.m_TargetArray.size() || !dlg.m_TargetArray[position])
            continue;
        const short target = m_FloorParamArray[position].m_FloorIndex;
        if (target == reference)
            continue;
        // The target's figures and their elements are removed before copying, so a target ends up
        // holding only copies.
        DeleteArea1(target);
        progress.SetRange(static_cast<int>(sources.size() + m_Area2ObjectArray.size()), GS::UniString());

        std::map<int, CArea1Object*> copies;
        for (CArea1Object* figure : sources) {
            result = figure->CopyObject(this, target);
            if (result != NoError)
                break;
            CFloorParam* record = m_FloorParamArray.Search(target);
            // The copy is read back as the last figure of the target record. It is keyed by the
            // source's code so that CopyEntries can map entries over.
            if (record != nullptr && !record->m_Area1ObjectArray.empty())
                copies[figure->m_Code] = record->m_Area1ObjectArray.back();
            progress.StepIt();
            // A cancel stops all stories. Targets already done keep their copies.
            if (progress.CheckAbort()) {
                result = APIERR_CANCEL;
                break;
            }
        }
        if (result != NoError)
            break;

        for (CArea2Object& element : m_Area2ObjectArray) {
            // Looking up one record may add the other: the target is taken
            // again once both exist.
            element.m_FloorArray.SearchFloor(target);
            const CArea2ObjectFloor source = *element.m_FloorArray.SearchFloor(reference);
            // The target is looked up only after `source` was taken by value.
            CopyEntries(source, *element.m_FloorArray.SearchFloor(target), copies);
            progress.StepIt();
            if (progress.CheckAbort()) {
                result = APIERR_CANCEL;
                break;
            }
        }
    }
    progress.Close();
    return result;
}
