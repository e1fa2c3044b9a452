// The CSV table and the settings export replace their file whole, and only
// where writing the file directly would be allowed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addon/document/EnvParam.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"
#include "tests/addon/areas/AreaTestSupport.hpp"
#include "tests/platform/support/FileTestSupport.hpp"

namespace {

namespace fs = std::filesystem;

using testsupport::Entries;
using testsupport::ModeOf;

std::string Read(const fs::path& path) { return testsupport::ReadFile(path); }
void Put(const fs::path& path, const std::string& text) { testsupport::PutFile(path, text); }

GS::UniString Text(const fs::path& path)
{
    return GS::UniString(path.string().c_str(), CC_UTF8);
}

const std::string kOld = "the old file\n";

// An untitled project, so that the CSV goes where the user chooses, and a
// folder below /tmp that every user may enter and write.
class ReplacedFiles : public ::testing::Test {
protected:
    ReplacedFiles()
    {
        m_Host = std::make_unique<host::Host>(areatest::FreshRoot("replaced-files"));
        m_Host->project().projectPath().clear();
        char pattern[] = "/tmp/quad-files-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) {
            m_Folder = pattern;
            fs::permissions(m_Folder, fs::perms::all);
        }
    }
    ~ReplacedFiles() override
    {
        std::error_code ec;
        fs::remove_all(m_Folder, ec);
    }

    struct Writer {
        const char* name;
        std::function<bool(ReplacedFiles&, const fs::path&)> write;
    };
    static std::vector<Writer> Writers()
    {
        return {
            {"CSV",
             [](ReplacedFiles& t, const fs::path& path) {
                 t.m_Host->dialogs().chooseFile(path.string());
                 return t.d.doc.ToCsv() == NoError;
             }},
            {"settings", [](ReplacedFiles&, const fs::path& path) { return CEnvParam().SaveData(Text(path)); }},
        };
    }

    // The one alert is the one a failed write of that path gives.
    bool SaidNotSaved(const fs::path& path)
    {
        const auto& alerts = m_Host->dialogs().alerts();
        return alerts.size() == 1 && alerts.back().largeText == path.string() + "が保存できません";
    }

    std::unique_ptr<host::Host> m_Host;
    areatest::PatternDoc d;
    fs::path m_Folder;
};

TEST_F(ReplacedFiles, SymbolicLinkIsWrittenThroughAndStaysALink)
{
    ASSERT_FALSE(m_Folder.empty());
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        const fs::path file = m_Folder / "real.dat";
        const fs::path link = m_Folder / "link.dat";
        Put(file, kOld);
        fs::create_symlink("real.dat", link);
        ASSERT_TRUE(w.write(*this, link));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_NE(Read(file), kOld) << "the linked file holds the new content";
        EXPECT_FALSE(Read(file).empty());
        EXPECT_EQ(Entries(m_Folder), (std::vector<std::string>{"link.dat", "real.dat"}));
        fs::remove(link);
        fs::remove(file);
    }
}

TEST_F(ReplacedFiles, ReplacedFileKeepsItsMode)
{
    ASSERT_FALSE(m_Folder.empty());
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        const fs::path file = m_Folder / "table.dat";
        Put(file, kOld);
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        ASSERT_TRUE(w.write(*this, file));
        EXPECT_NE(Read(file), kOld);
        EXPECT_EQ(ModeOf(file), 0600u);
        fs::remove(file);
    }
}

TEST_F(ReplacedFiles, EveryHardLinkSeesTheNewContent)
{
    ASSERT_FALSE(m_Folder.empty());
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        const fs::path one = m_Folder / "one.dat";
        const fs::path two = m_Folder / "two.dat";
        Put(one, kOld);
        fs::create_hard_link(one, two);
        ASSERT_TRUE(w.write(*this, one));
        EXPECT_NE(Read(two), kOld);
        EXPECT_EQ(Read(two), Read(one));
        EXPECT_EQ(fs::hard_link_count(one), 2u);
        fs::remove(one);
        fs::remove(two);
    }
}

TEST_F(ReplacedFiles, NameOf250BytesIsWritten)
{
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        // "/tmp/" and the name fill the host's 255 bytes of a path.
        std::string name = std::string("quad-") + w.name + "-" + std::to_string(::getpid()) + "-";
        name += std::string(250 - name.size() - 4, 'n') + ".dat";
        ASSERT_EQ(name.size(), 250u);
        const fs::path file = fs::path("/tmp") / name;
        fs::remove(file);
        EXPECT_TRUE(w.write(*this, file));
        EXPECT_TRUE(w.write(*this, file)) << "over the file just written";
        EXPECT_FALSE(Read(file).empty());
        fs::remove(file);
    }
}

// A file without write bits is refused exactly when the user could not write
// it directly (access(W_OK)): root may, and keeps the mode; without root's
// rights it is refused with a failed write's message, which a child without
// them shows when the tests run as root.
TEST_F(ReplacedFiles, ReadOnlyFileIsReplacedOnlyWhereTheUserCouldWriteIt)
{
    ASSERT_FALSE(m_Folder.empty());
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        const fs::path file = m_Folder / "read-only.dat";
        Put(file, kOld);
        ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
        m_Host->dialogs().clearAlerts();

        const bool writable = ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
        EXPECT_EQ(w.write(*this, file), writable);
        EXPECT_EQ(Read(file) == kOld, !writable);
        EXPECT_EQ(ModeOf(file), 0444u);
        if (!writable) {
            EXPECT_TRUE(SaidNotSaved(file));
        }

        Put(file, kOld);
        const int answer = testsupport::AsUnprivileged([&] {
            m_Host->dialogs().clearAlerts();
            if (w.write(*this, file))
                return 1;
            if (!SaidNotSaved(file))
                return 2;
            if (Read(file) != kOld || ModeOf(file) != 0444)
                return 3;
            return Entries(m_Folder) == std::vector<std::string>{"read-only.dat"} ? 0 : 4;
        });
        if (answer == testsupport::kNoUnprivilegedUser)
            GTEST_SKIP() << "no user without root's rights to refuse the write to";
        EXPECT_EQ(answer, 0);
        fs::remove(file);
    }
}

} // namespace
