#pragma once
// What the slant-line checks read of their owner's objects: the check
// object with the site's edge conditions, and a check group with its
// blocks, setback blocks and check points. The owner holds more; the
// library needs only these.

#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/slantline/LineCondExArea.hpp"
#include "library/slantline/SphereRatioParam.hpp"

class CSyasenCheck {
public:
    CLineCondExArea m_LineCondExArea;
};

class CSyasenCheckGroupParam {
public:
    CQelBlockCubeArray m_GroupBlock;
    CQelBlockCubeArray m_GroupBldBackBlock;
    CSphereRatioParamArray m_GroupPoint;
};
