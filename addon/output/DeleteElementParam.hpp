#pragma once
// Removal of the add-on's own elements from the floor plan by searches of
// element type, tag value and library part: the heads are collected first
// (so they can be reserved in teamwork), then deleted in one call.

#include <vector>

#include "ACAPinc.h"

class CMyUserDataCore;
class CQelProgressCore;
class CSelectList;

// One search: host element type, tag value, library part index (0: any).
struct CGSDeleteElementParam {
    Int32 m_TypeID = 0;
    Int32 m_TagValue = 0;
    Int32 m_LibInd = 0;
};

class CGSDeleteElementParamArray : public std::vector<CGSDeleteElementParam> {
public:
    void Add(API_ElemTypeID type, Int32 tagValue, Int32 libInd);

    // Runs every search in the floor plan (from the 3D window through the
    // floor plan; any other database: the user-cancel code), appending the
    // heads found; an element found twice is listed once. The first failure
    // ends it.
    int SetList(CMyUserDataCore* tag, CQelProgressCore* progress, CSelectList* selection, short* story);
    GS::PagedArray<API_Guid, 8> GetPagedGuids() const;
    // Deletes the collected elements under the same database rules, their
    // layers opened for it.
    int Delete();

    const GS::Array<API_Elem_Head>& GetHeads() const { return m_Heads; }

private:
    GS::Array<API_Elem_Head> m_Heads;
};
