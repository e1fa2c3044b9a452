#include "ProjectTestSupport.hpp"

#include "host/emulator/project/ProjectFile.hpp"

#include <fstream>

namespace {

using projecttest::HostFixture;

class ProjectFileTest : public HostFixture {
protected:
    std::filesystem::path file(const char* name) { return h.rootFolder() / name; }

    // A project with a bit of everything the add-on keeps in it.
    void fill()
    {
        h.project().addStory(1, 3.2, GS::UniString("２階", CC_UTF8));
        h.project().addLayer(GS::UniString("ソルカ", CC_UTF8), APILay_Locked);
        zone = h.project().addZone(1, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, GS::UniString("居間", CC_UTF8),
                                   {{2, 3, 0.5}});
        line = line_();
        host::StoredUserData d;
        d.version = 9;
        d.platformSign = GS_ACTUAL_PLATFORM_SIGN;
        d.bytes = {1, 2, 3, 4, 5};
        h.project().element(zone)->userData = d;
        h.project().element(zone)->observed = true;
        host::StoredModule m;
        m.version = 1047;
        m.platformSign = GS_ACTUAL_PLATFORM_SIGN;
        m.bytes = {'d', 'o', 'c'};
        h.project().moduleRecords()[u"QUADRATURE"] = m;
        host::StoredLibPart part;
        part.name = u"VornaSoftwareAreaSchedule";
        host::StoredParam p = host::StoredParam::named("matrix_area", APIParT_CString, 2, 4);
        p.texts.assign(8, u"x");
        part.params.push_back(p);
        h.project().addLibPart(part);
        h.project().place().north = 1.25;
    }
    API_Guid line_() { return h.project().addLine(0, {0, 0}, {5, 5}); }

    API_Guid zone{};
    API_Guid line{};
};

TEST_F(ProjectFileTest, SavedProjectOpensWithTheSameModel)
{
    fill();
    std::string error;
    ASSERT_EQ(h.saveProject(file("a.qproj"), &error), NoError) << error;
    auto opened = host::Host::openProject(file("a.qproj"), h.rootFolder() / "second", &error);
    ASSERT_NE(opened, nullptr) << error;
    host::Project& p = opened->project();
    EXPECT_EQ(p.elements(), h.project().elements());
    const host::StoredElement* z = p.element(zone);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->memo.coords.size(), 6u);
    EXPECT_EQ(z->memo.parcs.size(), 1u);
    EXPECT_EQ(std::u16string(z->elem.zone.roomName), u"居間");
    ASSERT_TRUE(z->userData.has_value());
    EXPECT_EQ(z->userData->version, 9);
    EXPECT_EQ(z->userData->bytes, (std::vector<char>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(z->observed);
    EXPECT_FALSE(p.element(line)->userData.has_value());
    ASSERT_NE(p.moduleData("QUADRATURE"), nullptr);
    EXPECT_EQ(p.moduleData("QUADRATURE")->version, 1047);
    EXPECT_EQ(p.moduleData("QUADRATURE")->bytes, (std::vector<char>{'d', 'o', 'c'}));
    EXPECT_EQ(p.stories().size(), 2u);
    EXPECT_EQ(p.story(1)->name, u"２階");
    EXPECT_EQ(p.findAttribute(API_LayerID, u"ソルカ"), 2);
    EXPECT_EQ(p.attribute(API_LayerID, 2)->attr.header.flags, APILay_Locked);
    ASSERT_EQ(p.libParts().size(), 1u);
    EXPECT_EQ(p.libParts()[0].params[0].texts[7], u"x");
    EXPECT_EQ(p.place().north, 1.25);
    EXPECT_EQ(p.projectPath(), file("a.qproj").string());

    // New elements of the opened project get GUIDs of their own.
    API_Guid fresh = p.addLine(0, {0, 0}, {1, 0});
    EXPECT_EQ(p.elements().size(), 3u);
    EXPECT_NE(fresh, zone);
    EXPECT_NE(fresh, line);
}

TEST_F(ProjectFileTest, SaveRaisesThePreSaveEventFirst)
{
    static std::vector<Int32>* seen = nullptr;
    std::vector<Int32> events;
    seen = &events;
    ACAPI_Notify_CatchProjectEvent(0x180FFF, [](API_NotifyEventID id, Int32) -> GSErrCode {
        seen->push_back(id);
        return NoError;
    });
    ASSERT_EQ(h.saveProject(file("b.qproj")), NoError);
    EXPECT_EQ(events, (std::vector<Int32>{APINotify_PreSave, APINotify_Save}));
    events.clear();
    ASSERT_EQ(h.openProjectFile(file("b.qproj")), NoError);
    EXPECT_EQ(events, (std::vector<Int32>{APINotify_Close, APINotify_Open}));
    seen = nullptr;
}

TEST_F(ProjectFileTest, DamagedFilesAreRefusedAndNothingIsLost)
{
    fill();
    const std::string bytes = host::ProjectFile::write(h.project());
    // Every truncation is refused, never read past.
    for (std::size_t n = 0; n < bytes.size(); n += (n < 64 ? 1 : 97)) {
        host::Project p;
        std::string error;
        ASSERT_NE(host::ProjectFile::read(p, bytes.substr(0, n), &error), NoError) << n;
        EXPECT_NE(error.find("damaged project file"), std::string::npos) << error;
    }
    std::string longer = bytes + "x";
    host::Project p;
    EXPECT_NE(host::ProjectFile::read(p, longer, nullptr), NoError);

    // A count that claims more than the file holds.
    std::string huge = bytes;
    huge[12] = static_cast<char>(0xFF);
    huge[13] = static_cast<char>(0xFF);
    huge[14] = static_cast<char>(0xFF);
    EXPECT_NE(host::ProjectFile::read(p, huge, nullptr), NoError);

    // Opening a truncated file keeps the project in memory.
    {
        std::ofstream out(file("cut.qproj"), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    }
    std::string error;
    EXPECT_NE(h.openProjectFile(file("cut.qproj"), &error), NoError);
    EXPECT_FALSE(error.empty());
    EXPECT_NE(h.project().element(zone), nullptr);
    EXPECT_EQ(host::Host::openProject(file("cut.qproj"), h.rootFolder() / "x", &error), nullptr);
    EXPECT_EQ(host::Host::current(), &h);
    EXPECT_NE(h.openProjectFile(file("missing.qproj"), &error), NoError);
}

} // namespace
