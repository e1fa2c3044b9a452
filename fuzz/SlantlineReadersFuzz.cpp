// Arbitrary bytes into the readers of the slant-line check's records: the
// archive forms (selector below 128; the file's first 4 bytes its version)
// and the binary records read against a budget (the file's first 4 bytes).
// What loads is compared, copied, walked and measured, as its users would;
// a check is then computed as its owner computes it: conforming building
// with check points, planned building, per-point buildings. The computed
// check is computed once more after one of its saved bytes is flipped, once
// more with one field set to an extreme value, and once more with one
// block's outline touching itself; the input picks which.
#include "FuzzScratch.hpp"
#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/slantline/LineCondExArea.hpp"
#include "library/slantline/LineCondExCondition.hpp"
#include "library/slantline/LineCondSlope.hpp"
#include "library/slantline/SphereRatioParam.hpp"
#include "library/slantline/SyasenCheck.hpp"
#include "library/slantline/SyasenCheckBlockParamArray.hpp"
#include "library/slantline/SyasenCheckBlockEdgePoint.hpp"
#include "library/slantline/SyasenCheckCalcKind.hpp"
#include "library/slantline/SyasenCheckSectionLine.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

const std::string& ScratchFile()
{
    static const std::string path = FuzzScratchPath("slantline");
    return path;
}

// Where a computed check is saved before one of its bytes is flipped.
const std::string& SavedCheckFile()
{
    static const std::string path = FuzzScratchPath("slantline", "saved");
    return path;
}

// The damage done to computed checks follows from the input, so that a
// finding replays: a hash of the input, stepped for every choice.
std::uint32_t g_Damage = 0;

std::uint32_t NextChoice()
{
    g_Damage = g_Damage * 1664525u + 1013904223u;
    return g_Damage >> 8;
}

void SeedChoices(const uint8_t* data, size_t size)
{
    std::uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    g_Damage = h;
}

void Use(const CSyasenCheckCalcKind& kind)
{
    (void)(kind == CSyasenCheckCalcKind());
    (void)kind.GetCalcTypeInfo();
    (void)kind.GetBaseBlockInfo();
    (void)kind.GetCpntInfo();
}

void Use(const CLineCondExCondition& cond)
{
    (void)(cond == CLineCondExCondition());
    Use(cond.m_CalcKind);
}

void Use(CSyasenCheckBlockEdgePoint& set)
{
    // A record's read places the points already; an archive's does not.
    if (set.m_Points.empty()) set.CalcPoint();
    (void)(set == CSyasenCheckBlockEdgePointPlan());
}

void Use(const CLineCondEx& e)
{
    (void)(e == CLineCondEx());
    (void)e.GetRoadWidth();
    (void)e._2A_and_35();
    (void)e._3A_and_35();
    (void)e.GetRinchiHeight(0.5);
    (void)e.GetRoadHeight(0.5, e.m_StartPt);
    int flags = 0;
    CQelCoord3D p;
    (void)e.CalKanwaPosition(0.5, &flags, &p);
    const CLineCondSlope slope(e);
    if (slope.IsRoad()) {
        (void)slope.CalcRoadLineParam(false);
        (void)slope.GetRoadSlopeParamOnRoad(0.5, 1.0, 1.25);
        (void)slope.GetRoadSlopeParamOnSite2(0.5, 1.0, 1.25);
    } else if (slope.IsRinchi()) {
        (void)slope.GetRinchiSlopeParam(0.5, 1.0, 1.25, e.m_RinchiHeight, 20.0);
    }
    CLineCondEx copy = e;
    copy.SetBldBack();
}

void Use(CLineCondExArea& list)
{
    const CLineCondExArea copy = list;
    (void)(copy == list);
    (void)list.GetLineCondChangeFlag(copy);
    (void)list.GetLineCondChangeFlag(CLineCondExArea(1));
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
        Use(list[static_cast<std::size_t>(i)]);
        (void)list.GetBegC(i);
        (void)list.GetEndC(i);
        (void)list.GetBegEdgeType(i);
        (void)list.GetEndEdgeType(i);
        (void)list.GetAngle(i);
        (void)list.GetPrevAngle(i);
        (void)list.GetNextAngle(i);
        double x = 0.0, y = 0.0;
        list.CalcBegHalfCutAngle(i, &x, &y);
        list.CalcEndHalfCutAngle(CQelCoord2D(), i, &x, &y);
        (void)list.GetRoadAdoptiveDistance(i, list.GetSiteNextNo(i + 1), 1);
    }
    const CLineCondSlopeArea slopes(list);
    (void)(slopes.ToLineCondExArea() == list);
    list.SetBldBack();
}

void Use(const CSyasenCheckSectionLine& line)
{
    CSyasenCheckSectionLine copy = line;
    (void)(copy == line);
    copy.SetLine();
    copy.DoReverse(1);
    (void)copy.GetCoord3D(0);
    (void)copy.GetCoord3D(1);
}

void Use(CSyasenCheckSectionLineArray& list)
{
    const CSyasenCheckSectionLineArray copy = list;
    (void)(copy == list);
    for (const CSyasenCheckSectionLine& line : list) Use(line);
}

void Use(CSphereRatioParam& r)
{
    const CSphereRatioParam copy = r;
    (void)(copy == r);
    (void)CSphereRatioParam::GetBaseValue(r.m_SphereRatio.m_BaseValue);
    (void)CSphereRatioParam::GetPlanValue(r.m_SphereRatio.m_PlanValue);
    (void)r.GetCoord3D(0);
    Use(r.m_BaseEdgePoint);
    Use(r.m_PlanEdgePoint);
    Use(r.m_SectionLine);
    CSphereRatioParamArray list;
    list.AddElement(&r);
    (void)list.IsExisted(copy);
    r.DeleteSphereRatioBaseBlock1(1);
    r.DeleteSphereRatioPlanBlock1(0);
    r.DeleteSphereWorkRatioBaseBlock1();
}

void Use(CSphereRatioParamArray& list)
{
    const CSphereRatioParamArray copy = list;
    (void)(copy == list);
    for (CSphereRatioParam& r : list) Use(r);
}

void Use(const CSyasenCheckCpntlineArray& lines)
{
    const CSyasenCheckCpntlineArray copy = lines;
    (void)(copy == lines);
    CSphereRatioParamArray points;
    for (double wanted : {1.0, 0.37}) {
        for (bool whole : {false, true}) {
            double pitch = wanted;
            lines.CreateCheckPoint(whole, &pitch, points);
        }
    }
}

// At most a few blocks of a stored list take part, so that one input stays
// quick: every check point of a radial check cuts them all again. Blocks
// that reach far are kept only where no line is measured on them.
void KeepFew(CQelBlockCubeArray& blocks, bool far)
{
    if (blocks.size() > 4) blocks.erase(blocks.begin() + 4, blocks.end());
    std::erase_if(blocks, [far](const CQelBlockCube& b) {
        return b.m_Coord.size() > 32 || (!far && std::any_of(b.m_Coord.begin(), b.m_Coord.end(), [](const CQelBlockCoord& v) {
            return !(std::fabs(v.m_x) <= 1e3 && std::fabs(v.m_y) <= 1e3);
        }));
    });
}

// A value within [lo, hi]; one that is no number becomes lo.
double Within(double v, double lo, double hi)
{
    return std::isnan(v) ? lo : std::clamp(v, lo, hi);
}

// The site the check was made on: its boundary's edge from the check's
// start to its end, at its own index when that is one of four, with the
// site 20 deep on its left; the boundary a road when the sub-number is odd.
// Otherwise an L-shaped site with re-entrant corners for the arcs.
CSyasenCheck SiteOf(const CSyasenCheckBlockParam& check)
{
    const CQelCoord2D p = check.m_BegPoint, e = check.m_EndPoint;
    const double len = std::hypot(e.m_x - p.m_x, e.m_y - p.m_y);
    std::vector<CQelCoord2D> outline;
    if (std::isfinite(len) && len > 1e-3 && len < 1e3 && std::fabs(p.m_x) < 1e3 && std::fabs(p.m_y) < 1e3) {
        const double nx = -(e.m_y - p.m_y) / len * 20, ny = (e.m_x - p.m_x) / len * 20;
        outline = {p, e, CQelCoord2D(e.m_x + nx, e.m_y + ny), CQelCoord2D(p.m_x + nx, p.m_y + ny)};
        const int at = check.m_EdgeNo >= 0 && check.m_EdgeNo < 4 ? check.m_EdgeNo : 0;
        std::rotate(outline.begin(), outline.begin() + (4 - at) % 4, outline.end());
    } else {
        outline = {{0, -10}, {0, 0}, {20, 0}, {20, -10}, {40, -10}, {40, 30}, {0, 30}};
    }
    CSyasenCheck site;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const CQelCoord2D a = outline[i], b = outline[(i + 1) % outline.size()];
        CLineCondEx edge;
        edge.m_StartPt = a;
        edge.m_Length = std::hypot(b.m_x - a.m_x, b.m_y - a.m_y);
        edge.m_Cos = (b.m_x - a.m_x) / edge.m_Length;
        edge.m_Sin = (b.m_y - a.m_y) / edge.m_Length;
        site.m_LineCondExArea.push_back(edge);
    }
    if (outline.size() == 4 && check.m_EdgeNo >= 0 && check.m_EdgeNo < 4 && (check.m_SubNo & 1) != 0) {
        CLineCondEx& road = site.m_LineCondExArea[static_cast<std::size_t>(check.m_EdgeNo)];
        road.COND = CLineCondEx::COND_ROAD;
        road.m_RoadWidth = static_cast<float>((check.m_SubNo >> 1) & 15);
    }
    return site;
}

// The bottom an owner passes: below the ground, where retaining walls reach.
double BottomOf(const CSyasenCheckBlockParam& check)
{
    const double ground = check.m_GrdHeight;
    return std::isfinite(ground) ? ground - std::max(1.0, std::fabs(ground)) : 0.0;
}

// The owner's design: a box over the site, and the stored blocks.
CQelBlockCubeArray DesignOf(const CSyasenCheckBlockParam& check)
{
    CQelBlockCubeArray design;
    CQelBlockCube box;
    for (const CQelCoord2D& v : {CQelCoord2D(1, 1), CQelCoord2D(15, 1), CQelCoord2D(15, 9), CQelCoord2D(1, 9)}) {
        CQelBlockCoord c(v.m_x, v.m_y);
        c.SetZH(8, nullptr);
        box.m_Coord.push_back(c);
    }
    box.SetMinMax();
    box.GetPlaneEquation(false);
    box.GetPlaneEquation(true);
    design.AddBlock(box);
    for (const CQelBlockCube& b : check.m_SrcBlock) design.CQelBlockCubeArray::Base::push_back(b);
    return design;
}

// What the owner runs: the planned building straight after reading, with
// the stored blocks as the targets; then each preparation and its planned
// building.
void RunAsOwner(CSyasenCheckBlockParam& check, const CSyasenCheck& site, double bottom)
{
    const CLineCondExArea& area = site.m_LineCondExArea;
    const CQelBlockCubeArray design = DesignOf(check);
    CSyasenCheckBlockParam stored = check;
    (void)stored.CreatePlanBlock(area, design, 3, bottom, check.m_SiteBlock);
    if (check.CreateBlock1(&site, bottom, true)) (void)check.CreatePlanBlock(area, design, 1, bottom, {});
    if (check.CreateBlock2(&site, bottom)) (void)check.CreatePlanBlock(area, design, 2, bottom, {});
}

// The computed check saved, one byte flipped, read back and computed again.
// A pitch the flip made tiny is floored as the owner's limits floor it, so
// that one input stays quick.
void ComputeFlipped(const CSyasenCheckBlockParam& computed, const CSyasenCheck& site)
{
    CQelFileIO out;
    if (!out.Create(SavedCheckFile().c_str())) return;
    const bool saved = computed.SaveData(out);
    out.Close();
    std::vector<unsigned char> bytes;
    if (std::FILE* f = saved ? std::fopen(SavedCheckFile().c_str(), "rb") : nullptr) {
        int c = 0;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    if (bytes.empty()) return;
    const std::uint32_t choice = NextChoice();
    bytes[choice % bytes.size()] ^= static_cast<unsigned char>(1u << (choice >> 20 & 7));
    if (!FuzzWriteFile(SavedCheckFile(), bytes.data(), bytes.size())) return;
    CSyasenCheckBlockParam back;
    CQelFileIO in;
    if (!in.Open(SavedCheckFile().c_str())) return;
    int budget = static_cast<int>(bytes.size());
    const bool read = back.LoadData(in, &budget);
    in.Close();
    std::remove(SavedCheckFile().c_str());
    if (!read) return;
    if (back.m_CpntPitch > 0 && back.m_CpntPitch < 10) back.m_CpntPitch = 10;
    RunAsOwner(back, site, BottomOf(back));
}

// One field of the computed check, or the bottom the owner passes, set to
// an extreme value; then computed again.
void ComputeExtreme(CSyasenCheckBlockParam check, const CSyasenCheck& site)
{
    static const double kExtremes[] = {std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity(),
                                       1e38, -1e38, 1e300, -1e300, 0.0, -1.0};
    const std::uint32_t choice = NextChoice();
    const double value = kExtremes[choice % std::size(kExtremes)];
    double bottom = BottomOf(check);
    // A vertex of a stored block list, when the list has one.
    const auto vertex = [choice](CQelBlockCubeArray& list) -> CQelBlockCoord* {
        for (CQelBlockCube& b : list)
            if (!b.m_Coord.empty()) return &b.m_Coord[(choice >> 12) % b.m_Coord.size()];
        return nullptr;
    };
    CSyasenCheckCalcKind& kind = check.m_CalcKind;
    double* fields[] = {&check.m_GrdHeight, &check.m_CpntDistance, &check.m_CpntPitch, &check.m_BegHeight,
                        &check.m_EndHeight, &check.m_BegPoint.m_x, &check.m_BegPoint.m_y, &check.m_EndPoint.m_x,
                        &check.m_EndPoint.m_y, &check.m_Length, &check.m_RangeBeg, &check.m_RangeEnd,
                        &check.m_MidPoint.m_x, &check.m_MidPoint.m_y, &check.m_MidPoint.m_z, &check.m_UsedPitch,
                        &kind.m_BegCpntLength, &kind.m_EndCpntLength, &kind.m_BegBlockLength, &kind.m_EndBlockLength,
                        &bottom, nullptr, nullptr, nullptr, nullptr};
    const std::size_t field = (choice >> 4) % std::size(fields);
    if (double* f = fields[field]) {
        *f = value;
        if (f == &check.m_MidPoint.m_x || f == &check.m_MidPoint.m_y || f == &check.m_MidPoint.m_z)
            check.m_bMidPoint = true;
    } else {
        CQelBlockCubeArray* lists[] = {&check.m_SrcBlock, &check.m_SiteBlock, &check.m_Block};
        const std::size_t which = field - (std::size(fields) - 4);
        if (which < std::size(lists)) {
            CQelBlockCoord* v = vertex(*lists[which]);
            if (!v) return;
            double* coords[] = {&v->m_x, &v->m_y, &v->m_z, &v->m_zL};
            *coords[(choice >> 16) % 4] = value;
        } else {
            // The edge number takes 0, -1 or the ends of its range.
            const int ends = value > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
            check.m_EdgeNo = value == 0.0 ? 0 : value == -1.0 ? -1 : ends;
        }
    }
    RunAsOwner(check, site, bottom);
}

// One source or site block of the check made to touch itself as outlines
// drawn by hand do: a vertex repeated or nearly, a spike of no width inwards
// or outwards, a slit to a courtyard turning either way, a spike to the
// middle of another edge; then computed again.
void ComputeTouching(CSyasenCheckBlockParam check, const CSyasenCheck& site)
{
    const std::uint32_t choice = NextChoice();
    // A block added where the check had none would make every radial
    // point cut it: the blocks the check holds are touched.
    CQelBlockCubeArray* list = (choice & 1) != 0 ? &check.m_SiteBlock : &check.m_SrcBlock;
    if (list->empty()) list = list == &check.m_SrcBlock ? &check.m_SiteBlock : &check.m_SrcBlock;
    if (list->empty()) return;
    CQelBlockCube& block = (*list)[(choice >> 1) % list->size()];
    const std::size_t n = block.m_Coord.size();
    if (n < 3) return;
    const std::size_t k = (choice >> 4) % n;
    const CQelBlockCoord v = block.m_Coord[k];
    double cx = 0.0, cy = 0.0;
    for (const CQelBlockCoord& c : block.m_Coord) {
        cx += c.m_x / static_cast<double>(n);
        cy += c.m_y / static_cast<double>(n);
    }
    const auto at = [&v](double x, double y) {
        CQelBlockCoord c = v;
        c.m_x = x;
        c.m_y = y;
        return c;
    };
    const double sign = (choice >> 12 & 1) != 0 ? 1.0 : -1.0;
    const CQelBlockCoord q = at(v.m_x + (cx - v.m_x) / 2, v.m_y + (cy - v.m_y) / 2);
    const double r = std::hypot(cx - v.m_x, cy - v.m_y) / 8;
    std::vector<CQelBlockCoord> added;
    switch (choice >> 10 & 3) {
    case 0: added = {at(v.m_x, v.m_y + (sign > 0 ? 1e-7 : 0.0))}; break;
    case 1: added = {at(v.m_x + sign * (cx - v.m_x) / 2, v.m_y + sign * (cy - v.m_y) / 2), v}; break;
    case 2:
        added = {q, at(q.m_x + r, q.m_y), at(q.m_x + r, q.m_y + sign * r), at(q.m_x, q.m_y + sign * r), q, v};
        break;
    default: {
        const CQelBlockCoord& a = block.m_Coord[(k + n / 2) % n];
        const CQelBlockCoord& b = block.m_Coord[(k + n / 2 + 1) % n];
        added = {at((a.m_x + b.m_x) / 2, (a.m_y + b.m_y) / 2), v};
        break;
    }
    }
    block.m_Coord.insert(block.m_Coord.begin() + static_cast<std::ptrdiff_t>(k) + 1, added.begin(), added.end());
    RunAsOwner(check, site, BottomOf(check));
}

// The check computed as its owner does, within the limits the owner keeps:
// a bottom height below the ground when retaining walls are made.
void Compute(CSyasenCheckBlockParam check)
{
    // Lines of a few hundred check points at most: short lengths, a pitch
    // of 10 or more, near blocks to measure the line on.
    KeepFew(check.m_SrcBlock, false);
    KeepFew(check.m_SiteBlock, true);
    check.m_CpntPitch = Within(check.m_CpntPitch, 10, 1e3);
    check.m_CpntDistance = Within(check.m_CpntDistance, 0, 100);
    check.m_Length = Within(check.m_Length, 0, 2e3);
    check.m_CalcKind.m_BegCpntLength = Within(check.m_CalcKind.m_BegCpntLength, -100, 100);
    check.m_CalcKind.m_EndCpntLength = Within(check.m_CalcKind.m_EndCpntLength, -100, 100);
    const CSyasenCheck site = SiteOf(check);
    if (site.m_LineCondExArea.size() != 4) {
        // The check follows the L-shaped site, as an owner keeps its checks
        // on its site: its boundary is the site's second edge.
        check.m_BegPoint = CQelCoord2D(0, 0);
        check.m_EndPoint = CQelCoord2D(20, 0);
        check.m_Length = 20;
        if (check.m_EdgeNo >= 0 && check.m_EdgeNo < 7) check.m_EdgeNo = 1;
    }
    RunAsOwner(check, site, BottomOf(check));
    ComputeFlipped(check, site);
    ComputeExtreme(check, site);
    ComputeTouching(check, site);
}

void Use(CSyasenCheckBlockParam& check)
{
    const CSyasenCheckBlockParam copy = check;
    (void)(copy == check);
    (void)check.GetDataTypeName();
    Use(check.m_CpntLine);
    Use(check.m_BasicCpnt);
    Use(check.m_RadialCpnt);
    check.m_RoadDistance.Add(5.0);
    Compute(copy);
}

void Use(CSyasenCheckBlockParamArray& list)
{
    (void)list.GetCurrentAutoBlockSize();
    for (CSyasenCheckBlockParam& check : list) Use(check);
}

void Use(const CSiteGroupingParamArray& groups)
{
    const CSiteGroupingParamArray copy = groups;
    (void)(copy == groups);
}

void Use(const CPlanBuilding& plan)
{
    const CQelBlockCube block = plan.ToQelBlock();
    (void)(CPlanBuilding::FromQelBlock(&block).m_PlanParam == plan.m_PlanParam);
}

template <class T>
void ReadAll(CQelArchive2& ar)
{
    for (int i = 0; i < 16 && ar.GetError() == 0; ++i) {
        T value;
        if (!value.Serialize(ar)) break;
        Use(value);
        if (ar.GetFilePointer() >= ar.GetFileSize()) break;
    }
}

void ReadArchive(unsigned selector)
{
    CQelArchive2 ar(ScratchFile().c_str());
    if (ar.Open() != 0) return;
    switch (selector % 14) {
    case 0: ReadAll<CSyasenCheckCalcKind>(ar); break;
    case 1: ReadAll<CLineCondExCondition>(ar); break;
    case 2: ReadAll<CSyasenCheckBlockEdgePointPlan>(ar); break;
    case 3: ReadAll<CLineCondEx>(ar); break;
    case 4: ReadAll<CLineCondExArea>(ar); break;
    case 5: ReadAll<CSyasenCheckSectionLine>(ar); break;
    case 6: ReadAll<CSyasenCheckSectionLineArray>(ar); break;
    case 7: ReadAll<CSphereRatioParam>(ar); break;
    case 8: ReadAll<CSphereRatioParamArray>(ar); break;
    case 10: ReadAll<CSyasenCheckBlockParam>(ar); break;
    case 11: ReadAll<CSyasenCheckBlockParamArray>(ar); break;
    case 12: ReadAll<CSyasenCheckCpntlineArray>(ar); break;
    case 13: ReadAll<CSiteGroupingParamArray>(ar); break;
    default:
        for (int i = 0; i < 16 && ar.GetError() == 0; ++i) {
            SphereRatio value;
            ar >> value;
            (void)CSphereRatioParam::GetBaseValue(value.m_BaseValue);
        }
        break;
    }
}

template <class T>
bool LoadAndUse(CQelFileIO& file, int* budget)
{
    T value;
    if (!value.LoadData(file, budget)) return false;
    Use(value);
    return true;
}

bool LoadRecord(unsigned kind, CQelFileIO& file, int* budget)
{
    switch (kind % 13) {
    case 0: return LoadAndUse<CSyasenCheckCalcKind>(file, budget);
    case 1: return LoadAndUse<CSyasenCheckBlockEdgePointBase>(file, budget);
    case 2: return LoadAndUse<CLineCondEx>(file, budget);
    case 3: {
        CLineCondEx old;
        if (!old.LoadData(file, budget, true)) return false;
        Use(old);
        return true;
    }
    case 4: return LoadAndUse<CLineCondExArea>(file, budget);
    case 5: return LoadAndUse<CSyasenCheckSectionLine>(file, budget);
    case 6: return LoadAndUse<CSyasenCheckSectionLineArray>(file, budget);
    case 7: return LoadAndUse<CSphereRatioParam>(file, budget);
    case 9: return LoadAndUse<CSyasenCheckBlockParam>(file, budget);
    case 10: return LoadAndUse<CSyasenCheckCpntlineArray>(file, budget);
    case 11: {
        // The rest of the file as one block of checks.
        CSyasenCheckBlockParamArray list;
        (void)CSyasenCheckBlockParamArray::ReadData(file, *budget, &list, nullptr);
        Use(list);
        return false;
    }
    case 12: return LoadAndUse<CPlanBuilding>(file, budget);
    default: {
        CSphereRatioParam old;
        CSyasenCheckCalcKind kind;
        if (!old.LoadOldData(file, budget, kind)) return false;
        Use(old);
        return true;
    }
    }
}

void ReadRecords(unsigned selector)
{
    CQelFileIO file;
    if (!file.Open(ScratchFile().c_str())) return;
    int budget = 0;
    if (file.Read(&budget, sizeof budget)) {
        for (int i = 0; i < 16; ++i) {
            if (!LoadRecord(selector - 128, file, &budget)) break;
        }
    }
    file.Close();
}

} // namespace

// The scratch paths are made before the first input, so that this input too
// leaves nothing behind and a lone finding is not run a second time for a
// leak check.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ScratchFile();
    SavedCheckFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SeedChoices(data, size);
    FuzzArchiveOrRecords(ScratchFile(), data, size, ReadArchive, ReadRecords);
    return 0;
}
