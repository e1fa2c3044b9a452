/*
 * Tests the emulated file types and DG::FileDialog. A type is found by extension, whatever its
 * letter case, but only in the manager that added it. Invoke takes the next answer queued on the
 * host's dialog manager and records the dialog kind, filters, folder and preselection it was
 * given. A queued cancel makes Invoke fail without a problem; an empty queue makes it fail and
 * records a problem.
 */
#include "DGFileDialog.h"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"

#include "HostTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

class FileDialogTest : public ::testing::Test {
protected:
    // Each test's host root is "filedialog-" followed by the test name.
    host::Host h{hosttest::TestRoot(std::string("filedialog-") + ::testing::UnitTest::GetInstance()->current_test_info()->name())};
};

TEST_F(FileDialogTest, TypesAreFoundByExtensionWhateverTheLetterCase)
{
    FTM::FileTypeManager mgr("パターン");
    FTM::FileType type("パターン (*.dattree)", "datTree");
    EXPECT_EQ(mgr.SearchForType(type), FTM::UnknownType);
    FTM::TypeID id = mgr.AddType(type);
    EXPECT_NE(id, FTM::UnknownType);
    // An empty description with the extension in capitals still finds the type added as "datTree".
    EXPECT_EQ(mgr.SearchForType(FTM::FileType("", "DATTREE")), id);
    EXPECT_EQ(FTM::FileTypeManager("other").SearchForType(type), FTM::UnknownType) << "types belong to their manager";
}

TEST_F(FileDialogTest, AnsweredFromTheDriverWithWhatTheAddOnAsked)
{
    FTM::FileTypeManager mgr("csv");
    FTM::TypeID csv = mgr.AddType(FTM::FileType("CSV (*.csv)", "csv"));
    h.dialogs().chooseFile("/out/求積表.csv");
    DG::FileDialog dlg(DG::FileDialog::Save);
    EXPECT_TRUE(dlg.AddFilter(csv, 1));
    // 999 was never added to a manager, so the filter is refused.
    EXPECT_FALSE(dlg.AddFilter(999));
    EXPECT_TRUE(dlg.SetFolder(IO::Location("/out")));
    // An empty location is refused and does not replace a preselection; the later "/out/a.csv" is
    // what gets recorded.
    EXPECT_FALSE(dlg.SelectFile(IO::Location()));
    EXPECT_TRUE(dlg.SelectFile(IO::Location("/out/a.csv")));
    ASSERT_TRUE(dlg.Invoke());
    ASSERT_EQ(dlg.GetSelectionCount(), 1u);
    // The chosen path is the queued one, not the preselected file.
    EXPECT_EQ(dlg.GetSelectedFile(0).ToUtf8(), "/out/求積表.csv");
    ASSERT_EQ(h.dialogs().fileDialogs().size(), 1u);
    const host::FileDialogRecord& r = h.dialogs().fileDialogs()[0];
    EXPECT_EQ(r.type, DG::FileDialog::Save);
    // Filters are recorded as pairs of description and extension.
    EXPECT_THAT(r.filters, ElementsAre(Pair("CSV (*.csv)", "csv")));
    EXPECT_EQ(r.folder, "/out");
    EXPECT_EQ(r.preselected, "/out/a.csv");
}

TEST_F(FileDialogTest, CancelledByTheDriverOrWhenNothingIsQueued)
{
    // A queued cancel answers the first dialog only.
    h.dialogs().cancelFileDialog();
    DG::FileDialog first(DG::FileDialog::OpenFile);
    EXPECT_FALSE(first.Invoke());
    EXPECT_EQ(first.GetSelectionCount(), 0u);
    EXPECT_TRUE(h.dialogs().problems().empty());
    DG::FileDialog second(DG::FileDialog::OpenFile);
    // The second dialog finds the queue empty, fails, and adds the problem.
    EXPECT_FALSE(second.Invoke());
    EXPECT_EQ(h.dialogs().problems().size(), 1u);
    // Asking for file 0 with no selection gives an empty location.
    EXPECT_TRUE(second.GetSelectedFile(0).IsEmpty());
}

} // namespace
