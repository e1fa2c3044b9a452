/*
 * Builds a host file dialog from the given filters, opens it in the folder of `path` with that
 * file preselected, and writes the file the user chose back into `path`.
 */
#include "addon/dialogs/DlgFileBrowse.hpp"

#include "DGFileDialog.h"
#include "GSDebug.hpp"

bool DlgBrowseFile(bool open, GS::UniString& path, const CDlgFileKind& kind)
{
    // The single-kind form picks the open or the save manager by direction and passes one filter.
    return DlgBrowseFile(open, path, open ? kind.openManager : kind.saveManager, {{kind.extension, kind.filterText}});
}

bool DlgBrowseFile(bool open, GS::UniString& path, const char* manager, const std::vector<CDlgFileFilter>& filters,
                   int option)
{
    const IO::Location location(path);
    FTM::FileTypeManager types(manager);
    DG::FileDialog dialog(open ? DG::FileDialog::OpenFile : DG::FileDialog::Save);
    for (const CDlgFileFilter& filter : filters) {
        const FTM::FileType type(filter.filterText, filter.extension);
        // A type already in the manager's root group is reused; otherwise it is added there, so
        // later calls find it instead of adding it again.
        FTM::TypeID id = types.SearchForType(type, FTM::FileTypeManager::GetRootGroup());
        if (id == FTM::UnknownType)
            id = types.AddType(type, FTM::FileTypeManager::GetRootGroup());
        dialog.AddFilter(id, option);
    }
    IO::Location folder = location;
    folder.DeleteLastLocalName();
    dialog.SetFolder(folder);
    // A failed preselection is only logged; the dialog still opens.
    if (!dialog.SelectFile(location))
        DBPrintf("false\n");
    if (!dialog.Invoke() || dialog.GetSelectionCount() == 0)
        return false;
    // The chosen location goes back through UTF-8; on a cancel or an empty selection `path` keeps
    // its value.
    path = GS::UniString(dialog.GetSelectedFile(0).ToUtf8().c_str(), CC_UTF8);
    return true;
}
