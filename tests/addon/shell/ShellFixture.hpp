/*
 * Test fixtures for the add-on's shell. ShellTest builds a fresh emulated host for each test, adds
 * stories 1 and 2 to its project, and loads the add-on through CheckEnvironment, RegisterInterface
 * and Initialize. It reads the palette's dialog items, menu text and project contents back for the
 * tests to compare. TearDown closes the global palette, drops its sub-palettes and frees the
 * add-on before destroying the host. RecordingSubPalette stands in for a sub-palette and logs or
 * counts whatever the main palette forwards to it.
 */
#pragma once
// A host with a project of three stories and the add-on loaded through its
// entry points; the global palette is closed again at the end.

#include "addon/shell/Quadrature.hpp"
#include "addon/shell/QuadraturePalette.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Menus.hpp"
#include "host/emulator/project/Notifications.hpp"
#include "host/emulator/project/Project.hpp"
#include "host/emulator/project/Teamwork.hpp"
#include "host/emulator/project/User.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "tests/host/HostTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace shelltest {

// Records the hints and events the main palette passes on.
class RecordingSubPalette : public CQuadratureSubPalette {
public:
    // The resource id is passed as it stands; the open parameter sets the starting state without
    // counting as an opening.
    explicit RecordingSubPalette(CQuadraturePalette* parent, bool open = true)
        : CQuadratureSubPalette(32408, parent), m_open(open) {}

    void DoMsgChange(short, short, long long) override {}
    short DoMsgClose(short, short) override { return 0; }
    GSErrCode OpenPalette() override { m_open = true; ++opened; return NoError; }
    void ClosePalette() override { m_open = false; ++closed; }
    // Hints and events are logged in the order they arrive, so tests can compare whole vectors.
    void OnUpdate(HINT hint) override { hints.push_back(hint); }
    void ProjectionNotification(API_NotifyEventID event) override { events.push_back(event); }
    GSErrCode SelectionChangeHandler(const API_Neig*) override { ++selections; return NoError; }
    GSErrCode ElementEventHandlerProc(const API_NotifyElementType* e) override
    {
        elementEvents.push_back(e->notifID);
        return NoError;
    }
    // Reports only the recorded flag; no dialog is consulted.
    bool IsToolPaletteOpened() const override { return m_open; }

    std::vector<int> hints;
    std::vector<int> events;
    std::vector<int> elementEvents;
    int selections = 0;
    int opened = 0;
    int closed = 0;

private:
    bool m_open;
};

class ShellTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fresh host for each test; the added stories are at levels 3.0 and 6.0 and named 2F and
        // RF.
        h = std::make_unique<host::Host>(hosttest::TestRoot());
        project().addStory(1, 3.0, u"2F");
        project().addStory(2, 6.0, u"RF");
    }

    void TearDown() override
    {
        // The palette is closed before its sub-palettes are destroyed and before FreeData, and the
        // host is reset last because those calls still go to it.
        QuadraturePalette.ClosePalette();
        QuadraturePalette.m_pFunc1.reset();
        QuadraturePalette.m_pFunc2.reset();
        // The palette is a global that outlives the test, so a recording sub-palette left in place
        // would be seen by the next test.
        QuadraturePalette.m_pFunc3.reset();
        FreeData();
        h.reset();
    }

    // The host's order: check, register, initialise.
    void LoadAddOn()
    {
        API_EnvirParams envir;
        ASSERT_EQ(CheckEnvironment(&envir), APIAddon_Normal);
        ASSERT_EQ(RegisterInterface(), NoError);
        ASSERT_EQ(Initialize(), NoError);
    }

    // Chooses item 1 of the add-on's menu and returns the host's result.
    GSErrCode ChooseMenu() { return h->user().chooseMenu(CQuadraturePalette::kMenuResId, 1); }

    host::Project& project() { return h->project(); }
    short dialId() const { return QuadraturePalette.m_PaletteID; }
    std::string ItemText(short item) const
    {
        return DGGetItemText(dialId(), item).ToCStr(CC_UTF8).Get();
    }
    std::string MenuText() const
    {
        const host::Menus::Item* item = h->menus().findItem(CQuadraturePalette::kMenuResId, 1);
        // Returns an empty string when the menu item is not found.
        return item ? GS::UniString(item->text.c_str(), CC_Default).ToCStr(CC_UTF8).Get() : std::string();
    }

    // The figure objects placed in the project, and the figures the main
    // palette's document holds, by element; no object may be left out of
    // the document.
    std::vector<std::string> PlacedObjects()
    {
        std::vector<std::string> guids;
        for (const API_Guid& guid : project().elements(API_ObjectID))
            guids.push_back(APIGuidToString(guid).ToCStr(CC_UTF8).Get());
        // Sorting lets this list be compared directly with DocumentFigures, whatever the order in
        // which either side stores its figures.
        std::sort(guids.begin(), guids.end());
        return guids;
    }
    std::vector<std::string> DocumentFigures()
    {
        std::vector<std::string> guids;
        for (const CFloorParam& floor : QuadraturePalette.m_Param.m_FloorParamArray)
            for (const CArea1Object* figure : floor.m_Area1ObjectArray)
                guids.push_back(APIGuidToString(GSGuid2APIGuid(figure->m_ElementGuid)).ToCStr(CC_UTF8).Get());
        std::sort(guids.begin(), guids.end());
        return guids;
    }

    // Reset in TearDown, after FreeData.
    std::unique_ptr<host::Host> h;
};

} // namespace shelltest
