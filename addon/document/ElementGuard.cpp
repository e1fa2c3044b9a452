/*
 * Guards element writes. CTeamworkControl reserves one element, only when a teamwork project is
 * online, and releases it when destroyed. CLayerControl notes a layer's visibility and lock, then
 * shows and unlocks the layer; it puts both back only when Reset is called.
 */
#include "addon/document/ElementGuard.hpp"

#include "platform/gsutil/GSUtil.hpp"

CTeamworkControl::CTeamworkControl(const API_Guid& element)
{
    if (ACAPI_TeamworkControl_HasConnection() && ACAPI_TeamworkControl_IsOnline()) {
        // Otherwise the list stays empty and the destructor releases nothing.
        m_Elements.Push(element);
        // A refused reservation shows in the write that follows.
        ACAPI_TeamworkControl_ReserveElements(m_Elements, nullptr);
    }
}

CTeamworkControl::~CTeamworkControl()
{
    if (!m_Elements.IsEmpty())
        ACAPI_TeamworkControl_ReleaseElements(m_Elements);
    m_Elements.Clear();
}

CLayerControl::CLayerControl(short layer) : m_Layer(layer)
{
    CGSUtil::GetLayerVisibleStatus(m_Layer, &m_bVisible);
    if (!m_bVisible)
        CGSUtil::SetLayerVisibleStatusNew(m_Layer, true);
    CGSUtil::GetLayerLockStatus(m_Layer, &m_bLocked);
    if (m_bLocked)
        CGSUtil::SetLayerLockStatus(m_Layer, false);
}

void CLayerControl::Reset()
{
    if (!m_bVisible)
        CGSUtil::SetLayerVisibleStatusNew(m_Layer, false);
    if (m_bLocked)
        CGSUtil::SetLayerLockStatus(m_Layer, true);
}
