#pragma once
// The host's file dialogs and the file-type managers whose types they
// filter by.

#include "GSRoot.hpp"
#include "InputOutput.hpp"

#include <string>
#include <vector>

namespace FTM {

using TypeID = Int32;   // 0: no type
using GroupID = Int32;

constexpr TypeID UnknownType = 0;

struct FileType {
    FileType(const char* description, const char* extension, Int32 macType = 0, Int32 macCreator = 0,
             Int32 iconId = 0);

    std::string description;  // UTF-8
    std::string extension;    // without the dot
    Int32 macType;
    Int32 macCreator;
    Int32 iconId;
};

// The file types an add-on registers under a name; every manager has one
// root group.
class FileTypeManager {
public:
    explicit FileTypeManager(const char* name);

    static GroupID GetRootGroup() { return 1; }
    // The type with the same extension (letter case ignored) in the group;
    // UnknownType when there is none.
    TypeID SearchForType(const FileType& type, GroupID group = GetRootGroup()) const;
    TypeID AddType(const FileType& type, GroupID group = GetRootGroup());

private:
    std::string m_name;
};

} // namespace FTM

namespace DG {

class FileDialog {
public:
    enum Type { OpenFile, OpenMultiFile, OpenFolder, Save };

    explicit FileDialog(Type type);

    void SetTitle(const GS::UniString& title);
    // option 1: the extension is shown in the filter's text.
    bool AddFilter(FTM::TypeID type, Int32 option = 0);
    bool SetFolder(const IO::Location& folder);
    // Preselects a file; fails for a location without a file name.
    bool SelectFile(const IO::Location& file);
    // Shows the dialog; true when the user picked a file.
    bool Invoke();

    USize GetSelectionCount() const { return static_cast<USize>(m_selected.size()); }
    const IO::Location& GetSelectedFile(UIndex index) const;

private:
    Type m_type;
    GS::UniString m_title;
    std::vector<std::pair<FTM::TypeID, Int32>> m_filters;
    IO::Location m_folder;
    IO::Location m_preselected;
    std::vector<IO::Location> m_selected;
};

} // namespace DG
