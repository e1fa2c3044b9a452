/*
 * Supplies the fixture and helpers that the automatic-area tests share. AutoAreaTest runs a host
 * rooted in a fresh scratch folder, adds story 1 to its project in SetUp and gives the document
 * story records for stories 0 and 1, so project and document know the same two stories. Elements
 * get their outlines through SetPolygon, which fills the element's polygon counts and a memo of
 * 1-based coordinates with contour ends. The fixture's helpers then read element heads, build area
 * records from elements and read or replace an element's raw user data, whose bytes Bytes
 * assembles in little-endian order.
 */
#pragma once
// Test support for automatic areas: a running host with two stories, a
// document with their story records, and elements with outlines of several
// contours.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "addon/document/QuadratureParam.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"

namespace testauto {

using Contour = std::vector<API_Coord>;

// Each call makes a new folder named from the process id and a counter, for example
// quad_auto_<pid>_1 and then _2, so tests in one process never share a folder.
inline std::filesystem::path Scratch()
{
    static int n = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("quad_auto_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
    std::filesystem::create_directories(dir);
    return dir;
}

// A 10 by 10 square with area 100.
inline const Contour kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// Gives an element of a polygon type the contours, in its record and its
// memo, each closed by repeating its first point.
inline void SetPolygon(API_Element& e, host::StoredMemo& memo, const std::vector<Contour>& contours)
{
    const API_ElemTypeID type = e.header.typeID;
    // Index 0 is a placeholder so coordinates are 1-based and pends starts at 0; each later pend
    // is the index of its contour's last point. For kSquare on a slab: points 1 to 4, the repeated
    // first point at 5, pends {0, 5}, and a polygon of 5 coordinates in 1 contour.
    memo.coords.assign(1, API_Coord{0, 0});
    memo.pends = {0};
    for (const Contour& c : contours) {
        for (const API_Coord& p : c)
            memo.coords.push_back(p);
        // Polylines keep their points as given, so a closed polyline must repeat its first point
        // itself.
        if (type != API_PolyLineID)
            memo.coords.push_back(c.front());
        memo.pends.push_back(static_cast<Int32>(memo.coords.size() - 1));
    }
    API_Polygon poly{static_cast<Int32>(memo.coords.size() - 1), static_cast<Int32>(contours.size()), 0};
    if (type == API_SlabID)
        e.slab.poly = poly;
    else if (type == API_HatchID)
        e.hatch.poly = poly;
    else if (type == API_PolyLineID)
        e.polyLine.poly = poly;
    else if (type == API_ZoneID)
        e.zone.poly = poly, e.zone.manual = true;
}

// An element of a polygon type with the contours.
inline API_Guid AddPolygonElement(host::Project& project, API_ElemTypeID type, const std::vector<Contour>& contours,
                                  short story = 0)
{
    // Starts from the project's defaults for the type and sets the story before the outline.
    API_Element e = project.defaults(type);
    e.header.floorInd = story;
    host::StoredMemo memo;
    SetPolygon(e, memo, contours);
    return project.addElement(e, std::move(memo));
}

class AutoAreaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Project().addStory(1, 3.0, GS::UniString(u"2F"));
        m_Doc.m_FloorParamArray.emplace_back(0, u"1F");
        m_Doc.m_FloorParamArray.emplace_back(1, u"2F");
    }

    host::Project& Project() { return m_Host.project(); }

    API_Guid AddPolygonElement(API_ElemTypeID type, const std::vector<Contour>& contours, short story = 0)
    {
        return testauto::AddPolygonElement(Project(), type, contours, story);
    }

    API_Elem_Head Head(const API_Guid& guid)
    {
        return Project().element(guid)->elem.header;
    }

    CAutoAreaParam Area(const API_Guid& guid)
    {
        API_Elem_Head head = Head(guid);
        return CAutoAreaParam(&head);
    }

    // The element must have user data, since the optional is dereferenced unchecked; the reference
    // points into the project's element.
    std::vector<char>& Stored(const API_Guid& guid) { return Project().element(guid)->userData->bytes; }

    void PutUserData(const API_Guid& guid, short version, const std::vector<char>& bytes)
    {
        host::StoredUserData data;
        data.version = version;
        data.bytes = bytes;
        // Replaces any record the element had before.
        Project().element(guid)->userData = data;
    }

    // m_Folder is declared before m_Host, so it is set first and m_Host can be rooted inside it.
    std::filesystem::path m_Folder = Scratch();
    host::Host m_Host{m_Folder / "root"};
    CQuadratureParam m_Doc;
};

// Little-endian bytes of a user-data record.
class Bytes {
public:
    // Low byte first, going through unsigned so negatives shift well-defined: 700 gives 0xBC,
    // 0x02, 0x00, 0x00.
    Bytes& i32(int v)
    {
        for (int k = 0; k < 4; ++k)
            m_Bytes.push_back(static_cast<char>((static_cast<unsigned>(v) >> (8 * k)) & 0xff));
        return *this;
    }
    Bytes& b(bool v)
    {
        // A bool takes one byte, 1 or 0.
        m_Bytes.push_back(v ? 1 : 0);
        return *this;
    }
    const std::vector<char>& bytes() const { return m_Bytes; }

private:
    std::vector<char> m_Bytes;
};


} // namespace testauto
