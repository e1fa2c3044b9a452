#pragma once
// CGSUtil: static helpers of the platform layer over the host's interface.
// It holds no state. Members are grouped by what they serve; add a new
// group with its own heading.

#include "ACAPinc.h"
#include "Geometry.hpp"
#include "library/geometry/QelCoord3DCrsPnt.hpp"

#include <string>
#include <vector>

class CGSUtil {
public:
    CGSUtil() = delete;

    // --- Resource strings ----------------------------------------------
    // The string of the add-on's string list; empty when it cannot be read.
    static GS::UniString GetStringFromResourceU(short resId, short index);

    // --- Text conversion -----------------------------------------------
    // The text in Shift-JIS (CP932) or UTF-8; empty when nothing converts.
    static std::string Unicode2Sjis(GS::UniString text);
    static std::string Unicode2Utf8(GS::UniString text);
    // Texts written out pass through here; they are left unchanged.
    static void CheckDontUseCode2(std::string& text);
    static void CheckDontUseCode2(GS::UniString& text);

    // --- Error report --------------------------------------------------
    // The host's name of an error code, filled up with blanks as the host
    // prints it; "???" for a code it does not name. Never null.
    static const char* ErrID_To_Name(int code);
    // printf into a UTF-16 buffer of `size` bytes: the text is formatted as
    // 8-bit text of the host's default set and cut to size / 2 - 1 units.
    // Not reentrant: one formatting buffer serves every call.
    static void usprintf(unsigned short* dest, int size, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;

    // --- Host polygons to library outlines --------------------------------
    // The arc record of the edge from vertex i to i + 1, in either order.
    static API_PolyArc* IsArc(API_PolyArc* arcs, int count, int i);
    // The centre of the arc from begC to endC; false for a straight edge.
    static bool ArcGetOrigo(const API_Coord* begC, const API_Coord* endC, double angle, API_Coord* origo);
    // One contour of a memo polygon; the outer one counter-clockwise,
    // holes clockwise.
    static CQelCoord3DCrsPntArray MemoToQelArea2(API_Coord* coords, int* pends, API_PolyArc* parcs, int nArcs,
                                                 int contour);
    // The zone element's outer contour, or all its contours; empty when its
    // memo cannot be read.
    static std::vector<CQelCoord3DCrsPntArray> ZoneToQelArea2(const API_Element& zone, bool all);
    // The host's polygon data of a memo polygon; APIERR_MEMFULL leaves it empty.
    static GSErrCode ConstructPoly2DDataFromElementMemo(const API_ElementMemo& memo, Geometry::Polygon2DData& data);
    static GSErrCode ConstructPoly2DDataFromElementMemo(API_Coord** coords, int** pends, API_PolyArc** parcs,
                                                        Geometry::Polygon2DData& data);
    static GSErrCode ChangeDatabaseFloorPlan();
    static void RestoreDatabase(int, API_WindowInfo& saved, API_WindowInfo&);
};

// Whether the user holds the modifier key: never, on this host.
bool IsControlShifted();
