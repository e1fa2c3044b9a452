#include "library/sunshadow/QelCpntParam.hpp"

#include "library/geometry/QelArchive.hpp"

bool CQelCpntParam::SerializeCount(CQelArchive2& ar)
{
    int count = GetSize();
    ar.Serialize(count);
    if (ar.GetError() != 0) return false;
    return count == 0;
}

bool CQelCpntParam::Serialize2(CQelArchive2& ar)
{
    ar.SerializeClassTag("CQelCpntParam", 2);
    return SerializeCount(ar);
}

bool CQelCpntParam::Serialize(CQelArchive2& ar, int, void* list, void*)
{
    if (!list) return false;
    return static_cast<CQelCpntParam*>(list)->SerializeCount(ar);
}
