#include "addon/dialogs/DlgFileBrowse.hpp"

#include "DGFileDialog.h"
#include "GSDebug.hpp"

bool DlgBrowseFile(bool open, GS::UniString& path, const CDlgFileKind& kind)
{
    const IO::Location location(path);
    FTM::FileTypeManager manager(open ? kind.openManager : kind.saveManager);
    const FTM::FileType type(kind.filterText, kind.extension);
    FTM::TypeID id = manager.SearchForType(type, FTM::FileTypeManager::GetRootGroup());
    if (id == FTM::UnknownType)
        id = manager.AddType(type, FTM::FileTypeManager::GetRootGroup());
    DG::FileDialog dialog(open ? DG::FileDialog::OpenFile : DG::FileDialog::Save);
    dialog.AddFilter(id);
    IO::Location folder = location;
    folder.DeleteLastLocalName();
    dialog.SetFolder(folder);
    if (!dialog.SelectFile(location))
        DBPrintf("false\n");
    if (!dialog.Invoke() || dialog.GetSelectionCount() == 0)
        return false;
    path = GS::UniString(dialog.GetSelectedFile(0).ToUtf8().c_str(), CC_UTF8);
    return true;
}
