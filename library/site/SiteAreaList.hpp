#pragma once
// Lists of zoning polygons (use districts, regulation zones) and their old
// flat form: one SITESAREATag head per polygon and one shared XY_FPAIR point
// pool, each head naming its first point in the pool.

#include "library/geometry/QelArea.hpp"
#include "library/site/SiteText.hpp"

#include <algorithm>
#include <string>
#include <vector>

template <class Area>
class CSiteAreaList : public CQelObjectArray {
public:
    CQelObjectVector<Area> m_Items;

    int GetSize() const override { return m_Items.GetSize(); }
    CQelObject* GetElement(int Index) override { return m_Items.GetElement(Index); }
    void AddElement(CQelObject* pItem) override { m_Items.AddElement(pItem); }
    void Erase(int Index) override { m_Items.Erase(Index); }

    bool operator==(const CSiteAreaList& other) const { return QelListEqual(m_Items, other.m_Items); }
    bool operator!=(const CSiteAreaList& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CSiteAreaList& other) const { return QelListNearlyEqual(m_Items, other.m_Items); }

protected:
    // "title, 辺数, n, m" for differing counts, then the items both hold
    // under "title, index".
    void CompareItems(const char* title, const CSiteAreaList& other, std::vector<std::string>& lines) const
    {
        if (GetSize() != other.GetSize()) SiteAppend(lines, "%s, 辺数, %d, %d", title, GetSize(), other.GetSize());
        const size_t n = std::min(m_Items.size(), other.m_Items.size());
        for (size_t i = 0; i < n; ++i)
            m_Items[i].CompareData(SiteFormat("%s, %d", title, static_cast<int>(i)).c_str(), other.m_Items[i], lines);
    }

    bool SerializeItems(CQelArchive2& ar, const char* className, size_t minItemBytes)
    {
        ar.SerializeClassTag(className, 2);
        return QelSerializeList(ar, static_cast<std::vector<Area>&>(m_Items), minItemBytes);
    }
};

template <class Area>
int QelPoolSize(const std::vector<Area>& areas)
{
    size_t total = 0;
    for (const Area& a : areas) total += a.size();
    return static_cast<int>(total);
}

// Writes every polygon's head and points; the pool holds QelPoolSize points.
template <class Area>
void QelPoolWrite(const std::vector<Area>& areas, SITESAREATag* heads, XY_FPAIR* pool)
{
    int first = 0;
    for (size_t i = 0; i < areas.size(); ++i) {
        const Area& a = areas[i];
        a.GetOldDef(heads[i]);
        heads[i].first = static_cast<int16_t>(first);
        for (const CQelCoord2D& p : a) pool[first++] = XY_FPAIR{static_cast<float>(p.m_x), static_cast<float>(p.m_y)};
    }
}

// Bounds and vertices of one polygon from its head; a negative count or
// first index reads no point.
template <class Area>
void QelPoolRead(Area& area, const SITESAREATag& head, const XY_FPAIR* pool)
{
    area.clear();
    area.m_MaxX = head.maxx;
    area.m_MinX = head.minx;
    area.m_MaxY = head.maxy;
    area.m_MinY = head.miny;
    if (!pool || head.count <= 0 || head.first < 0) return;
    for (int k = 0; k < head.count; ++k) {
        const XY_FPAIR& p = pool[head.first + k];
        area.push_back(CQelCoord2D(p.x, p.y));
    }
}
