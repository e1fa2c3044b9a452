#pragma once
// The collectors of one batch of host element events: each gathers the events
// of its kinds and handles them together when the batch ends.

#include "ACAPinc.h"

#include <memory>
#include <vector>

#include "addon/areas/Area1Object.hpp"
#include "addon/areas/Area2Object.hpp"
#include "addon/document/AutoCutType.hpp"

class CQuadratureParam;

// A figure that only reads an element's user data, to learn whether the
// element is a figure and which one; it places nothing.
class CArea1ObjectCore : public CArea1Object {
public:
    explicit CArea1ObjectCore(CQuadratureParam* param)
        : CArea1Object(param, TYPE_NONE, 0, static_cast<CItemType1Table::ITEMTYPE>(0),
                       static_cast<CItemType2Table::ITEMTYPE>(0), 0)
    {
    }
    GS::UniString GetEquation(CQuadratureParam*, bool, double) override { return {}; }
    long long GetOrgArea(CQuadratureParam*) override { return 0; }
    // True when the element carries a figure record of a known type.
    bool IsFigure(CQuadratureParam* param, API_Elem_Head head);
};

// A place in a calculation element that a deleted figure held: kept so that
// undoing the deletion puts the restored figure back in it.
struct CLeftEntry {
    GS::Guid m_Figure;   // the figure's element
    int m_Element = 0;   // the calculation element's code
    short m_Floor = 0;
    std::size_t m_Index = 0;
    CArea2List m_Entry;  // operator, rounding and mark; no figure
};
using CLeftEntries = std::vector<CLeftEntry>;

class CElementChangeCore {
public:
    virtual ~CElementChangeCore() = default;
    // Records what the end of the batch needs; some kinds act at once.
    virtual void Begin(CQuadratureParam* param, const API_NotifyElementType* event) = 0;
    // Handles and forgets what was recorded; true when the document changed.
    virtual bool End(CQuadratureParam* param, const API_NotifyElementType* event) = 0;
    // Once every collector of the batch has ended.
    virtual void Settle(CQuadratureParam*) {}

    std::vector<API_Elem_Head> m_Area1Heads;
    std::vector<API_Elem_Head> m_AutoAreaHeads;
    // The places deleted figures left, kept beyond the batch; null when no
    // one keeps them.
    CLeftEntries* m_pLeftEntries = nullptr;

protected:
    bool TakeRecorded();
};

class CElementChangeNew : public CElementChangeCore {
public:
    void Begin(CQuadratureParam* param, const API_NotifyElementType* event) override;
    bool End(CQuadratureParam* param, const API_NotifyElementType* event) override;
};

class CElementChangeCopy : public CElementChangeCore {
public:
    void Begin(CQuadratureParam* param, const API_NotifyElementType* event) override;
    bool End(CQuadratureParam* param, const API_NotifyElementType* event) override;
};

class CElementChangeEdit : public CElementChangeCore {
public:
    void Begin(CQuadratureParam* param, const API_NotifyElementType* event) override;
    bool End(CQuadratureParam* param, const API_NotifyElementType* event) override;
};

class CElementChangeDeleted : public CElementChangeCore {
public:
    void Begin(CQuadratureParam* param, const API_NotifyElementType* event) override;
    bool End(CQuadratureParam* param, const API_NotifyElementType* event) override;
};

class CElementChangeModified : public CElementChangeCore {
public:
    void Begin(CQuadratureParam* param, const API_NotifyElementType* event) override;
    bool End(CQuadratureParam* param, const API_NotifyElementType* event) override;
    void Settle(CQuadratureParam* param) override;

    // The stories whose figures read their records again.
    std::vector<short> m_Reloaded;
};

class CElementChangeUndoDeleted : public CElementChangeCore {
public:
    void Begin(CQuadratureParam* param, const API_NotifyElementType* event) override;
    bool End(CQuadratureParam* param, const API_NotifyElementType* event) override;

    // Automatic areas restored in this batch, their records read.
    std::vector<CAutoAreaParam> m_AutoAreas;
};

// The collectors of the running batch, at most one of each class, in the
// order their first events arrived.
class CElementChangeCoreArray : public std::vector<std::unique_ptr<CElementChangeCore>> {
public:
    // The collector for an event code; null for codes no collector takes.
    CElementChangeCore* Get(API_ElementDBEventID code);
    // Ends every collector in order; true when any changed the document.
    bool End(CQuadratureParam* param, const API_NotifyElementType* event);

    CLeftEntries m_LeftEntries;
};
