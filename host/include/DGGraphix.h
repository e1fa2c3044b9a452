#pragma once
// Drawing into an owner-drawn item of the dialog manager: the update message
// of a list cell whose tab field asks for it carries a DGListUpdateData with
// the drawing context, and the cell is drawn with these calls in the cell's
// own coordinates.

#include "DGBase.h"

struct DGListUpdateData {
    void* drawContext = nullptr;
    short listItem = 0;
    short row = 0;       // from 1
    short tabField = 0;  // from 1
    short width = 0;
    short height = 0;
};

// Marks a tab field whose cells the dialog asks the owner to draw.
void DGListSetTabFieldUpdateFlag(short dialId, short item, short tabField, bool update);
bool DGListGetTabFieldUpdateFlag(short dialId, short item, short tabField);

void DGGraphixFrameRect(void* drawContext, short left, short top, short right, short bottom,
                        const DG_RGBColor& color);
void DGGraphixLine(void* drawContext, short x1, short y1, short x2, short y2, const DG_RGBColor& color);
void DGGraphixFillRect(void* drawContext, short left, short top, short right, short bottom,
                       const DG_RGBColor& color);
