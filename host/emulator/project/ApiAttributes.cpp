// The add-on API's attribute calls over the running host's project.

#include "ApiAccess.hpp"
#include "Handles.hpp"

#include <cstring>

using namespace host;

namespace {

// The name an attribute header carries: its host string when set, else its
// 8-bit name in the host's default character set.
std::u16string headerName(const API_Attr_Head& head)
{
    // The host string takes precedence. The 8-bit field is read only up to API_AttrNameLen bytes
    // or its first NUL, so an unterminated name does not run past the field.
    if (head.uniStringNamePtr != nullptr)
        return head.uniStringNamePtr->ToU16String();
    return GS::UniString(std::string(head.name, strnlen(head.name, API_AttrNameLen)).c_str(), CC_Default)
        .ToU16String();
}

void putName(API_Attr_Head& head, const std::u16string& name)
{
    GS::UniString u(name);
    // The field is zeroed first so no bytes of an older, longer name remain after the truncated
    // copy.
    std::memset(head.name, 0, sizeof(head.name));
    CHTruncate(u.ToCStr(CC_Default).Get(), head.name, API_AttrNameLen, CC_Default);
    if (head.uniStringNamePtr != nullptr)
        *head.uniStringNamePtr = u;
}

// Valid types lie strictly above the zombie type and up to the last attribute type.
bool validType(API_AttrTypeID type) { return type > API_ZombieAttrID && type <= API_LastAttributeID; }

} // namespace

GSErrCode ACAPI_Attribute_Get(API_Attribute* attribute)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (attribute == nullptr || !validType(attribute->header.typeID))
        return APIERR_BADPARS;
    const StoredAttribute* a = s->project->attribute(attribute->header.typeID, attribute->header.index);
    if (a == nullptr)
        return APIERR_BADINDEX;
    if (a->deleted)
        return APIERR_DELETED;
    // The stored record keeps no name pointer (Create and Modify null it), so the caller's pointer
    // is saved across the struct copy and put back before the name is written through it.
    GS::UniString* namePtr = attribute->header.uniStringNamePtr;
    *attribute = a->attr;
    attribute->header.uniStringNamePtr = namePtr;
    putName(attribute->header, a->name);
    return NoError;
}

GSErrCode ACAPI_Attribute_GetNum(API_AttrTypeID typeID, Int32* count)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (count == nullptr || !validType(typeID))
        return APIERR_BADPARS;
    *count = s->project->attributeCount(typeID);
    return NoError;
}

GSErrCode ACAPI_Attribute_Search(API_Attr_Head* head)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (head == nullptr || !validType(head->typeID))
        return APIERR_BADPARS;
    // findAttribute gives 0 for "not found", so 0 is never a valid index here.
    Int32 index = s->project->findAttribute(head->typeID, headerName(*head));
    if (index == 0)
        return APIERR_BADNAME;
    head->index = index;
    return NoError;
}

GSErrCode ACAPI_Attribute_Create(API_Attribute* attribute, API_AttributeDef* defs)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (attribute == nullptr || !validType(attribute->header.typeID))
        return APIERR_BADPARS;
    const API_AttrTypeID type = attribute->header.typeID;
    const std::u16string name = headerName(attribute->header);
    // An attribute needs a non-empty name in either the host string or the 8-bit field.
    if (name.empty())
        return APIERR_BADNAME;
    // Names are unique within a type. On a clash the existing index is reported back in the header
    // together with APIERR_ATTREXIST.
    if (Int32 existing = s->project->findAttribute(type, name); existing != 0) {
        attribute->header.index = existing;
        return APIERR_ATTREXIST;
    }
    Int32 index = s->project->addAttribute(type, GS::UniString(name), attribute->header.flags);
    StoredAttribute* a = s->project->attribute(type, index);
    a->attr = *attribute;
    a->attr.header.index = index;
    // The stored copy must not keep the caller's string pointer, which may not outlive this call.
    a->attr.header.uniStringNamePtr = nullptr;
    if (defs != nullptr) {
        if (type == API_LayerCombID && defs->layer_statItems != nullptr) {
            a->layerStats = fromHandle(defs->layer_statItems);
            // The layer statuses are clipped to lNumb when lNumb is non-negative, and lNumb is
            // then set to the count actually kept. With 5 items: lNumb 3 keeps 3, lNumb −1 keeps
            // all 5 and becomes 5, and lNumb 8 becomes 5.
            if (attribute->layerComb.lNumb >= 0 &&
                a->layerStats.size() > static_cast<std::size_t>(attribute->layerComb.lNumb))
                a->layerStats.resize(static_cast<std::size_t>(attribute->layerComb.lNumb));
            a->attr.layerComb.lNumb = static_cast<Int32>(a->layerStats.size());
        }
        if (type == API_ZoneCatID && defs->zone_addParItems != nullptr)
            a->zoneParams = paramsFromHandle(defs->zone_addParItems);
    }
    attribute->header.index = index;
    return NoError;
}

GSErrCode ACAPI_Attribute_Modify(API_Attribute* attribute, API_AttributeDef* defs)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (attribute == nullptr || !validType(attribute->header.typeID))
        return APIERR_BADPARS;
    StoredAttribute* a = s->project->attribute(attribute->header.typeID, attribute->header.index);
    if (a == nullptr)
        return APIERR_BADINDEX;
    if (a->deleted)
        return APIERR_DELETED;
    const std::u16string name = headerName(attribute->header);
    // An empty name keeps the old one. A new name is checked against the other attributes of the
    // same type before it is taken.
    if (!name.empty() && name != a->name) {
        if (s->project->findAttribute(attribute->header.typeID, name) != 0)
            return APIERR_ATTREXIST;
        a->name = name;
    }
    // The whole record is replaced from the caller's copy, flags and type-specific fields
    // included. Unlike Create, the definitions below are taken without checking the attribute's
    // type.
    a->attr = *attribute;
    a->attr.header.uniStringNamePtr = nullptr;
    if (defs != nullptr) {
        if (defs->layer_statItems != nullptr)
            a->layerStats = fromHandle(defs->layer_statItems);
        if (defs->zone_addParItems != nullptr)
            a->zoneParams = paramsFromHandle(defs->zone_addParItems);
    }
    return NoError;
}

GSErrCode ACAPI_Attribute_GetDef(API_AttrTypeID typeID, Int32 index, API_AttributeDef* defs)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (defs == nullptr || !validType(typeID))
        return APIERR_BADPARS;
    // Zeroed before any lookup, so on every error the handle fields are null and the caller has
    // nothing to dispose.
    std::memset(defs, 0, sizeof(*defs));
    const StoredAttribute* a = s->project->attribute(typeID, index);
    if (a == nullptr)
        return APIERR_BADINDEX;
    if (a->deleted)
        return APIERR_DELETED;
    if (!a->layerStats.empty() && (defs->layer_statItems = toHandle(a->layerStats)) == nullptr)
        return APIERR_MEMFULL;
    if (!a->zoneParams.empty() && (defs->zone_addParItems = paramsToHandle(a->zoneParams)) == nullptr) {
        // When the second handle cannot be made, the first one is released so the call leaves
        // nothing behind.
        ACAPI_DisposeAttrDefsHdls(defs);
        return APIERR_MEMFULL;
    }
    return NoError;
}

GSErrCode ACAPI_DisposeAttrDefsHdls(API_AttributeDef* defs)
{
    if (defs == nullptr)
        return NoError;
    killHandle(defs->layer_statItems);
    disposeParams(defs->zone_addParItems);
    return NoError;
}
