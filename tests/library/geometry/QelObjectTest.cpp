/*
 * Checks the default behaviour of the CQelObject interface through a minimal vector-backed figure,
 * then checks that CoordLine3D acts as a read-only two-point figure and that CoordLine3DArray
 * works through the CQelObjectArray interface. FailedExpression runs a call with throwing asserts
 * and returns the text of the expression that failed. Each test compares that text with what the
 * refusing code asserts. Calls that are refused outright report the literal expression "false".
 */
#include "library/geometry/CoordLine.hpp"
#include "library/geometry/QelObject.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// A figure that overrides only what it must, to see the defaults.
class PointFigure : public CQelObject {
public:
    // Holds the figure's vertices; every override below acts on it directly, with no index checks
    // of its own.
    std::vector<CQelCoord3D> pts;
    // The new point goes after index i, not at it: with pts {A, B} and i 0 the result is {A, p,
    // B}.
    void InsertPoint(int i, CQelCoord3D p) override { pts.insert(pts.begin() + i + 1, p); }
    void MovePoint(int i, CQelCoord3D p) override { pts[i] = p; }
    void SwapCoord(int a, int b) override { std::swap(pts[a], pts[b]); }
    void Append(CQelCoord3D p) override { pts.push_back(p); }
    void DeletePoint(int i) override { pts.erase(pts.begin() + i); }
    CQelCoord3D GetCoord3D(int i) const override { return pts[i]; }
    int GetSize() const override { return static_cast<int>(pts.size()); }
    bool IsClosed() const override { return false; }
    void Clear() override { pts.clear(); }
    void MoveBlock(CQelCoord2D, CQelCoord3D) override {}
};

// Returns the expression text of the first assertion that f trips, or "<no assertion>" when f
// finishes normally.
std::string FailedExpression(const std::function<void()>& f)
{
    qel::ScopedThrowingAsserts guard;
    try {
        f();
    } catch (const qel::AssertionError& e) {
        return e.failure().expression;
    }
    return "<no assertion>";
}

TEST(QelObject, DefaultsOfTheInterface)
{
    PointFigure f;
    f.Append(CQelCoord3D(1, 2, 3));
    // IsCenter is not overridden, so this is the base default: false for index 0, and also for 5,
    // which lies beyond the one-point figure, so the default does not check the index.
    EXPECT_FALSE(f.IsCenter(0));
    EXPECT_FALSE(f.IsCenter(5));
    EXPECT_TRUE(f.IsCCW());
    // MoveZ and the front and back getters are not overridden, and their defaults assert on a
    // constant false rather than answering.
    EXPECT_EQ(FailedExpression([&] { f.MoveZ(0, 1.0); }), "false");
    EXPECT_EQ(FailedExpression([&] { f.GetFrontCoord3D(); }), "false");
    EXPECT_EQ(FailedExpression([&] { f.GetBackCoord3D(); }), "false");
}

TEST(CoordLine3D, IsATwoPointFigureThatCannotBeEdited)
{
    CoordLine3D line;
    line.m_Beg3D = CQelCoord3D(1, 2, 3);
    line.m_End3D = CQelCoord3D(4, 5, 6);
    // Every call through this base reference reaches CoordLine3D's overrides by virtual dispatch.
    CQelObject& f = line;
    EXPECT_EQ(f.GetSize(), 2);
    EXPECT_FALSE(f.IsClosed());
    EXPECT_EQ(f.GetCoord3D(0), CQelCoord3D(1, 2, 3));
    EXPECT_EQ(f.GetCoord3D(1), CQelCoord3D(4, 5, 6));
    EXPECT_FALSE(f.IsCenter(1));
    EXPECT_TRUE(f.IsCCW());

    const CQelCoord3D p(0, 0, 0);
    const CQelCoord2D q(0, 0);
    // Each entry pairs a label, printed when its check fails, with a call the line must refuse:
    // reads at 2 and -1 fall outside its two points. The 2D overloads are called on line itself.
    const std::vector<std::pair<const char*, std::function<void()>>> refused = {
        {"GetCoord3D(2)", [&] { f.GetCoord3D(2); }},
        {"GetCoord3D(-1)", [&] { f.GetCoord3D(-1); }},
        {"InsertPoint 3D", [&] { f.InsertPoint(0, p); }},
        {"InsertPoint 2D", [&] { line.InsertPoint(0, q); }},
        {"MovePoint 3D", [&] { f.MovePoint(0, p); }},
        {"MovePoint 2D", [&] { line.MovePoint(0, q); }},
        {"Append 3D", [&] { f.Append(p); }},
        {"Append 2D", [&] { line.Append(q); }},
        {"SwapCoord", [&] { f.SwapCoord(0, 1); }},
        {"DeletePoint", [&] { f.DeletePoint(0); }},
        {"Clear", [&] { f.Clear(); }},
        {"MoveBlock", [&] { f.MoveBlock(q, p); }},
        {"MoveZ", [&] { f.MoveZ(0, 1); }},
        {"GetFrontCoord3D", [&] { f.GetFrontCoord3D(); }},
        {"GetBackCoord3D", [&] { f.GetBackCoord3D(); }},
    };
    // Every refusal asserts on plain false, so even the out-of-range reads report "false" rather
    // than a range expression.
    for (const auto& [name, call] : refused) EXPECT_EQ(FailedExpression(call), "false") << name;
    // None of the refused calls changed the line's begin point.
    EXPECT_EQ(line.m_Beg3D, CQelCoord3D(1, 2, 3));
}

TEST(CoordLine3DArray, ListInterface)
{
    CoordLine3DArray list;
    CQelObjectArray& a = list;
    CoordLine3D line;
    line.m_Beg3D = CQelCoord3D(1, 1, 1);
    a.AddElement(&line);
    line.m_Beg3D = CQelCoord3D(9, 9, 9); // the list holds a copy
    EXPECT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a.GetElement(0)->GetCoord3D(0), CQelCoord3D(1, 1, 1));

    a.AddElement(&line);
    // Erasing index 0 drops the first copy and keeps the second, taken after the begin point
    // became (9, 9, 9).
    a.Erase(0);
    ASSERT_EQ(a.GetSize(), 1);
    EXPECT_EQ(list[0].m_Beg3D, CQelCoord3D(9, 9, 9));

    PointFigure other;
    // A non-null pointer to a figure of another type still fails the "item != nullptr" check, so
    // the array takes only CoordLine3D figures.
    EXPECT_EQ(FailedExpression([&] { a.AddElement(&other); }), "item != nullptr");
    // Index 1 is past the single element; the reported text is the array's range check.
    EXPECT_EQ(FailedExpression([&] { a.GetElement(1); }), "0 <= Index && Index < static_cast<int>(this->size())");
    EXPECT_EQ(FailedExpression([&] { a.Erase(-1); }), "0 <= Index && Index < static_cast<int>(this->size())");
    // The three failed calls left the size unchanged.
    EXPECT_EQ(a.GetSize(), 1);
}

TEST(CoordLine3DArray, Comparisons)
{
    CoordLine3D l1;
    l1.m_Beg = CQelCoord2D(0, 0);
    l1.m_End = CQelCoord2D(3, 4);
    l1.SetCosSin();
    l1.m_End3D = CQelCoord3D(3, 4, 1);
    CoordLine3D l2 = l1;
    // l2 differs from l1 only by 1e-4 in the end height.
    l2.m_End3D.m_z += 1e-4;

    CoordLine3DArray a{l1, l1}, b{l1, l2}, c{l1};
    EXPECT_TRUE(a == a);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    // IsNearlyEqual accepts the 1e-4 height difference that == rejects, but not the length
    // mismatch with c.
    EXPECT_TRUE(a.IsNearlyEqual(b));
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(a.IsNearlyEqual(c));
}

} // namespace
