#pragma once
// Affine maps of plan and 3D points. Points are row vectors multiplied from
// the left, so each appended step acts after those already in the matrix.

#include "library/geometry/QelCoord.hpp"

class CAffine {
public:
    double m_Matrix[3][3];

    CAffine() { Init(); }
    virtual ~CAffine() {}

    void Init();
    void Trans(double a, double b);
    void Rotate(double t);
    void Rotate2(double c, double s);
    void Scale(double a, double b);
    void Shear(double a, double b);

    CQelCoord2D Conv(CQelCoord2D p) const;
    void DConv(CQelCoord2D& p) const;
    void DConv(double* x, double* y) const;
};

class CAffine3D {
public:
    double m_Matrix[4][4];

    CAffine3D() { Init(); }
    virtual ~CAffine3D() {}

    void Init();
    void Trans(double a, double b, double c);
    void RotateZ(double c, double s);
    void RotateX(double c, double s);
    // The two-number form about y; RotateY2 takes the angle.
    void RotateY(double c, double s);
    void RotateZ(double t);
    void RotateX(double t);
    void RotateY2(double t);

    CQelCoord3D Conv(CQelCoord3D p) const;
};
