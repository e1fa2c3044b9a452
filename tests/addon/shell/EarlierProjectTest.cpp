// The project the main job saved with an earlier build of the host (a project
// file of version 1): the add-on loads its document from it.
#include "tests/addon/shell/ShellFixture.hpp"

#include <cstdio>
#include <filesystem>
#include <string>

namespace shelltest {
namespace {

TEST_F(ShellTest, TheMainJobsProjectOfAnEarlierBuildLoadsItsWholeDocument)
{
    const std::filesystem::path gz = std::filesystem::path(QUAD_SOURCE_DIR) / "tests/host/data/earlier-build.qhproj.gz";
    const std::filesystem::path file = h->rootFolder() / "earlier.qhproj";
    std::filesystem::create_directories(h->rootFolder());
    const std::string command = "gzip -dc '" + gz.string() + "' > '" + file.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string error;
    ASSERT_EQ(h->openProjectFile(file, &error), NoError) << error;
    LoadAddOn();
    ASSERT_EQ(ChooseMenu(), NoError);
    ASSERT_TRUE(QuadraturePalette.IsToolPaletteOpened());
    EXPECT_TRUE(h->dialogs().alerts().empty());
    const CQuadratureParam& doc = QuadraturePalette.m_Param;
    EXPECT_EQ(doc.m_AreaTree2.m_Child.size(), 2u);
    ASSERT_EQ(doc.m_FloorParamArray.size(), 3u);
    // Every figure placed in the plan with its record is in the document.
    std::size_t placed = 0;
    for (const API_Guid& g : project().elementsInDatabase(API_ObjectID, 0)) {
        const host::StoredElement* e = project().element(g);
        placed += e->userData && e->userData->bytes.size() > 4 ? 1 : 0;
    }
    std::size_t figures = 0;
    for (const CFloorParam& floor : doc.m_FloorParamArray) figures += floor.m_Area1ObjectArray.size();
    EXPECT_EQ(placed, 9u);
    EXPECT_EQ(figures, placed);
}

} // namespace
} // namespace shelltest
