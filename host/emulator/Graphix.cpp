/*
 * Implements DG drawing calls by appending each primitive to the DrawingRecorder passed as the
 * draw context, and keeps list tab-field update flags in the list state of the current host's
 * dialog manager. A null context or a missing host or list makes these calls do nothing.
 */
#include "DGGraphix.h"

#include "DialogManager.hpp"
#include "Graphix.hpp"
#include "Host.hpp"

namespace {

void Record(void* context, host::DrawnPrimitive::Kind kind, short x1, short y1, short x2, short y2,
            const DG_RGBColor& color)
{
    // The context is taken to be a DrawingRecorder without any check; only null is ignored.
    if (context != nullptr)
        static_cast<host::DrawingRecorder*>(context)->primitives.push_back({kind, x1, y1, x2, y2, color});
}

} // namespace

void DGGraphixFrameRect(void* drawContext, short left, short top, short right, short bottom,
                        const DG_RGBColor& color)
{
    // Rectangles are stored as x1 = left, y1 = top, x2 = right, y2 = bottom.
    Record(drawContext, host::DrawnPrimitive::Frame, left, top, right, bottom, color);
}

void DGGraphixLine(void* drawContext, short x1, short y1, short x2, short y2, const DG_RGBColor& color)
{
    Record(drawContext, host::DrawnPrimitive::Line, x1, y1, x2, y2, color);
}

void DGGraphixFillRect(void* drawContext, short left, short top, short right, short bottom,
                       const DG_RGBColor& color)
{
    Record(drawContext, host::DrawnPrimitive::Fill, left, top, right, bottom, color);
}

void DGListSetTabFieldUpdateFlag(short dialId, short item, short tabField, bool update)
{
    host::Host* h = host::Host::current();
    host::ListState* l = h ? h->dialogs().list(dialId, item) : nullptr;
    if (l == nullptr)
        return;
    // The flags form a set, so setting one twice or clearing an unset one has no effect.
    if (update)
        l->updateTabs.insert(tabField);
    else
        l->updateTabs.erase(tabField);
}

bool DGListGetTabFieldUpdateFlag(short dialId, short item, short tabField)
{
    host::Host* h = host::Host::current();
    host::ListState* l = h ? h->dialogs().list(dialId, item) : nullptr;
    // False when there is no host, no such list box, or the flag is not set.
    return l != nullptr && l->updateTabs.count(tabField) != 0;
}
