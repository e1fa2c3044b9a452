#pragma once
// CGSUtil: static helpers of the platform layer over the host's interface.
// It holds no state. Members are grouped by what they serve; add a new
// group with its own heading.

#include "ACAPinc.h"
#include "Geometry.hpp"
#include "library/geometry/QelCoord3DCrsPnt.hpp"

#include "InputOutput.hpp"

#include <string>
#include <vector>

class CMyUserDataCore;
class CQelProgressCore;
class CSelectList;
class CQelAreaCoord2D;
class CQelAreaCoord2DArray;
class CQelAreaCoord3D;
class CQelAreaCoord3DArray;
class CQelAreaCoord3DArrayArray;
class CQelBlockCube;
class CQelBrep;
class CQelWallArcArray;
class CQelWallLineArray;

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

    // --- Host contours to walls ----------------------------------------------
    // Appends each edge and arc of outlines with arc centres, in order; the
    // lists are not cleared. A centre without an end vertex adds nothing.
    static void AreaToLineArc(const CQelCoord3DCrsPntArray* outline, CQelWallLineArray& lines,
                              CQelWallArcArray& arcs);
    static void AreaToLineArc(const std::vector<CQelCoord3DCrsPntArray>& outlines, CQelWallLineArray& lines,
                              CQelWallArcArray& arcs);
    // The zone's outer contour only; always 0.
    static int ZoneToLineArc(const API_Element& zone, CQelWallLineArray& lines, CQelWallArcArray& arcs);

    // --- Host polygon data and library outlines ------------------------------
    // One contour per outline, each closed by a repeat of its first point,
    // no arcs. An outline without points gives APIERR_BADPARS; a table that
    // cannot be had APIERR_MEMFULL. Either way the data is left empty.
    static GSErrCode ConstructPoly2DDataFromQelArea(const CQelAreaCoord2D& area, Geometry::Polygon2DData& data);
    static GSErrCode ConstructPoly2DDataFromQelArea(const std::vector<CQelAreaCoord2D>& areas,
                                                    Geometry::Polygon2DData& data);
    static GSErrCode GetPolygon(const CQelAreaCoord2DArray& areas, Geometry::Polygon2DData& data);
    static GSErrCode GetPolygon(const CQelAreaCoord2D& area, Geometry::Polygon2DData& data);
    // The polygon of the element's memo.
    static GSErrCode GetPolygon(const API_Guid& guid, Geometry::Polygon2DData& data);
    // Counts and memo tables for creating or changing an element. The memo
    // is cleared first: dispose of its handles before. Tables that do not
    // hold what the counts say give APIERR_BADPARS.
    static GSErrCode ConvertPoly2DDataToAPIPolygon(const Geometry::Polygon2DData& data, API_Polygon& poly,
                                                   API_ElementMemo& memo);
    // One face group at height z: the outer contour and its holes, arcs as
    // chords. Always 0.
    static GSErrCode ConvertPoly2DDataToQelBrep(const Geometry::Polygon2DData& data, double z, CQelBrep& brep);
    // The first contour's plan outline at height 0; holes and arcs are left out.
    static CQelBlockCube Poly2QelBlock(const API_Polygon& poly, API_ElementMemo memo);
    // The angle from start to end about centre, positive clockwise, in [-pi, pi].
    static double GetArcAngle(const CQelCoord2D& start, const CQelCoord2D& end, const CQelCoord2D& centre);
    static bool IsHotlinkElement(const API_Guid& guid);

    // --- Morph and mesh elements from library geometry ----------------------
    // Every morph has the identity transformation: its body is in model
    // coordinates. material: the surface of every body polygon; attribute:
    // a further attribute index of the morph, 0 keeps the default; layer is
    // always written. A body the host cannot start gives its error (or
    // APIERR_MEMFULL) and nothing is created. Heads are copied when given.
    // A closed morph of the block: top, bottom and one side per edge. A
    // block of fewer than three vertices gives APIERR_BADPARS.
    static GSErrCode QelBlockToMorph(const CQelBlockCube& block, short material, short attribute, short layer,
                                     short story, API_Elem_Head* head);
    // One body polygon per planar face, the faces sharing no vertex.
    static GSErrCode CreateMorph(const CQelAreaCoord3DArray& faces, short material, short attribute, short layer,
                                 short story, API_Elem_Head* head);
    // One body polygon per face group over the shared vertex and edge tables.
    static GSErrCode CreateMorph(const CQelBrep& brep, short material, short attribute, short layer, short story,
                                 API_Elem_Head* head);
    // A one-polygon body into the memo's morph fields; the polygon's result.
    static GSErrCode QelAreaToMemo(const CQelAreaCoord3D& area, short material, API_ElementMemo& memo);
    // A one-polygon morph on story 0.
    static GSErrCode CreateMorph(const CQelAreaCoord3D& area, short material, short layer, API_Element* element);
    // A mesh over the block's outline through its top heights, based at its
    // lowest bottom height; *bottomsDiffer becomes true when the bottom
    // heights differ (never false). A null tag leaves the mesh untagged.
    static GSErrCode QelBlockToMesh(const CQelBlockCube& block, short pen, short material, short layer, short story,
                                    bool* bottomsDiffer, CMyUserDataCore* tag);

    // --- Host 3D bodies into library outlines and boundary representations --
    // Points are in model coordinates, each body's matrix applied. Readings
    // stop at the first error and keep what they appended before it; a
    // vertex table that cannot be had stops them with APIERR_MEMFULL, and a
    // polygon-edge or vertex index outside its body with APIERR_BADINDEX.
    // The start vertex of a polygon edge in its direction of use; -1 for
    // the separator before a hole.
    static GSErrCode GetVertexIndex(int polyEdge, int* vertex);
    // One contour list per polygon of each body (outer contour, then holes).
    static GSErrCode GetAreaFromBlock(const API_Elem_Head& head, CQelAreaCoord3DArrayArray& polygons);
    // Appends the boundary representation of the body just read, also when
    // a component read ended it early; nothing without a vertex table.
    static void GetOneBlock(const API_Component3D& body, std::vector<CQelBrep>& breps);
    // One boundary representation per body.
    static GSErrCode ToQelBrep(const API_Elem_Head& head, std::vector<CQelBrep>& breps);
    // A rectangular slab over the box's plan from bottom to top (absolute
    // heights); the guid is set only when it was created.
    static GSErrCode CreateSlab(const API_Box3D& box, double top, double bottom, short attribute, API_Guid& guid);
    // The bodies of the element's part above z, read while a temporary slab
    // is subtracted from it. The first error is returned; the slab is
    // deleted in every case once it exists.
    static GSErrCode CutZ(const API_Guid& guid, double z, short attribute, std::vector<CQelBrep>& breps);
    // The curtain wall's absolute bottom, its upright height and its slant.
    static GSErrCode GetCWallParameter(const API_Element& cwall, double* bottom, double* height, double* angle);

    // --- Library-part parameters and libraries ---------------------------
    // Set one parameter while the host's parameter editing is open; indices
    // (0, 0) for a plain parameter, 1-based (row, column) for an array.
    static GSErrCode ChangeObjectParameter(const char* name, bool value, int ind1, int ind2);
    static GSErrCode ChangeObjectParameter(const char* name, double value, int ind1, int ind2);
    static GSErrCode ChangeObjectParameter(const char* name, int value, int ind1, int ind2);
    static GSErrCode ChangeObjectParameter(const char* name, const char* value, int ind1, int ind2);
    static GSErrCode ChangeObjectParameter(const char* name, const GS::UniChar* value, int ind1, int ind2);
    static GSErrCode ChangeObjectParameter(const char* name, GS::UniString value, int ind1, int ind2);
    static GSErrCode GetObjectParameter(API_Guid& guid, const char* name, double* value);
    static GSErrCode GetObjectParameterList(API_ElemTypeID type, int libInd, const char* name,
                                            std::vector<GS::UniString>& values);
    static GSErrCode GetObjectParameterList(API_ElemTypeID type, int libInd, const char* name,
                                            std::vector<API_VLNumType>& values);
    static GSErrCode GetLibPartInd(API_LibTypeID type, const GS::UniChar* name, int* index);
    static GSErrCode GetLibInd(const GS::UniChar* name, int* index);
    static GSErrCode ReloadLibrary();
    static GSErrCode AddLibrary(char* folderName);

    // --- Drawing elements ------------------------------------------------
    // pen, line type and layer 0 and story 15000 keep the defaults.
    static GSErrCode CreateLine(double begX, double begY, double endX, double endY, short pen, short ltype,
                                short layer, short story, GS::Array<API_Guid>* guids, API_ArrowData* arrows,
                                API_Element* elemOut, CMyUserDataCore* tag, bool observe);
    static GSErrCode CreatePolyLine(std::vector<API_Coord>& points, short pen, short ltype, short layer,
                                    short story, GS::Array<API_Guid>* guids, API_ArrowData* arrows,
                                    API_Element* elemOut, CMyUserDataCore* tag, bool observe);
    static GSErrCode CreateCircle(double x, double y, double r, short pen, short ltype, short layer, short story,
                                  GS::Array<API_Guid>* guids, API_Element* elemOut, CMyUserDataCore* tag,
                                  bool observe);
    static GSErrCode CreateArc(double x, double y, double r, double begAng, double endAng, short pen, short ltype,
                               short layer, short story, GS::Array<API_Guid>* guids, API_Element* elemOut,
                               CMyUserDataCore* tag, bool observe);
    static GSErrCode CreateHatch(std::vector<API_Coord> points, short contPen, short ltype, short layer,
                                 short fillPen, short bgPen, short fillType, short story,
                                 GS::Array<API_Guid>* guids, API_Element* elemOut, CMyUserDataCore* tag,
                                 bool observe);
    static GSErrCode CreateCircleHatch(API_Coord centre, double r, short contPen, short ltype, short layer,
                                       short fillPen, short fillType, short story, GS::Array<API_Guid>* guids,
                                       short extra, API_Element* elemOut, CMyUserDataCore* tag, bool observe);
    static GSErrCode CreateArcHatch(API_Coord a, API_Coord b, double halfWidth, short contPen, short ltype,
                                    short layer, short fillPen, short fillType, short story,
                                    GS::Array<API_Guid>* guids, short extra, API_Element* elemOut,
                                    CMyUserDataCore* tag, bool observe);
    static GSErrCode CreateArcArcHatch(API_Coord a, API_Coord b, API_Coord centre, bool ccw, double halfWidth,
                                       short contPen, short ltype, short layer, short fillPen, short fillType,
                                       short story, GS::Array<API_Guid>* guids, short extra,
                                       API_Element* elemOut, CMyUserDataCore* tag, bool observe);
    // The angle in degrees, folded once towards upright.
    static GSErrCode CreateText(double x, double y, const char* text, double size, double angle,
                                bool nonBreaking, API_AnchorID anchor, API_JustID just, short font, short pen,
                                short layer, short story, GS::Array<API_Guid>* guids, API_Element* elemOut,
                                CMyUserDataCore* tag, bool observe);
    static GSErrCode CreateMesh(std::vector<API_Height>& points, short pen, short material, short layer,
                                short story, CMyUserDataCore* tag);
    static GSErrCode Create3DLine(int libInd, double begX, double begY, double begZ, double endX, double endY,
                                  double endZ, bool show2D, short pen, short ltype, short layer, short story,
                                  GS::Array<API_Guid>* guids, API_Element* elemOut, CMyUserDataCore* tag,
                                  bool observe);
    static void CalcCosSin(API_Coord& a, API_Coord& b, double* cosine, double* sine, double* length);
    static GSHandle BMhAllClear(int size);
    static GSErrCode GetWindowLinks(API_Guid wall, API_Guid*** links, int* count);
    static GSErrCode GetDoorLinks(API_Guid wall, API_Guid*** links, int* count);
    static GSErrCode BringToFront(API_Guid& guid);
    static GSErrCode BringToBack(API_Guid& guid);

    // --- Layers --------------------------------------------------------------
    static GSErrCode GetLayerLockStatus(short layer, bool* locked);
    static GSErrCode GetLayerVisibleStatus(short layer, bool* visible);
    static GSErrCode GetLayerForceToWire(short layer, bool* wire);
    static GSErrCode SetLayerLockStatus(short layer, bool locked);
    static GSErrCode SetLayerVisibleStatusNew(short layer, bool visible);
    static GSErrCode SetLayerVisibleStatusOld(short layer, bool visible);
    static GSErrCode SetLayerForceToWire(short layer, bool wire);
    // The layer of that name, created with the intersection group when
    // missing; 0 when it can be neither found nor made.
    static short GSSelectLayer(const GS::UniChar* name, int group);
    static void SeparateLayerName(std::string name, std::string& first, std::string& second);
    static GSErrCode SaveLayerComb(const char* name);

    // --- Attributes --------------------------------------------------------
    static short GSSearchAttribute(API_AttrTypeID type, const GS::UniChar* name);
    static short GSSearchFont(const GS::UniChar* name);
    static short GSSearchMaterial(const GS::UniChar* name);
    static short GSSearchFilltype(const GS::UniChar* name);
    static short GSSearchLinetype(const GS::UniChar* name);
    static GSErrCode GetAttrName(API_AttrTypeID type, short index, GS::UniString& name);
    static short GSGetTransparentMaterial(const GS::UniChar* name, double red, double green, double blue);
    static short GSGetSolidMaterial(const GS::UniChar* name, double red, double green, double blue);
    static GSErrCode SetZoneCategory(const GS::UniChar* code, const GS::UniChar* stampName, const char* name,
                                     API_RGBColor color, short* index);
    static short GetMaxPriorityBuildingMaterial();
    static API_RGBColor GetZoneCatColor(short index);

    // --- Stories -------------------------------------------------------------
    static short GetActStory();
    static double GetFlrLevel(short story);
    static GS::UniString GetFlrName(short story);
    static double GetFlrHeight(short story);
    static GSErrCode GetLayerHeight(std::vector<double>& levels);
    static GSErrCode ChangeFloor(short story);
    static GSErrCode SetActStory(short story);

    // --- Tagged elements -----------------------------------------------------
    static GSErrCode GSGetElement(API_ElemTypeID type, CMyUserDataCore* tag, int libInd, int tagValue,
                                  CSelectList* layers, short* story, CQelProgressCore* progress,
                                  GS::Array<API_Elem_Head>* result);
    static GSErrCode GSGetElementOnFloor(API_ElemTypeID type, CMyUserDataCore* tag, int libInd, int tagValue,
                                         short story, GS::Array<API_Elem_Head>* result);
    static GSErrCode GSGetElement(API_ElemTypeID type, CMyUserDataCore* tag, int tagValue, short layer,
                                  GS::Array<API_Guid>& result);
    static GSErrCode GSDeleteObject(API_ElemTypeID type, CMyUserDataCore* tag, int libInd, int tagValue,
                                    CSelectList* layers, CQelProgressCore* progress, bool unused);
    static GSErrCode GSDeleteElement(GS::Array<API_Elem_Head>* heads);
    static GSErrCode GSDeleteElement2(API_ElemTypeID type, CMyUserDataCore* tag, int libInd, int tagValue,
                                      CSelectList* layers, CQelProgressCore* progress);
    static GSErrCode GSDeleteElement3(GS::Array<API_Elem_Head>& heads);
    static GSErrCode GSDeleteObject(std::vector<GS::Guid>& guids);
    static GSErrCode GSDeleteObject(std::vector<GS::Guid>& guids, CQelProgressCore* progress);
    static GSErrCode GSClearUserData(GS::Array<API_Guid>* guids);

    // --- Teamwork ------------------------------------------------------------
    static bool IsTeamworkProject(short* userId);
    static bool TeamworkControl_GetLockableStatus(short userId, API_Guid& guid);

    // --- Project location, paths, zone area, databases -------------------
    static GSErrCode GetCityInfo2(double& latitude, double& longitude);
    static GSErrCode GetNorth(double& north);
    static GSErrCode SetNorth(double north);
    static IO::Location GetProjectPathName();
    static std::string GetProjectPathName2();
    static GSErrCode GetZoneArea2(API_Guid& zone, double* area);
    static GSErrCode GetMasterLayoutDataBaseInfo(int n, API_WindowInfo& info);
    static GSErrCode CreateNewDatabase(API_WindowInfo& master, const GS::UniChar* name, API_WindowInfo& created);

    // --- Menus and element types -------------------------------------------
    static bool InvertMenuItemMark(short menuResId, short itemIndex);
    static bool SetMenuItemMark(short menuResId, short itemIndex, bool checked);
    static GSErrCode SetPaletteMenuTexts(short menuResId, short itemIndex, short strResId, short strIndex);
    // The host's name of the type as 8-bit text in a buffer of 256 bytes.
    static bool GetElementTypeString(API_ElemTypeID type, char* buffer);
    static int Elem_To_NeigID(API_ElemTypeID type);
};

// The byte size of a host memory pointer block.
GSSize BMpGetSize(const char* ptr);

// Whether the user holds the modifier key: never, on this host.
bool IsControlShifted();
