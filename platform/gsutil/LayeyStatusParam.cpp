/*
 * The list keeps one lock and visibility record per layer, and the first record added for a layer
 * is the one kept. Search scans the whole list on every call. Restore sends the states back
 * through CGSUtil.
 */
#include "platform/gsutil/LayeyStatusParam.hpp"

#include "platform/gsutil/GSUtil.hpp"

int CLayeyStatusParamArray::Search(short layer) const
{
    for (const auto& p : *this)
        if (p.m_Layer == layer)
            return 0;
    return -1;
}

void CLayeyStatusParamArray::Add(CLayeyStatusParam& param)
{
    if (Search(param.m_Layer) == -1)
        push_back(param);
}

void CLayeyStatusParamArray::Restore() const
{
    for (const auto& p : *this) {
        CGSUtil::SetLayerLockStatus(p.m_Layer, p.m_bLock);
        CGSUtil::SetLayerVisibleStatusNew(p.m_Layer, p.m_bVisible);
    }
}
