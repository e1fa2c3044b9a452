#pragma once
// Elements of the host's project as the add-on API hands them out: element
// headers, the per-type records, memos, user data, selection and the element
// calls.

#include "APIProjectBase.h"

#include <cstdint>
#include <cstring>

// Element type numbers of the host.
enum API_ElemTypeID : Int32 {
    API_ZombieElemID = 0,
    API_WallID = 1,
    API_ColumnID = 2,
    API_BeamID = 3,
    API_WindowID = 4,
    API_DoorID = 5,
    API_ObjectID = 6,
    API_LampID = 7,
    API_SlabID = 8,
    API_RoofID = 9,
    API_MeshID = 10,
    API_DimensionID = 11,
    API_RadialDimensionID = 12,
    API_LevelDimensionID = 13,
    API_AngleDimensionID = 14,
    API_TextID = 15,
    API_LabelID = 16,
    API_ZoneID = 17,
    API_HatchID = 18,
    API_LineID = 19,
    API_PolyLineID = 20,
    API_ArcID = 21,
    API_CircleID = 22,
    API_SplineID = 23,
    API_HotspotID = 24,
    API_CutPlaneID = 25,
    API_CameraID = 26,
    API_CamSetID = 27,
    API_GroupID = 28,
    API_SectElemID = 29,
    API_DrawingID = 30,
    API_PictureID = 31,
    API_DetailID = 32,
    API_ElevationID = 33,
    API_WorksheetID = 35,
    API_CurtainWallID = 37,
    API_MorphID = 45,
    API_LastElemType = 45
};

enum API_ElemVariationID : Int32 { APIVarId_Generic = 0 };

// Elements in every renovation status.
constexpr Int32 APIRenovationStatus_All = 0;

// Anchor codes as callers pass them: 0 top left ... 4 centre ... 6 bottom left.
enum API_AnchorID : Int32 {
    APIAnc_LT = 0, APIAnc_MT = 1, APIAnc_RT = 2,
    APIAnc_LM = 3, APIAnc_MM = 4, APIAnc_RM = 5,
    APIAnc_LB = 6, APIAnc_MB = 7, APIAnc_RB = 8
};

enum API_JustID : Int32 { APIJust_Left = 0, APIJust_Center = 1, APIJust_Right = 2, APIJust_Full = 3 };

struct API_Coord {
    double x;
    double y;
};

struct API_Coord3D {
    double x;
    double y;
    double z;
};

struct API_Box {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};

struct API_Box3D {
    double xMin;
    double yMin;
    double zMin;
    double xMax;
    double yMax;
    double zMax;
};

// One point of a mesh: plan position with a bottom and a top height.
struct API_Height {
    double x;
    double y;
    double bottom;
    double top;
};

struct API_RGBColor {
    double f_red;
    double f_green;
    double f_blue;
};

// Counts of a polygon kept in a memo (coordinates, contours, arcs).
struct API_Polygon {
    Int32 nCoords;
    Int32 nSubPolys;
    Int32 nArcs;
};

// An arc of a memo polygon: from coordinate begIndex to endIndex, positive
// angle counter-clockwise.
struct API_PolyArc {
    Int32 begIndex;
    Int32 endIndex;
    double arcAngle;
};

struct API_ExtendedPenType {
    short penIndex;
    short colorOverridePenIndex;
};

struct API_ArrowData {
    bool begArrow;
    bool endArrow;
    short arrowPen;
    Int32 arrowType;
    double arrowSize;
};

struct API_OverriddenAttribute {
    bool overridden;
    short attributeIndex;
};

struct API_Elem_Head {
    API_ElemTypeID typeID;
    API_ElemVariationID variationID;
    API_Guid guid;
    short floorInd;   // home story
    short layer;      // layer attribute index
    short drwIndex;   // drawing order
    short lockOwner;  // teamwork id of the member holding the element, 0 when free
    API_Guid groupGuid;
    API_Guid hotlinkGuid;
};

struct API_LineType {
    API_ExtendedPenType linePen;
    short ltypeInd;
    API_Coord begC;
    API_Coord endC;
    API_ArrowData arrowData;
};

struct API_PolyLineType {
    API_ExtendedPenType linePen;
    short ltypeInd;
    API_Polygon poly;
    API_ArrowData arrowData;
};

// Circles and arcs: a whole circle has begAng == endAng.
struct API_ArcType {
    API_ExtendedPenType linePen;
    short ltypeInd;
    API_Coord origC;
    double r;
    double mainAxisDir;
    double ratio;
    double begAng;
    double endAng;
    bool whole;
};

struct API_HatchType {
    API_ExtendedPenType contPen;
    API_ExtendedPenType fillPen;
    short fillBGPen;
    short ltypeInd;
    short fillInd;
    short extraSetting;  // further hatch setting written by the circle and slot hatches
    API_Polygon poly;
};

struct API_TextType {
    short pen;
    short font;
    double size;
    double angle;  // radians
    API_Coord loc;
    bool fixedContent;
    Int32 lineCount;
    API_AnchorID anchor;
    API_JustID just;
    bool nonBreaking;
    double width;
};

// Counts of a mesh's level lines: their points and the lines.
struct API_MeshLevel {
    Int32 nCoords;
    Int32 nSubLines;
};

struct API_MeshType {
    short pen;
    short ltypeInd;
    double level;
    double skirtLevel;
    short meshKind;
    API_OverriddenAttribute topMat;
    API_OverriddenAttribute sideMat;
    API_OverriddenAttribute botMat;
    API_Polygon poly;
    API_MeshLevel levelLines;
};

struct API_ObjectType {
    Int32 libInd;
    short pen;
    short ltypeInd;
    API_Coord pos;
    double angle;   // radians
    double level;   // above the home story
    double a;
    double b;
    bool reflected;
    bool lockedPos;
    bool fixedSize;
    bool useObjSectAttrs;
    short storyOffset;
};

struct API_ZoneType {
    GS::UniChar roomName[64];
    GS::UniChar roomNoStr[32];
    short catInd;
    short pen;
    API_Coord pos;
    API_Coord refPos;
    bool manual;      // the drawn polygon, not the one detected from walls
    bool refLineFlag; // the reference polygon is in use
    bool useStampPos;
    double roomHeight;
    API_Polygon poly;
    API_Polygon refPoly;
};

struct API_SlabType {
    short pen;
    short buildingMaterial;
    double thickness;
    double level;
    double offsetFromTop;
    short structure;
    API_Polygon poly;
};

struct API_WallType {
    API_Coord begC;
    API_Coord endC;
    double thickness;
    double height;
    short buildingMaterial;
};

struct API_DrawingType {
    GS::UniChar name[256];
    API_AnchorID anchorPoint;
    API_Coord pos;
    API_Box frame;
    double drawingScale;
    Int32 databaseIndex;
    // A drawing of a view: the database it shows; zero for a drawing of
    // drawing data.
    API_Guid linkedDatabase;
};

// A curtain wall along the polyline of its memo: its bottom above the home
// story, its height measured in its slanted plane and its slant angle
// (pi / 2 upright), leaning to the left of the polyline.
struct API_CurtainWallType {
    double bottom;
    double height;
    double angle;
    API_Polygon poly;
};

struct API_MorphType {
    short buildingMaterial;
    double tranmat[12];
};

// One element: the header and the record of its type. The record is plain
// data, so callers clear it with a byte fill before use.
struct API_Element {
    API_Elem_Head header;
    API_LineType line;
    API_PolyLineType polyLine;
    API_ArcType arc;
    API_ArcType circle;
    API_HatchType hatch;
    API_TextType text;
    API_MeshType mesh;
    API_ObjectType object;
    API_ZoneType zone;
    API_SlabType slab;
    API_WallType wall;
    API_DrawingType drawing;
    API_CurtainWallType cw;
    API_MorphType morph;
};

// Parameter kinds of library parts.
enum API_AddParID : Int32 {
    APIParT_Integer = 1,
    APIParT_Length = 2,
    APIParT_Angle = 3,
    APIParT_RealNum = 4,
    APIParT_LightSw = 5,
    APIParT_ColRGB = 6,
    APIParT_Intens = 7,
    APIParT_LineTyp = 8,
    APIParT_Mater = 9,
    APIParT_FillPat = 10,
    APIParT_PenCol = 11,
    APIParT_CString = 12,
    APIParT_Boolean = 13,
    APIParT_Separator = 14,
    APIParT_Title = 15,
    APIParT_BuildingMaterial = 16
};

constexpr Int32 API_NameLen = 32;
constexpr Int32 API_UAddParStrLen = 256;

// One parameter of a library part. Array parameters keep their cells in
// value.array: dim1 * dim2 doubles, or for text parameters dim1 * dim2
// NUL-terminated UTF-16 texts one after another.
struct API_AddParType {
    API_AddParID typeID;
    short index;
    short flags;
    char name[API_NameLen];
    GS::UniChar uDescname[API_NameLen];
    Int32 typeMod;  // 0 plain, 2 array
    Int32 dim1;
    Int32 dim2;
    struct {
        double real;
        GS::UniChar uStr[API_UAddParStrLen];
        GSHandle array;
    } value;
};

constexpr Int32 API_ParArray = 2;

// A finished morph body: the host's own, only passed along.
struct API_MorphBody;

// Memo parts, chosen by mask bits.
constexpr std::uint64_t APIMemoMask_Polygon = 0x0000000000000001ULL;
constexpr std::uint64_t APIMemoMask_AddPars = 0x0000000000000002ULL;
constexpr std::uint64_t APIMemoMask_TextContent = 0x0000000000000004ULL;
constexpr std::uint64_t APIMemoMask_MeshPolyZ = 0x0000000000000008ULL;
constexpr std::uint64_t APIMemoMask_MeshLevel = 0x0000000000000010ULL;
constexpr std::uint64_t APIMemoMask_AdditionalPolygon = 0x0000000000000020ULL;
constexpr std::uint64_t APIMemoMask_WallWindows = 0x0000000000040000ULL;
constexpr std::uint64_t APIMemoMask_WallDoors = 0x0000000000080000ULL;
constexpr std::uint64_t APIMemoMask_All = 0x3FFFFFFFFFFFFFFFULL;

// Memo of an element: handles allocated by the host, released with
// ACAPI_DisposeElemMemoHdls. Coordinates count from 1 (entry 0 unused),
// contour ends start with 0, arcs count from 0.
struct API_ElementMemo {
    API_Coord** coords;
    Int32** pends;
    API_PolyArc** parcs;
    API_AddParType** params;
    char** textContent;
    double** meshPolyZ;
    API_Coord3D** meshLevelCoords;  // from entry 0
    Int32** meshLevelEnds;           // points up to and including each line
    API_Guid** wallWindows;
    API_Guid** wallDoors;
    API_Coord** additionalPolyCoords;
    Int32** additionalPolyPends;
    API_PolyArc** additionalPolyParcs;
    GSPtr drawingData;  // what a drawing element shows (from APIDb_StopDrawingDataID)
    // A morph's shape as ACAPI_Body_Finish gives it, and its materials.
    API_MorphBody* morphBody;
    API_OverriddenAttribute** morphMaterialMapTable;
};

// Per-element data of the add-on.
struct API_ElementUserData {
    short dataVersion;
    unsigned short platformSign;
    Int32 flags;
    GSHandle dataHdl;
};

// A reference to an element as the selection and the snap points see it.
struct API_Neig {
    Int32 neigID;
    API_Guid guid;
    Int32 inIndex;
};

enum API_SelTypeID : Int32 { API_SelEmpty = 0, API_SelElems = 1 };

struct API_SelectionInfo {
    API_SelTypeID typeID;
    Int32 sel_nElem;
    Int32 sel_nElemEdit;
};

// Zone quantities and the mask that chooses them.
struct API_ZoneAllQuantity {
    double area;
    double perimeter;
};

// Curtain-wall quantities: the height in the wall's slanted plane and the
// slant angle (radians).
struct API_CurtainWallQuantity {
    double height;
    double slantAngle;
};

// Quantities of the element's type, each filled where its mask bits ask.
struct API_Quantities {
    API_ZoneAllQuantity* zone;
    API_CurtainWallQuantity* cwall;
};

struct API_QuantityPar {
    double minOpeningSize;
};

struct API_QuantitiesMask {
    std::uint64_t zone;
    std::uint64_t cwall;
};

inline void ACAPI_ELEMENT_QUANTITY_MASK_CLEAR(API_QuantitiesMask& mask)
{
    mask.zone = 0;
    mask.cwall = 0;
}
constexpr std::uint64_t API_ZoneQuantity_Area = 0x1;
constexpr std::uint64_t API_CWallQuantity_Height = 0x1;
constexpr std::uint64_t API_CWallQuantity_SlantAngle = 0x2;

// Element filter bits.
constexpr UInt32 APIFilt_IsEditable = 0x0001;
constexpr UInt32 APIFilt_OnVisLayer = 0x0002;
constexpr UInt32 APIFilt_OnActFloor = 0x0004;
constexpr UInt32 APIFilt_InMyWorkspace = 0x0008;

// Element mask for ACAPI_Element_Change: the fields set in the mask are
// taken from the element.
#define ACAPI_ELEMENT_MASK_CLEAR(mask) std::memset(&(mask), 0, sizeof(mask))
#define ACAPI_ELEMENT_MASK_SET(mask, part, field) std::memset(&(mask).part.field, 0xFF, sizeof((mask).part.field))

// Drawing-order commands of ACAPI_Element_Tool.
enum API_ToolCmdID : Int32 {
    APITool_BringToFront = 0x4F465230,  // 'OFR0'
    APITool_SendToBack = 0x4F424130     // 'OBA0'
};

GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo);
GSErrCode ACAPI_Element_Create(API_Element* element, API_ElementMemo* memo);
GSErrCode ACAPI_Element_Get(API_Element* element, UInt32 mask = 0);
GSErrCode ACAPI_Element_GetHeader(API_Elem_Head* elemHead, UInt32 mask = 0);
GSErrCode ACAPI_Element_GetMemo(const API_Guid& guid, API_ElementMemo* memo,
                                std::uint64_t mask = APIMemoMask_All);
// Changes the element's record where mask (an element record with
// non-zero fields) says so; with a memo its polygon and parameters too.
GSErrCode ACAPI_Element_Change(API_Element* element, API_Element* mask,
                               API_ElementMemo* memo, std::uint64_t memoMask, bool withDel);
GSErrCode ACAPI_Element_Delete(const GS::Array<API_Guid>& guids);
bool ACAPI_Element_Filter(const API_Guid& guid, UInt32 filterBits = 0);
GSErrCode ACAPI_Element_GetElemList(API_ElemTypeID typeID, GS::Array<API_Guid>* guids,
                                    UInt32 filterBits = 0,
                                    API_ElemVariationID variation = APIVarId_Generic,
                                    Int32 renovation = APIRenovationStatus_All);
GSErrCode ACAPI_Element_Select(const GS::Array<API_Neig>& neigs, bool add);
GSErrCode ACAPI_Element_DeselectAll();
GSErrCode ACAPI_Selection_Get(API_SelectionInfo* info, GS::Array<API_Neig>* neigs,
                              bool onlyEditable);
GSErrCode ACAPI_Element_Tool(const GS::Array<API_Guid>& guids, API_ToolCmdID cmd, void* par);
GSErrCode ACAPI_Element_AttachObserver(const API_Guid& guid, UInt32 flags = 0);
GSErrCode ACAPI_Element_DetachObserver(const API_Guid& guid);
GSErrCode ACAPI_Element_GetQuantities(const API_Guid& guid, const API_QuantityPar* params,
                                      API_Quantities* quantities, API_QuantitiesMask* mask);
GSErrCode ACAPI_Element_GetUserData(const API_Elem_Head* elemHead, API_ElementUserData* userData,
                                    UInt32 mask = 0);
GSErrCode ACAPI_Element_SetUserData(const API_Elem_Head* elemHead, const API_ElementUserData* userData);
GSErrCode ACAPI_Element_DeleteUserData(const API_Elem_Head* elemHead);
GSErrCode ACAPI_DisposeElemMemoHdls(API_ElementMemo* memo);
// Releases a parameter list handle with its array cells.
GSErrCode ACAPI_DisposeAddParHdl(API_AddParType*** params);
