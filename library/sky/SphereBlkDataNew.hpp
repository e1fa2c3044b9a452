#pragma once
// The outline union of one check point: the point pool that gives every
// projected point a stable index, loose edges walked into one outline, the
// projected faces of building volumes, the outline chains of the covered
// sky and the builder that unites the faces into outline polygons. All
// geometry here lies in the angle plane: x is the azimuth m_AD, y the
// elevation m_AE (radians).

#include "library/geometry/QelArea.hpp"
#include "library/sky/SphereCoordD2D.hpp"
#include "library/sky/SphereRatioBlock.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class CQelProgressCore;

// Three-way sign of a block area (fraction of the disc), tolerance 2e-9.
inline int fcmpArea(double v)
{
    if (v <= 2e-9 && v >= -2e-9) return 0;
    return v > 0 ? 1 : -1;
}

// ---- point pool

class CSpherePolyCoordArray : public std::vector<CSphereCoordD2D> {
public:
    CSpherePolyCoordArray() = default;
    CSpherePolyCoordArray(const CSpherePolyCoordArray&) = default;
    CSpherePolyCoordArray& operator=(const CSpherePolyCoordArray&) = default;
    virtual ~CSpherePolyCoordArray() = default;

    // The first point within 1e-6 in the angle plane, else -1.
    int Search(const CSphereCoordD2D& p) const;
    // Search, else appends a copy; a stored point never changes.
    int Add(const CSphereCoordD2D& p);
    void clear() { Truncate(0); }
    // Drops the points from index n on.
    void Truncate(std::size_t n)
    {
        if (n < size()) erase(begin() + static_cast<std::ptrdiff_t>(n), end());
        m_Cells.clear();
        m_Far.clear();
        m_Indexed = 0;
    }

private:
    // The points by cells of the angle plane, brought up to date by Search:
    // a search looks at nine cells instead of every point.
    void Index() const;
    mutable std::unordered_map<std::uint64_t, std::vector<int>> m_Cells;
    mutable std::vector<int> m_Far; // not finite or far out: looked at always
    mutable std::size_t m_Indexed = 0;
};

// ---- loose edges

class CSpherePolyLine {
public:
    std::int32_t m_beg = -1; // the lower end
    std::int32_t m_end = -1; // the upper end
    double m_begAngle = 0.0; // heading from begin to end
    double m_endAngle = 0.0; // heading from end to begin
    CSpherePolyCoordArray* m_pPolyCoord = nullptr;

    CSpherePolyLine() = default;
    CSpherePolyLine(const CSpherePolyLine&) = default;
    CSpherePolyLine& operator=(const CSpherePolyLine&) = default;
    virtual ~CSpherePolyLine() = default;

    void CalcAngle();
    CSphereCoordD2D& begC() const { return (*m_pPolyCoord)[static_cast<std::size_t>(m_beg)]; }
    CSphereCoordD2D& endC() const { return (*m_pPolyCoord)[static_cast<std::size_t>(m_end)]; }
};

// Edges of overlapping outlines, walked into the one outline around them
// all. An edge walked with its direction is named +(k + 1), against it
// -(k + 1); 0 names none.
class CSpherePolyLineArray : public std::vector<CSpherePolyLine> {
public:
    std::vector<int> m_Outline; // walked outline: pool indices, start first, not repeated
    CSpherePolyCoordArray m_PolyCoord;

    CSpherePolyLineArray() = default;
    CSpherePolyLineArray(const CSpherePolyLineArray& other);
    CSpherePolyLineArray& operator=(const CSpherePolyLineArray& other);
    virtual ~CSpherePolyLineArray() = default;

    // The edge between the points, lower end first, once; nothing for two
    // points of one pool index.
    void AddLine(const CSphereCoordD2D& p, const CSphereCoordD2D& q);
    void Insert(int position, const CSpherePolyLine& line);
    // Splits every pair of edges where they meet.
    void CalcCrossPoint();
    int GetMinYIndex() const;
    double GetAngle(int ref) const;
    int Search(int ref) const;
    // Removes duplicate and dangling edges and walks the outer outline
    // counter-clockwise into m_Outline: 0, or 4 when it does not close.
    int Create2();
    double GetArea() const;

private:
    void RepointEdges();
    // Splits edge k at pool point x; false when x is one of its ends.
    bool Split(int k, int x);
    // Of the candidate edges leaving the end of ref, the one of the
    // sharpest right turn (the first of equals); 0 when none.
    int Turn(int ref, const std::vector<int>& candidates) const;
    // The ends of the edges, for AddLine to find a repeated edge: brought
    // up to date there with the edges appended since; every other member
    // that changes edges drops them (an edge changed in place from outside
    // would go unseen).
    std::unordered_set<std::uint64_t> m_Keys;
    std::size_t m_Keyed = 0;
    void DropKeys()
    {
        m_Keys.clear();
        m_Keyed = 0;
    }
};

// Puts each vertex lying inside another edge of the outline into that edge
// too, so that the outline passes it twice and can be cut there; edges are
// straight on the chart, or in the angle plane.
void InsertTouchingVertices(CSphereCoordD2DArray& pts, bool anglePlane = false);

// The outline cut at its crossings (in the angle plane), with only the loops
// of some area there that turn as covered outlines do (positive), also cut
// where it passes a point twice, or, with turn 1 or -1, only at crossings
// and keeping those of positive or negative area: a moved top brought down
// past the bottom beneath it turns part of the outline inside out, and may
// leave the rest with less area than the inverted part. The angle plane,
// where the horizon is straight, judges a sliver over it that has no area
// on the chart but its circular segments.
std::vector<CSphereCoordD2DArray> DropInvertedLoops(const CSphereCoordD2DArray& outline, int turn = 0,
                                                     std::vector<CSphereCoordD2DArray>* inverted = nullptr);

// Whether every edge along the horizon runs toward increasing azimuth, as
// the circular segments need; *any is set when one does.
bool HorizonRunsForward(const CSphereCoordD2DArray& pts, bool* any = nullptr);

// Pool indices of the points where the other segment meets the source
// segment, in order along it; new points are added to the pool. Nothing for
// a source segment of no length.
std::vector<int> CalcCrossPoint(CSpherePolyCoordArray* pool, const CQelCoord2D& SrcLineBeg,
                                const CQelCoord2D& SrcLineEnd, const CQelCoord2D& OtherLineBeg,
                                const CQelCoord2D& OtherLineEnd);
// The same into found; the count of points, at most 2.
int CalcCrossPoint(CSpherePolyCoordArray* pool, const CQelCoord2D& SrcLineBeg, const CQelCoord2D& SrcLineEnd,
                   const CQelCoord2D& OtherLineBeg, const CQelCoord2D& OtherLineEnd, int found[2]);

// ---- projected faces

class CSpherePolyAreaFlag {
public:
    enum FLAG { VISIBLE = 0, HIDDEN = -1, SHARED = -2 };

    std::int32_t m_Flag = 0; // of the edge that starts here
    std::int32_t m_Idx = -1; // pool index

    CSpherePolyAreaFlag() = default;
    explicit CSpherePolyAreaFlag(int idx) : m_Idx(idx) {}
    CSpherePolyAreaFlag(const CSpherePolyAreaFlag&) = default;
    CSpherePolyAreaFlag& operator=(const CSpherePolyAreaFlag&) = default;
    virtual ~CSpherePolyAreaFlag() = default;
};

class CSearchIdxWork {
public:
    std::int32_t m_AreaIdx = -1;
    std::int32_t m_SearchIdx = -1;

    CSearchIdxWork() = default;
    CSearchIdxWork(int areaIdx, int searchIdx) : m_AreaIdx(areaIdx), m_SearchIdx(searchIdx) {}
    CSearchIdxWork(const CSearchIdxWork&) = default;
    CSearchIdxWork& operator=(const CSearchIdxWork&) = default;
    virtual ~CSearchIdxWork() = default;
};

class CSpherePolyArea;

// Straight lines that each face keeps to one side of: the horizon, which
// the walls stand on, and the azimuths where sectors or the view direction
// cut the block.
class CSphereSideLines {
public:
    struct Line {
        bool level;  // the horizon's kind (elevation `at`), else an azimuth `at`
        double at;
        // +1 when the faces lie at greater values, -1 at smaller; 0 when
        // each face lies on one side, the faces on both.
        int side;
    };
    std::vector<Line> lines;

    // Nearer a line than this is on it: far below the distances at which
    // two segments are taken to run along each other.
    static constexpr double kOn = 1e-14;
    static double Off(const Line& l, const CSphereCoordD2D& p)
    {
        return (l.side < 0 ? -1 : 1) * ((l.level ? p.m_AE : p.m_AD) - l.at);
    }
    static double Along(const Line& l, const CSphereCoordD2D& p) { return l.level ? p.m_AD : p.m_AE; }
    static bool On(const Line& l, const CSphereCoordD2D& p) { return std::fabs(Off(l, p)) <= kOn; }
    // The line that both points lie on, else null.
    const Line* Holding(const CSphereCoordD2D& a, const CSphereCoordD2D& b) const
    {
        for (const Line& l : lines)
            if (On(l, a) && On(l, b)) return &l;
        return nullptr;
    }
};

// Equal cells over [from, to]: the cell of a value, those beyond the ends
// in the end cells (all in the first where the span has no width).
struct CSphereGrid {
    double lo = 0, width = 0;
    int cells = 1;
    CSphereGrid() = default;
    CSphereGrid(double from, double to, int n) : lo(from), width((to - from) / n), cells(n) {}
    int Of(double v) const
    {
        if (!(width > 0)) return 0;
        const double c = std::floor((v - lo) / width);
        return c < 0 ? 0 : c >= cells ? cells - 1 : static_cast<int>(c);
    }
    bool Holds(double v) const { return lo <= v && v <= lo + width * cells; }
};

// The boxes of a face's edges in the angle plane, widened by far more than
// the distances at which two segments are taken to meet, and filed by
// azimuth and height: the edges a segment may meet, without a walk over all
// of them. They hold while the face stays as it is.
class CSphereEdgeBoxes {
public:
    explicit CSphereEdgeBoxes(const CSpherePolyArea& face);

    struct Box {
        double x0, y0, x1, y1;
        bool Meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
        bool Holds(const Box& o) const { return x0 <= o.x0 && o.x1 <= x1 && y0 <= o.y0 && o.y1 <= y1; }
    };
    static Box Of(const CQelCoord2D& a, const CQelCoord2D& b)
    {
        return {std::min(a.m_x, b.m_x) - 1e-5, std::min(a.m_y, b.m_y) - 1e-5, std::max(a.m_x, b.m_x) + 1e-5,
                std::max(a.m_y, b.m_y) + 1e-5};
    }
    const Box& operator[](int k) const { return m_Boxes[static_cast<std::size_t>(k)]; }
    // Around every edge's box: a box clear of it meets no edge.
    const Box& All() const { return m_All; }
    // The edges whose boxes meet the box, in order, each once.
    void Near(const Box& box, std::vector<int>& out) const;

private:
    // The edges of each cell, one list after another.
    struct Filing {
        std::vector<int> start, filed;
        // cellsOf(k, file) calls file(c) for each cell c of edge k.
        template <class Cells>
        void File(int cells, int edges, Cells cellsOf);
        std::vector<int>::const_iterator Begin(int c) const { return filed.begin() + start[static_cast<std::size_t>(c)]; }
        std::vector<int>::const_iterator End(int c) const { return filed.begin() + start[static_cast<std::size_t>(c) + 1]; }
        std::vector<int>::iterator Begin(int c) { return filed.begin() + start[static_cast<std::size_t>(c)]; }
        std::vector<int>::iterator End(int c) { return filed.begin() + start[static_cast<std::size_t>(c) + 1]; }
    };
    std::vector<Box> m_Boxes;
    Box m_All{0, 0, 0, 0}; // around every edge's box
    CSphereGrid m_X, m_Y; // buckets of azimuth, rows of height
    Filing m_Level;  // level edges by azimuth bucket
    Filing m_Sloped; // the others by bucket and row
    static constexpr double kLevel = 4e-5;
    static bool Level(const Box& b) { return b.y1 - b.y0 <= kLevel; }
    mutable std::vector<unsigned> m_Seen;
    mutable unsigned m_Stamp = 0;
};

// A face's edges as they were before its crossing, each with the pieces it
// has been split into since: their count and the box of their points
// (not widened).
struct CSphereEdgeRuns {
    struct Run {
        int pieces;
        CSphereEdgeBoxes::Box box;
        // The edge runs mostly along the azimuth (else the height), toward
        // greater values when dir is 1, smaller when -1; ordered while its
        // points still follow each other that way.
        bool alongX;
        int dir;
        bool ordered;
        // While every point of it lies on one of the lines: that line.
        const CSphereSideLines::Line* on;
        // Its points on any of the lines: a piece runs along one only with
        // two.
        int onLines;
        // The line through the edge's two first points, height across the
        // main axis at a place along it: h0 + (place - c0) * slope; every
        // point of the run lies within dev of it across.
        double c0, h0, slope, dev;
        // Kept runs: the position of the first point, and whether a piece
        // joins a point to itself (which runs along no line).
        int at;
        bool repeats;
        double Along(const CSphereCoordD2D& p) const { return alongX ? p.m_AD : p.m_AE; }
        double Across(const CSphereCoordD2D& p) const { return alongX ? p.m_AE : p.m_AD; }
        double Chord(double along) const { return h0 + (along - c0) * slope; }
        // Around its stretch between two places along (the segments there
        // lie within dev of the line too): only while ordered.
        CSphereEdgeBoxes::Box Band(double from, double to) const;
    };
    std::vector<Run> runs;
    // A face whose runs are kept for it to be the other face: at most so
    // many runs, else the other face's edges are looked up one piece at a
    // time.
    static constexpr std::size_t kKept = 16;
    // The face's runs as they stand, with their first positions; false when
    // there are too many or a point is not finite.
    static bool Keep(const CSpherePolyArea& face, std::vector<Run>& runs);
    // The other face's kept runs, when known: the pieces of a run in order
    // are passed by halves where none of them comes near them.
    const std::vector<Run>* other = nullptr;
    CSphereEdgeRuns() = default;
    explicit CSphereEdgeRuns(const CSpherePolyArea& face, const CSphereSideLines* lines = nullptr)
    {
        Start(face, lines);
    }
    // One run for each edge of the face as it is.
    void Start(const CSpherePolyArea& face, const CSphereSideLines* lines = nullptr);

    // The other face's edges near one edge, filed in cells along the
    // edge's longer side: each piece of the edge looks only at the cells
    // beside it, so an edge split into many pieces costs one lookup, and
    // the other face's edges pile up in a cell only where they run across
    // the edge.
    class Beside {
    public:
        using Box = CSphereEdgeBoxes::Box;
        // The edges whose boxes meet the box, filed in about `cells` cells.
        void Look(const CSphereEdgeBoxes& boxes, const Box& asked, int cells);
        bool Holds(const Box& edge) const { return m_Asked.Holds(edge); }
        // As boxes.Near, for an edge within the box looked at.
        void Near(const CSphereEdgeBoxes& boxes, const Box& edge, std::vector<int>& out);

    private:
        int First(const Box& b) const { return m_Cells.Of(m_AlongX ? b.x0 : b.y0); }
        int Last(const Box& b) const { return m_Cells.Of(m_AlongX ? b.x1 : b.y1); }
        static constexpr std::size_t kFew = 32;
        Box m_Asked{0, 0, 0, 0};
        bool m_AlongX = true;
        CSphereGrid m_Cells;
        std::vector<int> m_Held, m_Start, m_Filed, m_Fill;
        std::vector<unsigned> m_Seen;
        unsigned m_Stamp = 0;
    };
    // Kept from one face to the next.
    Beside beside;
    std::vector<int> near;
};

// One volume's outline as a closed list of pool indices with edge flags.
class CSpherePolyArea : public std::vector<CSpherePolyAreaFlag> {
public:
    CSpherePolyCoordArray* m_pPolyCoord = nullptr;
    CQelAreaCoord2D m_Area; // the face in the angle plane, filled by the builder
    CQelCoord2D m_Min;
    CQelCoord2D m_Max;

    CSpherePolyArea() = default;
    CSpherePolyArea(const CSpherePolyArea&) = default;
    CSpherePolyArea& operator=(const CSpherePolyArea&) = default;
    virtual ~CSpherePolyArea() = default;

    // Points the face at a pool with no entries and an empty box.
    void Start(CSpherePolyCoordArray* pool);
    const CSphereCoordD2D& Point(int position) const;

    void SetMaxMin(int n);
    // Appends n unless the last entry holds it.
    void AddIdx(int n);
    bool InsertIdx(int position, const CSpherePolyAreaFlag& entry);
    // +(k + 1) when entry k holds a and the next b, -(k + 1) for b then a,
    // 0 when the face has no such edge.
    int SearchIdx(int a, int b) const;
    int SearchIdx(int a) const;
    double GetArea() const;
    // Inserts the face's own points that lie inside its edges.
    int CalcCrossPoint(CQelProgressCore* progress);
    // Inserts the points where the other face meets this one's edges; 1
    // when the progress reports a cancel.
    int CalcCrossPoint(CQelProgressCore* progress, const CSpherePolyArea& other);
    // The same with the other face's edge boxes worked out already; with
    // lines, every pair in which an edge runs along one of them is left out.
    // With runs (of this face, kept up to date here), the other face's
    // edges near an edge are looked up once for all its pieces, and an edge
    // clear of the other face is passed whole.
    int CalcCrossPoint(CQelProgressCore* progress, const CSpherePolyArea& other, const CSphereEdgeBoxes& boxes,
                       const CSphereSideLines* lines = nullptr, CSphereEdgeRuns* runs = nullptr);
    // The line that the edge starting at the position runs along, else null.
    const CSphereSideLines::Line* Along(const CSphereSideLines& lines, int position) const;
};

class CSpherePolyAreaArray : public std::vector<CSpherePolyArea> {};

// ---- outline chains

class CSphereBlkDataLineArray : public std::vector<int> {
public:
    CSphereBlkDataLineArray() = default;
    CSphereBlkDataLineArray(std::initializer_list<int> list) : std::vector<int>(list) {}
    CSphereBlkDataLineArray(const CSphereBlkDataLineArray&) = default;
    CSphereBlkDataLineArray& operator=(const CSphereBlkDataLineArray&) = default;
    virtual ~CSphereBlkDataLineArray() = default;

    bool IsClosed() const { return !empty() && front() == back(); }
    // A point put on a wall's chord for the union only: it goes wherever the
    // outline runs on through it, as a sample of type 0 does.
    static constexpr std::uint8_t kChordPoint = 4;
    // The point's type in the united outline: a chord point where the
    // outline turns onto another edge (the chord met another outline there)
    // is a corner, of type 1.
    static int TypeBetween(const CSphereCoordD2D& prev, const CSphereCoordD2D& cur, const CSphereCoordD2D& next);
    // keepSamples: points of type 0 are wall samples that carry the wall's
    // elevation and go only where type 1 would.
    static bool IsDeletable(const CSphereCoordD2D& prev, const CSphereCoordD2D& cur, const CSphereCoordD2D& next,
                            int step, bool keepSamples = false);
    // The outline polygon of this closed chain.
    CSphereRatioBlockParam GetSphereRatioBlock(int step, CSpherePolyCoordArray& pool, bool keepSamples = false) const;
};

class CSphereBlkDataLineArrayArray : public std::vector<CSphereBlkDataLineArray> {
public:
    std::vector<std::vector<int>> m_DeleteLine; // lines Add refuses, either way

    CSphereBlkDataLineArrayArray() = default;
    CSphereBlkDataLineArrayArray(const CSphereBlkDataLineArrayArray& other) : std::vector<CSphereBlkDataLineArray>(other) {}
    CSphereBlkDataLineArrayArray& operator=(const CSphereBlkDataLineArrayArray&) = default;
    virtual ~CSphereBlkDataLineArrayArray() = default;

    // Adds the directed edge a -> b to the chains.
    void Add(CSpherePolyCoordArray* pool, int a, int b);
    // Adds the edges one after another, as Add each.
    void Add(CSpherePolyCoordArray* pool, const std::pair<int, int>* first, const std::pair<int, int>* last);

private:
    struct Index;
    void Add(Index& index, int a, int b);
};

// ---- expand lines

class CSphereExpandLine {
public:
    CQelCoord2D m_begPt;
    CQelCoord2D m_midPt;
    CQelCoord2D m_endPt;

    CSphereExpandLine(const CQelCoord2D& beg, const CQelCoord2D& mid, const CQelCoord2D& end)
        : m_begPt(beg), m_midPt(mid), m_endPt(end)
    {
    }
    CSphereExpandLine(const CSphereExpandLine&) = default;
    CSphereExpandLine& operator=(const CSphereExpandLine&) = default;
    virtual ~CSphereExpandLine() = default;
};

class CSphereExpandLineArray : public std::vector<CSphereExpandLine> {
public:
    CSphereExpandLineArray() = default;
    CSphereExpandLineArray(const CSphereExpandLineArray&) = default;
    CSphereExpandLineArray& operator=(const CSphereExpandLineArray&) = default;
    virtual ~CSphereExpandLineArray() = default;
};

// ---- block merge

// One candidate bridge from a hole to the block that encloses it.
struct SphereRatioBlockWorkParam {
    std::int32_t m_OuterNo = -1; // enclosing block
    std::int32_t m_HoleNo = -1;  // hole block
    double m_Dist = 1e38;        // bridge length on the chart
    std::int32_t m_OuterPt = -1; // bridge vertex of the enclosing block
    std::int32_t m_HolePt = -1;  // bridge vertex of the hole
};

// ---- the builder

class CSphereBlkDataArrayNew {
public:
    CSpherePolyCoordArray m_PolyCoord;
    CSpherePolyAreaArray m_PolyArea;
    CSphereBlkDataLineArrayArray m_LineArray;
    CSphereExpandLineArray m_ExpandLine;
    // The plain projection's samples between a wall's ends (type 0) are
    // kept in the outlines: without sectors to cut the walls, dropping them
    // would leave each wall's top a single chord.
    bool m_bKeepSamples = false;
    // The outlines were widened on the chart: before the holes are merged,
    // the vertices that give neighbouring blocks each other's azimuths go
    // onto the chords, where the widened edges are measured.
    bool m_bPointsOnChords = false;

    CSphereBlkDataArrayNew() = default;
    CSphereBlkDataArrayNew(const CSphereBlkDataArrayNew& other);
    CSphereBlkDataArrayNew& operator=(const CSphereBlkDataArrayNew& other);
    virtual ~CSphereBlkDataArrayNew() = default;

    // One face from the walked outline of the edge list.
    void AddPolyLine(const CSpherePolyLineArray& lines);
    int CalcCrossPoint(CQelProgressCore* progress);
    // The same, with the same result, for faces that keep to one side of
    // the horizon or of the azimuths where their volume was cut, as the
    // walls of one volume do: the pairs along those lines, whose count
    // grows with the cube of the walls, are left out, and each edge along a
    // line takes in every point of the line within it at the end. False,
    // with the faces (and the progress position) as they were, where no
    // line is clear (a point near a line but off it, an edge leaving it at
    // a slant), for CalcCrossPoint to do. The progress object is stepped and
    // asked as by CalcCrossPoint; *code is 1 when it cancelled, else 0.
    bool CalcCrossPointBeside(CQelProgressCore* progress = nullptr, int* code = nullptr);
    int DeletePointInArea(CQelProgressCore* progress);
    int AddLineArray(CQelProgressCore* progress);
    bool CheckDupLine() const;
    // Whether as many chains end as start at every point: chains that meet
    // at a point where two covered regions touch (a figure eight) still
    // join into closed outlines, and do not count as branching.
    bool PinchesOnly() const;
    int MergeLine();
    void CheckPoint(int n);
    // The whole union: appends one outline polygon per closed chain.
    // 0, 1 cancelled, 4 branching chains, 6 an open chain.
    int CalcRatio(CQelProgressCore* progress, int step, std::vector<CSphereRatioBlockParam>& blocks);
    static void ShowStepText(CQelProgressCore* progress);

    int RegistBlock(int step, std::vector<CSphereRatioBlockParam>& blocks);
    CSphereExpandLineArray CreateExpandLine() const;

    // ---- triangle split of one sector's blocks

    // Merges the holes into their blocks (or drops them, or, in the fan
    // form, replaces the blocks by the sector's sky) and splits every block
    // into triangles: 0, 5 when a block cannot be split, or
    // CSphereRatioBlock::CodeTrianglesOffArea when its triangles do not sum
    // to its area, CSphereRatioBlock::CodeSkyOffSector when the fan form
    // cuts a sky piece the wrong way round.
    int CalcSansya(int mode, std::vector<CSphereRatioBlockParam>& blocks, int step, bool bFunShape, bool bDropHoles,
                   CSphereFunShapeParamArray& funShape);

    // Bridges every hole (negative area) into the block that encloses it,
    // or drops the holes; the other blocks lose redundant horizon vertices.
    static void Merge(std::vector<CSphereRatioBlockParam>& blocks, int step, bool bDropHoles);
    // The first block of positive area that holds the hole's first vertex
    // and the shortest bridge to it that crosses no outline (a hole not yet
    // bridged in waits for the one it would pass).
    static bool SearchMergeParam(std::vector<CSphereRatioBlockParam>& blocks, CSphereRatioBlockParam& hole,
                                 SphereRatioBlockWorkParam* work);
    // Splices hole B into outline A through a doubled edge A[a] - B[b].
    static void MergeBlock(CSphereCoordD2DArray& A, CSphereCoordD2DArray& B, int a, int b);
    // Gives the target a vertex at every azimuth of the source that falls
    // strictly inside one of its edges.
    // With onChord the vertex goes onto the chart chord of its edge, not at
    // the elevation linear in azimuth, unless that chord passes a vertex of
    // the source on the azimuth that the edge does not cover in the angle
    // plane, or any vertex of a hole (the two would overlap on the chart).
    // With passesOnly, only the azimuths whose chord passes a vertex go in,
    // placed so.
    static void InsertPoint1(CSphereRatioBlockParam& target, CSphereRatioBlockParam& source, bool onChord = false,
                             bool passesOnly = false);
    static void InsertPoint1Sub1(CSphereCoordD2D p1, CSphereCoordD2D p2, double azimuth,
                                 CSphereRatioBlockParam& target, int i, bool onChord = false);
    int CreateSansya(int mode, std::vector<CSphereRatioBlockParam>& blocks) const;
    // One block's triangles, its outline cut at pinches first: 0, 5 when an
    // outline does not cut, CSphereRatioBlock::CodeTrianglesOffArea when its
    // triangles do not sum to its area.
    int SplitBlock(int mode, CSphereRatioBlockParam& block) const;
    // Each expand line's chord that is an edge of an outline, moved out
    // parallel through the line's middle point on the outline itself, so
    // that every form measures the one widened outline. Wall mode 0 widens
    // tops, which only takes cover away, mode 1 undersides, which only adds
    // it; a chord whose middle point lies the other way is no wall's own.
    void WidenOutlines(std::vector<CSphereRatioBlockParam>& blocks, int mode) const;
    // Moves side p0 -> p1 out to the middle point of the expand line that
    // runs from p0 to p1; p2 is the third corner.
    bool Expand(CQelCoord2D* p0, CQelCoord2D* p1, CQelCoord2D* p2) const;

    // ---- boundary-line form: lines and polygons in the angle plane

    // The sector's sky pieces; on a sector it cannot cut soundly, none, no
    // sector added, and *refusal (when given) gets a code, else 0.
    static std::vector<CSphereRatioBlockParam> Side2_CreateBoundaryLine(
        const std::vector<CSphereRatioBlockParam>& blocks, CSphereFunShapeParamArray& funShape,
        int* refusal = nullptr);
    static void Side2_EraseLine(std::vector<CQelCoord2D>& line, double a0, double a1);
    // The start vertex of the first edge (closing edge first) that holds the
    // point, -1 when none; found gets the point rebuilt on that edge.
    static int Side2_SearchSite(std::vector<CQelCoord2D>& polygon, CQelCoord2D p, CQelCoord2D& found);
    static bool Side2_DividArea(std::vector<CQelCoord2D>& polygon, std::vector<CQelCoord2D>& A,
                                std::vector<CQelCoord2D>& B, std::vector<CQelCoord2D>& line);
    // Cuts the piece, sky first, that holds both ends of the line (and its
    // middle inner point inside, where one piece does) into a sky piece and
    // a covered one; false when no piece holds both ends.
    static bool Side2_DividArea(std::vector<std::vector<CQelCoord2D>>& sky,
                                std::vector<std::vector<CQelCoord2D>>& covered, std::vector<CQelCoord2D>& line);
    // Appends the polygon's block; false when it runs the wrong way round
    // (a sky piece of negative area is a cut gone wrong).
    static bool Side2_AddArea(std::vector<CSphereRatioBlockParam>& result, std::vector<CQelCoord2D>& polygon);
    static bool Side2_AddArea(std::vector<CSphereRatioBlockParam>& result,
                              std::vector<std::vector<CQelCoord2D>>& polygons);

    int CutDupLine();
    bool CutDupLineFront(CSphereBlkDataLineArray* pSrcLine, CSphereBlkDataLineArray* pDstLine,
                         CSphereBlkDataLineArray* pRun);
    bool CutDupLineBack(CSphereBlkDataLineArray* pSrcLine, CSphereBlkDataLineArray* pDstLine,
                        CSphereBlkDataLineArray* pRun);

private:
    void ReverseClockwise();
    // Every ordered pair of faces whose boxes meet, crossed.
    int CrossFaces(CQelProgressCore* progress, const CSphereSideLines* lines);
    // Of the horizon and the least and greatest azimuth, those with edges
    // along them that are clear.
    CSphereSideLines SideLines() const;
    // Whether the points lie on the line (the first `given` only) or well
    // to the faces' side of it, and the edges that leave it do so at least
    // as steeply as they run along it.
    bool Clear(const CSphereSideLines::Line& line, std::size_t given) const;
    // Puts into every edge along a line the points of the line within it,
    // in order.
    void SplitAlong(const CSphereSideLines& lines);
    // The bridging passes of Merge: one hole, the shortest bridge, a pass.
    static void MergeHoles(std::vector<CSphereRatioBlockParam>& blocks);
    // The cleaned block of an angle-plane polygon; false when it falls
    // below three vertices.
    static bool Side2_MakeBlock(const std::vector<CQelCoord2D>& polygon, CSphereRatioBlockParam& block);
    void RepointFaces();
    // Empties the chains, the faces' polygons and flags for a rebuild.
    void ResetUnion();
    // One progress step; true on cancel.
    static bool Step(CQelProgressCore* progress);
    CQelCoord2D AnglePoint(int n) const;
    // Whether point n lies on the segment a-b by the segment test.
    bool OnSegment(int a, int b, int c, int d, int n);
};
