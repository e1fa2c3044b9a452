// The whole-or-nothing file write, limited to what a direct write may do.
#include "platform/files/FileReplace.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/support/FileTestSupport.hpp"

namespace {

namespace fs = std::filesystem;

using testsupport::Entries;
using testsupport::FileSizeLimit;
using testsupport::ModeOf;

std::string Read(const fs::path& path) { return testsupport::ReadFile(path); }
void Put(const fs::path& path, const std::string& text) { testsupport::PutFile(path, text); }

struct stat Stat(const fs::path& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// Writes the text through a replace of the path; false when any step fails.
bool Replace(const fs::path& path, const std::string& text)
{
    CFileReplace file;
    if (!file.Begin(path.c_str()))
        return false;
    if (!text.empty() && !file.File().Write(text.data(), static_cast<std::uint32_t>(text.size())))
        return false;
    return file.Commit();
}

// A folder of its own below /tmp that every user may enter and write, so that
// a check run without root's rights reaches it.
class FileReplace : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quad-replace-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        fs::permissions(m_Folder, fs::perms::all);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(m_Folder, fs::perms::all, ec);
        fs::remove_all(m_Folder, ec);
    }

    fs::path m_Folder;
};

TEST_F(FileReplace, NewFileTakesTheContentAndTheModeOfADirectWrite)
{
    const fs::path target = m_Folder / "new.csv";
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_TRUE(Replace(target, "a,b\n"));
    EXPECT_EQ(Read(target), "a,b\n");
    EXPECT_EQ(ModeOf(target), 0666 & ~mask);
    EXPECT_EQ(Entries(m_Folder), std::vector<std::string>{"new.csv"}) << "nothing is left beside it";
}

TEST_F(FileReplace, ReplacedFileKeepsItsModeAndOwner)
{
    const fs::path target = m_Folder / "kept.csv";
    Put(target, "old");
    for (const mode_t mode : {0640, 0600, 0664, 0444 | 0200}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        const struct stat before = Stat(target);
        ASSERT_TRUE(Replace(target, "new"));
        EXPECT_EQ(Read(target), "new");
        const struct stat after = Stat(target);
        EXPECT_EQ(after.st_mode & 07777, mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_nlink, 1u);
    }
    EXPECT_EQ(Entries(m_Folder), std::vector<std::string>{"kept.csv"});
}

TEST_F(FileReplace, AbandonedOrFailedWriteKeepsTheTargetAndLeavesNothingBeside)
{
    const fs::path target = m_Folder / "keep.csv";
    Put(target, "old table\n");
    {
        CFileReplace file;
        ASSERT_TRUE(file.Begin(target.c_str()));
        ASSERT_TRUE(file.File().Write("new", 3));
        ASSERT_FALSE(file.TempPath().empty());
        EXPECT_TRUE(fs::exists(file.TempPath()));
        file.Abandon();
    }
    EXPECT_EQ(Read(target), "old table\n");
    {
        // Dropped unfinished.
        CFileReplace file;
        ASSERT_TRUE(file.Begin(target.c_str()));
        ASSERT_TRUE(file.File().Write("new", 3));
    }
    EXPECT_EQ(Read(target), "old table\n");
    {
        const FileSizeLimit limit(4);
        EXPECT_FALSE(Replace(target, std::string(64 * 1024, 'x')));
    }
    EXPECT_EQ(Read(target), "old table\n");
    EXPECT_EQ(Entries(m_Folder), std::vector<std::string>{"keep.csv"});
}

TEST_F(FileReplace, SymbolicLinksAreWrittenThroughToTheirFile)
{
    fs::create_directories(m_Folder / "real");
    fs::create_directories(m_Folder / "links");
    const fs::path file = m_Folder / "real" / "table.csv";
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // link name below links/, its text
        bool fileExists;
    } cases[] = {
        {"absolute", {{"a.csv", file.string()}}, true},
        {"relative", {{"r.csv", "../real/table.csv"}}, true},
        {"chain of two", {{"c2.csv", file.string()}, {"c1.csv", "c2.csv"}}, true},
        {"to a file not made yet", {{"d.csv", "../real/table.csv"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        if (c.fileExists) {
            Put(file, "old");
            ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        }
        for (const auto& [name, text] : c.links)
            fs::create_symlink(text, m_Folder / "links" / name);
        const fs::path written = m_Folder / "links" / c.links.back().first;

        ASSERT_TRUE(Replace(written, "new"));
        EXPECT_EQ(Read(file), "new") << "the file the link names holds the new content";
        for (const auto& [name, text] : c.links) {
            EXPECT_TRUE(fs::is_symlink(m_Folder / "links" / name)) << name;
            EXPECT_EQ(fs::read_symlink(m_Folder / "links" / name).string(), text);
        }
        if (c.fileExists) {
            EXPECT_EQ(ModeOf(file), 0640u);
        }
        EXPECT_EQ(Entries(m_Folder / "real"), std::vector<std::string>{"table.csv"});
        for (const auto& [name, text] : c.links)
            fs::remove(m_Folder / "links" / name);
    }
}

TEST_F(FileReplace, LoopOfLinksIsRefused)
{
    fs::create_symlink("b", m_Folder / "a");
    fs::create_symlink("a", m_Folder / "b");
    EXPECT_FALSE(Replace(m_Folder / "a", "new"));
    EXPECT_TRUE(fs::is_symlink(m_Folder / "a"));
    EXPECT_EQ(Entries(m_Folder), (std::vector<std::string>{"a", "b"}));
}

TEST_F(FileReplace, EveryHardLinkSeesTheNewContentAndAFailedWriteKeepsTheOld)
{
    const fs::path one = m_Folder / "one.csv";
    const fs::path two = m_Folder / "two.csv";
    Put(one, "old table\n");
    fs::create_hard_link(one, two);
    const ino_t inode = Stat(one).st_ino;

    ASSERT_TRUE(Replace(one, "new"));
    EXPECT_EQ(Read(one), "new");
    EXPECT_EQ(Read(two), "new");
    EXPECT_EQ(Stat(one).st_ino, inode);
    EXPECT_EQ(Stat(two).st_nlink, 2u);

    Put(one, "old table\n");
    {
        // The new content is longer than the file may grow: the write into
        // the file fails and the old content comes back.
        const FileSizeLimit limit(16);
        EXPECT_FALSE(Replace(one, std::string(64, 'x')));
    }
    EXPECT_EQ(Read(two), "old table\n");
    EXPECT_EQ(Entries(m_Folder), (std::vector<std::string>{"one.csv", "two.csv"}));
}

TEST_F(FileReplace, NameOf250BytesIsWritten)
{
    // The host's paths end at 255 bytes: "/tmp/" and 250 bytes fill them, and
    // the name alone takes almost all a name may have.
    std::string name = "quad-" + std::to_string(::getpid()) + "-";
    name += std::string(250 - name.size() - 4, 'n') + ".csv";
    ASSERT_EQ(name.size(), 250u);
    const fs::path target = fs::path("/tmp") / name;
    fs::remove(target);
    EXPECT_TRUE(Replace(target, "first")) << "a new file";
    EXPECT_EQ(Read(target), "first");
    EXPECT_TRUE(Replace(target, "second")) << "over the file";
    EXPECT_EQ(Read(target), "second");
    fs::remove(target);
    EXPECT_FALSE(Replace(fs::path("/tmp") / (name + "x"), "x")) << "past the host's path length, as any file";
}

TEST_F(FileReplace, WhatADirectWriteCouldNotOpenIsRefusedUntouched)
{
    // A folder in the target's place.
    fs::create_directories(m_Folder / "folder.csv" / "inside");
    EXPECT_FALSE(Replace(m_Folder / "folder.csv", "new"));
    EXPECT_TRUE(fs::exists(m_Folder / "folder.csv" / "inside"));
    // A missing folder.
    EXPECT_FALSE(Replace(m_Folder / "missing" / "x.csv", "new"));
    EXPECT_EQ(Entries(m_Folder), std::vector<std::string>{"folder.csv"});
}

// A file without write bits: refused exactly when this user could not write
// it directly. Root may (access(W_OK) says so) and keeps the mode; without
// root's rights the write is refused with the file as it was, which a child
// without them shows when the tests run as root.
TEST_F(FileReplace, ReadOnlyFileIsReplacedOnlyWhereADirectWriteWouldBeAllowed)
{
    const fs::path target = m_Folder / "read-only.csv";
    Put(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);

    const bool writable = ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
    EXPECT_EQ(Replace(target, "new"), writable);
    EXPECT_EQ(Read(target), writable ? "new" : "old");
    EXPECT_EQ(ModeOf(target), 0444u);
    EXPECT_EQ(Entries(m_Folder), std::vector<std::string>{"read-only.csv"});

    Put(target, "old");
    const int answer = testsupport::AsUnprivileged([&] {
        if (Replace(target, "new"))
            return 1;
        if (Read(target) != "old" || ModeOf(target) != 0444)
            return 2;
        return Entries(m_Folder) == std::vector<std::string>{"read-only.csv"} ? 0 : 3;
    });
    if (answer == testsupport::kNoUnprivilegedUser)
        GTEST_SKIP() << "no user without root's rights to refuse the write to";
    EXPECT_EQ(answer, 0);
}

// A folder that takes no new names still lets its writable file be written,
// as directly: the content goes into the file itself.
TEST_F(FileReplace, FileInAFolderThatTakesNoNewNamesIsWrittenInPlace)
{
    const fs::path folder = m_Folder / "closed";
    fs::create_directories(folder);
    const fs::path target = folder / "table.csv";
    Put(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    const int answer = testsupport::AsUnprivileged([&] {
        if (!Replace(target, "new content"))
            return 1;
        if (Read(target) != "new content")
            return 2;
        return Entries(folder) == std::vector<std::string>{"table.csv"} ? 0 : 3;
    });
    ::chmod(folder.c_str(), 0755);
    if (answer == testsupport::kNoUnprivilegedUser)
        GTEST_SKIP() << "no user without root's rights, for whom the folder would be closed";
    EXPECT_EQ(answer, 0);
}

} // namespace
