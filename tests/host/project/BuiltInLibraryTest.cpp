/*
 * Tests the built-in library. Registering it must put nine object parts into the project,
 * including a schedule part with a two-dimensional text array. A second test writes library text
 * files for `BuiltInLibrary::load`, in a format of `part` lines followed by parameter lines. Each
 * case rewrites the same `lib.txt` in the fixture's root folder. Malformed or missing files are
 * refused with `APIERR_NOLIB`.
 */
#include "ProjectTestSupport.hpp"

#include "host/emulator/project/BuiltInLibrary.hpp"

#include <fstream>

namespace {

using projecttest::HostFixture;

class BuiltInLibraryTest : public HostFixture {
protected:
    // Each call overwrites the same file. The temporary stream is closed at the end of its
    // statement, so the text is flushed before `load` reads it.
    GSErrCode loadText(const std::string& text)
    {
        auto path = h.rootFolder() / "lib.txt";
        std::ofstream(path) << text;
        return host::BuiltInLibrary::load(h.project(), path);
    }
};

TEST_F(BuiltInLibraryTest, TheAddOnsNinePartsWithTheirParameters)
{
    ASSERT_EQ(ACAPI_Register_BuiltInLibrary(), NoError);
    const char16_t* names[] = {u"VornaSoftwareAreaTriangle", u"VornaSoftwareAreaRect",
                               u"VornaSoftwareAreaArc3Point", u"VornaSoftwareAreaArcOrigo",
                               u"VornaSoftwareAreaTrapezoid", u"VornaSoftwareAreaArc",
                               u"VornaSoftwareAreaCircle", u"VornaSoftwareAreaEllipse",
                               u"VornaSoftwareAreaSchedule"};
    for (const char16_t* n : names)
        EXPECT_NE(h.project().findLibPart(APILib_ObjectID, n), 0) << GS::UniString(n).ToCStr(CC_UTF8).Get();
    const host::StoredLibPart* schedule =
        h.project().libPart(h.project().findLibPart(APILib_ObjectID, u"VornaSoftwareAreaSchedule"));
    auto matrix = std::find_if(schedule->params.begin(), schedule->params.end(),
                               [](const host::StoredParam& p) { return p.name == "matrix_area"; });
    ASSERT_NE(matrix, schedule->params.end());
    // `matrix_area` is a two-dimensional text array with 4 columns and one text per cell, so it
    // holds `dim1 * 4` texts.
    EXPECT_EQ(matrix->dim2, 4);
    EXPECT_EQ(matrix->texts.size(), static_cast<std::size_t>(matrix->dim1 * 4));
}

TEST_F(BuiltInLibraryTest, MalformedFilesAreRefused)
{
    struct Case {
        const char* what;
        const char* text;
        GSErrCode expected;
    };
    // In the good case, a line starting with `#` is skipped. The last number on the part line
    // becomes `b` (2.0, checked below). `CString m 2 3` declares a 2 by 3 array.
    const Case cases[] = {
        {"good", "# c\npart 12 P 1 2\nLength x\nCString m 2 3\n", NoError},
        {"parameter before a part", "Length x\n", APIERR_NOLIB},
        {"unknown kind", "part 12 P\nWeird x\n", APIERR_NOLIB},
        {"huge array", "part 12 P\nLength x 100000 100000\n", APIERR_NOLIB},
        {"name too long", "part 12 P\nLength abcdefghijklmnopqrstuvwxyz0123456789\n", APIERR_NOLIB},
    };
    // Every case loads into the same project, and part `P` from the first case is still found
    // after the refused files that follow.
    for (const Case& c : cases)
        EXPECT_EQ(loadText(c.text), c.expected) << c.what;
    const host::StoredLibPart* p = h.project().libPart(h.project().findLibPart(APILib_ObjectID, u"P"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->b, 2.0);
    // `params[1]` is `m`, and 2 × 3 gives 6 texts.
    EXPECT_EQ(p->params[1].texts.size(), 6u);
    // A file that doesn't exist is refused the same way as a malformed one.
    EXPECT_EQ(host::BuiltInLibrary::load(h.project(), h.rootFolder() / "none.txt"), APIERR_NOLIB);
}

} // namespace
