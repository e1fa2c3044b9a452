// CGSUtil: the add-on's menu items and the host's element type names and
// snap-point numbers.

#include "platform/gsutil/GSUtil.hpp"

#include <cstring>

namespace {

API_MenuItemRef itemRef(short menuResId, short itemIndex)
{
    API_MenuItemRef ref;
    std::memset(&ref, 0, sizeof(ref));
    ref.menuResID = menuResId;
    ref.itemIndex = itemIndex;
    return ref;
}

} // namespace

// Reads the item's flags, toggles the checked bit, writes them back and returns the new state.
// Host errors are ignored; since `flags` starts at 0, a failed read toggles from unchecked.
bool CGSUtil::InvertMenuItemMark(short menuResId, short itemIndex)
{
    API_MenuItemRef ref = itemRef(menuResId, itemIndex);
    GSFlags flags = 0;
    ACAPI_Interface(APIIo_GetMenuItemFlagsID, &ref, &flags);
    flags ^= API_MenuItemChecked;
    ACAPI_Interface(APIIo_SetMenuItemFlagsID, &ref, &flags);
    return (flags & API_MenuItemChecked) != 0;
}

bool CGSUtil::SetMenuItemMark(short menuResId, short itemIndex, bool checked)
{
    API_MenuItemRef ref = itemRef(menuResId, itemIndex);
    GSFlags flags = 0;
    ACAPI_Interface(APIIo_GetMenuItemFlagsID, &ref, &flags);
    if (checked)
        flags |= API_MenuItemChecked;
    else
        flags &= ~API_MenuItemChecked;
    ACAPI_Interface(APIIo_SetMenuItemFlagsID, &ref, &flags);
    // Returns the requested state, not one read back from the host.
    return checked;
}

GSErrCode CGSUtil::SetPaletteMenuTexts(short menuResId, short itemIndex, short strResId, short strIndex)
{
    char text[API_LocStrBufferSize] = {};
    // A missing string resource sets an empty item text instead of leaving the buffer undefined.
    if (!ACAPI_Resource_GetLocStr(text, strResId, strIndex, ACAPI_GetOwnResModule()))
        text[0] = '\0';
    API_MenuItemRef ref = itemRef(menuResId, itemIndex);
    return ACAPI_Interface(APIIo_SetMenuItemTextID, &ref, text);
}

bool CGSUtil::GetElementTypeString(API_ElemTypeID type, char* buffer)
{
    GS::UniString name;
    if (ACAPI_Goodies(APIAny_GetElemTypeNameID, &type, &name) != NoError)
        return false;
    // `buffer` must hold at least 256 bytes; the type name is cut to fit.
    CHTruncate(name.ToCStr(CC_Default).Get(), buffer, 256, CC_Default);
    return true;
}

// Looks up the type's value in a fixed table. Type values 0, 28 and 30, and any value outside 0 to
// 32, give 0.
int CGSUtil::Elem_To_NeigID(API_ElemTypeID type)
{
    static const int neig[33] = {0,  1,  5,  6,  9,  11, 13, 14, 15, 17, 21, 25, 28, 29, 30, 32, 33,
                                 34, 38, 40, 42, 44, 46, 48, 50, 51, 53, 54, 0,  55, 0,  57, 58};
    const int t = static_cast<int>(type);
    return t >= 0 && t < 33 ? neig[t] : 0;
}
