// File dialogs and file-type managers of host/include/DGFileDialog.h, over
// the dialog manager of the running host.

#include "DGFileDialog.h"

#include "DialogManager.hpp"
#include "Host.hpp"

namespace {

// Returns the dialog manager of the running host, or null when no host is current. Every member
// below tests for null and then fails quietly with UnknownType or false.
host::DialogManager* dm()
{
    host::Host* h = host::Host::current();
    return h ? &h->dialogs() : nullptr;
}

} // namespace

namespace FTM {

// A null description or extension becomes an empty string, so later lookups by extension never see
// a null pointer.
FileType::FileType(const char* description_, const char* extension_, Int32 macType_, Int32 macCreator_,
                   Int32 iconId_)
    : description(description_ ? description_ : ""), extension(extension_ ? extension_ : ""),
      macType(macType_), macCreator(macCreator_), iconId(iconId_)
{
}

FileTypeManager::FileTypeManager(const char* name) : m_name(name ? name : "") {}

TypeID FileTypeManager::SearchForType(const FileType& type, GroupID group) const
{
    host::DialogManager* m = dm();
    // Only the manager name, the group and the extension take part in the lookup. The description,
    // Mac type, creator and icon are ignored here.
    return m ? m->findFileType(m_name, group, type.extension) : UnknownType;
}

TypeID FileTypeManager::AddType(const FileType& type, GroupID group)
{
    host::DialogManager* m = dm();
    if (!m)
        return UnknownType;
    // The registered record carries name, group, description and extension only. The Mac type,
    // creator and icon id are not passed to the manager.
    return m->addFileType({m_name, group, type.description, type.extension});
}

} // namespace FTM

namespace DG {

FileDialog::FileDialog(Type type) : m_type(type) {}

void FileDialog::SetTitle(const GS::UniString& title)
{
    m_title = title;
}

bool FileDialog::AddFilter(FTM::TypeID type, Int32 option)
{
    host::DialogManager* m = dm();
    // A filter is stored only for a type the manager knows at this moment. Invoke relies on this
    // when it reads fileType(type) for each filter.
    if (!m || !m->fileType(type))
        return false;
    m_filters.emplace_back(type, option);
    return true;
}

bool FileDialog::SetFolder(const IO::Location& folder)
{
    m_folder = folder;
    return true;
}

bool FileDialog::SelectFile(const IO::Location& file)
{
    IO::Name name;
    // Empty locations and locations whose last local name cannot be read are refused, and the
    // earlier preselection stays.
    if (file.IsEmpty() || file.GetLastLocalName(&name) != NoError)
        return false;
    m_preselected = file;
    return true;
}

bool FileDialog::Invoke()
{
    // Clearing first means a cancelled or failed Invoke leaves no selection, so GetSelectedFile
    // then returns the empty location.
    m_selected.clear();
    host::DialogManager* m = dm();
    if (!m)
        return false;
    host::FileDialogRecord record;
    record.type = m_type;
    record.title = m_title.ToCStr(CC_UTF8).Get();
    // The option stored with each filter is not passed on; only the type's description and
    // extension reach the dialog record.
    for (const auto& [type, option] : m_filters) {
        const host::FileTypeRecord* t = m->fileType(type);
        record.filters.emplace_back(t->description, t->extension);
    }
    record.folder = m_folder.ToUtf8();
    record.preselected = m_preselected.ToUtf8();
    // An empty answer means no file was chosen. On success exactly one location is stored, at
    // index 0.
    std::optional<std::string> answer = m->fileDialog(std::move(record));
    if (!answer)
        return false;
    m_selected.emplace_back(answer->c_str());
    return true;
}

const IO::Location& FileDialog::GetSelectedFile(UIndex index) const
{
    // Any index past the stored selections returns this shared empty location rather than failing.
    static const IO::Location none;
    return index < m_selected.size() ? m_selected[index] : none;
}

} // namespace DG
