/*
 * Turns a Project into a versioned byte string and back, and saves or opens it as a file. Writer
 * appends each value's in-memory bytes to a growing string, with a UInt32 count in front of every
 * list and text. Reader walks a string the same way and throws Damaged as soon as a read would
 * pass the end, a count cannot fit in what remains, or a record has the wrong size.
 * ProjectFile::write and ProjectFile::read handle the sections in one fixed order, so a change to
 * either must be made to both. read assigns to the Project only after the whole file has been
 * parsed and checked, and turns any Damaged into an error code. The file version picks the layout:
 * from version 3, element, attribute and pen records are stored field by field; before that they
 * were stored as raw bytes, and legacyElement maps old element layouts onto today's record.
 */
#include "ProjectFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <type_traits>

namespace host {

namespace {

// The first eight bytes of every file; read compares them byte for byte before it reads anything
// else.
constexpr char Magic[8] = {'Q', 'H', 'P', 'R', 'O', 'J', 0, 0};

// Builds a file in memory: every method appends to m_out. The version passed to write is kept here
// so that the element, drawing and memo writers can pick the layout that version had.
class Writer {
public:
    explicit Writer(UInt32 version) : m_version(version) {}
    UInt32 version() const { return m_version; }

    template <class T>
    void raw(const T& value)
    {
        // Copying the object's bytes is only valid for trivially copyable types. Byte order and
        // padding are those of the running build.
        static_assert(std::is_trivially_copyable_v<T>);
        const char* p = reinterpret_cast<const char*>(&value);
        m_out.append(p, sizeof(T));
    }
    // Counts always take 4 bytes. Reader::count relies on this when it checks a count against the
    // bytes left.
    void count(std::size_t n) { raw(static_cast<UInt32>(n)); }
    // Each UTF-16 unit is stored as a UInt16, so a text of n units takes 4 + 2n bytes.
    void text(const std::u16string& s)
    {
        count(s.size());
        for (char16_t c : s)
            raw(static_cast<UInt16>(c));
    }
    // The bytes are stored as they are, 4 + n bytes in all.
    void text8(const std::string& s)
    {
        count(s.size());
        m_out.append(s);
    }
    // Picks text8 for std::string and text otherwise, at compile time. The reader needs texts8 or
    // texts to match.
    template <class S>
    void texts(const std::vector<S>& list)
    {
        count(list.size());
        for (const auto& t : list) {
            if constexpr (std::is_same_v<S, std::string>)
                text8(t);
            else
                text(t);
        }
    }
    void bytes(const std::vector<char>& b)
    {
        count(b.size());
        m_out.append(b.data(), b.size());
    }
    // The size goes first so that Reader::sized can reject a record written by a build with
    // another layout.
    template <class T>
    void sized(const T& record)
    {
        count(sizeof(T));
        raw(record);
    }
    // Only one count for the whole list, with no size per item, so the reader must use the same T.
    template <class T>
    void records(const std::vector<T>& items)
    {
        count(items.size());
        for (const auto& i : items)
            raw(i);
    }
    // The first `size` bytes of a record, after their size: a record that
    // grew since an older version is written as that version had it.
    template <class T>
    void prefix(const T& record, std::size_t size)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        // The size is clamped so that it never copies past the record. For example, a version 1
        // place is written as the count 80 followed by the place's first 80 bytes.
        size = std::min(size, sizeof(T));
        count(size);
        m_out.append(reinterpret_cast<const char*>(&record), size);
    }
    // One field of a record, by its type's own bytes; a bool as one byte.
    template <class T>
    void field(const T& value)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, API_Guid>);
        // A bool is written as 0 or 1 in one byte, so the file does not depend on how the build
        // stores bool.
        if constexpr (std::is_same_v<T, bool>)
            raw(static_cast<UInt8>(value ? 1 : 0));
        else
            raw(value);
    }
    // A fixed text field up to its first NUL.
    template <class C, std::size_t N>
    void chars(const C (&text)[N])
    {
        // n stops at the first NUL, or at N when the field is full. For example, a char[8] holding
        // "abc" is written as the count 3 and then 3 chars.
        std::size_t n = 0;
        while (n < N && text[n] != 0)
            ++n;
        count(n);
        for (std::size_t i = 0; i < n; ++i)
            raw(text[i]);
    }
    // write appends the magic through this, and at the end moves the string out.
    std::string& out() { return m_out; }

private:
    UInt32 m_version;
    std::string m_out;
};

// The only exception that read catches. Its message is appended to the error text that read
// returns.
struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads from a string it does not own: m_p points into the caller's string, so that string must
// outlive the Reader. Every read goes through get, which checks the bytes left.
class Reader {
public:
    explicit Reader(const std::string& in) : m_p(in.data()), m_left(in.size()) {}

    UInt32 version() const { return m_version; }
    void setVersion(UInt32 version) { m_version = version; }

    void get(void* dst, std::size_t n, const char* what)
    {
        // The check comes before any copy, so a damaged file never makes a read pass the end. The
        // message names the section being read.
        if (n > m_left)
            throw Damaged(std::string("the file ends inside ") + what);
        // An empty read returns early, so memcpy is never given the pointer of an empty vector or
        // string.
        if (n == 0)
            return;
        std::memcpy(dst, m_p, n);
        m_p += n;
        m_left -= n;
    }
    template <class T>
    T raw(const char* what)
    {
        // v is returned only after get succeeds, so an unfilled value is never returned.
        T v;
        get(&v, sizeof(T), what);
        return v;
    }
    // A count of items of at least itemSize bytes each that must fit in
    // what remains.
    std::size_t count(std::size_t itemSize, const char* what)
    {
        auto n = raw<UInt32>(what);
        // The check divides instead of multiplying, so it cannot overflow. For example, with 10
        // bytes left and itemSize 4, a count of 3 fails because 3 > 10 / 4 = 2. This keeps a
        // damaged count from sizing a huge vector. An itemSize of 0 skips the check.
        if (itemSize > 0 && n > m_left / itemSize)
            throw Damaged(std::string("a count larger than the file in ") + what);
        return n;
    }
    std::u16string text(const char* what)
    {
        // Each unit takes 2 bytes, which bounds n against what remains.
        std::size_t n = count(2, what);
        std::u16string s(n, u'\0');
        for (auto& c : s)
            c = static_cast<char16_t>(raw<UInt16>(what));
        return s;
    }
    std::string text8(const char* what)
    {
        std::size_t n = count(1, what);
        std::string s(n, '\0');
        get(s.data(), n, what);
        return s;
    }
    // A list of texts, each at least its 4-byte length.
    std::vector<std::u16string> texts(const char* what)
    {
        // Each text takes at least its 4-byte length, so 4 bytes per item is the bound.
        std::vector<std::u16string> list(count(4, what));
        for (auto& t : list)
            t = text(what);
        return list;
    }
    std::vector<std::string> texts8(const char* what)
    {
        std::vector<std::string> list(count(4, what));
        for (auto& t : list)
            t = text8(what);
        return list;
    }
    std::vector<char> bytes(const char* what)
    {
        std::size_t n = count(1, what);
        std::vector<char> b(n);
        get(b.data(), n, what);
        return b;
    }
    template <class T>
    T sized(const char* what)
    {
        auto n = raw<UInt32>(what);
        // The stored size must equal sizeof(T) exactly. No smaller or larger layout is accepted
        // here; legacyElement handles old element sizes.
        if (n != sizeof(T))
            throw Damaged(std::string("a record of another size in ") + what);
        return raw<T>(what);
    }
    template <class T>
    std::vector<T> records(const char* what)
    {
        // The bound is the full record size, since records have no per-item size.
        std::size_t n = count(sizeof(T), what);
        std::vector<T> items(n);
        for (auto& i : items)
            i = raw<T>(what);
        return items;
    }
    // A record stored with `size` bytes (an older version's size); the
    // bytes after them stay zero.
    template <class T>
    T prefix(std::size_t size, const char* what)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        // The stored size must be the one that this file's version implies, and must fit in T.
        if (raw<UInt32>(what) != size || size > sizeof(T))
            throw Damaged(std::string("a record of another size in ") + what);
        // Zero-initialised, so when the stored size is smaller, the fields after it stay zero. For
        // example, a version 1 place fills 80 bytes and leaves the rest of API_PlaceInfo zero.
        T record{};
        get(&record, size, what);
        return record;
    }
    template <class T>
    void field(T& value, const char* what)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, API_Guid>);
        // Any nonzero byte reads as true.
        if constexpr (std::is_same_v<T, bool>)
            value = raw<UInt8>(what) != 0;
        else
            value = raw<T>(what);
    }
    // A fixed text field: at most its size, the rest NUL.
    template <class C, std::size_t N>
    void chars(C (&text)[N], const char* what)
    {
        // Each character takes sizeof(C) bytes, which bounds the count against what remains.
        const std::size_t n = count(sizeof(C), what);
        if (n > N)
            throw Damaged(std::string("a text longer than its field in ") + what);
        // The whole field is cleared first, so a shorter text is followed by NULs. A text that
        // fills all N slots is left with no NUL after it, just as Writer::chars allows.
        std::fill(text, text + N, C{});
        for (std::size_t i = 0; i < n; ++i)
            text[i] = raw<C>(what);
    }
    // read uses this to reject bytes left over after the place.
    bool atEnd() const { return m_left == 0; }

    // Drawings hold elements that may be drawings in turn; a damaged file
    // must not nest them deeper than the stack allows.
    class Nested {
    public:
        // A scoped depth counter: each readDrawing holds one for its whole run, so a drawing
        // inside an element inside a drawing counts two levels. When the constructor throws, the
        // destructor does not run and m_depth stays raised; read abandons the Reader on any
        // Damaged.
        explicit Nested(Reader& r) : m_r(r)
        {
            if (++m_r.m_depth > MaxDrawingDepth)
                throw Damaged("drawings nested too deep");
        }
        ~Nested() { --m_r.m_depth; }
        // Copies are deleted, so one increment can never be undone twice.
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        Reader& m_r;
    };

private:
    // A drawing nested 17 levels deep is rejected.
    static constexpr int MaxDrawingDepth = 16;

    const char* m_p;
    std::size_t m_left;
    // Stays at the newest version until read calls setVersion after the header, before any section
    // that depends on the version.
    UInt32 m_version = ProjectFile::Version;
    int m_depth = 0;
};

// What each version added.
constexpr UInt32 DrawingsAndIdTexts = 2;  // drawing content, ID texts, 88-byte place
// Files before this version store each record as raw bytes; readRecord and writeRecord apply from
// this version on.
constexpr UInt32 RecordsByField = 3;      // element, attribute and pen records field by field
// Version 1 stores the place as its first 80 bytes.
constexpr std::size_t PlaceSizeBefore2 = 80;

// The fewest bytes a stored record takes, for the checks of counts.
constexpr std::size_t FieldElementBytes = 2 + 64;    // record version, header
constexpr std::size_t FieldAttributeBytes = 2 + 32;  // record version, header

// For example, version 1 gives 80, and versions 2 and 3 give sizeof(API_PlaceInfo). Both write and
// read call this, so they agree.
std::size_t placeSize(UInt32 version)
{
    return version < DrawingsAndIdTexts ? PlaceSizeBefore2 : sizeof(API_PlaceInfo);
}

// ---- Element and attribute records, field by field ------------------------
//
// From version 3 on, element and attribute records are stored field by field
// after a record version, so that a record that gains a field reads the
// files of every earlier record version: the new field is read only from
// records of the version that added it. Versions 1 and 2 stored each record
// as the bytes of the build that wrote it (see legacyElement).

// What each record version added.
constexpr UInt16 ElementRecordVersion = 1;
// readRecord accepts record versions from 1 up to these constants. A higher record version is
// rejected as coming from a later build.
constexpr UInt16 AttributeRecordVersion = 1;

// The two directions over one list of fields.
struct FieldsOut {
    Writer& w;
    UInt16 recordVersion;
    template <class T>
    void operator()(T& v) { w.field(v); }
    template <class C, std::size_t N>
    void text(C (&t)[N]) { w.chars(t); }
};

// Reads into the references that fields passes it. what names the section in error messages.
struct FieldsIn {
    Reader& r;
    UInt16 recordVersion;
    const char* what;
    template <class T>
    void operator()(T& v) { r.field(v, what); }
    template <class C, std::size_t N>
    void text(C (&t)[N]) { r.chars(t, what); }
};

// The order of calls in each fields overload is the file format: reordering, adding or removing a
// call changes how every version 3 file is read.
template <class IO> void fields(IO& io, API_Coord& c) { io(c.x), io(c.y); }
template <class IO> void fields(IO& io, API_Box& b) { io(b.xMin), io(b.yMin), io(b.xMax), io(b.yMax); }
template <class IO> void fields(IO& io, API_RGBColor& c) { io(c.f_red), io(c.f_green), io(c.f_blue); }
// Only the polygon's counts are in the record; writeMemo stores the coordinates, ends and arcs.
template <class IO> void fields(IO& io, API_Polygon& p) { io(p.nCoords), io(p.nSubPolys), io(p.nArcs); }
template <class IO> void fields(IO& io, API_ExtendedPenType& p) { io(p.penIndex), io(p.colorOverridePenIndex); }
template <class IO> void fields(IO& io, API_OverriddenAttribute& a) { io(a.overridden), io(a.attributeIndex); }

template <class IO>
void fields(IO& io, API_ArrowData& a)
{
    io(a.begArrow), io(a.endArrow), io(a.arrowPen), io(a.arrowType), io(a.arrowSize);
}

template <class IO>
void fields(IO& io, API_ArcType& a)
{
    fields(io, a.linePen), io(a.ltypeInd), fields(io, a.origC);
    io(a.r), io(a.mainAxisDir), io(a.ratio), io(a.begAng), io(a.endAng), io(a.whole);
}

// Writes the fields of every element kind in a fixed order, not only the kind named by
// header.typeID, so every element record has the same field list.
template <class IO>
void fields(IO& io, API_Element& e)
{
    API_Elem_Head& h = e.header;
    io(h.typeID), io(h.variationID), io(h.guid), io(h.floorInd), io(h.layer), io(h.drwIndex), io(h.lockOwner);
    io(h.groupGuid), io(h.hotlinkGuid);

    API_LineType& l = e.line;
    fields(io, l.linePen), io(l.ltypeInd), fields(io, l.begC), fields(io, l.endC), fields(io, l.arrowData);
    API_PolyLineType& pl = e.polyLine;
    fields(io, pl.linePen), io(pl.ltypeInd), fields(io, pl.poly), fields(io, pl.arrowData);
    fields(io, e.arc);
    fields(io, e.circle);
    API_HatchType& ht = e.hatch;
    fields(io, ht.contPen), fields(io, ht.fillPen), io(ht.fillBGPen), io(ht.ltypeInd), io(ht.fillInd);
    io(ht.extraSetting), fields(io, ht.poly);
    API_TextType& t = e.text;
    io(t.pen), io(t.font), io(t.size), io(t.angle), fields(io, t.loc), io(t.fixedContent), io(t.lineCount);
    io(t.anchor), io(t.just), io(t.nonBreaking), io(t.width);
    API_MeshType& m = e.mesh;
    io(m.pen), io(m.ltypeInd), io(m.level), io(m.skirtLevel), io(m.meshKind);
    fields(io, m.topMat), fields(io, m.sideMat), fields(io, m.botMat), fields(io, m.poly);
    io(m.levelLines.nCoords), io(m.levelLines.nSubLines);
    API_ObjectType& o = e.object;
    io(o.libInd), io(o.pen), io(o.ltypeInd), fields(io, o.pos), io(o.angle), io(o.level), io(o.a), io(o.b);
    io(o.reflected), io(o.lockedPos), io(o.fixedSize), io(o.useObjSectAttrs), io(o.storyOffset);
    API_ZoneType& z = e.zone;
    // The zone's fixed text fields go through io.text, so they are stored as a count and
    // characters up to the first NUL.
    io.text(z.roomName), io.text(z.roomNoStr), io(z.catInd), io(z.pen), fields(io, z.pos), fields(io, z.refPos);
    io(z.manual), io(z.refLineFlag), io(z.useStampPos), io(z.roomHeight), fields(io, z.poly), fields(io, z.refPoly);
    API_SlabType& sl = e.slab;
    io(sl.pen), io(sl.buildingMaterial), io(sl.thickness), io(sl.level), io(sl.offsetFromTop), io(sl.structure);
    fields(io, sl.poly);
    API_WallType& w = e.wall;
    fields(io, w.begC), fields(io, w.endC), io(w.thickness), io(w.height), io(w.buildingMaterial);
    API_DrawingType& d = e.drawing;
    io.text(d.name), io(d.anchorPoint), fields(io, d.pos), fields(io, d.frame), io(d.drawingScale);
    io(d.databaseIndex), io(d.linkedDatabase);
    API_CurtainWallType& cw = e.cw;
    io(cw.bottom), io(cw.height), io(cw.angle), fields(io, cw.poly);
    io(e.morph.buildingMaterial);
    // The matrix is stored one double at a time, through the same field path as the other fields.
    for (double& v : e.morph.tranmat)
        io(v);
}

template <class IO>
void fields(IO& io, API_Attr_Head& h)
{
    // The name is a fixed text field. uniStringNamePtr is not among the fields, so no pointer
    // value reaches the file.
    io(h.typeID), io(h.index), io(h.flags), io.text(h.name), io(h.guid);
}

template <class IO>
void fields(IO& io, API_PenType& pen)
{
    fields(io, pen.head), fields(io, pen.rgb), io(pen.width);
}

// The header, then the part of the attribute's type.
template <class IO>
void fields(IO& io, API_Attribute& a)
{
    fields(io, a.header);
    // The switch sees the type read just above, because fields(io, a.header) comes first. Reading
    // and writing therefore choose the same case. A type with no case stores only its header.
    switch (a.header.typeID) {
    case API_PenID:
        // Only the pen's colour and width go here; its head was already handled as the attribute
        // header. Drawing pens use the API_PenType overload instead.
        fields(io, a.pen.rgb), io(a.pen.width);
        break;
    case API_LayerID:
        io(a.layer.conClassId);
        break;
    case API_LayerCombID:
        io(a.layerComb.lNumb);
        break;
    case API_MaterialID: {
        API_MaterialType& m = a.material;
        io(m.ambientPc), io(m.diffusePc), io(m.specularPc), io(m.transpPc), io(m.shine);
        fields(io, m.surfaceRGB), fields(io, m.specularRGB);
        break;
    }
    case API_ZoneCatID:
        io.text(a.zoneCat.catCode), io.text(a.zoneCat.stampName), fields(io, a.zoneCat.rgb);
        break;
    case API_BuildingMaterialID:
        io(a.buildingMaterial.connPriority);
        break;
    default:
        break;
    }
}

// A record after its record version.
template <class T>
void writeRecord(Writer& w, const T& record, UInt16 recordVersion)
{
    // fields takes non-const references because the same functions also read, so a copy lets a
    // const record pass through.
    T copy = record;
    // The record version comes first as a UInt16, and readRecord checks it before any field.
    w.raw(recordVersion);
    FieldsOut out{w, recordVersion};
    fields(out, copy);
}

template <class T>
T readRecord(Reader& r, UInt16 newest, const char* what)
{
    const auto recordVersion = r.raw<UInt16>(what);
    // For example, with newest 1, a stored record version of 0 or 2 is rejected.
    if (recordVersion < 1 || recordVersion > newest)
        throw Damaged(std::string("a record of a later build in ") + what);
    // Zero-initialised, so a field that an older record version did not store stays zero.
    T record{};
    FieldsIn in{r, recordVersion, what};
    fields(in, record);
    return record;
}

// Files of versions 1 and 2 hold each element record as the bytes of the
// build that wrote it. The builds wrote two layouts: 1648 bytes before the
// curtain wall's bottom was added, then 1656. Each is read into today's
// record piece by piece, from its offset then to the field's offset now.
struct LegacyPiece {
    // from is the offset in the old layout, to is the offset in today's API_Element, and size is
    // the number of bytes to copy.
    std::size_t from;
    std::size_t to;
    std::size_t size;
};

constexpr std::size_t CurtainWallThen = 1512;  // in both layouts
constexpr std::size_t MorphThen1648 = 1544;
constexpr std::size_t MorphThen1656 = 1552;
constexpr std::size_t LayoutEnd1648 = 1648;
constexpr std::size_t LayoutEnd1656 = 1656;
// In the 1656 layout the curtain wall is copied whole; the static_assert below ties this to
// today's size.
constexpr std::size_t CurtainWallSize1656 = 40;  // bottom, height, angle, counts, padding

API_Element legacyElement(Reader& r, const char* what)
{
    // The 4-byte size written by Writer::sized selects the layout; any other size is rejected.
    const auto size = r.raw<UInt32>(what);
    // The bytes before the curtain wall are the same in both layouts and are copied in place.
    const std::size_t head = offsetof(API_Element, cw);
    const std::size_t cwHeight = offsetof(API_Element, cw) + offsetof(API_CurtainWallType, height);
    const std::size_t morph = offsetof(API_Element, morph);
    const std::size_t morphSize = sizeof(API_MorphType);
    std::vector<LegacyPiece> pieces;
    // Morph is 104 bytes (1648 - 1544, by the static_assert below), so it ends at 1648 in the
    // first layout and at 1552 + 104 = 1656 in the second.
    if (size == LayoutEnd1648)
        // The curtain wall without its bottom: height, angle and counts.
        pieces = {{0, 0, head}, {CurtainWallThen, cwHeight, 2 * sizeof(double) + sizeof(API_Polygon)},
                  {MorphThen1648, morph, morphSize}};
    else if (size == LayoutEnd1656)
        pieces = {{0, 0, head}, {CurtainWallThen, head, CurtainWallSize1656}, {MorphThen1656, morph, morphSize}};
    else
        throw Damaged(std::string("a record of another size in ") + what);
    // The whole record is read before any piece is copied, so a truncated record throws before e
    // is filled.
    std::vector<char> bytes(size);
    r.get(bytes.data(), size, what);
    // Zeroed, so whatever no piece covers, such as the curtain wall's bottom in the 1648 layout,
    // stays zero.
    API_Element e{};
    // Each piece's to + size lies inside API_Element only while the static_asserts below hold.
    char* out = reinterpret_cast<char*>(&e);
    for (const LegacyPiece& p : pieces)
        std::memcpy(out + p.to, bytes.data() + p.from, p.size);
    return e;
}

// The layouts above are those of the builds that wrote files of versions 1
// and 2; today's record must still hold every piece where they put it.
static_assert(offsetof(API_Element, cw) == CurtainWallThen);
static_assert(sizeof(API_CurtainWallType) == CurtainWallSize1656);
static_assert(offsetof(API_Element, morph) == MorphThen1656 && sizeof(API_MorphType) == LayoutEnd1648 - MorphThen1648);

// Version 1 and 2 attribute records: the bytes of the 512-byte union.
constexpr std::size_t LegacyAttributeSize = 512;
// Versions 1 and 2 read attributes with Reader::sized, which needs exactly this size.
static_assert(sizeof(API_Attribute) == LegacyAttributeSize);

// The field order must match readParams exactly.
void writeParams(Writer& w, const std::vector<StoredParam>& params)
{
    w.count(params.size());
    for (const auto& p : params) {
        w.text8(p.name);
        w.raw(static_cast<Int32>(p.type));
        w.raw(p.dim1);
        w.raw(p.dim2);
        w.raw(p.real);
        w.text(p.text);
        w.records(p.reals);
        w.texts(p.texts);
        w.texts(p.valueTexts);
        w.records(p.valueNums);
    }
}

std::vector<StoredParam> readParams(Reader& r)
{
    const char* what = "a parameter list";
    // 40 bytes is a lower bound on one stored parameter: its fixed fields plus the empty lengths
    // of its texts and lists.
    std::vector<StoredParam> params(r.count(40, what));
    for (auto& p : params) {
        p.name = r.text8(what);
        p.type = static_cast<API_AddParID>(r.raw<Int32>(what));
        p.dim1 = r.raw<Int32>(what);
        p.dim2 = r.raw<Int32>(what);
        p.real = r.raw<double>(what);
        p.text = r.text(what);
        p.reals = r.records<double>(what);
        p.texts = r.texts(what);
        p.valueTexts = r.texts(what);
        p.valueNums = r.records<API_VLNumType>(what);
    }
    return params;
}

// Declared ahead because the calls recurse: an element's memo may hold a drawing, whose elements
// are written and read by these.
void writeElement(Writer& w, const StoredElement& e);
StoredElement readElement(Reader& r);

// The smallest element in the file: 2 + 64 bytes field by field, or the 4-byte size plus the
// smaller 1648-byte legacy layout.
std::size_t elementBytes(const Reader& r)
{
    return r.version() >= RecordsByField ? FieldElementBytes : 4 + LayoutEnd1648;
}

API_PenType withoutName(API_PenType pen)
{
    // The name pointer means nothing in a file. Clearing it keeps pointer bytes out of the raw
    // writes that older versions use.
    pen.head.uniStringNamePtr = nullptr;
    return pen;
}

void writeDrawing(Writer& w, const StoredDrawing& d)
{
    w.raw(d.scale);
    w.count(d.pens.size());
    for (const API_PenType& pen : d.pens) {
        // Pens follow the same version split as attributes: field by field from version 3, raw
        // bytes before that.
        if (w.version() >= RecordsByField)
            writeRecord(w, withoutName(pen), AttributeRecordVersion);
        else
            w.raw(withoutName(pen));
    }
    w.count(d.elements.size());
    for (const StoredElement& e : d.elements)
        writeElement(w, e);
}

std::shared_ptr<const StoredDrawing> readDrawing(Reader& r)
{
    const char* what = "a drawing";
    // Held for the whole function, so the depth covers the elements read below, whose memos may
    // call readDrawing again.
    Reader::Nested nested(r);
    auto d = std::make_shared<StoredDrawing>();
    d->scale = r.raw<double>(what);
    if (r.version() >= RecordsByField) {
        d->pens.resize(r.count(FieldAttributeBytes, what));
        for (API_PenType& pen : d->pens)
            pen = readRecord<API_PenType>(r, AttributeRecordVersion, what);
    } else {
        d->pens = r.records<API_PenType>(what);
    }
    // Pens read as raw bytes from older files carry whatever pointer the writer had, so the
    // pointer is cleared for every pen.
    for (API_PenType& pen : d->pens)
        pen.head.uniStringNamePtr = nullptr;
    // Elements are read one by one because their size varies, so only a lower bound can be
    // checked.
    std::size_t n = r.count(elementBytes(r), what);
    for (std::size_t i = 0; i < n; ++i)
        d->elements.push_back(readElement(r));
    return d;
}

// The order of lists here is the order readMemo reads them.
void writeMemo(Writer& w, const StoredMemo& m)
{
    w.records(m.coords);
    w.records(m.pends);
    w.records(m.parcs);
    writeParams(w, m.params);
    w.text8(m.text);
    w.records(m.meshPolyZ);
    w.records(m.meshLevelCoords);
    w.records(m.meshLevelEnds);
    w.records(m.windows);
    w.records(m.doors);
    w.records(m.addCoords);
    w.records(m.addPends);
    w.records(m.addParcs);
    // A presence byte: 1 is followed by the body, 0 by nothing.
    w.raw(static_cast<UInt8>(m.body ? 1 : 0));
    if (m.body) {
        w.records(m.body->vertices);
        w.records(m.body->edges);
        w.records(m.body->normals);
        w.count(m.body->polygons.size());
        for (const StoredBodyPolygon& p : m.body->polygons) {
            w.records(p.edges);
            w.raw(p.normal);
            w.raw(p.material);
        }
    }
    // Version 1 has no drawing slot, so a memo's drawing is not written when writing version 1.
    if (w.version() >= DrawingsAndIdTexts) {
        w.raw(static_cast<UInt8>(m.drawing ? 1 : 0));
        if (m.drawing)
            writeDrawing(w, *m.drawing);
    }
}

StoredMemo readMemo(Reader& r)
{
    const char* what = "an element memo";
    StoredMemo m;
    m.coords = r.records<API_Coord>(what);
    m.pends = r.records<Int32>(what);
    m.parcs = r.records<API_PolyArc>(what);
    m.params = readParams(r);
    m.text = r.text8(what);
    m.meshPolyZ = r.records<double>(what);
    m.meshLevelCoords = r.records<API_Coord3D>(what);
    m.meshLevelEnds = r.records<Int32>(what);
    m.windows = r.records<API_Guid>(what);
    m.doors = r.records<API_Guid>(what);
    m.addCoords = r.records<API_Coord>(what);
    m.addPends = r.records<Int32>(what);
    m.addParcs = r.records<API_PolyArc>(what);
    if (r.raw<UInt8>(what) != 0) {
        auto body = std::make_shared<StoredBody>();
        body->vertices = r.records<API_Coord3D>(what);
        body->edges = r.records<StoredBodyEdge>(what);
        body->normals = r.records<API_Vector3D>(what);
        // Each polygon is at least its edge count, normal and material.
        const std::size_t polygons = r.count(4 + 4 + sizeof(API_OverriddenAttribute), what);
        for (std::size_t k = 0; k < polygons; ++k) {
            StoredBodyPolygon p;
            p.edges = r.records<Int32>(what);
            p.normal = r.raw<Int32>(what);
            p.material = r.raw<API_OverriddenAttribute>(what);
            body->polygons.push_back(std::move(p));
        }
        m.body = std::move(body);
    }
    // && stops early, so no presence byte is read from a version 1 file.
    if (r.version() >= DrawingsAndIdTexts && r.raw<UInt8>(what) != 0)
        m.drawing = readDrawing(r);
    return m;
}

// The record is followed by the memo, an optional user data block behind a presence byte, the
// observed flag, the database index and, from version 2, the info string. readElement reads them
// in this order.
void writeElement(Writer& w, const StoredElement& e)
{
    if (w.version() >= RecordsByField)
        writeRecord(w, e.elem, ElementRecordVersion);
    else
        w.sized(e.elem);
    writeMemo(w, e.memo);
    w.raw(static_cast<UInt8>(e.userData ? 1 : 0));
    if (e.userData) {
        w.raw(e.userData->version);
        w.raw(e.userData->platformSign);
        w.raw(e.userData->flags);
        w.bytes(e.userData->bytes);
    }
    w.raw(static_cast<UInt8>(e.observed ? 1 : 0));
    w.raw(e.database);
    if (w.version() >= DrawingsAndIdTexts)
        w.text(e.infoString);
}

StoredElement readElement(Reader& r)
{
    const char* what = "an element";
    StoredElement e;
    // Version 3 and later read the record field by field; older files go through the legacy
    // layouts.
    e.elem = r.version() >= RecordsByField ? readRecord<API_Element>(r, ElementRecordVersion, what)
                                           : legacyElement(r, what);
    e.memo = readMemo(r);
    if (r.raw<UInt8>(what) != 0) {
        StoredUserData d;
        d.version = r.raw<short>(what);
        d.platformSign = r.raw<unsigned short>(what);
        d.flags = r.raw<Int32>(what);
        d.bytes = r.bytes(what);
        e.userData = std::move(d);
    }
    e.observed = r.raw<UInt8>(what) != 0;
    e.database = r.raw<Int32>(what);
    if (r.version() >= DrawingsAndIdTexts)
        e.infoString = r.text(what);
    return e;
}

// Whether an element or one drawn into it names a database the file lacks.
bool namesUnknownDatabase(const StoredElement& e, std::size_t databases)
{
    if (e.database < 0 || static_cast<std::size_t>(e.database) >= databases)
        return true;
    if (e.memo.drawing)
        for (const StoredElement& inner : e.memo.drawing->elements)
            if (namesUnknownDatabase(inner, databases))
                return true;
    return false;
}

} // namespace

// A bad version throws std::invalid_argument, not Damaged.
std::string ProjectFile::write(const Project& p, UInt32 version)
{
    if (version < OldestVersion || version > Version)
        throw std::invalid_argument("no such project file version");
    Writer w(version);
    w.out().append(Magic, sizeof(Magic));
    w.raw(version);

    w.count(p.m_stories.size());
    for (const auto& s : p.m_stories) {
        w.raw(s.index);
        w.raw(s.level);
        w.text(s.name);
    }
    w.raw(p.m_currentStory);

    w.count(p.m_attributes.size());
    // m_attributes is iterated by the map's key order, so types are written in increasing order.
    for (const auto& [type, list] : p.m_attributes) {
        w.raw(type);
        w.count(list.size());
        for (const auto& a : list) {
            // A copy, so the name pointer can be cleared without touching the project.
            API_Attribute attr = a.attr;
            attr.header.uniStringNamePtr = nullptr;
            if (version >= RecordsByField)
                writeRecord(w, attr, AttributeRecordVersion);
            else
                w.sized(attr);
            w.text(a.name);
            w.raw(static_cast<UInt8>(a.deleted ? 1 : 0));
            w.records(a.layerStats);
            writeParams(w, a.zoneParams);
        }
    }

    w.count(p.m_libParts.size());
    for (const auto& l : p.m_libParts) {
        w.raw(static_cast<Int32>(l.type));
        w.text(l.name);
        w.raw(l.a);
        w.raw(l.b);
        writeParams(w, l.params);
    }
    w.texts(p.m_libraries);

    w.count(p.m_order.size());
    // m_order sets the element order in the file. at throws std::out_of_range when an ordered GUID
    // has no element.
    for (const auto& g : p.m_order)
        writeElement(w, p.m_elements.at(g));

    w.count(p.m_modules.size());
    for (const auto& [name, m] : p.m_modules) {
        w.text(name);
        w.raw(m.version);
        w.raw(m.platformSign);
        w.bytes(m.bytes);
    }

    w.count(p.m_databases.size());
    for (const auto& d : p.m_databases) {
        w.raw(static_cast<Int32>(d.type));
        w.raw(d.id);
        w.raw(d.master);
        w.text(d.name);
        w.text(d.ref);
        w.text(d.title);
        w.raw(d.scale);
    }
    w.raw(p.m_currentDatabase);
    // The place is cut to the size that the chosen version had.
    w.prefix(p.m_place, placeSize(version));
    return std::move(w.out());
}

GSErrCode ProjectFile::read(Project& p, const std::string& bytes, std::string* error)
{
    try {
        Reader r(bytes);
        char magic[sizeof(Magic)];
        // get throws on a file shorter than the magic, so memcmp always has eight bytes to
        // compare.
        r.get(magic, sizeof(magic), "the file header");
        if (std::memcmp(magic, Magic, sizeof(Magic)) != 0)
            throw Damaged("not a project file");
        const auto version = r.raw<UInt32>("the file header");
        if (version < OldestVersion || version > Version)
            throw Damaged("a project file of another version");
        // Set before any section that depends on the version, including elementBytes and the place
        // size.
        r.setVersion(version);

        const char* what = "the stories";
        // 14 bytes is one story with an empty name: a 2-byte index, an 8-byte level and a 4-byte
        // length.
        std::vector<StoredStory> stories(r.count(14, what));
        for (auto& s : stories) {
            s.index = r.raw<short>(what);
            s.level = r.raw<double>(what);
            s.name = r.text(what);
        }
        if (stories.empty())
            throw Damaged("a project without stories");
        // The host keeps its stories by growing index, each with a level.
        for (std::size_t i = 0; i < stories.size(); ++i) {
            // Indexes must rise strictly, so a repeated or smaller index is rejected.
            if (i > 0 && stories[i].index <= stories[i - 1].index)
                throw Damaged("stories out of order or repeated");
            if (!std::isfinite(stories[i].level))
                throw Damaged("a story without a level");
        }
        // A current story that names no story is not rejected; it is replaced after parsing.
        short current = r.raw<short>(what);

        what = "the attributes";
        std::map<Int32, std::vector<StoredAttribute>> attributes;
        // 8 bytes is one attribute type with an empty list: its type and its count.
        std::size_t types = r.count(8, what);
        for (std::size_t t = 0; t < types; ++t) {
            Int32 type = r.raw<Int32>(what);
            std::vector<StoredAttribute> list(
                r.count(version >= RecordsByField ? FieldAttributeBytes : 4 + LegacyAttributeSize, what));
            for (auto& a : list) {
                a.attr = version >= RecordsByField ? readRecord<API_Attribute>(r, AttributeRecordVersion, what)
                                                   : r.sized<API_Attribute>(what);
                a.attr.header.uniStringNamePtr = nullptr;
                a.name = r.text(what);
                a.deleted = r.raw<UInt8>(what) != 0;
                a.layerStats = r.records<API_LayerStat>(what);
                a.zoneParams = readParams(r);
            }
            // If a type appears twice, the later list replaces the earlier one.
            attributes[type] = std::move(list);
        }

        what = "the library parts";
        // 24 bytes is a lower bound on one library part: its type, name length and two doubles.
        std::vector<StoredLibPart> parts(r.count(24, what));
        for (auto& l : parts) {
            l.type = static_cast<API_LibTypeID>(r.raw<Int32>(what));
            l.name = r.text(what);
            l.a = r.raw<double>(what);
            l.b = r.raw<double>(what);
            l.params = readParams(r);
        }
        std::vector<std::string> libraries = r.texts8(what);

        what = "the elements";
        std::map<API_Guid, StoredElement> elements;
        std::vector<API_Guid> order;
        std::size_t n = r.count(elementBytes(r), what);
        for (std::size_t i = 0; i < n; ++i) {
            StoredElement e = readElement(r);
            API_Guid g = e.elem.header.guid;
            // Two elements with one GUID would share one map entry, so the file is rejected
            // instead.
            if (!elements.emplace(g, std::move(e)).second)
                throw Damaged("an element twice");
            order.push_back(g);
        }

        what = "the module data";
        std::map<std::u16string, StoredModule> modules;
        // 14 bytes is one module with an empty name and empty data: name length 4, version 4, sign
        // 2 and data count 4.
        std::size_t m = r.count(14, what);
        for (std::size_t i = 0; i < m; ++i) {
            std::u16string name = r.text(what);
            StoredModule mod;
            mod.version = r.raw<Int32>(what);
            mod.platformSign = r.raw<unsigned short>(what);
            mod.bytes = r.bytes(what);
            // A name that appears twice keeps the later module.
            modules[name] = std::move(mod);
        }

        what = "the databases";
        // 52 bytes is a lower bound on one database record.
        std::vector<StoredDatabase> databases(r.count(52, what));
        for (auto& d : databases) {
            d.type = static_cast<API_DatabaseTypeID>(r.raw<Int32>(what));
            d.id = r.raw<API_Guid>(what);
            d.master = r.raw<API_Guid>(what);
            d.name = r.text(what);
            d.ref = r.text(what);
            d.title = r.text(what);
            d.scale = r.raw<double>(what);
        }
        Int32 currentDb = r.raw<Int32>(what);
        // A file must have at least one database, and the current index must name one of them.
        if (databases.empty() || currentDb < 0 || currentDb >= static_cast<Int32>(databases.size()))
            throw Damaged("no current database");
        // This is checked only now because the elements come before the databases in the file.
        for (const auto& [g, e] : elements)
            if (namesUnknownDatabase(e, databases.size()))
                throw Damaged("an element of an unknown database");
        API_PlaceInfo place = r.prefix<API_PlaceInfo>(placeSize(version), "the place");
        // Trailing bytes mean the layout is not the one this version expects, so the file is
        // rejected.
        if (!r.atEnd())
            throw Damaged("bytes after the end of the project");

        // Nothing in p changes before this point, so a Damaged error thrown earlier leaves the
        // project as it was.
        p.m_stories = std::move(stories);
        p.m_currentStory = current;
        // A current story that does not exist falls back to the first story, which exists because
        // stories was checked to be non-empty.
        if (p.story(current) == nullptr)
            p.m_currentStory = p.m_stories.front().index;
        p.m_attributes = std::move(attributes);
        p.m_libParts = std::move(parts);
        p.m_libraries = std::move(libraries);
        p.assignModel(std::move(elements), std::move(order), {}, false);
        p.m_modules = std::move(modules);
        p.m_databases = std::move(databases);
        p.m_currentDatabase = currentDb;
        p.m_place = place;
        // Cleared because the selection may name elements of the model just replaced.
        p.m_selection.clear();
        // What was built from the project before (its 3D view) is out of date.
        ++p.m_revision;
        return NoError;
    } catch (const Damaged& d) {
        if (error != nullptr)
            *error = std::string("damaged project file: ") + d.what();
        return Error;
    }
}

GSErrCode ProjectFile::save(const Project& project, const std::filesystem::path& file, std::string* error)
{
    // The whole file is built in memory before the file is opened, using write's default version.
    std::string bytes = write(project);
    // Opening with trunc empties an existing file before the write.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state is checked after the write, so a failure to open and a failure to write
    // both return Error.
    if (!out) {
        if (error != nullptr)
            *error = "cannot write the project file " + file.string();
        return Error;
    }
    return NoError;
}

GSErrCode ProjectFile::open(Project& project, const std::filesystem::path& file, std::string* error)
{
    // Binary mode keeps the bytes exactly as stored.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error != nullptr)
            *error = "cannot open the project file " + file.string();
        return Error;
    }
    // The whole file is read into memory, since Reader needs one contiguous string. Whether the
    // file is damaged is left to read.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return read(project, bytes, error);
}

} // namespace host
