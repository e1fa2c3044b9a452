#include "addon/document/ElementGuard.hpp"

namespace {

// The layer's flag; false when the layer cannot be read.
bool LayerFlag(short layer, short flag)
{
    API_Attribute attribute{};
    attribute.header.typeID = API_LayerID;
    attribute.header.index = layer;
    return ACAPI_Attribute_Get(&attribute) == NoError && (attribute.header.flags & flag) != 0;
}

// Changes the layer only when its flag differs.
void SetLayerFlag(short layer, short flag, bool on)
{
    API_Attribute attribute{};
    attribute.header.typeID = API_LayerID;
    attribute.header.index = layer;
    if (ACAPI_Attribute_Get(&attribute) != NoError || ((attribute.header.flags & flag) != 0) == on)
        return;
    attribute.header.flags = static_cast<short>(on ? attribute.header.flags | flag : attribute.header.flags & ~flag);
    ACAPI_Attribute_Modify(&attribute, nullptr);
}

} // namespace

CTeamworkControl::CTeamworkControl(const API_Guid& element)
{
    if (ACAPI_TeamworkControl_HasConnection() && ACAPI_TeamworkControl_IsOnline()) {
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
    m_bVisible = !LayerFlag(m_Layer, APILay_Hidden);
    if (!m_bVisible)
        SetLayerFlag(m_Layer, APILay_Hidden, false);
    m_bLocked = LayerFlag(m_Layer, APILay_Locked);
    if (m_bLocked)
        SetLayerFlag(m_Layer, APILay_Locked, false);
}

void CLayerControl::Reset()
{
    if (!m_bVisible)
        SetLayerFlag(m_Layer, APILay_Hidden, true);
    if (m_bLocked)
        SetLayerFlag(m_Layer, APILay_Locked, true);
}
