#include "addon/document/QuadratureParam.hpp"

bool CQuadratureParam::operator==(const CQuadratureParam&) const
{
    return true;
}
