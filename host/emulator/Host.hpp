#pragma once
// The running host application of the stand-in: tests and the main job create
// one, load the add-on into it and act as the user through it.

#include "GSGuid.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace host {

class DialogManager;
class Input;
class Menus;
class Notifications;
class ProgressWindow;
class Project;
class ProjectSide;
class Teamwork;
class UndoHistory;
class User;

class Host {
public:
    // rootFolder: below it lie the host's special folders (user data,
    // temporary files), never the real home folder.
    explicit Host(std::filesystem::path rootFolder);
    ~Host();

    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    const std::filesystem::path& rootFolder() const { return m_rootFolder; }

    // The host that the interfaces of host/include currently act on.
    static Host* current();

    // --- Base library -------------------------------------------------
    // Every text the add-on printed with DBPrintf, one entry a call.
    const std::vector<std::string>& debugLog() const { return m_debugLog; }
    std::string debugText() const;
    void clearDebugLog() { m_debugLog.clear(); }
    void addDebugText(std::string text) { m_debugLog.push_back(std::move(text)); }

    // Makes an allocation fail: the one after `skip` successful ones.
    void failAllocation(int skip = 0) { m_allocationsBeforeFailure = skip; }
    // Called by the memory functions: false when this allocation must fail.
    bool allowAllocation();

    // GUIDs come from a counter, so every run gives the same ones.
    GS::Guid nextGuid();

    // --- File system ---------------------------------------------------
    // The folder of a special location id (12 temporary, 13 per-user
    // application data), below the root folder; empty for unknown ids.
    std::filesystem::path specialFolder(int id) const;

    // --- Dialog manager ----------------------------------------------
    // Dialogs, palettes, alerts, file dialogs and help locations; the
    // user's actions in them (host/emulator/DialogDriver.hpp).
    DialogManager& dialogs() { return *m_dialogs; }
    // --- Project and add-on API -----------------------------------------
    Project& project();
    User& user();
    Teamwork& teamwork();
    Notifications& notifications();
    UndoHistory& undoHistory();
    ProgressWindow& progress();
    Menus& menus();
    // The user's scripted answers to point, line, polygon and arc input.
    Input& input();
    ProjectSide& side() { return *m_side; }

    // Saves the whole project (model, module data, user data); the add-on
    // hears the pre-save event first. Error text in `error` on failure.
    GSErrCode saveProject(const std::filesystem::path& file, std::string* error = nullptr);
    // Opens a saved project in a new host; null (with the reason) when the
    // file cannot be read completely.
    static std::unique_ptr<Host> openProject(const std::filesystem::path& file,
                                             std::filesystem::path rootFolder,
                                             std::string* error = nullptr);
    // Opens a saved project in this host in place of the current one; a file
    // that cannot be read completely changes nothing.
    GSErrCode openProjectFile(const std::filesystem::path& file, std::string* error = nullptr);

    // --- The add-on's files and resources --------------------------------
    // The folder of the add-on's resources (string lists, layouts): the
    // project's resources/ unless set otherwise.
    const std::filesystem::path& resourceFolder() const { return m_resourceFolder; }
    // Installs the add-on's shipped files from the new folder as well.
    void setResourceFolder(std::filesystem::path folder);
    // The add-on's file, <root>/AddOns/Quadrature/Quadrature.apx; its
    // folder receives the files of resources/addon-folder/ when the host
    // starts (settings and default pattern files).
    const std::filesystem::path& ownLocation() const { return m_ownLocation; }
    void setOwnLocation(std::filesystem::path file) { m_ownLocation = std::move(file); }
    std::filesystem::path addOnFolder() const { return m_ownLocation.parent_path(); }
    // The add-on's resource module number.
    static constexpr int OwnResModule = 1;

private:
    void installAddOnFiles();

    std::filesystem::path m_rootFolder;
    std::filesystem::path m_resourceFolder;
    std::filesystem::path m_ownLocation;
    Host* m_previous = nullptr;

    std::vector<std::string> m_debugLog;
    int m_allocationsBeforeFailure = -1;
    std::uint64_t m_guidCounter = 0;

    std::unique_ptr<DialogManager> m_dialogs;
    std::unique_ptr<ProjectSide> m_side;
    std::unique_ptr<User> m_user;
};

} // namespace host
