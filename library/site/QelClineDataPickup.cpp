/*
 * Drives the pick-ups along a measurement line. pickup_points and pickup_points1 walk the ring of
 * entries from one position to another, handing each straight piece to the pick-up's from_line and
 * each arc to its from_circle, with bit 0 of the flags set on the closing piece. CClineDataPickup
 * turns the pieces into points at a fixed spacing, carrying the length left over at the end of one
 * piece into the next through m_Rest so the spacing stays even across joints. CClineDataPickup2
 * keeps the pieces themselves as entries. Prepare runs before each walk, resetting the carried
 * rest and deriving the arc step from the line's distance.
 */
#include "library/site/QelClineDataPickup.hpp"

#include "library/geometry/QelCommon.hpp"

#include <cmath>

namespace {

double Pi() { return std::atan2(0.0, -1.0); }

// Angle of p seen from c, in (−π, π].
double Direction(const CQelCoord2D& c, const CQelCoord2D& p) { return std::atan2(p.m_y - c.m_y, p.m_x - c.m_x); }

// A spacing the walks can step by: finite and not vanishing, so that a
// stretch yields a bounded number of points.
bool UsableSpacing(double spacing) { return std::isfinite(spacing) && spacing >= 1e-5; }

// More points than this along one stretch come from damaged coordinates: a
// piece that would take the pick-up past it adds none.
constexpr double kMaxPoints = 1e5;

// The arc step is the spacing as an angle on a circle whose radius is the line's distance: spacing
// 1 and distance 2 give 0.5 radians. A zero distance leaves the step 0, which from_circle then
// refuses.
void Prepare(CClineDataPickupCore* pickup, double spacing, double distance)
{
    pickup->m_Pitch = spacing;
    pickup->m_AngleStep = distance != 0 ? spacing / distance : 0;
    pickup->m_Rest = 0;
}

} // namespace

// ---- CClineDataPickup

void CClineDataPickup::AddPoint(const CQelCoord2D& p)
{
    // Only an exact repeat of the last point is dropped, so a piece end that is also the next
    // piece's start is kept once.
    if (m_Points.empty() || !(m_Points.back() == p)) m_Points.push_back(p);
}

int CClineDataPickup::from_line(int flags, CQelCoord2D* start, CQelCoord2D* end)
{
    double c = 0, s = 0, len = 0;
    CalcCosSin(*start, *end, &c, &s, &len);
    // A piece of no length adds nothing, except its end when it is the closing piece.
    if (len < 1e-5) {
        if (flags & 1) AddPoint(*end);
        return 0;
    }
    // m_Rest is the length still owed from the previous piece; when none is owed the start itself
    // is a point and a full pitch follows. Example: length 10, pitch 3 and nothing owed give the
    // start and points at 3, 6 and 9, then m_Rest 2, so the next piece's first point lies 2 into
    // it.
    double step = m_Rest;
    if (step < 1e-5) {
        AddPoint(*start);
        step = m_Pitch;
    }
    // Spacings that would never end the loop, and pieces that would push the list past kMaxPoints,
    // add nothing further; the start may already have been added.
    if (!UsableSpacing(m_Pitch) || static_cast<double>(m_Points.size()) + len / m_Pitch > kMaxPoints) return 0;
    while (step < len) {
        // start itself is moved along, so the caller's point ends at the last point placed.
        start->m_x += step * c;
        start->m_y += step * s;
        AddPoint(*start);
        len -= step;
        step = m_Pitch;
    }
    m_Rest = step - len;
    // On the closing piece the end finishes the stretch, unless the leftover is next to nothing.
    if ((flags & 1) && m_Rest >= 1e-5) AddPoint(*end);
    return 0;
}

int CClineDataPickup::from_circle(int flags, CQelCoord2D* start, CQelCoord2D* end, CQelCoord2D* centre, double r)
{
    // Arcs whose ends nearly meet are skipped, so a full circle yields nothing, as do radii that
    // are not positive, NaN included.
    if (length_2point(*start, *end) < 0.001 || !(r > 0)) return 0;
    double step = m_Rest / r;
    // The sweep runs counter-clockwise, or clockwise when flags is 2 or more, brought into (0,
    // 2π): ends at directions 170° and −170° give 20° counter-clockwise but 340° clockwise.
    double sweep = Direction(*centre, *end) - Direction(*centre, *start);
    if (std::fabs(sweep) < 1e-5) return 0;
    if (flags >= 2) sweep = -sweep;
    if (sweep < 0) sweep += 2 * Pi();
    if (step < 1e-5) {
        AddPoint(*start);
        step = m_AngleStep;
    }
    // The same guard as for straight pieces, applied to the arc length of one step.
    if (!std::isfinite(m_AngleStep) || m_AngleStep * r < 1e-5 || static_cast<double>(m_Points.size()) + sweep / m_AngleStep > kMaxPoints)
        return 0;
    double angle = Direction(*centre, *start);
    while (step < sweep) {
        angle += flags < 2 ? step : -step;
        AddPoint(CQelCoord2D(centre->m_x + r * std::cos(angle), centre->m_y + r * std::sin(angle)));
        sweep -= step;
        step = m_AngleStep;
    }
    // The leftover angle goes back to a length so a following straight piece can use it: radius 2,
    // step 0.5 rad and a quarter turn of about 1.571 give points at 0.5, 1.0 and 1.5 rad and
    // m_Rest (0.5 − 0.071) × 2, about 0.86.
    m_Rest = (step - sweep) * r;
    if ((flags & 1) && m_Rest >= 1e-5) AddPoint(*end);
    return 0;
}

// ---- CClineDataPickup2

int CClineDataPickup2::from_line(int, CQelCoord2D* start, CQelCoord2D* end)
{
    // Each straight piece becomes a start entry and a corner entry, so consecutive pieces repeat
    // their shared point.
    m_Pieces.push_back(CCrspnt(*start, CCrspnt::START));
    m_Pieces.push_back(CCrspnt(*end, CCrspnt::CORNER));
    return 0;
}

int CClineDataPickup2::from_circle(int flags, CQelCoord2D* start, CQelCoord2D* end, CQelCoord2D* centre, double)
{
    // A clockwise arc is stored with its ends swapped, which keeps the counter-clockwise start,
    // centre, end order of the line's entries.
    const bool clockwise = (flags & 2) != 0;
    m_Pieces.push_back(CCrspnt(clockwise ? *end : *start, CCrspnt::START));
    m_Pieces.push_back(CCrspnt(*centre, CCrspnt::CENTER));
    m_Pieces.push_back(CCrspnt(clockwise ? *start : *end, CCrspnt::CORNER));
    return 0;
}

// ---- walks

int CClineData::pickup_points(CClineDataPickupCore* pickup, CClineCoord from, CClineCoord to, int backward,
                              double spacing) const
{
    // Walks visit entries 0 to max and wrap from max to 0, so the last two entries are never
    // visited; a line needs at least four entries.
    const int max = GetSize() - 3;
    if (!pickup || max < 1 || !UsableSpacing(spacing)) return 0;
    if (from.m_No < 0 || from.m_No > max || to.m_No < 0 || to.m_No > max) return 0;
    Prepare(pickup, spacing, m_Distance);
    const double r = m_Distance;
    const bool bw = backward != 0;
    auto entry = [this](int i) { return CQelCoord2D((*this)[static_cast<size_t>(i)]); };
    auto centreAt = [this](int i) { return (*this)[static_cast<size_t>(i)].IsCenter(); };
    auto forward = [max](int i) { return i + 1 > max ? 0 : i + 1; };
    int fi = from.m_No, ti = to.m_No;
    // Positions name the start entry of their piece. Going backward the walk begins at the piece's
    // other end, one entry on, or two across an arc's centre, so it runs back over the piece that
    // holds the point.
    if (bw) {
        fi = forward(fi);
        if (centreAt(fi)) fi = forward(fi);
        ti = forward(ti);
        if (centreAt(ti)) ti = forward(ti);
    }
    // prev and cur are stepped together by IncN in the walk's direction; cur reaching ti ends the
    // loop below.
    int prev = 0, cur = fi;
    IncN(bw, max, &prev, &cur);
    CQelCoord2D point = from;
    CQelCoord2D target = to;
    // Both positions lie on one piece: the stretch is either the part between them or, when the
    // target lies behind, the way round the ring from this piece back to it.
    if (fi == ti) {
        if (!centreAt(cur)) {
            const CQelCoord2D first = entry(prev);
            // On a straight piece the target lies ahead when it is farther than the point from the
            // piece's first entry.
            if (length_2point(first, target) > length_2point(first, point))
                return pickup->from_line(1, &point, &target);
            CQelCoord2D far = entry(cur);
            pickup->from_line(0, &point, &far);
            point = entry(cur);
        } else {
            CQelCoord2D centre = entry(cur);
            const CQelCoord2D first = entry(prev);
            // Angles are taken from the piece's first entry and kept in (−π, π]; a target at a
            // negative angle while the point is at a non-negative one is moved a full turn on, so
            // a target past the half turn still counts as ahead.
            const double base = Direction(centre, first);
            auto angleOf = [&](const CQelCoord2D& p) {
                double a = Direction(centre, p) - base;
                while (a > Pi()) a -= 2 * Pi();
                while (a <= -Pi()) a += 2 * Pi();
                return a;
            };
            const double af = angleOf(point);
            double at = angleOf(target);
            if (af >= 0 && at < 0) at += 2 * Pi();
            if ((!bw && af <= at) || (bw && at <= af)) return pickup->from_circle(backward | 1, &point, &target, &centre, r);
            IncN(bw, max, &prev, &cur);
            CQelCoord2D far = entry(cur);
            pickup->from_circle(backward, &point, &far, &centre, r);
            point = entry(cur);
        }
    } else if (centreAt(cur)) {
        // The first piece is an arc: from its point to the arc's far end.
        CQelCoord2D centre = entry(cur);
        IncN(bw, max, &prev, &cur);
        CQelCoord2D far = entry(cur);
        pickup->from_circle(backward, &point, &far, &centre, r);
        point = entry(cur);
    } else {
        CQelCoord2D far = entry(cur);
        pickup->from_line(0, &point, &far);
        point = entry(cur);
    }
    // The guard ends the loop after max + 1 steps if cur never meets ti.
    for (int guard = 0; cur != ti && guard <= max; ++guard) {
        IncN(bw, max, &prev, &cur);
        if (centreAt(cur)) {
            CQelCoord2D centre = entry(cur);
            IncN(bw, max, &prev, &cur);
            CQelCoord2D far = entry(cur);
            pickup->from_circle(backward, &point, &far, &centre, r);
        } else {
            CQelCoord2D far = entry(cur);
            pickup->from_line(0, &point, &far);
        }
        point = entry(cur);
    }
    // The closing piece runs from the last entry reached to the target, with bit 0 set so the
    // target itself is added.
    IncN(bw, max, &prev, &cur);
    if (centreAt(cur)) {
        CQelCoord2D centre = entry(cur);
        return pickup->from_circle(backward | 1, &point, &target, &centre, r);
    }
    return pickup->from_line(1, &point, &target);
}

int CClineData::pickup_points1(CClineDataPickupCore* pickup, int fromIndex, const CQelCoord2D* fromPoint,
                               int toIndex, const CQelCoord2D* toPoint, double spacing) const
{
    if (empty() || !pickup || !fromPoint || !toPoint || !UsableSpacing(spacing)) return 0;
    // With a zero distance the ring runs up to the first end marker, and each start entry opens a
    // new run whose gap from the entry before it is not walked.
    const bool zeroDistance = SignOf(m_Distance, 1e-5) == 0;
    // The ring ends before the end marker: a walk never steps onto it or past
    // the list, whatever the line's distance.
    int max = GetSize() - 3;
    if (zeroDistance) {
        max = GetSize() - 1;
        for (int i = 0; i < GetSize(); ++i)
            if ((*this)[static_cast<size_t>(i)].IsEnd()) {
                max = i - 1;
                break;
            }
    }
    if (max < 0 || fromIndex < 0 || fromIndex > max || toIndex < 0 || toIndex > max) return 0;
    Prepare(pickup, spacing, m_Distance);
    const double r = m_Distance;
    auto entry = [this](int i) { return CQelCoord2D((*this)[static_cast<size_t>(i)]); };
    auto kind = [this](int i) { return (*this)[static_cast<size_t>(i)].m_Kind; };
    auto forward = [max](int i) { return i + 1 > max ? 0 : i + 1; };
    // An index on an arc's centre is moved back to the arc's start entry, except at index 0.
    if (toIndex > 0 && kind(toIndex) >= 10) --toIndex;
    if (fromIndex > 0 && kind(fromIndex) >= 10) --fromIndex;
    pickup->m_Rest = 0;
    CQelCoord2D point = *fromPoint;
    for (int guard = 0; fromIndex != toIndex && guard <= max + 1; ++guard) {
        fromIndex = forward(fromIndex);
        int result;
        if (zeroDistance && kind(fromIndex) == CCrspnt::START) {
            CQelCoord2D before = entry(fromIndex == 0 ? max : fromIndex - 1);
            result = pickup->from_line(0, &point, &before);
            // The owed spacing is dropped so the new run begins with a point at its own start.
            pickup->m_Rest = 0;
        } else if (kind(fromIndex) < 10) {
            CQelCoord2D end = entry(fromIndex);
            result = pickup->from_line(0, &point, &end);
        } else {
            CQelCoord2D centre = entry(fromIndex);
            fromIndex = forward(fromIndex);
            CQelCoord2D end = entry(fromIndex);
            // Arcs are always walked counter-clockwise here.
            result = pickup->from_circle(0, &point, &end, &centre, r);
        }
        point = entry(fromIndex);
        // A non-zero answer from the pick-up ends the walk with 1.
        if (result) return 1;
    }
    // The target lies on the piece after the last one walked.
    fromIndex = forward(fromIndex);
    CQelCoord2D target = *toPoint;
    int result;
    if (kind(fromIndex) >= 10) {
        CQelCoord2D centre = entry(fromIndex);
        result = pickup->from_circle(1, &point, &target, &centre, r);
    } else {
        result = pickup->from_line(1, &point, &target);
    }
    return result ? 1 : 0;
}
