#pragma once
// Pick-ups of the walks along a measurement line: the walk hands each
// straight piece or arc of a stretch to the pick-up, which collects points
// at a spacing or the pieces themselves.

#include "library/site/QelClineData.hpp"

#include <vector>

class CClineDataPickupCore {
public:
    double m_Rest = 0;      // distance still to go before the next point
    double m_AngleStep = 0; // the spacing along arcs, in radians
    double m_Pitch = 0;     // the spacing along straight pieces

    CClineDataPickupCore() = default;
    CClineDataPickupCore(const CClineDataPickupCore&) {}
    CClineDataPickupCore& operator=(const CClineDataPickupCore&) { return *this; }
    virtual ~CClineDataPickupCore() = default;

    virtual void AddPoint(const CQelCoord2D& p) = 0;
    // Flags: bit 0 the last piece; 2 or more a clockwise (backward) arc.
    // Non-zero asks the walk to stop; start may be moved.
    virtual int from_circle(int flags, CQelCoord2D* start, CQelCoord2D* end, CQelCoord2D* centre, double r) = 0;
    virtual int from_line(int flags, CQelCoord2D* start, CQelCoord2D* end) = 0;
};

// Points at the spacing, the stretch's start and end included.
class CClineDataPickup : public CClineDataPickupCore {
public:
    std::vector<CQelCoord2D> m_Points;

    CClineDataPickup() = default;
    CClineDataPickup(const CClineDataPickup&) : CClineDataPickupCore() {}
    CClineDataPickup& operator=(const CClineDataPickup&) { return *this; }

    void AddPoint(const CQelCoord2D& p) override;
    int from_circle(int flags, CQelCoord2D* start, CQelCoord2D* end, CQelCoord2D* centre, double r) override;
    int from_line(int flags, CQelCoord2D* start, CQelCoord2D* end) override;
};

// The stretch as pieces: each arc counter-clockwise, without end marker.
class CClineDataPickup2 : public CClineDataPickupCore {
public:
    std::vector<CCrspnt> m_Pieces;

    CClineDataPickup2() = default;
    CClineDataPickup2(const CClineDataPickup2&) : CClineDataPickupCore() {}
    CClineDataPickup2& operator=(const CClineDataPickup2&) { return *this; }

    void AddPoint(const CQelCoord2D&) override {}
    int from_circle(int flags, CQelCoord2D* start, CQelCoord2D* end, CQelCoord2D* centre, double r) override;
    int from_line(int flags, CQelCoord2D* start, CQelCoord2D* end) override;
};
