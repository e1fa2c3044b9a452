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

constexpr char Magic[8] = {'Q', 'H', 'P', 'R', 'O', 'J', 0, 0};

class Writer {
public:
    explicit Writer(UInt32 version) : m_version(version) {}
    UInt32 version() const { return m_version; }

    template <class T>
    void raw(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const char* p = reinterpret_cast<const char*>(&value);
        m_out.append(p, sizeof(T));
    }
    void count(std::size_t n) { raw(static_cast<UInt32>(n)); }
    void text(const std::u16string& s)
    {
        count(s.size());
        for (char16_t c : s)
            raw(static_cast<UInt16>(c));
    }
    void text8(const std::string& s)
    {
        count(s.size());
        m_out.append(s);
    }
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
    template <class T>
    void sized(const T& record)
    {
        count(sizeof(T));
        raw(record);
    }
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
        size = std::min(size, sizeof(T));
        count(size);
        m_out.append(reinterpret_cast<const char*>(&record), size);
    }
    std::string& out() { return m_out; }

private:
    UInt32 m_version;
    std::string m_out;
};

struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Reader {
public:
    explicit Reader(const std::string& in) : m_p(in.data()), m_left(in.size()) {}

    UInt32 version() const { return m_version; }
    void setVersion(UInt32 version) { m_version = version; }

    void get(void* dst, std::size_t n, const char* what)
    {
        if (n > m_left)
            throw Damaged(std::string("the file ends inside ") + what);
        if (n == 0)
            return;
        std::memcpy(dst, m_p, n);
        m_p += n;
        m_left -= n;
    }
    template <class T>
    T raw(const char* what)
    {
        T v;
        get(&v, sizeof(T), what);
        return v;
    }
    // A count of items of at least itemSize bytes each that must fit in
    // what remains.
    std::size_t count(std::size_t itemSize, const char* what)
    {
        auto n = raw<UInt32>(what);
        if (itemSize > 0 && n > m_left / itemSize)
            throw Damaged(std::string("a count larger than the file in ") + what);
        return n;
    }
    std::u16string text(const char* what)
    {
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
        if (n != sizeof(T))
            throw Damaged(std::string("a record of another size in ") + what);
        return raw<T>(what);
    }
    template <class T>
    std::vector<T> records(const char* what)
    {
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
        if (raw<UInt32>(what) != size || size > sizeof(T))
            throw Damaged(std::string("a record of another size in ") + what);
        T record{};
        get(&record, size, what);
        return record;
    }
    bool atEnd() const { return m_left == 0; }

    // Drawings hold elements that may be drawings in turn; a damaged file
    // must not nest them deeper than the stack allows.
    class Nested {
    public:
        explicit Nested(Reader& r) : m_r(r)
        {
            if (++m_r.m_depth > MaxDrawingDepth)
                throw Damaged("drawings nested too deep");
        }
        ~Nested() { --m_r.m_depth; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        Reader& m_r;
    };

private:
    static constexpr int MaxDrawingDepth = 16;

    const char* m_p;
    std::size_t m_left;
    UInt32 m_version = ProjectFile::Version;
    int m_depth = 0;
};

// What each version added.
constexpr UInt32 DrawingsAndIdTexts = 2;  // drawing content, ID texts, 88-byte place
constexpr std::size_t PlaceSizeBefore2 = 80;

std::size_t placeSize(UInt32 version)
{
    return version < DrawingsAndIdTexts ? PlaceSizeBefore2 : sizeof(API_PlaceInfo);
}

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

void writeElement(Writer& w, const StoredElement& e);
StoredElement readElement(Reader& r);

API_PenType withoutName(API_PenType pen)
{
    pen.head.uniStringNamePtr = nullptr;
    return pen;
}

void writeDrawing(Writer& w, const StoredDrawing& d)
{
    w.raw(d.scale);
    w.count(d.pens.size());
    for (const API_PenType& pen : d.pens)
        w.raw(withoutName(pen));
    w.count(d.elements.size());
    for (const StoredElement& e : d.elements)
        writeElement(w, e);
}

std::shared_ptr<const StoredDrawing> readDrawing(Reader& r)
{
    const char* what = "a drawing";
    Reader::Nested nested(r);
    auto d = std::make_shared<StoredDrawing>();
    d->scale = r.raw<double>(what);
    d->pens = r.records<API_PenType>(what);
    for (API_PenType& pen : d->pens)
        pen.head.uniStringNamePtr = nullptr;
    std::size_t n = r.count(sizeof(API_Element), what);
    for (std::size_t i = 0; i < n; ++i)
        d->elements.push_back(readElement(r));
    return d;
}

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
    if (r.version() >= DrawingsAndIdTexts && r.raw<UInt8>(what) != 0)
        m.drawing = readDrawing(r);
    return m;
}

void writeElement(Writer& w, const StoredElement& e)
{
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
    e.elem = r.sized<API_Element>(what);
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
    for (const auto& [type, list] : p.m_attributes) {
        w.raw(type);
        w.count(list.size());
        for (const auto& a : list) {
            API_Attribute attr = a.attr;
            attr.header.uniStringNamePtr = nullptr;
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
    w.prefix(p.m_place, placeSize(version));
    return std::move(w.out());
}

GSErrCode ProjectFile::read(Project& p, const std::string& bytes, std::string* error)
{
    try {
        Reader r(bytes);
        char magic[sizeof(Magic)];
        r.get(magic, sizeof(magic), "the file header");
        if (std::memcmp(magic, Magic, sizeof(Magic)) != 0)
            throw Damaged("not a project file");
        const auto version = r.raw<UInt32>("the file header");
        if (version < OldestVersion || version > Version)
            throw Damaged("a project file of another version");
        r.setVersion(version);

        const char* what = "the stories";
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
            if (i > 0 && stories[i].index <= stories[i - 1].index)
                throw Damaged("stories out of order or repeated");
            if (!std::isfinite(stories[i].level))
                throw Damaged("a story without a level");
        }
        short current = r.raw<short>(what);

        what = "the attributes";
        std::map<Int32, std::vector<StoredAttribute>> attributes;
        std::size_t types = r.count(8, what);
        for (std::size_t t = 0; t < types; ++t) {
            Int32 type = r.raw<Int32>(what);
            std::vector<StoredAttribute> list(r.count(sizeof(API_Attribute), what));
            for (auto& a : list) {
                a.attr = r.sized<API_Attribute>(what);
                a.attr.header.uniStringNamePtr = nullptr;
                a.name = r.text(what);
                a.deleted = r.raw<UInt8>(what) != 0;
                a.layerStats = r.records<API_LayerStat>(what);
                a.zoneParams = readParams(r);
            }
            attributes[type] = std::move(list);
        }

        what = "the library parts";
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
        std::size_t n = r.count(sizeof(API_Element), what);
        for (std::size_t i = 0; i < n; ++i) {
            StoredElement e = readElement(r);
            API_Guid g = e.elem.header.guid;
            if (!elements.emplace(g, std::move(e)).second)
                throw Damaged("an element twice");
            order.push_back(g);
        }

        what = "the module data";
        std::map<std::u16string, StoredModule> modules;
        std::size_t m = r.count(14, what);
        for (std::size_t i = 0; i < m; ++i) {
            std::u16string name = r.text(what);
            StoredModule mod;
            mod.version = r.raw<Int32>(what);
            mod.platformSign = r.raw<unsigned short>(what);
            mod.bytes = r.bytes(what);
            modules[name] = std::move(mod);
        }

        what = "the databases";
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
        if (databases.empty() || currentDb < 0 || currentDb >= static_cast<Int32>(databases.size()))
            throw Damaged("no current database");
        for (const auto& [g, e] : elements)
            if (namesUnknownDatabase(e, databases.size()))
                throw Damaged("an element of an unknown database");
        API_PlaceInfo place = r.prefix<API_PlaceInfo>(placeSize(version), "the place");
        if (!r.atEnd())
            throw Damaged("bytes after the end of the project");

        p.m_stories = std::move(stories);
        p.m_currentStory = current;
        if (p.story(current) == nullptr)
            p.m_currentStory = p.m_stories.front().index;
        p.m_attributes = std::move(attributes);
        p.m_libParts = std::move(parts);
        p.m_libraries = std::move(libraries);
        p.m_elements = std::move(elements);
        p.m_order = std::move(order);
        p.m_deleted.clear();
        p.m_modules = std::move(modules);
        p.m_databases = std::move(databases);
        p.m_currentDatabase = currentDb;
        p.m_place = place;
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
    std::string bytes = write(project);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        if (error != nullptr)
            *error = "cannot write the project file " + file.string();
        return Error;
    }
    return NoError;
}

GSErrCode ProjectFile::open(Project& project, const std::filesystem::path& file, std::string* error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error != nullptr)
            *error = "cannot open the project file " + file.string();
        return Error;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return read(project, bytes, error);
}

} // namespace host
