// The host's attribute choosers on user-control items and the font pop-ups
// of the dialog and palette bases.

#include "platform/dialogs/DGDlgCore.hpp"
#include "platform/dialogs/DGPaletteCore.hpp"

#include "platform/gsutil/GSUtil.hpp"

#include <cstring>

// Shared by every font pop-up. SetUserControlFont fills it only while it is empty, and nothing in
// this file clears it, so fonts the project gains later are not listed.
CStoreFontListArray FontName;

// A null name is stored as an empty string.
CStoreFontList::CStoreFontList(const char* name, short index) : m_Name(name ? name : ""), m_Index(index) {}

void SetUpUserControl(short dialId, short item, API_UserControlType type)
{
    API_UCCallbackType uc;
    // Zeroing first leaves every field except type, dialog and item at zero in the request.
    std::memset(&uc, 0, sizeof uc);
    uc.type = type;
    uc.dialogID = dialId;
    uc.itemID = item;
    ACAPI_Interface(APIIo_SetUserControlCallbackID, &uc, nullptr);
}

void CDGDlgCore::SetUserControlPen(short dialId, short item)
{
    SetUpUserControl(dialId, item, APIUserControlType_Pen);
}

void CDGDlgCore::SetUserControlPenWithNull(short dialId, short item)
{
    SetUpUserControl(dialId, item, APIUserControlType_PenWithNull);
}

void CDGDlgCore::SetUserControlWallComposites(short dialId, short item)
{
    SetUpUserControl(dialId, item, APIUserControlType_WallComposite);
}

void CDGDlgCore::SetUserControlCompFill(short dialId, short item)
{
    SetUpUserControl(dialId, item, APIUserControlType_CompFill);
}

void CDGDlgCore::SetUserControlMaterial(short dialId, short item)
{
    SetUpUserControl(dialId, item, APIUserControlType_Material);
}

void CDGDlgCore::SetUserControlLayer(short dialId, short item)
{
    SetUpUserControl(dialId, item, APIUserControlType_Layer);
}

void CDGDlgCore::SetUserControlLineType(short dialId, short item)
{
    SetUpUserControl(dialId, item, APIUserControlType_LineType);
}

void CDGDlgCore::SetUserControlBuildingMaterial(short dialId, short item)
{
    SetUpUserControl(dialId, item, APIUserControlType_BuildingMaterial);
}

void CDGDlgCore::SetUserControlFill(short dialId, short item, API_UserControlType type)
{
    SetUpUserControl(dialId, item, type);
}

void CDGPaletteCore::SetUserControlPen(short dialId, short item)
{
    SetUpUserControl(dialId, item, APIUserControlType_Pen);
}

void CDGPaletteCore::SetUserControlFill(short dialId, short item)
{
    SetUpUserControl(dialId, item, APIUserControlType_Fill);
}

void CDGDlgCore::SetUserControlFont(short dialId, short item)
{
    // If the host cannot give the font count, the list stays empty and the next font pop-up tries
    // again.
    if (FontName.empty()) {
        Int32 count = 0;
        if (ACAPI_Attribute_GetNum(API_FontID, &count) == NoError) {
            // Indexes stop at 32767 because each index is kept as a short; a font at index 40000
            // would not fit.
            for (Int32 i = 1; i <= count && i <= 32767; ++i) {
                API_Attribute attr;
                std::memset(&attr, 0, sizeof attr);
                attr.header.typeID = API_FontID;
                attr.header.index = i;
                // A font the host cannot give (a deleted one) is left out and
                // the fonts after it still follow: an entry without a name
                // would give a style an empty font when chosen, and stopping
                // would hide the project's later fonts.
                if (ACAPI_Attribute_Get(&attr) != NoError)
                    continue;
                // The last byte of the name buffer is forced to a terminator, so a name that fills
                // the buffer still ends inside it.
                attr.header.name[API_AttrNameLen - 1] = '\0';
                FontName.emplace_back(attr.header.name, static_cast<short>(i));
            }
        }
    }
    // Entries are added at the bottom in index order, each with its font index as user value,
    // which is what FontSelectItem searches for.
    for (const CStoreFontList& font : FontName)
        PopUpInsert(dialId, item, GS::UniString(font.m_Name.c_str(), CC_Default), font.m_Index);
}

void CDGDlgCore::FontSelectItem(short dialId, short item, const GS::UniString& fontName)
{
    // Selects the entry whose user value equals the number CGSUtil::GSSearchFont gives for the
    // name.
    PopUpSelectItemUserData(dialId, item, CGSUtil::GSSearchFont(fontName.ToUStr()));
}

GS::UniString CDGDlgCore::FontGetSelectedName(short dialId, short item)
{
    // Reads back the selected entry's text rather than its index.
    return DGPopUpGetItemText(dialId, item, DGPopUpGetSelected(dialId, item));
}
