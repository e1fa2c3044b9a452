#pragma once
// The document and host state the add-on's fuzz targets read into: stories
// 0 and 1 and one pattern (folder 1, "Plan", with its top folder 2) whose
// figures go to layer 1; after each input the host forgets what it did.

#include "addon/areas/AreaTree.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "addon/figures/FigureFactory.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/ProgressWindow.hpp"
#include "host/emulator/project/Project.hpp"
#include "host/emulator/project/UndoHistory.hpp"

#include <filesystem>
#include <string>
#include <unistd.h>

inline void FuzzPrepareDocument(CQuadratureParam& doc)
{
    const CRoundTypeItem rule(CRoundTypeTable::ROUNDTYPE_DOWN, 2);
    doc.m_FloorParamArray.emplace_back(0, u"1F");
    doc.m_FloorParamArray.emplace_back(1, u"2F");
    doc.m_AreaTree2.Insert(&doc, GS::UniString(u"Plan"), 1, 0, kTreeKindFolder, rule, rule);
    doc.m_AreaTree2.Insert(&doc, GS::UniString(u"Top"), 2, 1, kTreeKindFolder, rule, rule);
    doc.m_AreaTree2.Search(1)->m_Layer = 1;
    doc.m_AreaObjectCode = 2;
    doc.m_CurrentTree = 1;
}

// Gives back what an input changed: elements (deleted ones too), undo
// steps, module records and the logs of calls would otherwise pile up over
// a long run and make one input depend on the ones before.
inline void FuzzResetHost(host::Host& h)
{
    h.project().restore(host::ModelState{});
    h.project().moduleRecords().clear();
    h.undoHistory().clear();
    h.clearDebugLog();
    h.dialogs().clearAlerts();
    h.dialogs().clearCalls();
    h.dialogs().clearProblems();
    h.progress().clearCalls();
}

// One host per target and process, with the figure kinds installed and, when
// asked, the add-on's library parts.
inline host::Host& FuzzHost(const char* target, bool library)
{
    static host::Host* h = [&] {
        auto* made = new host::Host(std::filesystem::temp_directory_path() /
                                    ("qel_" + std::string(target) + "_fuzz_" + std::to_string(getpid())));
        if (library)
            ACAPI_Register_BuiltInLibrary();
        InstallFigureFactory();
        return made;
    }();
    return *h;
}

// Computes every pattern of the document; the current one stays.
inline void FuzzComputePatterns(CQuadratureParam& doc)
{
    const int current = doc.m_CurrentTree;
    for (CAreaTree& pattern : doc.m_AreaTree2.m_Child) {
        doc.m_CurrentTree = pattern.m_AreaCode;
        if (doc.m_AreaTree2.Search(doc.m_CurrentTree) != &pattern)
            continue;
        pattern.SetItemNo(&doc);
        for (CAreaTree& top : pattern.m_Child) {
            top.GetAllFloorTotalArea(&doc);
            if (CAreaObject* item = doc.SearchAreaObject(top.m_AreaCode))
                item->GetEquation(&doc, 0, false, '#');
        }
    }
    doc.m_CurrentTree = current;
}
