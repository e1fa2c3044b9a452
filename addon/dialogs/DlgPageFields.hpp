#pragma once
// The controls of a settings page bound to the fields they edit. A page lists
// its bindings once (a function calling Pen, Check, ... for each field); the
// same list then sets up the host's choosers, shows every field, takes one
// changed control into its field, or follows one pen control's track
// message.

#include "ACAPinc.h"
#include "DG.h"
#include "platform/dialogs/DGDlgTabCore.hpp"

class CDlgPageFields {
public:
    enum class Mode { SetUp, Show, Change, Track };

    CDlgPageFields(short dialId, Mode mode, short item = 0) : m_DialogID(dialId), m_Mode(mode), m_Item(item) {}

    // A pen shown in an integer edit and in a pen control. Typing into the
    // edit or tracking the control sets the pen; both then show it.
    void Pen(short edit, short control, short& pen, API_UserControlType type = APIUserControlType_Pen);
    // The host's choosers: the value is the attribute index.
    void Line(short control, short& index) { Chooser(control, index, APIUserControlType_LineType); }
    void Fill(short control, short& index) { Chooser(control, index, APIUserControlType_PolyFill); }
    void Layer(short control, short& index) { Chooser(control, index, APIUserControlType_Layer); }
    void Check(short item, bool& value);
    void Real(short item, double& value);
    // A real number taken only when `valid` accepts it; a refused value is
    // replaced in the edit by the field's own.
    void Real(short item, double& value, bool (*valid)(double));
    void Int(short item, int& value);
    void Short(short item, short& value);
    // A whole number in a real-number edit: a typed value is cut toward
    // zero; a value no int can hold leaves the field as it was.
    void Whole(short item, int& value);
    // A font pop-up, by the font's name.
    void Font(short item, GS::UniString& name);

    // Whether the changed or tracked item was one of the bindings.
    bool Handled() const { return m_bHandled; }

private:
    void Chooser(short control, short& index, API_UserControlType type);
    bool Takes(short item);

    short m_DialogID;
    Mode m_Mode;
    short m_Item;
    bool m_bHandled = false;
};

// A settings page whose controls are bindings: each change goes into the
// working copy at once, so there is nothing to collect on OK. A page adds
// its own pop-ups through the three hooks.
class CDlgFieldsPage : public CDGDlgTabCore {
public:
    explicit CDlgFieldsPage(short resId) : CDGDlgTabCore(resId) {}

    void DoMsgChange(short item, long long msgData) override;
    void SetEnableItem() override;
    bool UpdateData(bool save) override;
    void DoMsgInit() override;
    void DoMsgClick(short item, long long msgData) override;
    void DoMsgTrack(short item, long long msgData) override;
    void DoMsgClose() override;

protected:
    virtual void Fields(CDlgPageFields& fields) = 0;
    // Fills the page's own pop-ups.
    virtual void InitOwn() {}
    // Shows what the bindings do not.
    virtual void ShowOwn() {}
    // Takes a change the bindings do not; true when it was the page's own.
    virtual bool ChangeOwn(short) { return false; }
};
