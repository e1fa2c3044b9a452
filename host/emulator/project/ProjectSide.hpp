#pragma once
// Everything of the running host that belongs to its project and to the
// add-on API around it, held by host::Host.

#include "Input.hpp"
#include "Menus.hpp"
#include "Model3D.hpp"
#include "Notifications.hpp"
#include "ProgressWindow.hpp"
#include "Project.hpp"
#include "Teamwork.hpp"
#include "UndoHistory.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host {

// The host's parameter editing of one library part ('OPAR' ... 'CPAR').
struct ParamSession {
    bool open = false;
    API_ParamOwnerType owner{};
    std::vector<StoredParam> params;
    double a = 0.0;
    double b = 0.0;
    int opened = 0;  // sessions opened and closed, for tests
    int closed = 0;
};

struct ModelessWindow {
    APIPaletteControlCallBackProc* proc = nullptr;
    GSFlags flags = 0;
    API_Guid guid{};
};

class ProjectSide {
public:
    ProjectSide() : project(std::make_unique<Project>()), projectPtr(project.get()), teamwork(projectPtr, notifications) {}

    // Puts an opened project in place of the current one.
    void replaceProject(std::unique_ptr<Project> opened)
    {
        project = std::move(opened);
        projectPtr = project.get();
        undo.clear();
    }

    std::unique_ptr<Project> project;
    Project* projectPtr;
    Notifications notifications;
    Teamwork teamwork;
    UndoHistory undo;
    ProgressWindow progress;
    Menus menus;
    ParamSession params;
    // Drawing data being recorded, and finished data not yet placed (by key).
    std::unique_ptr<StoredDrawing> drawingRecording;
    std::map<Int32, std::shared_ptr<StoredDrawing>> finishedDrawings;
    Int32 lastDrawingKey = 0;
    Input input;
    std::map<Int32, ModelessWindow> modelessWindows;
    Model3DView model3D;
    bool builtInLibraryRegistered = false;
    int libraryLoads = 0;  // times the active libraries were (re)loaded
};

} // namespace host
