#pragma once
// Columns of a multi-column list box: each column has a header text, a width,
// a justification and optionally a dialog item laid over its cell in the
// selected row for editing in place. The column set builds the list's tab
// fields and header and keeps the widths the user dragged in the project,
// one module-data record per dialog and list ("%6d-%d", version 1000).

#include "ACAPinc.h"
#include "DG.h"

#include <string>
#include <vector>

class CGSArchive2Core;

class CDGListItemParamCore {
public:
    CDGListItemParamCore(short dialId, short listItem, short width, const GS::UniChar* title, short justFlag,
                         short editItem, short reserved);
    // Dialogs delete their columns through this base.
    virtual ~CDGListItemParamCore() = default;

    // Fills the column for a row (column from 1): with false the edit item
    // is laid over the row's cell and loaded, with true the cell's text is
    // written. The base detaches any item from the column.
    virtual void Func(short row, short column, bool writeText);

    void SetItemSize(short row, short column);

    short m_DialogID;
    short m_Width;
    GS::UniString m_Title;
    short m_JustFlag;
    short m_EditItem;
    short m_ListItem;
    short m_Reserved;
};

class CDGListItemParamArray {
public:
    CDGListItemParamArray(short dialId, short listItem);

    void InitializeList(bool fullHeader);
    void SetList(bool enableEdits);
    void HideItem();
    void UpdateEditItem(short unused, short row);
    short DoMsgListHeaderResize(DG::ListBoxHeaderEventArg* arg);
    void Serialize(CGSArchive2Core& ar);
    void LoadHeaderPosition(short resId);
    void SaveHeaderPosition(short resId);

    std::vector<CDGListItemParamCore*> m_Items;
    short m_DialogID;
    short m_ListItem;
};

// The module-data record name of a dialog's list: "%6d-%d".
std::string ListColumnRecordName(short resId, short listItem);
