#pragma once
// Scope guards around the add-on's element writes: CTeamworkControl keeps
// one element reserved in a teamwork project while it lives; CLayerControl
// shows and unlocks a layer for a write and, on Reset, puts back what it
// changed.

#include "ACAPinc.h"

class CTeamworkControl {
public:
    explicit CTeamworkControl(const API_Guid& element);
    ~CTeamworkControl();

    CTeamworkControl(const CTeamworkControl&) = delete;
    CTeamworkControl& operator=(const CTeamworkControl&) = delete;

private:
    GS::PagedArray<API_Guid, 8> m_Elements;
};

class CLayerControl {
public:
    explicit CLayerControl(short layer);
    // Hides the layer when it was hidden and locks it when it was locked.
    void Reset();

private:
    short m_Layer;
    bool m_bVisible = true;
    bool m_bLocked = false;
};
