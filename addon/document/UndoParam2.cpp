#include "addon/document/UndoParam2.hpp"

#include "addon/document/FloorParam.hpp"
#include "addon/document/QuadratureParam.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

CUndoParam2::CUndoParam2(CAreaTree& tree, CFloorParamArray& floors, CArea2ObjectArray& elements,
                         CArea4ObjectArray& folders, int area1Code, int areaObjectCode) :
    m_AreaTree(tree), m_Area2ObjectArray(elements), m_Area4ObjectArray(folders), m_Area1Code(area1Code),
    m_AreaObjectCode(areaObjectCode)
{
    m_Area1Array.reserve(floors.size());
    for (const CFloorParam& floor : floors)
        m_Area1Array.push_back(floor.m_Area1ObjectArray);
}

void CUndoParam2::clear()
{
    m_AreaTree.Clear();
    m_Area1Array.clear();
    m_Area2ObjectArray.clear();
    m_Area4ObjectArray.clear();
}

bool CUndoParam2::operator==(const CUndoParam2& other) const
{
    return m_AreaTree == other.m_AreaTree && m_Area1Array == other.m_Area1Array &&
           m_Area2ObjectArray == other.m_Area2ObjectArray && m_Area4ObjectArray == other.m_Area4ObjectArray &&
           m_Area1Code == other.m_Area1Code && m_AreaObjectCode == other.m_AreaObjectCode;
}

bool CUndoParam2Array::operator==(const CUndoParam2Array& other) const
{
    return static_cast<const std::vector<CUndoParam2>&>(*this) == other;
}

void CQuadratureParam::SetUndo2()
{
    m_UndoParam2.emplace_back(m_AreaTree2, m_FloorParamArray, m_Area2ObjectArray, m_Area4ObjectArray, m_Area1Code,
                              m_AreaObjectCode);
}

namespace {

// The figures placed now and those a snapshot listed, by object and by
// element: the host's undo brings a deleted figure back as a new object of
// the same element.
class CFigureIndex {
public:
    void Add(CArea1Object* figure)
    {
        if (figure == nullptr)
            return;
        m_Objects.insert(figure);
        if (!figure->m_ElementGuid.IsNull())
            m_Elements.emplace(figure->m_ElementGuid, figure);
    }
    // The figure that stands for the given one here; null when none does.
    CArea1Object* Find(CArea1Object* figure) const
    {
        if (m_Objects.count(figure) != 0)
            return figure;
        if (figure->m_ElementGuid.IsNull())
            return nullptr;
        const auto it = m_Elements.find(figure->m_ElementGuid);
        return it != m_Elements.end() ? it->second : nullptr;
    }

private:
    std::unordered_set<const CArea1Object*> m_Objects;
    std::unordered_map<GS::Guid, CArea1Object*> m_Elements;
};

// The snapshot's entries of the figures still placed, on the figure that
// stands for each now; the entries of figures gone since leave.
void KeepPlacedEntries(CArea2ObjectArray& elements, const CFigureIndex& placed)
{
    for (CArea2Object& element : elements) {
        for (CArea2ObjectFloor& record : element.m_FloorArray) {
            CArea2ListArray2& entries = record.m_Area2ListArray;
            std::unordered_set<const CArea1Object*> seen;
            std::erase_if(entries, [&](CArea2List& entry) {
                if (entry.m_pArea1 == nullptr)
                    return false;
                CArea1Object* now = placed.Find(entry.m_pArea1);
                if (now == nullptr || !seen.insert(now).second)
                    return true;
                entry.m_pArea1 = now;
                return false;
            });
        }
    }
}

// The places that figures placed since the snapshot (drawn, or brought back
// by the host's undo) hold now go over into the restored elements, from the
// lowest place up so that each lands where it is.
void KeepNewEntries(CArea2ObjectArray& restored, CArea2ObjectArray& present, const CFigureIndex& placed,
                    const CFigureIndex& listed)
{
    for (CArea2Object& now : present) {
        CArea2Object* element = restored.Search(now.m_Code);
        if (element == nullptr)
            continue;
        for (const CArea2ObjectFloor& record : now.m_FloorArray) {
            CArea2ObjectFloor* target = nullptr;
            const CArea2ListArray2& entries = record.m_Area2ListArray;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                CArea1Object* figure = entries[i].m_pArea1;
                if (figure == nullptr || placed.Find(figure) != figure || listed.Find(figure) != nullptr)
                    continue;
                if (target == nullptr)
                    target = element->m_FloorArray.SearchFloor(record.m_FloorIndex);
                CArea2ListArray2& into = target->m_Area2ListArray;
                if (into.Search(figure) != nullptr)
                    continue;
                into.insert(into.begin() + static_cast<std::ptrdiff_t>(std::min(i, into.size())), entries[i]);
            }
        }
    }
}

} // namespace

void CQuadratureParam::DoUndo2()
{
    if (m_UndoParam2.empty())
        return;
    CUndoParam2& top = m_UndoParam2.back();
    // Snapshots taken under another list of stories cannot be laid over
    // this one: they are dropped rather than half restored.
    if (top.m_Area1Array.size() != m_FloorParamArray.size()) {
        ClearUndo2();
        return;
    }
    // The tree's commands never change the stories' figure lists, so those
    // stay as they are: figures drawn, deleted or brought back since by
    // other means (the palettes, the host and its undo) keep their state,
    // and the elements follow them.
    CFigureIndex placed;
    CFigureIndex listed;
    for (std::size_t i = 0; i < m_FloorParamArray.size(); ++i) {
        for (CArea1Object* figure : m_FloorParamArray[i].m_Area1ObjectArray)
            placed.Add(figure);
        for (CArea1Object* figure : top.m_Area1Array[i])
            listed.Add(figure);
    }
    CArea2ObjectArray present = std::move(m_Area2ObjectArray);
    m_AreaTree2.Clear();
    m_Area2ObjectArray.clear();
    m_Area4ObjectArray.clear();
    m_AreaTree2 = top.m_AreaTree;
    m_Area2ObjectArray = top.m_Area2ObjectArray;
    m_Area4ObjectArray = top.m_Area4ObjectArray;
    KeepPlacedEntries(m_Area2ObjectArray, placed);
    KeepNewEntries(m_Area2ObjectArray, present, placed, listed);
    // Figure codes handed out since stay used.
    m_AreaObjectCode = top.m_AreaObjectCode;
    m_UndoParam2.pop_back();
}

void CQuadratureParam::ClearUndo2()
{
    m_UndoParam2.clear();
}
