// The project side of host::Host: its parts, and saving and opening the
// project file.

#include "../Host.hpp"
#include "ProjectFile.hpp"
#include "ProjectSide.hpp"
#include "User.hpp"

namespace host {

// These hand out references into the shared project side; project() goes through the owned pointer
// that replaceProject swaps, so a reference to the old project should not be kept across an open.
Project& Host::project() { return *m_side->project; }
User& Host::user() { return *m_user; }
Teamwork& Host::teamwork() { return m_side->teamwork; }
Notifications& Host::notifications() { return m_side->notifications; }
UndoHistory& Host::undoHistory() { return m_side->undo; }
ProgressWindow& Host::progress() { return m_side->progress; }
Menus& Host::menus() { return m_side->menus; }

// Add-ons get the pre-save event and its queued notifications are flushed before writing, so
// changes made then are saved; the path and the save event follow only on success.
GSErrCode Host::saveProject(const std::filesystem::path& file, std::string* error)
{
    m_side->notifications.projectEvent(APINotify_PreSave);
    m_side->notifications.flush();
    GSErrCode err = ProjectFile::save(*m_side->project, file, error);
    if (err == NoError) {
        m_side->project->projectPath() = file.string();
        m_side->notifications.projectEvent(APINotify_Save);
        m_side->notifications.flush();
    }
    return err;
}

// The file is read into a fresh project first, so a failed open leaves the current project
// untouched; close is announced before the swap and open after it.
GSErrCode Host::openProjectFile(const std::filesystem::path& file, std::string* error)
{
    auto opened = std::make_unique<Project>();
    GSErrCode err = ProjectFile::open(*opened, file, error);
    if (err != NoError)
        return err;
    opened->projectPath() = file.string();
    m_side->notifications.projectEvent(APINotify_Close);
    m_side->replaceProject(std::move(opened));
    m_side->teamwork.disconnect();
    m_side->notifications.projectEvent(APINotify_Open);
    m_side->notifications.flush();
    return NoError;
}

// Loads the file into a new host without sending project events; returns null when the file cannot
// be opened.
std::unique_ptr<Host> Host::openProject(const std::filesystem::path& file, std::filesystem::path rootFolder,
                                        std::string* error)
{
    auto h = std::make_unique<Host>(std::move(rootFolder));
    auto opened = std::make_unique<Project>();
    if (ProjectFile::open(*opened, file, error) != NoError)
        return nullptr;
    opened->projectPath() = file.string();
    h->m_side->replaceProject(std::move(opened));
    return h;
}

} // namespace host
