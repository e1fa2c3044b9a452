/*
 * Builds the by-centre segment on CAreaArc: the sector's centre, start and end points give a
 * radius and a sweep, and only sweeps up to 180° are placed. Every number shown to the user
 * (chord, height, formula terms, texts, area) comes from GetSegmentValues. That function rounds
 * the radius and the sweep separately and derives chord and height from the unrounded sweep.
 * IsSound compares the rounded formula with ExactSegmentArea through IsSegmentSound, and the trace
 * reuses the sector's input with false.
 */
#include "addon/figures/AreaArcCenter.hpp"

#include <cmath>

#include "addon/document/QuadratureParam.hpp"
#include "addon/figures/CurvedFigure.hpp"

CAreaArcCenter::CAreaArcCenter(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                               CItemType2Table::ITEMTYPE numbering, int itemNo)
    : CAreaArc(param, TYPE_ARCCENTER, code, mark, numbering, itemNo, 7)
{
}

std::unique_ptr<CArea1Object> CAreaArcCenter::NewOfKind(CQuadratureParam* param, int code,
                                                        CItemType1Table::ITEMTYPE mark,
                                                        CItemType2Table::ITEMTYPE numbering, int itemNo) const
{
    return std::make_unique<CAreaArcCenter>(param, code, mark, numbering, itemNo);
}

bool CAreaArcCenter::GetArcCenterParameter(const CQelAreaCoord2D& outline, double& startAngle, double& radius,
                                           double& sweep)
{
    CAreaArc::GetArcCenterParameter(outline, startAngle, radius, sweep);
    // The outputs are filled before the test, so a caller still gets radius and sweep when this
    // returns false; a 200° sweep returns false.
    return sweep <= 180.0;
}

bool CAreaArcCenter::IsPlaceable(double sweep) const { return sweep <= 180.0; }

bool CAreaArcCenter::IsExpressible(CQuadratureParam* param, double radius, double sweep) const
{
    return IsSound(param, radius, sweep);
}

bool CAreaArcCenter::IsSound(CQuadratureParam* param, double radius, double sweep)
{
    return IsSegmentSound(GetSegmentValues(param, radius, sweep), quad::CurrentPai(param), false,
                          ExactSegmentArea(radius, sweep));
}

// An outline past 180° counts as sound here, so this check never refuses it; the sweep limit is
// left to IsPlaceable.
bool CAreaArcCenter::IsSound(CQuadratureParam* param, const CQelAreaCoord2D& outline)
{
    double start = 0.0, radius = 0.0, sweep = 0.0;
    // Over a half turn the piece is no segment of this kind.
    if (!GetArcCenterParameter(outline, start, radius, sweep))
        return true;
    return IsSound(param, radius, sweep);
}

void CAreaArcCenter::GetChordHeight(CQuadratureParam* param, double radius, double sweep, long long& chord,
                                    long long& height)
{
    // Half the sweep in radians; r·cos(θ/2) is the distance from the centre to the chord. For r =
    // 2 m and θ = 90°: half ≈ 0.785, chord 2·2·sin 45° ≈ 2.828 m, height 2·cos 45° ≈ 1.414 m, each
    // then rounded.
    const double half = sweep * 3.141592653589793 / 180.0 * 0.5;
    chord = param->GetRoundLength(2.0 * (radius * std::sin(half)));
    height = param->GetRoundLength(radius * std::cos(half));
}

CAreaArc::SegmentValues CAreaArcCenter::GetSegmentValues(CQuadratureParam* param, double radius, double sweep)
{
    SegmentValues values;
    values.radius = param->GetRoundLength(radius);
    values.angle = CAngleValue(param->GetAngleDefaultRoundType(), sweep);
    GetChordHeight(param, radius, sweep, values.chord, values.height);
    return values;
}

CAreaArc::SegmentValues CAreaArcCenter::GetSegmentValues(CQuadratureParam* param) const
{
    double radius = 0.0, sweep = 0.0;
    // The read's error is not checked, so a failed read yields the values of radius 0 and sweep 0.
    GetParam(radius, sweep);
    return GetSegmentValues(param, radius, sweep);
}

// Each call rereads the element's parameters and rebuilds every segment value.
long long CAreaArcCenter::GetBaseLength(CQuadratureParam* param) const { return GetSegmentValues(param).chord; }
long long CAreaArcCenter::GetHeight(CQuadratureParam* param) const { return GetSegmentValues(param).height; }

GSErrCode CAreaArcCenter::SetParam(CQuadratureParam* param, bool keepStyles, double radius, double sweep)
{
    CObjectParamEdit out;
    if (!keepStyles) {
        SetSegmentStyles(param, out, HalfDimSize(param));
        SetCommonStyles(param, out);
    }
    const short colour = GetColor(param);
    // Pens are written even when styles are kept, so a colour change reaches the element either
    // way.
    SetSegmentPens(param, out, colour);
    SetCommonPens(param, out, colour);
    out.Set("ArcRadius", radius);
    out.Set("ArcAngle", sweep);
    SetMarkTexts(param, out);
    // As for the sector, the texts follow what the element holds.
    for (const auto& [name, text] : GetSegmentTexts(param, GetSegmentValues(param)))
        out.Set(name, text);
    return out.m_Err;
}

bool CAreaArcCenter::CheckStringParameter(CQuadratureParam* param)
{
    double radius = 0.0, sweep = 0.0;
    if (GetParam(radius, sweep) != NoError)
        return false;
    return quad::TextsDiffer(*this, GetSegmentTexts(param, GetSegmentValues(param, radius, sweep)));
}

GS::UniString CAreaArcCenter::GetEquation(CQuadratureParam* param, bool force, double width)
{
    // The width is truncated to int; the terms come from the same rounded values as GetOrgArea.
    return CArea1Object::GetEquation(param, force, GetSegmentTerms(param, GetSegmentValues(param), false),
                                     static_cast<int>(width));
}

long long CAreaArcCenter::GetOrgArea(CQuadratureParam* param)
{
    return GetSegmentArea(GetSegmentValues(param), quad::CurrentPai(param), false);
}

double CAreaArcCenter::GetDrawnArea(CQuadratureParam*)
{
    double radius = 0.0, sweep = 0.0;
    GetParam(radius, sweep);
    // Unrounded radius and sweep, unlike GetOrgArea, which works from the rounded values and the
    // pi table.
    return ExactSegmentArea(radius, sweep);
}

GSErrCode CAreaArcCenterTrace::Trace() { return TraceArc(false); }
