/*
 * Holds the project in memory: stories, databases, per-type element defaults, live elements by
 * GUID with their creation order, deleted elements, attributes, library parts and solid links.
 * Changes that affect the model raise m_revision, which views compare to know when to rebuild.
 * While tracking is on, the mutating paths call note before touching an element, which keeps its
 * slots as they were first seen, and record order edits with noteOrder. takeChanges turns these
 * into a ModelDelta of real differences, and replay applies deltas backward or forward for undo
 * and redo. Reservation owners (lockOwner) survive restore and replay.
 */
#include "Project.hpp"

#include "../Host.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <numbers>
#include <set>
#include <type_traits>

namespace host {

namespace {

void setBasics(API_Element& e, API_ElemTypeID type)
{
    e.header.typeID = type;
    e.header.layer = 1;
}

std::uint64_t nextProjectSerial()
{
    // Atomic static counter: each Project gets a distinct serial starting at 1, even when projects
    // are created on several threads.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace

Project::Project() : m_serial(nextProjectSerial())
{
    // A new project starts with one story, index 0 at level 0.
    m_stories.push_back({0, 0.0, u"1F"});
    addLayer("Default Layer");

    StoredDatabase plan;
    plan.type = APIWind_FloorPlanID;
    plan.id = APIGuidFromString("F1000000-0000-4000-8000-000000000001");
    plan.name = u"Floor Plan";
    m_databases.push_back(plan);

    StoredDatabase master;
    master.type = APIWind_MasterLayoutID;
    master.id = APIGuidFromString("F1000000-0000-4000-8000-000000000002");
    master.name = u"A4";
    m_databases.push_back(master);

    // Every element type from 1 to API_LastElemType gets a default record, with type and layer 1
    // set by setBasics plus the pens, sizes and heights below.
    for (Int32 t = 1; t <= API_LastElemType; ++t) {
        API_Element e{};
        setBasics(e, static_cast<API_ElemTypeID>(t));
        e.line.linePen.penIndex = 1;
        e.line.ltypeInd = 1;
        e.polyLine.linePen.penIndex = 1;
        e.polyLine.ltypeInd = 1;
        e.arc.linePen.penIndex = 1;
        e.arc.ltypeInd = 1;
        e.arc.ratio = 1.0;
        // The circle's defaults copy the arc's, including ratio 1.0.
        e.circle = e.arc;
        e.hatch.contPen.penIndex = 1;
        e.hatch.fillPen.penIndex = 1;
        e.hatch.ltypeInd = 1;
        e.hatch.fillInd = 1;
        e.text.pen = 1;
        e.text.font = 1;
        e.text.size = 2.5;
        e.text.anchor = APIAnc_LB;
        e.mesh.pen = 1;
        e.object.pen = 1;
        e.object.a = 1.0;
        e.object.b = 1.0;
        e.zone.pen = 1;
        e.zone.catInd = 1;
        e.slab.pen = 1;
        e.slab.thickness = 0.3;
        e.wall.thickness = 0.3;
        e.wall.height = 3.0;
        e.cw.height = 3.0;
        e.cw.angle = std::numbers::pi / 2;
        e.drawing.drawingScale = 1.0;
        m_defaults[t] = e;
    }
}

API_Guid Project::newGuid() const
{
    // An opened project holds GUIDs of an earlier run's counter: skip them.
    Host* h = Host::current();
    // Draws GUIDs from the host's counter until one is used by no element, deleted element or
    // database. Without a host, the default GS::Guid is returned on the first pass.
    for (;;) {
        API_Guid g = GSGuid2APIGuid(h != nullptr ? h->nextGuid() : GS::Guid{});
        if (h == nullptr || !usesGuid(g))
            return g;
    }
}

bool Project::usesGuid(const API_Guid& g) const
{
    // Deleted elements keep their GUID taken, so an undo can bring them back under it.
    if (m_elements.count(g) != 0 || m_deleted.count(g) != 0)
        return true;
    return std::any_of(m_databases.begin(), m_databases.end(),
                       [&g](const StoredDatabase& d) { return d.id == g; });
}

// --- Stories ------------------------------------------------------------

void Project::addStory(short index, double level, const GS::UniString& name)
{
    for (auto& s : m_stories) {
        // Adding an index that exists updates its level and name in place instead of adding a
        // second story.
        if (s.index == index) {
            s.level = level;
            s.name = name.ToU16String();
            // The elements of the story move with its level.
            ++m_revision;
            return;
        }
    }
    ++m_revision;
    m_stories.push_back({index, level, name.ToU16String()});
    // The stories stay sorted by index.
    std::sort(m_stories.begin(), m_stories.end(),
              [](const StoredStory& a, const StoredStory& b) { return a.index < b.index; });
}

const StoredStory* Project::story(short index) const
{
    for (const auto& s : m_stories)
        if (s.index == index)
            return &s;
    return nullptr;
}

bool Project::setCurrentStory(short index)
{
    if (story(index) == nullptr)
        return false;
    m_currentStory = index;
    return true;
}

// --- 3D model -----------------------------------------------------------

void Project::setModel(const API_Guid& guid, std::shared_ptr<const Model3D> model)
{
    // An unknown GUID is ignored.
    if (StoredElement* e = element(guid)) {
        e->model = std::move(model);
        touch(*e);
    }
}

bool Project::addSolidLink(const SolidLink& link)
{
    // A second link with the same target and operator is refused, and the revision is left
    // unchanged.
    for (const SolidLink& l : m_solidLinks)
        if (l.target == link.target && l.op == link.op)
            return false;
    m_solidLinks.push_back(link);
    ++m_revision;
    return true;
}

bool Project::removeSolidLink(const API_Guid& target, const API_Guid& op)
{
    auto it = std::find_if(m_solidLinks.begin(), m_solidLinks.end(),
                           [&](const SolidLink& l) { return l.target == target && l.op == op; });
    if (it == m_solidLinks.end())
        return false;
    m_solidLinks.erase(it);
    ++m_revision;
    return true;
}

// --- Elements -----------------------------------------------------------

API_Guid Project::insertElement(StoredElement element)
{
    API_Guid guid = newGuid();
    // Noted before insertion, so the recorded before-slots are empty and undoing removes the
    // element.
    note(guid);
    element.elem.header.guid = guid;
    // The element's revision is the project revision after the bump, so elements inserted later
    // have higher revisions.
    element.revision = ++m_revision;
    m_elements[guid] = std::move(element);
    m_order.push_back(guid);
    // The Append edit lets undoEdit pop this GUID off the order again.
    noteOrder({OrderEdit::Append, guid, 0, {}, {}});
    return guid;
}

API_Guid Project::addElement(API_Element elem, StoredMemo memo)
{
    API_Element d = defaults(elem.header.typeID);
    // Layer 0 takes the default's layer, which is 1 unless setDefaults changed it.
    if (elem.header.layer == 0)
        elem.header.layer = d.header.layer;
    StoredElement se;
    se.elem = elem;
    se.memo = std::move(memo);
    // Database 0 is the first entry of m_databases, which the constructor fills with the floor
    // plan.
    se.database = 0;
    return insertElement(std::move(se));
}

StoredMemo closedContours(const std::vector<std::vector<API_Coord>>& contours)
{
    StoredMemo memo;
    // Slot 0 holds a dummy point and pends starts at 0. Each contour is appended with its first
    // point repeated to close it, and its pend is the index of that closing point. Example: one
    // 4-point outline gives 6 coords and pends {0, 5}. An empty outline adds no points and repeats
    // the previous pend.
    memo.coords.assign(1, API_Coord{0, 0});
    memo.pends = {0};
    for (const auto& outline : contours) {
        for (const auto& c : outline)
            memo.coords.push_back(c);
        if (!outline.empty())
            memo.coords.push_back(outline.front());
        memo.pends.push_back(static_cast<Int32>(memo.coords.size() - 1));
    }
    return memo;
}

API_Guid Project::addZone(short story, const std::vector<API_Coord>& outline, const GS::UniString& name,
                          const std::vector<API_PolyArc>& arcs)
{
    API_Element e = defaults(API_ZoneID);
    e.header.floorInd = story;
    const std::u16string& n = name.ToU16String();
    // The copy stops at 63 code units, and the terminator is written right after them.
    std::size_t len = std::min<std::size_t>(n.size(), 63);
    std::copy_n(n.begin(), len, e.zone.roomName);
    e.zone.roomName[len] = 0;
    e.zone.manual = true;
    StoredMemo memo = closedContours({outline});
    memo.parcs = arcs;
    // nCoords leaves out the dummy slot 0, so a 4-point outline gives 5.
    e.zone.poly.nCoords = static_cast<Int32>(memo.coords.size() - 1);
    e.zone.poly.nSubPolys = 1;
    e.zone.poly.nArcs = static_cast<Int32>(arcs.size());
    return addElement(e, std::move(memo));
}

API_Guid Project::addLine(short story, API_Coord beg, API_Coord end, short layer)
{
    API_Element e = defaults(API_LineID);
    e.header.floorInd = story;
    e.header.layer = layer;
    e.line.begC = beg;
    e.line.endC = end;
    return addElement(e);
}

API_Guid Project::addObject(short story, Int32 libInd, API_Coord pos, short layer)
{
    API_Element e = defaults(API_ObjectID);
    e.header.floorInd = story;
    e.header.layer = layer;
    e.object.libInd = libInd;
    e.object.pos = pos;
    StoredMemo memo;
    // An unknown library index keeps the defaults a = b = 1.0 and adds no parameters.
    if (const StoredLibPart* part = libPart(libInd)) {
        memo.params = part->params;
        e.object.a = part->a;
        e.object.b = part->b;
    }
    return addElement(e, std::move(memo));
}

StoredElement* Project::element(const API_Guid& guid)
{
    auto it = m_elements.find(guid);
    if (it == m_elements.end())
        return nullptr;
    // The non-const lookup notes the element because the caller may change it; the const overload
    // does not note anything.
    note(guid);
    return &it->second;
}

const StoredElement* Project::element(const API_Guid& guid) const
{
    auto it = m_elements.find(guid);
    return it == m_elements.end() ? nullptr : &it->second;
}

StoredElement* Project::deletedElement(const API_Guid& guid)
{
    auto it = m_deleted.find(guid);
    if (it == m_deleted.end())
        return nullptr;
    note(guid);
    return &it->second;
}

const StoredElement* Project::findDeleted(const API_Guid& guid) const
{
    auto it = m_deleted.find(guid);
    return it == m_deleted.end() ? nullptr : &it->second;
}

std::vector<API_Guid> Project::elements(API_ElemTypeID type) const
{
    std::vector<API_Guid> out;
    for (const auto& g : m_order) {
        // at() throws if m_order holds a GUID that is not live, so the order and the map must list
        // the same elements.
        const StoredElement& e = m_elements.at(g);
        // API_ZombieElemID stands for every type.
        if (type == API_ZombieElemID || e.elem.header.typeID == type)
            out.push_back(g);
    }
    return out;
}

std::vector<API_Guid> Project::elementsInDatabase(API_ElemTypeID type, Int32 database) const
{
    std::vector<API_Guid> out;
    for (const auto& g : m_order) {
        const StoredElement& e = m_elements.at(g);
        if (e.database == database && (type == API_ZombieElemID || e.elem.header.typeID == type))
            out.push_back(g);
    }
    return out;
}

bool Project::removeElement(const API_Guid& guid)
{
    auto it = m_elements.find(guid);
    if (it == m_elements.end())
        return false;
    note(guid);
    ++m_revision;
    // Moved to m_deleted rather than dropped, so findDeleted still finds it and undo can restore
    // it.
    m_deleted[guid] = std::move(it->second);
    m_elements.erase(it);
    // The backward scan erases every occurrence. Each recorded index is valid in the order as it
    // stood at that moment, which lets undo reinsert the occurrences in reverse and rebuild the
    // same positions.
    for (std::size_t i = m_order.size(); i-- > 0;) {
        if (m_order[i] == guid) {
            m_order.erase(m_order.begin() + static_cast<std::ptrdiff_t>(i));
            noteOrder({OrderEdit::Erase, guid, i, {}, {}});
        }
    }
    // A removed element also leaves the selection.
    std::erase(m_selection, guid);
    return true;
}

API_Element Project::defaults(API_ElemTypeID type) const
{
    auto it = m_defaults.find(type);
    API_Element e{};
    if (it != m_defaults.end())
        e = it->second;
    // The type and story are forced on the copy, so the story is always the current story at call
    // time, not the stored one.
    e.header.typeID = type;
    e.header.floorInd = m_currentStory;
    return e;
}

void Project::setDefaults(const API_Element& elem, const StoredMemo& memo)
{
    m_defaults[elem.header.typeID] = elem;
    m_defaultMemos[elem.header.typeID] = memo;
}

const StoredMemo& Project::defaultMemo(API_ElemTypeID type) const
{
    // Function-local static, so types without a default memo still get a reference that stays
    // valid.
    static const StoredMemo empty;
    auto it = m_defaultMemos.find(type);
    return it == m_defaultMemos.end() ? empty : it->second;
}

ModelState Project::state() const
{
    // A full copy of the live, order and deleted data, to hand back to restore later.
    return ModelState{m_elements, m_order, m_deleted};
}

void Project::restore(const ModelState& s)
{
    // Reservations are the server's, not part of the undo history.
    assignModel(s.elements, s.order, s.deleted, true);
    ++m_revision;
    // Selected GUIDs that are no longer live are dropped.
    std::erase_if(m_selection, [this](const API_Guid& g) { return m_elements.count(g) == 0; });
}

void Project::assignModel(std::map<API_Guid, StoredElement> elements, std::vector<API_Guid> order,
                          std::map<API_Guid, StoredElement> deleted, bool keepReservations)
{
    if (m_tracking) {
        // Every GUID in the old or the new sets is noted before the swap, and the whole order is
        // recorded as an Assign edit with both lists, so the change can be taken as a delta.
        for (const auto* places : {&m_elements, &m_deleted, &elements, &deleted})
            for (const auto& [g, e] : *places)
                note(g);
        noteOrder({OrderEdit::Assign, {}, 0, m_order, order});
    }
    if (keepReservations)
        for (auto& [g, e] : elements)
            if (auto it = m_elements.find(g); it != m_elements.end())
                e.elem.header.lockOwner = it->second.elem.header.lockOwner;
    m_elements = std::move(elements);
    m_order = std::move(order);
    m_deleted = std::move(deleted);
}

// --- Changes, for the undo history ---------------------------------------

namespace {

template <class T>
bool sameBytes(const T& a, const T& b)
{
    // Bitwise comparison, allowed only for trivially copyable types; doubles therefore match only
    // when their bit patterns match.
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class T>
bool sameRecords(const std::vector<T>& a, const std::vector<T>& b)
{
    static_assert(std::is_trivially_copyable_v<T>);
    // Sizes are compared first, and empty vectors skip memcmp.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool sameParams(const std::vector<StoredParam>& a, const std::vector<StoredParam>& b)
{
    // The four-iterator std::equal also fails on differing lengths.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const StoredParam& p, const StoredParam& q) {
        return p.name == q.name && p.type == q.type && p.dim1 == q.dim1 && p.dim2 == q.dim2 &&
               sameBytes(p.real, q.real) && p.text == q.text && sameRecords(p.reals, q.reals) &&
               p.texts == q.texts && p.valueTexts == q.valueTexts && sameRecords(p.valueNums, q.valueNums);
    });
}

bool sameMemo(const StoredMemo& a, const StoredMemo& b)
{
    return sameRecords(a.coords, b.coords) && a.pends == b.pends && sameRecords(a.parcs, b.parcs) &&
           sameParams(a.params, b.params) && a.text == b.text && sameRecords(a.meshPolyZ, b.meshPolyZ) &&
           sameRecords(a.meshLevelCoords, b.meshLevelCoords) && a.meshLevelEnds == b.meshLevelEnds &&
           sameRecords(a.windows, b.windows) && sameRecords(a.doors, b.doors) &&
           sameRecords(a.addCoords, b.addCoords) && a.addPends == b.addPends &&
           sameRecords(a.addParcs, b.addParcs) && a.drawing == b.drawing && a.body == b.body;
}

bool sameUserData(const std::optional<StoredUserData>& a, const std::optional<StoredUserData>& b)
{
    // Two empty entries are equal; an empty entry against a present one is not.
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->version == b->version && a->platformSign == b->platformSign && a->flags == b->flags &&
           a->bytes == b->bytes;
}

bool sameSlot(const std::optional<StoredElement>& a, const std::optional<StoredElement>& b)
{
    return a && b ? sameElement(*a, *b) : a.has_value() == b.has_value();
}

} // namespace

bool sameElement(const StoredElement& a, const StoredElement& b)
{
    // model is compared as a shared pointer, so two separately built but identical models count as
    // different.
    return sameBytes(a.elem, b.elem) && sameMemo(a.memo, b.memo) && sameUserData(a.userData, b.userData) &&
           a.observed == b.observed && a.database == b.database && a.revision == b.revision &&
           a.infoString == b.infoString && a.model == b.model;
}

bool ElementSlots::operator==(const ElementSlots& other) const
{
    return sameSlot(live, other.live) && sameSlot(deleted, other.deleted);
}

std::size_t ModelDelta::records() const
{
    // Each element counts its before and after slots. An Assign edit counts both of its full order
    // lists, and any other edit counts 1.
    std::size_t n = 0;
    for (const Element& e : elements)
        n += e.before.records() + e.after.records();
    for (const OrderEdit& edit : order)
        n += edit.kind == OrderEdit::Assign ? edit.from.size() + edit.to.size() : 1;
    return n;
}

ElementSlots Project::slots(const API_Guid& guid) const
{
    ElementSlots places;
    // A GUID can fill either slot or both.
    if (auto it = m_elements.find(guid); it != m_elements.end())
        places.live = it->second;
    if (auto it = m_deleted.find(guid); it != m_deleted.end())
        places.deleted = it->second;
    return places;
}

void Project::note(const API_Guid& guid)
{
    // Only the first note per GUID since the last take is kept, so its before is the state at
    // first touch.
    if (m_tracking && m_noted.count(guid) == 0)
        m_noted.emplace(guid, slots(guid));
}

void Project::noteOrder(OrderEdit edit)
{
    if (m_tracking)
        m_notedOrder.push_back(std::move(edit));
}

void Project::track(bool on)
{
    m_tracking = on;
    // Switching tracking off discards what was noted but not yet taken.
    if (!on) {
        m_noted.clear();
        m_notedOrder.clear();
    }
}

std::vector<API_Guid> Project::noted() const
{
    std::vector<API_Guid> guids;
    guids.reserve(m_noted.size());
    for (const auto& [g, places] : m_noted)
        guids.push_back(g);
    return guids;
}

ModelDelta Project::takeChanges()
{
    ModelDelta delta;
    for (auto& [g, before] : m_noted) {
        ElementSlots after = slots(g);
        // Elements that were noted but ended unchanged, such as ones only fetched through
        // element(), are left out of the delta.
        if (!(before == after))
            delta.elements.push_back({g, std::move(before), std::move(after)});
    }
    // All order edits are handed over as recorded, including ones whose effects cancel out.
    delta.order = std::move(m_notedOrder);
    m_noted.clear();
    m_notedOrder.clear();
    return delta;
}

void Project::notePrior(ModelDelta earlier)
{
    // The earlier delta's befores replace the current notes, and its order edits go ahead of those
    // noted since. The next take then spans both as one change.
    for (ModelDelta::Element& e : earlier.elements)
        m_noted.insert_or_assign(e.guid, std::move(e.before));
    earlier.order.insert(earlier.order.end(), std::make_move_iterator(m_notedOrder.begin()),
                         std::make_move_iterator(m_notedOrder.end()));
    m_notedOrder = std::move(earlier.order);
}

namespace {

void redoEdit(std::vector<API_Guid>& order, const OrderEdit& edit)
{
    switch (edit.kind) {
    case OrderEdit::Append:
        order.push_back(edit.guid);
        break;
    case OrderEdit::Erase:
        // An index past the end is ignored.
        if (edit.index < order.size())
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(edit.index));
        break;
    case OrderEdit::Assign:
        order = edit.to;
        break;
    }
}

void undoEdit(std::vector<API_Guid>& order, const OrderEdit& edit)
{
    switch (edit.kind) {
    case OrderEdit::Append:
        // Undoing an append pops the last GUID, which holds when later edits are undone first.
        if (!order.empty())
            order.pop_back();
        break;
    case OrderEdit::Erase:
        // The index is clamped so an order that has become shorter still takes the GUID back, at
        // its end.
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(std::min(edit.index, order.size())), edit.guid);
        break;
    case OrderEdit::Assign:
        order = edit.from;
        break;
    }
}

} // namespace

void Project::replay(const std::vector<Move>& moves, ModelDelta pending)
{
    // Back to the last take first: what was noted since, undone.
    ModelDelta since = takeChanges();
    std::vector<Move> all{{&since, false}};
    all.insert(all.end(), moves.begin(), moves.end());

    // Each element ends as the last delta that holds it says.
    std::map<API_Guid, const ElementSlots*> target;
    // For each GUID the last move that mentions it decides: after for a forward move, before for a
    // backward one. Example: if since erased g and a later redo gives g its after state B, then g
    // ends as B.
    for (const Move& m : all)
        for (const ModelDelta::Element& e : m.delta->elements)
            target[e.guid] = m.forward ? &e.after : &e.before;
    for (const auto& [g, places] : target) {
        auto live = m_elements.find(g);
        if (places->live) {
            StoredElement e = *places->live;
            if (live != m_elements.end())
                e.elem.header.lockOwner = live->second.elem.header.lockOwner;
            m_elements.insert_or_assign(g, std::move(e));
        } else if (live != m_elements.end()) {
            m_elements.erase(live);
        }
        if (places->deleted)
            m_deleted.insert_or_assign(g, *places->deleted);
        else
            m_deleted.erase(g);
    }
    // Order edits are replayed move by move: forward edits in their order, backward edits in
    // reverse.
    for (const Move& m : all) {
        const std::vector<OrderEdit>& edits = m.delta->order;
        if (m.forward)
            for (const OrderEdit& edit : edits)
                redoEdit(m_order, edit);
        else
            for (auto it = edits.rbegin(); it != edits.rend(); ++it)
                undoEdit(m_order, *it);
    }
    ++m_revision;
    std::erase_if(m_selection, [this](const API_Guid& g) { return m_elements.count(g) == 0; });

    // The pending delta becomes the baseline of the next take, as notePrior describes.
    notePrior(std::move(pending));
}

// --- Attributes ---------------------------------------------------------

Int32 Project::addAttribute(API_AttrTypeID type, const GS::UniString& name, short flags)
{
    Int32 found = findAttribute(type, name.ToU16String());
    // A name already in use by a live attribute of the type returns that index instead of adding a
    // duplicate.
    if (found != 0)
        return found;
    auto& list = m_attributes[type];
    StoredAttribute a;
    a.attr.header.typeID = type;
    // Indices are 1-based list positions. Deleted attributes stay in the list, so existing indices
    // never shift.
    a.attr.header.index = static_cast<Int32>(list.size() + 1);
    a.attr.header.flags = flags;
    a.name = name.ToU16String();
    list.push_back(a);
    return a.attr.header.index;
}

StoredAttribute* Project::attribute(API_AttrTypeID type, Int32 index)
{
    auto it = m_attributes.find(type);
    if (it == m_attributes.end() || index < 1 || index > static_cast<Int32>(it->second.size()))
        return nullptr;
    return &it->second[index - 1];
}

Int32 Project::attributeCount(API_AttrTypeID type) const
{
    auto it = m_attributes.find(type);
    return it == m_attributes.end() ? 0 : static_cast<Int32>(it->second.size());
}

Int32 Project::findAttribute(API_AttrTypeID type, const std::u16string& name) const
{
    auto it = m_attributes.find(type);
    if (it == m_attributes.end())
        return 0;
    for (const auto& a : it->second)
        if (!a.deleted && a.name == name)
            return a.attr.header.index;
    return 0;
}

bool Project::deleteAttribute(API_AttrTypeID type, Int32 index)
{
    StoredAttribute* a = attribute(type, index);
    if (a == nullptr || a->deleted)
        return false;
    // Deletion only flags the attribute, so a second delete fails and lookups by name skip it.
    a->deleted = true;
    return true;
}

// --- Library parts ------------------------------------------------------

Int32 Project::addLibPart(StoredLibPart part)
{
    Int32 found = findLibPart(part.type, part.name);
    if (found != 0) {
        // Same type and name replaces the part in place and keeps its 1-based index.
        m_libParts[found - 1] = std::move(part);
        return found;
    }
    m_libParts.push_back(std::move(part));
    return static_cast<Int32>(m_libParts.size());
}

StoredLibPart* Project::libPart(Int32 index)
{
    if (index < 1 || index > static_cast<Int32>(m_libParts.size()))
        return nullptr;
    return &m_libParts[index - 1];
}

Int32 Project::findLibPart(API_LibTypeID type, const std::u16string& name) const
{
    for (std::size_t i = 0; i < m_libParts.size(); ++i)
        if (m_libParts[i].type == type && m_libParts[i].name == name)
            return static_cast<Int32>(i + 1);
    return 0;
}

// --- Module data ----------------------------------------------------------

const StoredModule* Project::moduleData(const GS::UniString& name) const
{
    auto it = m_modules.find(name.ToU16String());
    return it == m_modules.end() ? nullptr : &it->second;
}

// --- Databases ------------------------------------------------------------

Int32 Project::findDatabase(const API_Guid& id) const
{
    for (std::size_t i = 0; i < m_databases.size(); ++i)
        if (m_databases[i].id == id)
            return static_cast<Int32>(i);
    return -1;
}

Int32 Project::addDatabase(StoredDatabase db)
{
    // Any id set on the argument is replaced with a fresh unused GUID.
    db.id = newGuid();
    m_databases.push_back(std::move(db));
    return static_cast<Int32>(m_databases.size() - 1);
}

// --- Geometry -------------------------------------------------------------

namespace {

double contourArea(const std::vector<API_Coord>& coords, const std::vector<API_PolyArc>& arcs,
                   Int32 first, Int32 last)
{
    double a = 0.0;
    // Shoelace sum over the contour's points. The range includes the repeated closing point, so
    // the last edge is counted.
    for (Int32 i = first; i < last; ++i)
        a += coords[i].x * coords[i + 1].y - coords[i + 1].x * coords[i].y;
    a *= 0.5;
    for (const auto& arc : arcs) {
        // Only arcs on one edge inside this contour count; arcs spanning several points or
        // belonging to another contour are skipped.
        if (arc.begIndex < first || arc.endIndex > last || arc.endIndex != arc.begIndex + 1)
            continue;
        const API_Coord& p = coords[arc.begIndex];
        const API_Coord& q = coords[arc.endIndex];
        double chord = std::hypot(q.x - p.x, q.y - p.y);
        double t = std::fabs(arc.arcAngle);
        if (t <= 0.0 || chord <= 0.0)
            continue;
        // The radius comes from the chord and the angle, and the circular segment's area is added
        // with the arc's sign. Example: chord 2 and angle π give r = 1 and a segment of π/2.
        double r = chord / (2.0 * std::sin(t / 2.0));
        double seg = r * r / 2.0 * (t - std::sin(t));
        a += arc.arcAngle > 0 ? seg : -seg;
    }
    return a;
}

} // namespace

double Project::polygonArea(const StoredMemo& memo)
{
    double total = 0.0;
    const auto n = static_cast<Int32>(memo.coords.size());
    for (std::size_t c = 1; c < memo.pends.size(); ++c) {
        // Each contour runs from the previous pend plus one to its own pend. Example: pends {0, 5}
        // gives points 1 to 5.
        Int32 first = memo.pends[c - 1] + 1;
        Int32 last = memo.pends[c];
        // Contours with an out-of-range or empty span are skipped.
        if (first < 1 || last >= n || first >= last)
            continue;
        double a = std::fabs(contourArea(memo.coords, memo.parcs, first, last));
        // The first contour counts as the outline and every later one as a hole, each by its
        // absolute area, so the points' direction does not matter.
        total += c == 1 ? a : -a;
    }
    return total;
}

} // namespace host
