#pragma once
// What the main palette asks of each of its sub-palettes (figure list,
// schedule tree, automatic areas): the palettes derive from this.

#include "platform/dialogs/DGPaletteCore.hpp"

class CQuadraturePalette;

// The refresh hints the main palette sends after its own updates.
enum HINT : int {
    HINT_FLOOR = 1,
    HINT_ROUND = 7,
    HINT_FLOORSETTING = 10,
    HINT_REPLACE = 11,
    HINT_ELEMENTS = 13,
    HINT_TREE_CHANGED = 14,
    HINT_TREE_DELETED = 15
};

class CQuadratureSubPalette : public CDGPaletteCore {
public:
    CQuadratureSubPalette(short resId, CQuadraturePalette* parent) : CDGPaletteCore(resId), m_pParent(parent) {}

    virtual void OnUpdate(HINT hint) = 0;
    virtual void ProjectionNotification(API_NotifyEventID event) = 0;

    virtual bool IsToolPaletteOpened() const { return IsOn(); }

protected:
    CQuadraturePalette* m_pParent;
};
