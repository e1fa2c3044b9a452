/*
 * Tests the host's IO emulation: extensions on names, editing locations and converting them to
 * paths, including a fixed buffer limit, and file and folder status on a real directory below the
 * host's root. It also checks that special folders lie inside the root and need a current Host.
 */
#include "InputOutput.hpp"
#include "host/emulator/Host.hpp"

#include "../HostTestSupport.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(IOName, Extensions)
{
    struct Case {
        const char* name;
        const char* extension;
        const char* withoutExtension;
    };
    // The extension is what follows the last dot. A name with no dot, or whose only dot comes
    // first, has no extension and is left unchanged by DeleteExtension.
    const Case cases[] = {
        {"pattern.txt", "txt", "pattern"},
        {"a.tar.gz", "gz", "a.tar"},
        {"README", "", "README"},
        {".profile", "", ".profile"},
        {"ソルカ　計算パターン.txt", "txt", "ソルカ　計算パターン"},
    };
    for (const auto& c : cases) {
        IO::Name n(c.name);
        EXPECT_STREQ(n.GetExtension().ToCStr(CC_UTF8).Get(), c.extension) << c.name;
        n.DeleteExtension();
        EXPECT_EQ(n.ToUtf8(), c.withoutExtension) << c.name;
    }
    IO::Name n("tree");
    // A dot is added when it is missing; a given leading dot is not doubled.
    n.AppendExtension(GS::UniString("dattree"));
    EXPECT_EQ(n.ToUtf8(), "tree.dattree");
    n.AppendExtension(GS::UniString(".bak"));
    EXPECT_EQ(n.ToUtf8(), "tree.dattree.bak");
}

TEST(IOLocation, NamesComeAndGo)
{
    IO::Location loc("/data/ソルカ/settings.dat");
    IO::Name last;
    ASSERT_EQ(loc.GetLastLocalName(&last), NoError);
    EXPECT_EQ(last.ToUtf8(), "settings.dat");
    // Removes the last name and returns it, leaving the location equal to its folder written with
    // a trailing slash.
    ASSERT_EQ(loc.MoveLastLocalName(&last), NoError);
    EXPECT_EQ(loc, IO::Location("/data/ソルカ/"));
    EXPECT_EQ(loc.DeleteLastLocalName(), NoError);
    EXPECT_EQ(loc.ToUtf8(), "/data");
    EXPECT_EQ(loc.DeleteLastLocalName(), NoError);
    EXPECT_EQ(loc.ToUtf8(), "/");
    // Nothing is left to delete at "/", so the call fails.
    EXPECT_NE(loc.DeleteLastLocalName(), NoError);
    EXPECT_EQ(loc.AppendToLocal(IO::Name("x")), NoError);
    EXPECT_EQ(loc.ToUtf8(), "/x");
    // Names containing a slash, and empty names, are refused.
    EXPECT_NE(loc.AppendToLocal(IO::Name("a/b")), NoError);
    EXPECT_NE(loc.AppendToLocal(IO::Name()), NoError);

    GS::UniString path;
    EXPECT_EQ(IO::Location(GS::UniString(u"/tmp/面積")).ToPath(&path), NoError);
    EXPECT_EQ(path, GS::UniString(u"/tmp/面積"));
}

TEST(IOLocation, PathsLongerThanTheHostBufferFailCleanly)
{
    char buffer[IO::PathBufferSize];
    // "/" plus PathBufferSize-2 letters has length PathBufferSize-1, which leaves exactly room for
    // the terminator.
    std::string fits = "/" + std::string(IO::PathBufferSize - 2, 'a');
    EXPECT_EQ(IO::Location(fits.c_str()).ToPath(buffer), NoError);
    EXPECT_EQ(std::string(buffer), fits);
    std::string tooLong = fits + "b";
    // One more character returns PathTooLong and leaves an empty string in the buffer.
    EXPECT_EQ(IO::Location(tooLong.c_str()).ToPath(buffer), IO::PathTooLong);
    EXPECT_STREQ(buffer, "");
    // An empty location gives no path.
    EXPECT_NE(IO::Location().ToPath(buffer), NoError);
}

class IOFiles : public testing::Test {
protected:
    host::Host h{hosttest::TestRoot("io")};
    // The folder lies under the host's root; SetUp creates it before each test, since the Host
    // member is constructed first.
    std::filesystem::path dir = h.rootFolder() / "files";

    void SetUp() override { std::filesystem::create_directories(dir); }

    IO::Location At(const std::string& name) const { return IO::Location((dir / name).string().c_str()); }
};

TEST_F(IOFiles, FileAndFolderStatuses)
{
    std::ofstream(dir / "a.txt") << "a";
    EXPECT_EQ(IO::File(At("a.txt")).GetStatus(), NoError);
    EXPECT_EQ(IO::File(At("missing")).GetStatus(), IO::FileNotFound);
    // The folder itself, opened as a file, reports NotAFile; a file opened as a folder reports
    // NotAFolder.
    EXPECT_EQ(IO::File(IO::Location(dir.string().c_str())).GetStatus(), IO::NotAFile);
    EXPECT_EQ(IO::Folder(At("a.txt")).GetStatus(), IO::NotAFolder);
    EXPECT_EQ(IO::Folder(At("nowhere")).GetStatus(), IO::FileNotFound);
    // With IO::Create, a missing folder is made, intermediate levels included.
    EXPECT_EQ(IO::Folder(At("made/here"), IO::Create).GetStatus(), NoError);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "made" / "here"));
}

TEST_F(IOFiles, FolderDeletesANameInIt)
{
    std::ofstream(dir / "gone.txt") << "x";
    IO::Folder folder(IO::Location(dir.string().c_str()));
    // Deletes by name inside the folder; deleting the same name again reports FileNotFound.
    EXPECT_EQ(folder.Delete(IO::Name("gone.txt"), 0, 2), NoError);
    EXPECT_FALSE(std::filesystem::exists(dir / "gone.txt"));
    EXPECT_EQ(folder.Delete(IO::Name("gone.txt"), 0, 2), IO::FileNotFound);
}

TEST_F(IOFiles, SpecialLocationsLieBelowTheRootFolder)
{
    for (auto id : {IO::FileSystem::TemporaryFolder, IO::FileSystem::UserApplicationDataFolder}) {
        IO::Location loc;
        ASSERT_EQ(IO::FileSystem::GetSpecialLocation(id, &loc), NoError);
        std::filesystem::path p(loc.ToUtf8());
        EXPECT_TRUE(std::filesystem::is_directory(p));
        // A relative path that does not start with ".." means the location lies inside the root.
        auto rel = std::filesystem::relative(p, h.rootFolder());
        EXPECT_FALSE(rel.empty());
        EXPECT_NE(rel.begin()->string(), "..");
    }
    IO::Location loc;
    // Id 99 is refused with ErrParam.
    EXPECT_EQ(IO::FileSystem::GetSpecialLocation(static_cast<IO::FileSystem::SpecLocId>(99), &loc), ErrParam);
}

TEST(IOFileSystem, NoSpecialLocationWithoutAHost)
{
    // This plain TEST creates no Host, and the assertion checks that none from another test is
    // still current.
    ASSERT_EQ(host::Host::current(), nullptr);
    IO::Location loc;
    EXPECT_EQ(IO::FileSystem::GetSpecialLocation(IO::FileSystem::UserApplicationDataFolder, &loc), ErrNoHost);
    // The failing call leaves the location empty.
    EXPECT_TRUE(loc.IsEmpty());
}

} // namespace
