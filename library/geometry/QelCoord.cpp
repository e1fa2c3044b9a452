/*
 * Implements equality, distance, interpolation and storage for a plan point, its extension with a
 * height, and a vertex with top and bottom heights, plus free 3D vector arithmetic and a list of
 * plan points that skips repeats. operator== uses the strict 2.5e-5 band of ____fcmp, and
 * IsNearlyEqual uses the wider 5e-4 band of fcmpNearly. Each derived class first calls its base
 * and then handles its own field. In raw records the base fields come first (x, y, z, zL). In
 * archives each class writes its tag and own field before its base, so z precedes x and y.
 */
#include "library/geometry/QelCoord.hpp"

#include "library/core/QelShims.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelRecord.hpp"

#include <cstdio>

namespace {

// Writes fixed notation with six decimals, so 0.1 becomes "0.100000"; snprintf truncates rather
// than writing past buf if the text were longer.
std::string FormatValue(double v)
{
    char buf[400]; // "%lf" of the largest double needs 317 bytes
    std::snprintf(buf, sizeof buf, "%lf", v);
    return buf;
}

// Builds one line "label, mine, theirs"; a null label gives an empty one, so null with 1 and 2
// yields ", 1.000000, 2.000000".
void AppendDifference(std::vector<std::string>& report, const char* label, double mine, double theirs)
{
    std::string line = label ? label : "";
    line += ", " + FormatValue(mine) + ", " + FormatValue(theirs);
    report.push_back(std::move(line));
}

} // namespace

// The bound itself is inside the band: a difference of 4e-4 gives 0 and 1e-3 gives 1, while NaN
// fails both tests and gives -1.
int fcmpNearly(double x)
{
    if (std::fabs(x) <= 5e-4) return 0;
    return x > 0 ? 1 : -1;
}

// ---- CQelCoord2D

bool CQelCoord2D::operator==(const CQelCoord2D& other) const
{
    // Equality is not transitive: two points 2e-5 apart are equal, yet chaining two such steps
    // gives points 4e-5 apart that are not.
    return ____fcmp(m_x - other.m_x) == 0 && ____fcmp(m_y - other.m_y) == 0;
}

bool CQelCoord2D::IsNearlyEqual(const CQelCoord2D& other) const
{
    return fcmpNearly(m_x - other.m_x) == 0 && fcmpNearly(m_y - other.m_y) == 0;
}

double CQelCoord2D::GetLength(const CQelCoord2D& other) const
{
    // Plan distance only; (0,0) to (3,4) gives 5.
    return _hypot(m_x - other.m_x, m_y - other.m_y);
}

CQelCoord2D CQelCoord2D::GetCoord(CQelCoord2D other, double t) const
{
    // Linear interpolation: t = 0 gives this point, t = 1 gives other and t = 0.5 the midpoint; t
    // outside 0..1 extrapolates along the line.
    return CQelCoord2D(m_x + t * (other.m_x - m_x), m_y + t * (other.m_y - m_y));
}

void CQelCoord2D::CompareData(const char* label, const CQelCoord2D& other, std::vector<std::string>& report) const
{
    // Exact on purpose: the listing shows every stored difference.
    if (!(m_x == other.m_x)) AppendDifference(report, label, m_x, other.m_x);
    if (!(m_y == other.m_y)) AppendDifference(report, label, m_y, other.m_y);
}

bool CQelCoord2D::LoadData(CQelFileIO& file, int* budget)
{
    // && stops at the first failed read, so y stays unread while x may already be overwritten.
    return QelRecordRead(file, budget, m_x) && QelRecordRead(file, budget, m_y);
}

bool CQelCoord2D::SaveData(CQelFileIO& file) const
{
    return QelRecordWrite(file, m_x) && QelRecordWrite(file, m_y);
}

bool CQelCoord2D::Serialize(CQelArchive2& ar)
{
    // Only the archive's error state after all three calls decides the result.
    ar.SerializeClassTag("CQelCoord2D", 2);
    ar.Serialize(m_x);
    ar.Serialize(m_y);
    return ar.GetError() == 0;
}

// ---- CQelCoord3D

bool CQelCoord3D::operator==(const CQelCoord3D& other) const
{
    return CQelCoord2D::operator==(other) && ____fcmp(m_z - other.m_z) == 0;
}

bool CQelCoord3D::IsNearlyEqual(const CQelCoord3D& other) const
{
    return CQelCoord2D::IsNearlyEqual(other) && fcmpNearly(m_z - other.m_z) == 0;
}

double CQelCoord3D::GetLength(const CQelCoord3D& other) const
{
    // Space distance as the hypot of the plan distance and the height difference: (0,0,0) to
    // (3,4,12) gives hypot(5,12) = 13.
    return _hypot(CQelCoord2D::GetLength(other), m_z - other.m_z);
}

CQelCoord3D CQelCoord3D::GetCoord(CQelCoord3D other, double t) const
{
    return CQelCoord3D(m_x + t * (other.m_x - m_x), m_y + t * (other.m_y - m_y), m_z + t * (other.m_z - m_z));
}

double CQelCoord3D::CalcNaiseki(const CQelCoord3D& other) const
{
    // Dot product of the two coordinates taken as position vectors.
    return m_x * other.m_x + m_y * other.m_y + m_z * other.m_z;
}

bool CQelCoord3D::LoadData(CQelFileIO& file, int* budget)
{
    return CQelCoord2D::LoadData(file, budget) && QelRecordRead(file, budget, m_z);
}

bool CQelCoord3D::SaveData(CQelFileIO& file) const
{
    return CQelCoord2D::SaveData(file) && QelRecordWrite(file, m_z);
}

bool CQelCoord3D::Serialize(CQelArchive2& ar)
{
    // The tag and z go before the base tag, x and y, so a reading archive must meet them in that
    // same order.
    ar.SerializeClassTag("CQelCoord3D", 2);
    ar.Serialize(m_z);
    if (!CQelCoord2D::Serialize(ar)) return false;
    return ar.GetError() == 0;
}

// ---- CQelCoord3DEx

bool CQelCoord3DEx::operator==(const CQelCoord3DEx& other) const
{
    return CQelCoord3D::operator==(other) && ____fcmp(m_zL - other.m_zL) == 0;
}

bool CQelCoord3DEx::IsNearlyEqual(const CQelCoord3DEx& other) const
{
    return CQelCoord3D::IsNearlyEqual(other) && fcmpNearly(m_zL - other.m_zL) == 0;
}

bool CQelCoord3DEx::LoadData(CQelFileIO& file, int* budget)
{
    return CQelCoord3D::LoadData(file, budget) && QelRecordRead(file, budget, m_zL);
}

bool CQelCoord3DEx::SaveData(CQelFileIO& file) const
{
    return CQelCoord3D::SaveData(file) && QelRecordWrite(file, m_zL);
}

bool CQelCoord3DEx::Serialize(CQelArchive2& ar)
{
    // Versions before 9 hold the point as a CQelCoord3D; m_zL then keeps its value.
    if (ar.GetVersion() >= 9) {
        // Only archives of version 9 or later carry this tag and m_zL ahead of the 3D part.
        ar.SerializeClassTag("CQelCoord3DEx", 9);
        ar.Serialize(m_zL);
    }
    return CQelCoord3D::Serialize(ar);
}

// ---- CQelVector3D

bool CQelVector3D::IsNearlyEqual(const CQelVector3D& other) const
{
    return fcmpNearly(x - other.x) == 0 && fcmpNearly(y - other.y) == 0 && fcmpNearly(z - other.z) == 0;
}

double CQelVector3D::GetLength() const
{
    return std::sqrt(x * x + y * y + z * z);
}

bool CQelVector3D::Normalize()
{
    double len = GetLength();
    if (len == 0.0) return false;
    x /= len;
    y /= len;
    z /= len;
    return true;
}

double CQelVector3D::CalcNaiseki(const CQelVector3D& other) const
{
    return x * other.x + y * other.y + z * other.z;
}

CQelVector3D CQelVector3D::operator*(double t) const
{
    return CQelVector3D(x * t, y * t, z * t);
}

CQelVector3D CQelVector3D::operator+(const CQelVector3D& other) const
{
    return CQelVector3D(x + other.x, y + other.y, z + other.z);
}

CQelVector3D CQelVector3D::operator-(const CQelVector3D& other) const
{
    return CQelVector3D(x - other.x, y - other.y, z - other.z);
}

CQelVector3D& CQelVector3D::operator+=(const CQelVector3D& other)
{
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

CQelVector3D& CQelVector3D::operator-=(const CQelVector3D& other)
{
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

// ---- CQelCoord2DArray

int CQelCoord2DArray::Add(const CQelCoord2D& p)
{
    // Linear search with the tolerant ==, so each Add is O(n), and adding (1,1) then (1.00001,1)
    // returns index 0 both times.
    for (size_t i = 0; i < size(); ++i)
        if (p == (*this)[i]) return static_cast<int>(i);
    push_back(p);
    return static_cast<int>(size()) - 1;
}
