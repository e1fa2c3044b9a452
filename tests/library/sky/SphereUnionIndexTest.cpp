// The outline union finds the edges that meet, the faces along an edge and
// the edges at a point through indexes, and faces that keep to one side of
// the horizon or a sector's edge leave their edges along it to one split at
// the end; on random walls seen from an eye it gives exactly what a scan of
// every edge and face gives.
#include "blocks/BlockFixtures.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/sky/SphereA.hpp"
#include "library/sky/SphereBlkDataNew.hpp"
#include "library/sky/SphereRatioBlock.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "sky/SphereUnionTestUtil.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// The crossing of two faces, every edge of the other against every edge.
// With lines, a pair in which an edge runs along one is left out; with a
// progress object, it is asked after every pair and after every edge (not
// for an edge along a line): 1 at the ask that reports a cancel.
int ScanCross(CSpherePolyArea& face, const CSpherePolyArea& other, const CSphereSideLines* lines = nullptr,
              CQelProgressCore* progress = nullptr)
{
    const int m = static_cast<int>(other.size());
    for (int i = 0; i < static_cast<int>(face.size()); ++i) {
        if (lines && face.Along(*lines, i)) continue;
        for (int k = 0; k < m; ++k) {
            const int e = i + 1 == static_cast<int>(face.size()) ? 0 : i + 1, f = k + 1 == m ? 0 : k + 1;
            const int a = face[static_cast<std::size_t>(i)].m_Idx, b = face[static_cast<std::size_t>(e)].m_Idx;
            const bool along = lines && other.Along(*lines, k);
            if (!along && a != b
                && !(a == other[static_cast<std::size_t>(k)].m_Idx && b == other[static_cast<std::size_t>(f)].m_Idx)) {
                const std::vector<int> r =
                    CalcCrossPoint(face.m_pPolyCoord, SphereAnglePoint(face.Point(i)), SphereAnglePoint(face.Point(e)),
                                   SphereAnglePoint(other.Point(k)), SphereAnglePoint(other.Point(f)));
                for (auto it = r.rbegin(); it != r.rend(); ++it)
                    if (*it != a && *it != b) face.InsertIdx(i + 1, CSpherePolyAreaFlag(*it));
            }
            if (progress && progress->CheckAbort()) return 1;
        }
        if (progress && progress->CheckAbort()) return 1;
    }
    return 0;
}

void ScanCross(CSphereBlkDataArrayNew& u)
{
    for (CSpherePolyArea& face : u.m_PolyArea)
        if (face.GetArea() < 0) std::reverse(face.begin(), face.end());
    for (std::size_t i = 0; i < u.m_PolyArea.size(); ++i)
        for (std::size_t j = 0; j < u.m_PolyArea.size(); ++j) {
            const CSpherePolyArea &a = u.m_PolyArea[i], &b = u.m_PolyArea[j];
            if (i != j && a.m_Min.m_x <= b.m_Max.m_x && a.m_Min.m_y <= b.m_Max.m_y && b.m_Min.m_x <= a.m_Max.m_x
                && b.m_Min.m_y <= a.m_Max.m_y)
                ScanCross(u.m_PolyArea[i], b);
        }
}

// The flags of shared and hidden edges, every face asked for every edge.
void ScanFlags(CSphereBlkDataArrayNew& u)
{
    std::vector<CSpherePolyArea>& faces = u.m_PolyArea;
    for (CSpherePolyArea& face : faces) {
        for (const CSpherePolyAreaFlag& e : face) face.m_Area.push_back(SphereAnglePoint(u.m_PolyCoord[static_cast<std::size_t>(e.m_Idx)]));
        face.m_Area.SetMaxMin();
        face.m_Area.SetArea();
    }
    for (std::size_t i = 0; i < faces.size(); ++i)
        for (std::size_t k = 0, n = faces[i].size(); k < n; ++k) {
            const std::size_t p = k == 0 ? n - 1 : k - 1;
            if (faces[i][p].m_Flag != 0) continue;
            std::vector<std::pair<std::size_t, int>> found;
            bool reverse = false;
            for (std::size_t j = 0; j < faces.size(); ++j) {
                const int r = j == i ? 0 : faces[j].SearchIdx(faces[i][p].m_Idx, faces[i][k].m_Idx);
                if (r != 0) found.emplace_back(j, r);
                reverse = reverse || r < 0;
            }
            if (!reverse) continue;
            faces[i][p].m_Flag = CSpherePolyAreaFlag::SHARED;
            for (auto [j, r] : found) faces[j][static_cast<std::size_t>(std::abs(r) - 1)].m_Flag = CSpherePolyAreaFlag::SHARED;
        }
    for (std::size_t i = 0; i < faces.size(); ++i)
        for (std::size_t k = 0, n = faces[i].m_Area.size(); k < n; ++k) {
            const std::size_t p = k == 0 ? n - 1 : k - 1;
            const CQelCoord2D a = faces[i].m_Area[p], b = faces[i].m_Area[k], mid((a.m_x + b.m_x) / 2, (a.m_y + b.m_y) / 2);
            for (std::size_t j = 0; j < faces.size(); ++j) {
                if (j == i) continue;
                const CQelAreaCoord2D& o = faces[j].m_Area;
                const int where = o.InArea(mid, 1e-9, 1e-9);
                if (where == 1 || (where == -1 && (o.InArea(a, 1e-9, 1e-9) == 1 || o.InArea(b, 1e-9, 1e-9) == 1))) {
                    faces[i][p].m_Flag = CSpherePolyAreaFlag::HIDDEN;
                    break;
                }
            }
        }
}

// The walk of the outer outline, every edge looked at for every step.
int ScanWalk(CSpherePolyLineArray& lines)
{
    for (std::size_t i = 0; i < lines.size();) {
        bool later = false;
        for (std::size_t j = i + 1; j < lines.size(); ++j)
            later = later || (lines[j].m_beg == lines[i].m_beg && lines[j].m_end == lines[i].m_end);
        if (later) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
    }
    auto connected = [&](std::size_t i, int point) {
        for (std::size_t j = 0; j < lines.size(); ++j)
            if (j != i && (lines[j].m_beg == point || lines[j].m_end == point)) return true;
        return false;
    };
    for (std::size_t i = 0; i < lines.size();) {
        if (connected(i, lines[i].m_beg) && connected(i, lines[i].m_end)) ++i;
        else lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (lines.empty()) return 4;
    auto start = [&](int r) { return r > 0 ? lines[static_cast<std::size_t>(r - 1)].m_beg : lines[static_cast<std::size_t>(-r - 1)].m_end; };
    auto arrival = [&](int r) { return r > 0 ? lines[static_cast<std::size_t>(r - 1)].m_end : lines[static_cast<std::size_t>(-r - 1)].m_beg; };
    int r = lines.GetMinYIndex();
    lines.m_Outline = {start(r), arrival(r)};
    for (;;) {
        r = lines.Search(r);
        if (r == 0) return 4;
        if (arrival(r) == lines.m_Outline.front()) return 0;
        if (lines.m_Outline.size() > lines.size()) return 4;
        lines.m_Outline.push_back(arrival(r));
    }
}

std::string Faces(const CSphereBlkDataArrayNew& u)
{
    std::string s;
    for (const CSphereCoordD2D& p : u.m_PolyCoord) {
        char text[64];
        std::snprintf(text, sizeof text, "%a,%a;", p.m_AD, p.m_AE);
        s += text;
    }
    for (const CSpherePolyArea& face : u.m_PolyArea) {
        s += "\n";
        for (const CSpherePolyAreaFlag& e : face) s += std::to_string(e.m_Idx) + ":" + std::to_string(e.m_Flag) + " ";
    }
    return s;
}

std::string Lines(const CSpherePolyLineArray& lines)
{
    std::string s;
    for (const CSpherePolyLine& l : lines) s += std::to_string(l.m_beg) + "-" + std::to_string(l.m_end) + " ";
    s += "\n";
    for (int idx : lines.m_Outline) s += std::to_string(idx) + " ";
    return s;
}

// A star-shaped block around (cx, cy): teeth of random depth, seen from the
// origin at 1.5 m; sometimes raised above the eye.
CQelBlockCube Star(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(0, 1);
    const int n = 4 + static_cast<int>(u(rng) * 24);
    const double a0 = u(rng) * 6.283, d = 8 + u(rng) * 20, cx = d * std::cos(a0), cy = d * std::sin(a0);
    const double top = 3 + u(rng) * 20, bottom = u(rng) < 0.2 ? 2 + u(rng) : 0;
    std::vector<blockfix::P> plan;
    for (int k = 0; k < n; ++k) {
        const double a = 6.283185307179586 * k / n, r = 1 + u(rng) * 6;
        plan.push_back({cx + r * std::cos(a), cy + r * std::sin(a), top, bottom});
    }
    return blockfix::BlockOf(plan);
}

// Rectangles and triangles with corners on a coarse grid: edges run along
// each other and end on each other, level ones at shared heights.
std::vector<CSphereCoordD2DArray> GridFaces(std::mt19937& rng)
{
    std::uniform_int_distribution<int> at(0, 12), count(2, 14);
    std::vector<CSphereCoordD2DArray> faces(static_cast<std::size_t>(count(rng)));
    for (CSphereCoordD2DArray& face : faces) {
        const double x0 = at(rng) * 0.05, y0 = at(rng) * 0.05, x1 = x0 + (1 + at(rng)) * 0.05, y1 = y0 + (1 + at(rng)) * 0.05;
        face = {AnglePt(x0, y0), AnglePt(x1, y0), AnglePt(x1, y1)};
        if (at(rng) % 2) face.push_back(AnglePt(x0, y1));
    }
    return faces;
}

// Faces over one pool, each given its own points on its edges, as a
// volume's walls are before they are crossed.
CSphereBlkDataArrayNew WorkFaces(const std::vector<CSphereCoordD2DArray>& outlines)
{
    CSphereBlkDataArrayNew u;
    for (const CSphereCoordD2DArray& outline : outlines) {
        CSpherePolyArea face;
        face.Start(&u.m_PolyCoord);
        for (const CSphereCoordD2D& p : outline) face.AddIdx(u.m_PolyCoord.Add(p));
        face.CalcCrossPoint(nullptr);
        u.m_PolyArea.push_back(face);
    }
    return u;
}

// An eye 1.5 m up looking along 0.3 rad, steps of 10 degrees.
CSphereA Eye()
{
    CSphereA eye;
    eye.m_ProjType = CSphereA::PROJ_ORTHO;
    eye.m_AngleStep = 10;
    const CQelCoord3D at(0, 0, 1.5);
    eye.SetChkPnt(&at, 0.3);
    return eye;
}

// A star of n teeth across the view direction, cut there and its pieces'
// walls united as in one pass (wall mode `mode`).
void OnePassStar(const CSphereA& eye, int n, std::mt19937& rng, int mode, CSphereBlkDataArrayNew& pieces)
{
    std::uniform_real_distribution<double> u(0, 1);
    const double cx = 12 + u(rng) * 6, cy = u(rng) * 4 - 2, top = 6 + u(rng) * 10;
    std::vector<blockfix::P> plan;
    for (int k = 0; k < n; ++k) {
        const double a = 6.283185307179586 * k / n, r = 3 + u(rng) * 5;
        plan.push_back({cx + r * std::cos(a), cy + r * std::sin(a), top, 0});
    }
    CQelBlockCubeArray star;
    star.push_back(blockfix::BlockOf(plan));
    CQelCoord3D at(0, 0, 1.5);
    for (CQelBlockCubeArray& half : CSphereRatioBlock::DivideBlock(star, &at, 0.3, 0))
        for (CQelBlockCube& piece : half) {
            std::vector<CSphereCoordD2DArray> walls = eye.GetSphereBlock(piece, mode, false);
            ASSERT_EQ(eye.RegistSphereRatioCommon(walls, pieces), 0);
        }
}

TEST(SphereUnionIndex, RandomWallsUniteAsByScan)
{
    const CSphereA eye = Eye();
    std::mt19937 rng(11);
    int walked = 0;
    for (int scene = 0; scene < 36; ++scene) {
        SCOPED_TRACE(scene);
        const int mode = scene % 4 - 1;
        std::vector<CSphereCoordD2DArray> walls = GridFaces(rng);
        if (scene % 3 != 0) {
            walls = eye.GetSphereBlock(Star(rng), mode, false);
            // A second block, so that walls of two blocks cross too.
            for (const CSphereCoordD2DArray& w : eye.GetSphereBlock(Star(rng), mode, false)) walls.push_back(w);
        }
        CSphereBlkDataArrayNew indexed = WorkFaces(walls);
        CSphereBlkDataArrayNew scanned = indexed;
        ASSERT_EQ(indexed.CalcCrossPoint(nullptr), 0);
        ScanCross(scanned);
        ASSERT_EQ(Faces(indexed), Faces(scanned));

        CSpherePolyLineArray lines, scanLines;
        for (const CSpherePolyArea& face : indexed.m_PolyArea)
            for (std::size_t k = 0, n = face.size(); k < n; ++k) {
                const CSphereCoordD2D &p = face.Point(static_cast<int>(k == 0 ? n - 1 : k - 1)), &q = face.Point(static_cast<int>(k));
                lines.AddLine(p, q);
                // The scan's edge: lower end first, each once.
                const bool pFirst = q.m_AE > p.m_AE || (q.m_AE == p.m_AE && q.m_AD > p.m_AD);
                CSpherePolyLine l;
                l.m_pPolyCoord = &scanLines.m_PolyCoord;
                l.m_beg = scanLines.m_PolyCoord.Add(pFirst ? p : q);
                l.m_end = scanLines.m_PolyCoord.Add(pFirst ? q : p);
                bool seen = l.m_beg == l.m_end;
                for (const CSpherePolyLine& s : scanLines) seen = seen || (s.m_beg == l.m_beg && s.m_end == l.m_end);
                if (seen) continue;
                l.CalcAngle();
                scanLines.push_back(l);
            }
        ASSERT_EQ(Lines(lines), Lines(scanLines));
        // Some edges twice and some spurs, so that the walk's cleaning has
        // work.
        for (std::size_t k = 0, n = lines.size(); k < n; k += 7) {
            lines.push_back(lines[k]);
            scanLines.push_back(scanLines[k]);
            // Alternately from and to a point of no other edge.
            CSpherePolyLine spur = lines[k];
            (k % 2 ? spur.m_beg : spur.m_end) = lines.m_PolyCoord.Add(AnglePt(-1.0 - static_cast<double>(k), 0));
            lines.push_back(spur);
            spur.m_pPolyCoord = &scanLines.m_PolyCoord;
            scanLines.m_PolyCoord.Add(AnglePt(-1.0 - static_cast<double>(k), 0));
            scanLines.push_back(spur);
        }
        const int code = lines.Create2();
        ASSERT_EQ(code, ScanWalk(scanLines));
        ASSERT_EQ(Lines(lines), Lines(scanLines));
        walked += code == 0;

        ASSERT_EQ(indexed.DeletePointInArea(nullptr), 0);
        ScanFlags(scanned);
        ASSERT_EQ(Faces(indexed), Faces(scanned));
    }
    EXPECT_GT(walked, 12) << "most outlines close";
}

// Faces that touch a wall's top, and the walls of stars of many teeth, whose
// tops are split into many pieces: crossed without a progress object, which
// passes the pieces of an edge by halves clear of the other face, they come
// out as by the walk of every piece that a progress object gets, faces and
// points bit for bit, also with their runs along the horizon split at the
// end.
TEST(SphereUnionIndex, HalvedWallsCrossAsTheWholeWalk)
{
    // Faces that touch a wall's top within the crossing's reach without
    // crossing it: each puts its point into the top. The wall rises at one
    // end, so that the faces' boxes overlap.
    const CSphereCoordD2DArray wall{AnglePt(0, 0), AnglePt(1, 0), AnglePt(1, 0.8), AnglePt(0.6, 0.5), AnglePt(0, 0.5)};
    const struct {
        const char* name;
        CSphereCoordD2DArray other;
    } touching[] = {
        {"a corner just above", {AnglePt(0.5, 0.5 + 5e-8), AnglePt(0.7, 0.9), AnglePt(0.3, 0.9)}},
        {"a corner just below", {AnglePt(0.5, 0.5 - 5e-8), AnglePt(0.7, 0.2), AnglePt(0.3, 0.2)}},
        {"an edge along it just above",
         {AnglePt(0.2, 0.5 + 5e-8), AnglePt(0.4, 0.5 + 5e-8), AnglePt(0.4, 0.7), AnglePt(0.2, 0.7)}},
    };
    for (const auto& c : touching) {
        SCOPED_TRACE(c.name);
        CSphereBlkDataArrayNew halved = WorkFaces({wall, c.other}), walked = halved;
        RecordingProgress progress;
        ASSERT_EQ(halved.CalcCrossPoint(nullptr), 0);
        ASSERT_EQ(walked.CalcCrossPoint(&progress), 0);
        EXPECT_GT(halved.m_PolyArea[0].size(), wall.size());
        EXPECT_EQ(Faces(halved), Faces(walked));
    }
    const CSphereA eye = Eye();
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> u(0, 1);
    for (int scene = 0; scene < 6; ++scene) {
        SCOPED_TRACE(scene);
        const int n = 40 + 16 * scene;
        const double a0 = u(rng) * 6.283, d = 12 + u(rng) * 6, top = 4 + u(rng) * 12;
        std::vector<blockfix::P> plan;
        for (int k = 0; k < n; ++k) {
            const double a = 6.283185307179586 * k / n, r = 2 + u(rng) * 6;
            plan.push_back({d * std::cos(a0) + r * std::cos(a), d * std::sin(a0) + r * std::sin(a), top, 0});
        }
        const std::vector<CSphereCoordD2DArray> walls =
            eye.GetSphereBlock(blockfix::BlockOf(plan), scene % 4 - 1, scene % 3 == 0);
        CSphereBlkDataArrayNew halved = WorkFaces(walls), walked = halved, halvedBeside = halved, walkedBeside = halved;
        RecordingProgress progress;
        ASSERT_EQ(halved.CalcCrossPoint(nullptr), 0);
        ASSERT_EQ(walked.CalcCrossPoint(&progress), 0);
        ASSERT_EQ(Faces(halved), Faces(walked));
        int code = -1;
        const bool split = halvedBeside.CalcCrossPointBeside(nullptr, &code);
        ASSERT_EQ(walkedBeside.CalcCrossPointBeside(&progress, &code), split);
        EXPECT_EQ(code, 0);
        ASSERT_EQ(Faces(halvedBeside), Faces(walkedBeside));
    }
}

// Faces that keep to one side of the horizon or of a sector's edge cross as
// by the scan of every pair, their long runs along those lines split only
// at the end: the walls of stars, of the stars' pieces in each sector, the
// united pieces of a sector, and faces on a grid. Faces that come near a
// line off it, or leave it at a slant, are left as they were for the scan.
TEST(SphereUnionIndex, RunsAlongSideLinesSplitOnceAsByScan)
{
    const CSphereA eye = Eye();
    std::mt19937 rng(5);
    int split = 0, left = 0, united = 0;
    auto check = [&](CSphereBlkDataArrayNew& faces) {
        CSphereBlkDataArrayNew scanned = faces;
        const std::string before = Faces(faces);
        if (!faces.CalcCrossPointBeside()) {
            ASSERT_EQ(Faces(faces), before);
            ++left;
            return;
        }
        ++split;
        ScanCross(scanned);
        ASSERT_EQ(Faces(faces), Faces(scanned));
    };
    {
        // An edge that leaves the horizon at a shallow angle runs within
        // reach of the horizon point 0.005 from its foot: the scan puts that
        // point into it.
        const CSphereCoordD2DArray rectangle{AnglePt(0, 0), AnglePt(1, 0), AnglePt(1, 0.5), AnglePt(0, 0.5)};
        const CSphereCoordD2DArray sliver{AnglePt(0.3, 0), AnglePt(0.9, 0), AnglePt(0.9, 1e-5)};
        const CSphereCoordD2DArray beside{AnglePt(0.2, 0), AnglePt(0.305, 0), AnglePt(0.95, 0), AnglePt(0.95, 0.2),
                                          AnglePt(0.2, 0.2)};
        CSphereBlkDataArrayNew faces = WorkFaces({rectangle, sliver, beside});
        ASSERT_NO_FATAL_FAILURE(check(faces));
    }
    {
        // Faces on both sides of the view direction run along it; one across
        // it meets their edges there away from their ends.
        const CSphereCoordD2DArray left{AnglePt(-0.5, 0), AnglePt(0, 0), AnglePt(0, 0.5), AnglePt(-0.5, 0.5)};
        const CSphereCoordD2DArray low{AnglePt(0, 0), AnglePt(0.3, 0), AnglePt(0.3, 0.2), AnglePt(0, 0.2)};
        const CSphereCoordD2DArray high{AnglePt(0, 0), AnglePt(0.4, 0), AnglePt(0.4, 0.3), AnglePt(0, 0.3)};
        const CSphereCoordD2DArray across{AnglePt(-0.1, 0), AnglePt(0.2, 0), AnglePt(0.2, 0.1), AnglePt(-0.1, 0.1)};
        for (const auto& outlines : {std::vector{left, low, high}, std::vector{left, low, high, across}}) {
            CSphereBlkDataArrayNew faces = WorkFaces(outlines);
            ASSERT_NO_FATAL_FAILURE(check(faces));
        }
    }
    for (int scene = 0; scene < 40; ++scene) {
        SCOPED_TRACE(scene);
        const int mode = scene % 4 - 1;
        const bool expand = scene % 3 == 0;
        if (scene % 4 == 3) {
            // Most on the horizon; a triangle's slope may leave it at a
            // slant, and a point just above it stays off.
            std::vector<CSphereCoordD2DArray> walls = GridFaces(rng);
            for (CSphereCoordD2DArray& face : walls)
                for (CSphereCoordD2D& p : face)
                    if (p.m_AE <= 0.15) p = AnglePt(p.m_AD, 0);
            if (scene % 8 == 7) walls[0][2] = AnglePt(walls[0][2].m_AD, 2e-6);
            CSphereBlkDataArrayNew faces = WorkFaces(walls);
            ASSERT_NO_FATAL_FAILURE(check(faces));
        } else if (scene % 2 == 0) {
            std::vector<CSphereCoordD2DArray> walls;
            for (int b = 0; b < 1 + scene % 3; ++b)
                for (const CSphereCoordD2DArray& w : eye.GetSphereBlock(Star(rng), mode, expand)) walls.push_back(w);
            CSphereBlkDataArrayNew faces = WorkFaces(walls);
            ASSERT_NO_FATAL_FAILURE(check(faces));
        } else {
            CQelBlockCubeArray star;
            star.push_back(Star(rng));
            CQelCoord3D at(0, 0, 1.5);
            // By sectors, and in one pass, whose two halves unite as one.
            std::vector<CQelBlockCubeArray> sectors = CSphereRatioBlock::DivideBlock(star, &at, 0.3, 10);
            sectors.emplace_back();
            for (CQelBlockCubeArray& half : CSphereRatioBlock::DivideBlock(star, &at, 0.3, 0))
                for (CQelBlockCube& piece : half) sectors.back().push_back(piece);
            for (const CQelBlockCubeArray& sector : sectors) {
                CSphereBlkDataArrayNew pieces;
                for (const CQelBlockCube& piece : sector) {
                    std::vector<CSphereCoordD2DArray> walls = eye.GetSphereBlock(piece, mode, expand);
                    CSphereBlkDataArrayNew faces = WorkFaces(walls);
                    ASSERT_NO_FATAL_FAILURE(check(faces));
                    ASSERT_EQ(eye.RegistSphereRatioCommon(walls, pieces), 0);
                }
                if (pieces.m_PolyArea.size() < 2) continue;
                ++united;
                ASSERT_NO_FATAL_FAILURE(check(pieces));
            }
        }
    }
    EXPECT_GT(split, 40) << "most faces keep to one side";
    EXPECT_GT(left, 0) << "some faces are left to the scan";
    EXPECT_GT(united, 3) << "sectors of several pieces";
}

// An edge is shared when another face runs along it the other way, hidden
// when another face's test puts its middle (or, on that face's outline, an
// end) inside: as when every face is asked for every edge. So are the edges
// of one pass's pieces along the horizon and along the view direction,
// where the pieces take in each other's points, and those of faces that
// come near those lines within the point test's tolerances.
TEST(SphereUnionIndex, EdgesFlaggedAsByScan)
{
    const CSphereA eye = Eye();
    auto check = [](CSphereBlkDataArrayNew& faces) {
        CSphereBlkDataArrayNew scanned = faces;
        ASSERT_EQ(faces.DeletePointInArea(nullptr), 0);
        ScanFlags(scanned);
        ASSERT_EQ(Faces(faces), Faces(scanned));
    };
    // A spur down from P to Q and back up; the face runs along P-Q twice.
    const CSphereCoordD2D P = AnglePt(0.5, 1), Q = AnglePt(0.5, 0.5);
    const CSphereCoordD2DArray spur{AnglePt(0, 0), AnglePt(1, 0), AnglePt(1, 1), P, Q, P, AnglePt(0, 1)};
    const double across = -5e-9; // across the cut, yet within the test's reach
    const struct {
        const char* name;
        std::vector<CSphereCoordD2DArray> outlines;
        std::size_t face, at; // the edge that starts there
        int flag;
    } cases[] = {
        // A run of nearly level edges climbs more than the test's height
        // tolerance from just above the horizon: the edge rising from its end
        // counts for a point of the horizon further on, which is "inside".
        {"above the horizon by a run of level edges",
         {{AnglePt(0.34, 0), AnglePt(0.36, 0), AnglePt(0.35, 0.5)},
          {AnglePt(0, 0), AnglePt(0.1, 1.4e-10), AnglePt(0.3, 6e-11), AnglePt(0.4, 1), AnglePt(0, 1)}},
         0, 0, CSpherePolyAreaFlag::HIDDEN},
        {"on the horizon",
         {{AnglePt(0.34, 0), AnglePt(0.36, 0), AnglePt(0.35, 0.5)},
          {AnglePt(0, 0), AnglePt(0.1, 0), AnglePt(0.3, 0), AnglePt(0.4, 1), AnglePt(0, 1)}},
         0, 0, CSpherePolyAreaFlag::VISIBLE},
        {"a corner a little across the cut",
         {{AnglePt(0, 0.29), AnglePt(0, 0.31), AnglePt(-0.1, 0.3)},
          {AnglePt(across, 0.3), AnglePt(0.5, 0.1), AnglePt(0.5, 0.5)}},
         0, 0, CSpherePolyAreaFlag::HIDDEN},
        {"a corner on the cut",
         {{AnglePt(0, 0.29), AnglePt(0, 0.31), AnglePt(-0.1, 0.3)},
          {AnglePt(0, 0.3), AnglePt(0.5, 0.1), AnglePt(0.5, 0.5)}},
         0, 0, CSpherePolyAreaFlag::VISIBLE},
        // The way back runs against only the face's own way up: the other
        // face runs along it the same way, so it is not shared.
        {"a spur beside a face along it", {spur, {Q, P, AnglePt(0.3, 0.8)}}, 0, 4, CSpherePolyAreaFlag::VISIBLE},
        // Each face's way back runs against the other's way up, which is
        // then shared although its own face found no way against it.
        {"two faces with the same spur", {spur, spur}, 0, 3, CSpherePolyAreaFlag::SHARED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSphereBlkDataArrayNew faces = WorkFaces(c.outlines);
        ASSERT_NO_FATAL_FAILURE(check(faces));
        EXPECT_EQ(faces.m_PolyArea[c.face][c.at].m_Flag, c.flag);
    }
    // Stars of many teeth across the view direction, cut and united as in
    // one pass, after the crossing.
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(0, 1);
    int horizon = 0, cut = 0;
    for (int scene = 0; scene < 12; ++scene) {
        SCOPED_TRACE(scene);
        CSphereBlkDataArrayNew pieces;
        ASSERT_NO_FATAL_FAILURE(OnePassStar(eye, 40 + static_cast<int>(u(rng) * 120), rng, scene % 4 - 1, pieces));
        if (!pieces.CalcCrossPointBeside()) {
            ASSERT_EQ(pieces.CalcCrossPoint(nullptr), 0);
        }
        for (const CSpherePolyArea& face : pieces.m_PolyArea)
            for (std::size_t k = 0, m = face.size(); k < m; ++k) {
                const CSphereCoordD2D &a = face.Point(static_cast<int>(k)), &b = face.Point(static_cast<int>((k + 1) % m));
                horizon += a.m_AE == 0 && b.m_AE == 0;
                cut += std::fabs(a.m_AD) <= 1e-14 && std::fabs(b.m_AD) <= 1e-14;
            }
        ASSERT_NO_FATAL_FAILURE(check(pieces));
    }
    EXPECT_GT(horizon, 1000);
    EXPECT_GT(cut, 300);
}

// With a progress object the split steps and asks it as the whole crossing
// does: one step per face, a cancel noticed at once. Faces left to the
// whole crossing leave the position where it was, for that crossing to step
// the same range again.
TEST(SphereUnionIndex, SplitAlongSideLinesStepsAsTheWholeCrossing)
{
    const CSphereA eye = Eye();
    std::mt19937 rng(3);
    const std::vector<CSphereCoordD2DArray> star = eye.GetSphereBlock(Star(rng), 2, false);
    const std::vector<CSphereCoordD2DArray> slanted{
        {AnglePt(0, 0), AnglePt(1, 0), AnglePt(1, 0.5), AnglePt(0, 0.5)},
        {AnglePt(0.3, 0), AnglePt(0.9, 0), AnglePt(0.9, 1e-5)},
        {AnglePt(0.2, 0), AnglePt(0.305, 0), AnglePt(0.95, 0), AnglePt(0.95, 0.2), AnglePt(0.2, 0.2)}};
    // Two slopes from feet 1e-5 apart cross 5e-6 above the horizon: found
    // only by the crossing, after the faces were stepped.
    const std::vector<CSphereCoordD2DArray> pinched{
        {AnglePt(0, 0), AnglePt(1, 0), AnglePt(1, 0.5), AnglePt(0, 0.5)},
        {AnglePt(0.3, 0), AnglePt(0.6, 0), AnglePt(0.5, 0.2)},
        {AnglePt(0.1, 0), AnglePt(0.30001, 0), AnglePt(0.2, 0.10001)}};
    const struct {
        const char* name;
        const std::vector<CSphereCoordD2DArray>& outlines;
        int cancelAt;
        bool split;
        int code;
    } cases[] = {
        {"split", star, -1, true, 0},
        {"cancelled", star, 0, true, 1},
        {"left to the whole crossing", slanted, -1, false, 0},
        {"left to it after crossing", pinched, -1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSphereBlkDataArrayNew faces = WorkFaces(c.outlines), whole = faces;
        const std::string before = Faces(faces);
        RecordingProgress progress;
        progress.range = 100;
        progress.pos = 7;
        progress.cancelAtCheck = c.cancelAt;
        int code = -1;
        ASSERT_EQ(faces.CalcCrossPointBeside(&progress, &code), c.split);
        if (!c.split) {
            EXPECT_EQ(Faces(faces), before);
            EXPECT_EQ(progress.pos, 7);
            continue;
        }
        EXPECT_EQ(code, c.code);
        if (c.code != 0) {
            EXPECT_EQ(progress.checks, 1);
            continue;
        }
        ASSERT_GT(faces.m_PolyArea.size(), 2u);
        EXPECT_EQ(progress.pos, 7 + static_cast<int>(faces.m_PolyArea.size()));
        EXPECT_GT(progress.checks, progress.pos - 7) << "asked after the pairs too";
        ASSERT_EQ(whole.CalcCrossPoint(nullptr), 0);
        EXPECT_EQ(Faces(faces), Faces(whole));
    }
}

// With a progress object the crossing passes the pieces that can find
// nothing (clear of the other face, along a line, before or after its box,
// with no edge near) and asks about them as the walk over them would: the
// same asks, points and faces as the scan of every pair, with the other
// faces' runs known or not, and with a cancel at any ask.
TEST(SphereUnionIndex, PassedPiecesAskAsTheWalk)
{
    using Runs = std::vector<CSphereEdgeRuns::Run>;
    CSphereSideLines lines;
    lines.lines = {{true, 0.0, 1}, {false, 0.0, 0}};
    // Each face against every other whose box meets it, as the union does.
    auto cross = [&](CSphereBlkDataArrayNew& u, CQelProgressCore& progress, bool scan, bool known) {
        std::vector<CSpherePolyArea>& faces = u.m_PolyArea;
        std::vector<std::optional<Runs>> kept(faces.size());
        auto keep = [&](std::size_t f, Runs runs) {
            if (!CSphereEdgeRuns::Keep(faces[f], runs)) runs.clear();
            kept[f] = std::move(runs);
        };
        CSphereEdgeRuns runs;
        for (std::size_t i = 0; i < faces.size(); ++i) {
            runs.Start(faces[i], &lines);
            for (std::size_t j = 0; j < faces.size(); ++j) {
                const CSpherePolyArea &a = faces[i], &b = faces[j];
                if (i == j || a.m_Min.m_x > b.m_Max.m_x || a.m_Min.m_y > b.m_Max.m_y || b.m_Min.m_x > a.m_Max.m_x
                    || b.m_Min.m_y > a.m_Max.m_y)
                    continue;
                if (!kept[j]) keep(j, CSphereEdgeRuns(b, &lines).runs);
                runs.other = known && !kept[j]->empty() ? &*kept[j] : nullptr;
                const int code = scan ? ScanCross(faces[i], b, &lines, &progress)
                                      : faces[i].CalcCrossPoint(&progress, b, CSphereEdgeBoxes(b), &lines, &runs);
                if (code != 0) return code;
            }
            keep(i, runs.runs);
        }
        return 0;
    };
    std::vector<CSphereBlkDataArrayNew> scenes;
    const CSphereA eye = Eye();
    std::mt19937 rng(29);
    for (int scene = 0; scene < 3; ++scene) {
        CSphereBlkDataArrayNew pieces;
        ASSERT_NO_FATAL_FAILURE(OnePassStar(eye, 24 + 16 * scene, rng, scene - 1, pieces));
        scenes.push_back(pieces);
        scenes.push_back(WorkFaces(GridFaces(rng)));
    }
    for (std::size_t s = 0; s < scenes.size(); ++s) {
        SCOPED_TRACE(s);
        for (CSpherePolyArea& face : scenes[s].m_PolyArea)
            if (face.GetArea() < 0) std::reverse(face.begin(), face.end());
        CSphereBlkDataArrayNew whole = scenes[s];
        RecordingProgress all;
        ASSERT_EQ(cross(whole, all, true, false), 0);
        const int asks = all.checks;
        for (int cancel : {-1, 0, asks / 7, asks / 3, asks / 2, asks - asks / 5, asks - 2, asks - 1})
            for (bool known : {false, true}) {
                SCOPED_TRACE(testing::Message() << "cancel at " << cancel << (known ? ", runs known" : ""));
                CSphereBlkDataArrayNew scanned = scenes[s], passed = scenes[s];
                RecordingProgress scan, pass;
                scan.cancelAtCheck = pass.cancelAtCheck = cancel;
                ASSERT_EQ(cross(passed, pass, false, known), cross(scanned, scan, true, false));
                ASSERT_EQ(pass.checks, scan.checks);
                ASSERT_EQ(Faces(passed), Faces(scanned));
            }
    }
}

} // namespace

