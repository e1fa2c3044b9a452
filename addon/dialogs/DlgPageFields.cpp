/*
 * Implements the binding modes. Each binding checks the mode and, for Change and Track, whether
 * the event's item is its own control, then copies in one direction between control and field.
 * CDlgFieldsPage runs the page's Fields list in SetUp once at init, in Show on every load, and in
 * Change or Track per event. The page's own hooks come before the bindings on init and change.
 */
#include "addon/dialogs/DlgPageFields.hpp"

#include <cmath>
#include <limits>

#include "platform/dialogs/DGDlgCore.hpp"

bool CDlgPageFields::Takes(short item)
{
    // Only the Change mode for the changed item takes a value; it also marks the event as handled.
    if (m_Mode != Mode::Change || item != m_Item)
        return false;
    m_bHandled = true;
    return true;
}

void CDlgPageFields::Pen(short edit, short control, short& pen, API_UserControlType type)
{
    if (m_Mode == Mode::SetUp) {
        SetUpUserControl(m_DialogID, control, type);
    } else if (m_Mode == Mode::Change && m_Item == edit) {
        pen = static_cast<short>(DGGetItemValLong(m_DialogID, edit));
        DGUserControlSetValue(m_DialogID, control, pen);
        m_bHandled = true;
    } else if (m_Mode == Mode::Track && m_Item == control) {
        pen = static_cast<short>(DGUserControlGetValue(m_DialogID, control));
        DGSetItemValLong(m_DialogID, edit, pen);
        m_bHandled = true;
    } else if (m_Mode == Mode::Show) {
        DGSetItemValLong(m_DialogID, edit, pen);
        DGUserControlSetValue(m_DialogID, control, pen);
    }
}

void CDlgPageFields::Chooser(short control, short& index, API_UserControlType type)
{
    // Choosers take a value only on Change; a Track message passes them by.
    if (m_Mode == Mode::SetUp)
        SetUpUserControl(m_DialogID, control, type);
    else if (m_Mode == Mode::Show)
        DGUserControlSetValue(m_DialogID, control, index);
    else if (Takes(control))
        index = static_cast<short>(DGUserControlGetValue(m_DialogID, control));
}

void CDlgPageFields::Check(short item, bool& value)
{
    if (m_Mode == Mode::Show)
        DGSetItemValLong(m_DialogID, item, value ? 1 : 0);
    else if (Takes(item))
        value = DGGetItemValLong(m_DialogID, item) != 0;
}

void CDlgPageFields::Real(short item, double& value)
{
    if (m_Mode == Mode::Show)
        DGSetItemValDouble(m_DialogID, item, value);
    else if (Takes(item))
        value = DGGetItemValDouble(m_DialogID, item);
}

void CDlgPageFields::Real(short item, double& value, bool (*valid)(double))
{
    if (m_Mode == Mode::Show) {
        DGSetItemValDouble(m_DialogID, item, value);
    } else if (Takes(item)) {
        // A refused value is written back over the edit, so the edit never shows what the field
        // does not hold.
        const double typed = DGGetItemValDouble(m_DialogID, item);
        if (valid(typed))
            value = typed;
        else
            DGSetItemValDouble(m_DialogID, item, value);
    }
}

void CDlgPageFields::Int(short item, int& value)
{
    if (m_Mode == Mode::Show)
        DGSetItemValLong(m_DialogID, item, value);
    else if (Takes(item))
        value = DGGetItemValLong(m_DialogID, item);
}

void CDlgPageFields::Short(short item, short& value)
{
    // Goes through an int so that Short shares Int's modes; when nothing was taken, the narrowing
    // gives back the same value.
    int wide = value;
    Int(item, wide);
    value = static_cast<short>(wide);
}

void CDlgPageFields::Whole(short item, int& value)
{
    if (m_Mode == Mode::Show) {
        DGSetItemValDouble(m_DialogID, item, value);
    } else if (Takes(item)) {
        // For example, a typed -2.7 becomes -2, while 3e10 fails the range check and the field
        // stays as it was.
        const double typed = std::trunc(DGGetItemValDouble(m_DialogID, item));
        if (typed >= std::numeric_limits<int>::min() && typed <= std::numeric_limits<int>::max())
            value = static_cast<int>(typed);
    }
}

void CDlgPageFields::Font(short item, GS::UniString& name)
{
    if (m_Mode == Mode::SetUp)
        CDGDlgCore::SetUserControlFont(m_DialogID, item);
    else if (m_Mode == Mode::Show)
        CDGDlgCore::FontSelectItem(m_DialogID, item, name);
    else if (Takes(item))
        name = CDGDlgCore::FontGetSelectedName(m_DialogID, item);
}

void CDlgFieldsPage::DoMsgInit()
{
    // InitOwn runs first, so ShowOwn in the following UpdateData(false) finds the page's own
    // pop-ups filled.
    InitOwn();
    CDlgPageFields setUp(m_DialogID, CDlgPageFields::Mode::SetUp);
    Fields(setUp);
    UpdateData(false);
    SetEnableItem();
}

bool CDlgFieldsPage::UpdateData(bool save)
{
    // Saving reads no control and always succeeds.
    if (save)
        return true;
    ShowOwn();
    CDlgPageFields fields(m_DialogID, CDlgPageFields::Mode::Show);
    Fields(fields);
    SetEnableItem();
    return true;
}

void CDlgFieldsPage::DoMsgChange(short item, long long)
{
    // The page's own handler goes first; the bindings run only when it declines the item.
    if (!ChangeOwn(item)) {
        CDlgPageFields fields(m_DialogID, CDlgPageFields::Mode::Change, item);
        Fields(fields);
    }
    SetEnableItem();
}

// Only Pen reacts to Track, so in practice this serves the pen controls.
void CDlgFieldsPage::DoMsgTrack(short item, long long)
{
    CDlgPageFields fields(m_DialogID, CDlgPageFields::Mode::Track, item);
    Fields(fields);
}

void CDlgFieldsPage::SetEnableItem() {}

void CDlgFieldsPage::DoMsgClick(short, long long) {}

void CDlgFieldsPage::DoMsgClose() {}
