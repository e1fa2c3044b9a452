#pragma once
// Solar geometry of one day at one place: the constants of latitude,
// declination and plan north, the sun's position at a time, the shadow of a
// vertical pole, and the inverse questions (the time of a shadow direction,
// the height whose shadow reaches a point). Angles in radians, times in
// decimal hours; an hour angle is 0 at solar noon, positive afternoon.
// The sun-path code reads the products of the day's constants directly.

class CSunConst {
public:
    // Constants of the day and place (SetSunConstant2).
    int m_DeclSign = 0;
    double m_SinLat = 0.0;
    double m_CosLat = 0.0;
    double m_SinDecl = 0.0;
    double m_CosDecl = 0.0;
    double m_SinLatSinDecl = 0.0;
    double m_CosLatCosDecl = 0.0;
    double m_CosLatTanDecl = 0.0;
    double m_SinNorth = 0.0;
    double m_CosNorth = 0.0;
    double m_TimeOffset = 0.0; // added to a clock time to give solar time
    // Sun position of the last SetSunPosition2.
    double m_ShadowLength = 0.0; // cot h; 0 with the sun at or below the horizon
    double m_ShadowX = 0.0;
    double m_ShadowY = 0.0;
    double m_SunAzimuth = 0.0; // from the south, positive toward the west
    double m_SinRelAzimuth = 0.0;
    double m_CosRelAzimuth = 0.0;
    double m_RelAzimuth = 0.0;
    double m_SinAltitude = 0.0;
    double m_CosAltitude = 0.0;
    int m_ReferenceCount = 0;

    // mode 1 opens a use (count 0 -> 1), mode -1 closes it (1 -> 0), any other
    // mode is a use without bracket (count 0). Longitude in radians; with
    // local 0 the clock is solar time and extra hours are ignored.
    void SetSunConstant2(int mode, int local, double latitude, double longitude, double declination,
                         double extraHours, double north);

    // Clock -> solar time (back 0) or solar -> clock time; t itself when
    // local is 0.
    double CalcSCTime(int local, int back, double t) const;

    // Sun position at clock time t and the shadow of a unit height, in the
    // frame turned by the plan angle b.
    void SetSunPosition2(int local, double b, double t);

    // Azimuth sine and cosine and (when cotAltitude is given) cot h at solar
    // time t. True, writing nothing, when the sun is not above the horizon.
    // At the zenith the azimuth is taken as south.
    bool GetSunAngle(double t, double* sinAzimuth, double* cosAzimuth, double* cotAltitude) const;

    // Shadow vector of a unit height at solar time t, not turned into the
    // plan; true when the sun is above the horizon.
    bool CalcSunTimePos(double t, double* x, double* y) const;

    // Shadow vector of height H at clock time t, turned into the plan; false
    // (outputs untouched) for a negative height or the sun not above the
    // horizon.
    bool SSMJCalcParam2(int local, double t, double H, double* x, double* y) const;
    // Turns (x, y) by the plan's north angle.
    void SSMJConv2D(double* x, double* y) const;

    // tan h at solar time t, negative at night; +-infinity at the zenith or
    // nadir.
    double CalcSunHeight(double t) const;
    // cos of the hour angle at which sin h equals s, within [-1, 1].
    double CalcTAngfromH(double s) const;

    // Half the day length in hours: 0 in polar night, 12 under the midnight
    // sun.
    double SunUpTime() const;
    // Sunset (12 + half day) and sunrise (12 - half day), solar time.
    void CalcSunUpDown2(double* sunset, double* sunrise) const;

    // Solar time at which the shadow of SSMJCalcParam2 points along (x, y).
    // NaN for a zero direction, one that no shadow takes while the sun is up,
    // or one taken all day (at the equator on an equinox).
    double CalcSunTime(double x, double y) const;
    // Height of a pole at (x0, y0) whose shadow ends at (x1, y1); 0 for
    // coincident points, NaN where CalcSunTime gives no time.
    double CalcSSHeight(double x0, double y0, double x1, double y1) const;

    // Roots of a x^2 + 2 b x + c = 0: (-b + sqrt(b^2 - ac)) / a and
    // (-b - sqrt(b^2 - ac)) / a; the discriminant must not be negative.
    static double CalcSub1(double a, double b, double c);
    static double CalcSub2(double a, double b, double c);

    // Number of sample times from t0 to t1 by step, both ends counted; a
    // remainder of 0.6 step or more counts as one more step. 1 for a zero or
    // non-number step.
    static int GetSunSLCnt(double t0, double t1, double step);

private:
    double SinAltitude(double omega) const;
    // Horizontal components of the unit vector to the sun, (west, south).
    void SunHorizontal(double omega, double* west, double* south) const;
    // Shadow of height H at hour angle omega, not turned; false with the sun
    // not above the horizon.
    bool Shadow(double omega, double H, double* x, double* y) const;
    // (x, y) of the plan back into the frame before the north turn.
    void UnturnNorth(double x, double y, double* u, double* v) const;
    // cos of the hour angle whose shadow points along the unturned (u, v);
    // false when no hour angle does.
    bool HourCosine(double u, double v, double* cosOmega) const;
};
