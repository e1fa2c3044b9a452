#pragma once
// The host's project in memory: stories, attributes, elements with their
// memos, user data and observers, module data, library parts, databases and
// the selection. The add-on API reads and changes it; tests and the main job
// set it up and inspect it directly.

#include "ACAPinc.h"
#include "Body.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

// One library-part parameter, or one parameter of an element's memo.
struct StoredParam {
    std::string name;
    API_AddParID type = APIParT_RealNum;
    Int32 dim1 = 0;  // array rows, 0 for a plain parameter
    Int32 dim2 = 0;  // array columns
    double real = 0.0;
    std::u16string text;
    std::vector<double> reals;          // array cells, row by row
    std::vector<std::u16string> texts;  // array cells of a text parameter
    std::vector<std::u16string> valueTexts;  // value list
    std::vector<API_VLNumType> valueNums;

    // A parameter with its cells cleared.
    static StoredParam named(std::string name, API_AddParID type = APIParT_RealNum, Int32 rows = 0, Int32 cols = 0)
    {
        StoredParam p;
        p.name = std::move(name);
        p.type = type;
        p.dim1 = rows;
        p.dim2 = cols;
        if (rows > 0 && cols > 0) {
            if (p.isText())
                p.texts.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
            else
                p.reals.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
        }
        return p;
    }

    bool isText() const { return type == APIParT_CString; }
    bool isArray() const { return dim1 > 0; }
};

struct StoredDrawing;

struct StoredMemo {
    std::vector<API_Coord> coords;  // entry 0 unused
    std::vector<Int32> pends;
    std::vector<API_PolyArc> parcs;
    std::vector<StoredParam> params;
    std::string text;               // 8-bit text content
    std::vector<double> meshPolyZ;  // entry 0 unused
    std::vector<API_Coord3D> meshLevelCoords;
    std::vector<Int32> meshLevelEnds;
    std::vector<API_Guid> windows;
    std::vector<API_Guid> doors;
    std::vector<API_Coord> addCoords;  // second polygon of a zone
    std::vector<Int32> addPends;
    std::vector<API_PolyArc> addParcs;
    std::shared_ptr<const StoredDrawing> drawing;  // a drawing element's content
    std::shared_ptr<const StoredBody> body;        // a morph's shape
};

// A memo polygon of the contours, each given without its closing repeat:
// 1-based coordinates, each contour closed by a repeat of its first point.
StoredMemo closedContours(const std::vector<std::vector<API_Coord>>& contours);

struct StoredUserData {
    short version = 0;
    unsigned short platformSign = 0;
    Int32 flags = 0;
    std::vector<char> bytes;
};

struct StoredElement {
    API_Element elem{};
    StoredMemo memo;
    std::optional<StoredUserData> userData;
    bool observed = false;
    Int32 database = 0;         // index into the project's databases
    std::uint64_t revision = 0; // grows with every change
    std::u16string infoString;  // the element's ID text
    // The element's 3D model as the driver set it, in place of the one its
    // type and settings give; not kept in the project file.
    std::shared_ptr<const Model3D> model;
};

// A solid link: the operator's solid taken out of the target's model.
struct SolidLink {
    API_Guid target{};
    API_Guid op{};
    GSFlags flags = 0;
};

// Drawing data: the scale, the pen table and the elements drawn into it.
struct StoredDrawing {
    double scale = 1.0;
    std::vector<API_PenType> pens;
    std::vector<StoredElement> elements;
};

struct StoredAttribute {
    API_Attribute attr{};
    std::u16string name;
    std::vector<API_LayerStat> layerStats;
    std::vector<StoredParam> zoneParams;
    bool deleted = false;
};

struct StoredLibPart {
    API_LibTypeID type = APILib_ObjectID;
    std::u16string name;
    double a = 1.0;
    double b = 1.0;
    std::vector<StoredParam> params;
};

struct StoredStory {
    short index = 0;
    double level = 0.0;
    std::u16string name;
};

struct StoredDatabase {
    API_DatabaseTypeID type = APIWind_FloorPlanID;
    API_Guid id{};
    API_Guid master{};
    std::u16string name;
    std::u16string ref;
    std::u16string title;
    double scale = 1.0;
};

struct StoredModule {
    Int32 version = 0;
    unsigned short platformSign = 0;
    std::vector<char> bytes;
};

// What the host's undo restores.
struct ModelState {
    std::map<API_Guid, StoredElement> elements;
    std::vector<API_Guid> order;
    std::map<API_Guid, StoredElement> deleted;
};

// Field by field; shared content (drawing, body, model) by identity.
bool sameElement(const StoredElement& a, const StoredElement& b);

// An element's two places in the model: among the live elements and among
// the deleted ones (whose user data stays readable).
struct ElementSlots {
    std::optional<StoredElement> live;
    std::optional<StoredElement> deleted;

    bool operator==(const ElementSlots& other) const;
    std::size_t records() const { return (live ? 1 : 0) + (deleted ? 1 : 0); }
};

// One edit of the creation order.
struct OrderEdit {
    enum Kind { Append, Erase, Assign } kind = Append;
    API_Guid guid{};             // Append, Erase
    std::size_t index = 0;       // Erase: where the element stood
    std::vector<API_Guid> from;  // Assign: the whole order before
    std::vector<API_Guid> to;    // Assign: the whole order after
};

// How the model went from one state to another: each element changed, as
// it was and as it became (by GUID), and the order's edits in turn.
struct ModelDelta {
    struct Element {
        API_Guid guid{};
        ElementSlots before;
        ElementSlots after;
    };
    std::vector<Element> elements;
    std::vector<OrderEdit> order;

    bool empty() const { return elements.empty() && order.empty(); }
    // Element records and order entries held.
    std::size_t records() const;
};

class Project {
public:
    Project();

    // --- Stories ------------------------------------------------------
    void addStory(short index, double level, const GS::UniString& name);
    const std::vector<StoredStory>& stories() const { return m_stories; }
    const StoredStory* story(short index) const;
    short currentStory() const { return m_currentStory; }
    bool setCurrentStory(short index);

    // --- Elements -----------------------------------------------------
    // Adds an element as drawn by a person (no events): header fields the
    // record leaves 0 get the defaults of its type.
    API_Guid addElement(API_Element elem, StoredMemo memo = {});
    // A zone on a story with its outline (closed contours: first point not
    // repeated; arcs as memo arcs over the 1-based coordinates).
    API_Guid addZone(short story, const std::vector<API_Coord>& outline, const GS::UniString& name,
                     const std::vector<API_PolyArc>& arcs = {});
    API_Guid addLine(short story, API_Coord beg, API_Coord end, short layer = 0);
    API_Guid addObject(short story, Int32 libInd, API_Coord pos, short layer = 0);

    // An element handed out for writing counts as changed for the undo
    // history; reading goes through the const ones.
    StoredElement* element(const API_Guid& guid);
    const StoredElement* element(const API_Guid& guid) const;
    const StoredElement* findElement(const API_Guid& guid) const { return element(guid); }
    StoredElement* deletedElement(const API_Guid& guid);
    const StoredElement* findDeleted(const API_Guid& guid) const;
    const std::vector<API_Guid>& order() const { return m_order; }
    // Elements of a type (API_ZombieElemID: every type) of every database,
    // in creation order.
    std::vector<API_Guid> elements(API_ElemTypeID type = API_ZombieElemID) const;
    std::vector<API_Guid> elementsInDatabase(API_ElemTypeID type, Int32 database) const;
    API_Guid insertElement(StoredElement element);
    bool removeElement(const API_Guid& guid);
    void touch(StoredElement& element) { element.revision = ++m_revision; }

    // The default record of a type: its header and settings.
    API_Element defaults(API_ElemTypeID type) const;
    void setDefaults(const API_Element& elem, const StoredMemo& memo = {});
    const StoredMemo& defaultMemo(API_ElemTypeID type) const;

    ModelState state() const;
    void restore(const ModelState& state);

    // --- Changes, for the undo history ------------------------------------
    // While tracking, the project notes each element's places as they were
    // before its first change since the last take, and every order edit.
    // Tracking off forgets what was noted.
    void track(bool on);
    bool tracking() const { return m_tracking; }
    // What changed since the last take (elements that came out the same
    // left out); what is noted starts anew from here.
    ModelDelta takeChanges();
    // Puts back the state of the last take, then goes through the deltas in
    // turn, each to its `after` side (forward) or its `before` side; the
    // live elements keep their reservations. Then `pending` stands as the
    // changes noted since the last take: its `after` side must be the state
    // reached and its `before` side the state taken.
    struct Move {
        const ModelDelta* delta;
        bool forward;
    };
    void replay(const std::vector<Move>& moves, ModelDelta pending);
    // Puts an earlier take back in front of what is noted since it.
    void notePrior(ModelDelta earlier);
    // GUIDs of the elements noted as changed since the last take.
    std::vector<API_Guid> noted() const;
    std::uint64_t revision() const { return m_revision; }
    // Tells this project from every other of the process, also one that
    // takes the place of a dropped project at the same address.
    std::uint64_t serial() const { return m_serial; }

    // --- 3D model -------------------------------------------------------
    // Sets the element's model (null: back to the one of its type).
    void setModel(const API_Guid& guid, std::shared_ptr<const Model3D> model);
    const std::vector<SolidLink>& solidLinks() const { return m_solidLinks; }
    bool addSolidLink(const SolidLink& link);
    bool removeSolidLink(const API_Guid& target, const API_Guid& op);

    // --- Selection ----------------------------------------------------
    std::vector<API_Guid>& selection() { return m_selection; }

    // --- Attributes ---------------------------------------------------
    // Index of the new attribute; an existing name answers its index.
    Int32 addAttribute(API_AttrTypeID type, const GS::UniString& name, short flags = 0);
    Int32 addLayer(const GS::UniString& name, short flags = 0) { return addAttribute(API_LayerID, name, flags); }
    StoredAttribute* attribute(API_AttrTypeID type, Int32 index);
    Int32 attributeCount(API_AttrTypeID type) const;
    Int32 findAttribute(API_AttrTypeID type, const std::u16string& name) const;
    bool deleteAttribute(API_AttrTypeID type, Int32 index);
    std::vector<StoredAttribute>& attributes(API_AttrTypeID type) { return m_attributes[type]; }

    // --- Library parts ------------------------------------------------
    Int32 addLibPart(StoredLibPart part);
    StoredLibPart* libPart(Int32 index);
    Int32 findLibPart(API_LibTypeID type, const std::u16string& name) const;
    const std::vector<StoredLibPart>& libParts() const { return m_libParts; }
    std::vector<std::string>& libraries() { return m_libraries; }

    // --- Module data --------------------------------------------------
    std::map<std::u16string, StoredModule>& moduleRecords() { return m_modules; }
    const StoredModule* moduleData(const GS::UniString& name) const;
    // How often the add-on API stored a record of this name (tests count saves).
    int moduleStoreCount(const GS::UniString& name) const
    {
        auto it = m_moduleStores.find(name.ToU16String());
        return it == m_moduleStores.end() ? 0 : it->second;
    }
    void countModuleStore(const std::u16string& name) { ++m_moduleStores[name]; }

    // --- Databases ----------------------------------------------------
    std::vector<StoredDatabase>& databases() { return m_databases; }
    Int32 currentDatabase() const { return m_currentDatabase; }
    void setCurrentDatabase(Int32 index) { m_currentDatabase = index; }
    Int32 findDatabase(const API_Guid& id) const;
    Int32 addDatabase(StoredDatabase db);
    Int32 currentWindowType() const { return m_windowType; }
    void setCurrentWindowType(Int32 type) { m_windowType = type; }

    // --- Place and project information ---------------------------------
    API_PlaceInfo& place() { return m_place; }
    std::string& projectPath() { return m_projectPath; }

    // The zone's area from its memo polygon, holes taken off, arcs included.
    static double polygonArea(const StoredMemo& memo);

    // --- Saving -------------------------------------------------------
    friend class ProjectFile;

private:
    API_Guid newGuid() const;
    bool usesGuid(const API_Guid& guid) const;
    // Notes the element's places before its first change since the last take.
    void note(const API_Guid& guid);
    void noteOrder(OrderEdit edit);
    // Every element, the order and the deleted ones at once (noted); live
    // elements kept keep their reservations when asked.
    void assignModel(std::map<API_Guid, StoredElement> elements, std::vector<API_Guid> order,
                     std::map<API_Guid, StoredElement> deleted, bool keepReservations);
    ElementSlots slots(const API_Guid& guid) const;

    std::vector<StoredStory> m_stories;
    short m_currentStory = 0;

    std::map<API_Guid, StoredElement> m_elements;
    std::vector<API_Guid> m_order;
    std::map<API_Guid, StoredElement> m_deleted;
    bool m_tracking = false;
    std::map<API_Guid, ElementSlots> m_noted;  // places at the last take
    std::vector<OrderEdit> m_notedOrder;
    std::map<Int32, API_Element> m_defaults;
    std::map<Int32, StoredMemo> m_defaultMemos;
    std::uint64_t m_revision = 0;
    std::uint64_t m_serial;

    std::vector<SolidLink> m_solidLinks;
    std::vector<API_Guid> m_selection;
    std::map<Int32, std::vector<StoredAttribute>> m_attributes;  // index - 1
    std::vector<StoredLibPart> m_libParts;                       // index - 1
    std::vector<std::string> m_libraries;
    std::map<std::u16string, StoredModule> m_modules;
    std::map<std::u16string, int> m_moduleStores;
    std::vector<StoredDatabase> m_databases;
    Int32 m_currentDatabase = 0;
    Int32 m_windowType = APIWind_FloorPlanID;
    API_PlaceInfo m_place{};
    std::string m_projectPath;
};

} // namespace host
