// Arbitrary bytes into the readers of the slant-line check's records: the
// archive forms (selector below 128; the file's first 4 bytes its version)
// and the binary records read against a budget (the file's first 4 bytes).
// What loads is compared, copied, walked and measured, as its users would.
#include "FuzzScratch.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/slantline/LineCondExArea.hpp"
#include "library/slantline/LineCondExCondition.hpp"
#include "library/slantline/LineCondSlope.hpp"
#include "library/slantline/SphereRatioParam.hpp"
#include "library/slantline/SyasenCheckBlockParamArray.hpp"
#include "library/slantline/SyasenCheckBlockEdgePoint.hpp"
#include "library/slantline/SyasenCheckCalcKind.hpp"
#include "library/slantline/SyasenCheckSectionLine.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const std::string& ScratchFile()
{
    static const std::string path = FuzzScratchPath("slantline");
    return path;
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

void Use(CSyasenCheckBlockParam& check)
{
    const CSyasenCheckBlockParam copy = check;
    (void)(copy == check);
    (void)check.GetDataTypeName();
    Use(check.m_CpntLine);
    Use(check.m_BasicCpnt);
    Use(check.m_RadialCpnt);
    check.m_RoadDistance.Add(5.0);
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

// The scratch path is made before the first input, so that this input too
// leaves nothing behind and a lone finding is not run a second time for a
// leak check.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ScratchFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzArchiveOrRecords(ScratchFile(), data, size, ReadArchive, ReadRecords);
    return 0;
}
