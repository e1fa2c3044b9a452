/*
 * Builds 10 by 10 square districts and zones placed along x by x0, and a default table that fills
 * list 1 only. Square pushes the four corners counter-clockwise from (x0, y0) and then sets bounds
 * and area. District and Zone start from such a square and fill in a use code or hours and a
 * height.
 */
#pragma once
// Districts and zones over small squares, and the caller's tables.

#include "library/site/QelAreaRgl.hpp"
#include "library/site/QelAreaUsg.hpp"

#include <vector>

namespace sitetest {

template <class Area>
Area Square(double x0, double y0, double size)
{
    Area a;
    for (CQelCoord2D p : {CQelCoord2D{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}})
        a.push_back(p);
    a.SetMaxMin();
    a.SetArea();
    return a;
}

inline CAreaUsg District(double x0, int code, int newList = 1)
{
    CAreaUsg d = Square<CAreaUsg>(x0, 0, 10);
    // Codes are narrowed to int8_t, so callers pass small codes such as the 0 to 16 that
    // CurrentTable holds.
    d.m_Usg.m_Usage = static_cast<int8_t>(code);
    d.m_Usg.m_NewList = static_cast<int8_t>(newList);
    return d;
}

inline CAreaRgl Zone(double x0, short hours, double height = 300)
{
    CAreaRgl z = Square<CAreaRgl>(x0, 0, 10);
    z.m_Rgl.m_Time1.m_Field1 = hours;
    z.m_Rgl.m_Time1.SetValue();
    z.m_Rgl.m_Height = height;
    return z;
}

// A table of the current list only, codes 0..16.
inline CUsgDefaultTable CurrentTable()
{
    CUsgDefaultTable t;
    // Each of the 17 items goes into list 1 in code order, so an item's index equals its code;
    // Extra1 is 100 plus the code and ZemCode 1000 plus it, e.g. code 5 gives 105 and 1005.
    for (int code = 0; code <= 16; ++code) {
        CUsgDefaultItem item;
        item.m_Name = "用途" + std::to_string(code);
        item.m_Extra1 = static_cast<uint16_t>(100 + code);
        item.m_RoadFactor = 0.4;
        item.m_RoadSlope = 1.25;
        item.m_RinchiSlope = 1.25;
        item.m_RinchiHeight = 20;
        item.m_ZemCode = 1000 + code;
        t.m_Lists[1].push_back(item);
    }
    return t;
}

} // namespace sitetest
