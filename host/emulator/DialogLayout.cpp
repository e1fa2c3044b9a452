/*
 * Parses the line-based text of a dialog, palette or tab-page layout into a DialogLayout, and
 * caches parsed layouts by resource id. ParseDialogLayout strips each line's comment and trailing
 * quoted text, splits the rest into words and acts on the first word. Item lines go through the
 * item-kind table and the option helpers, and every error throws through fail with the line
 * number. DialogLayouts::find looks in its map first, then reads "<resId>.dlg" from the set
 * folder. It remembers absent files in m_missing so they are not probed again, and add clears that
 * mark.
 */
#include "DialogLayout.hpp"

#include "DGBase.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace host {

namespace {

// Maps layout keywords to DG item kinds. The map is built once on first call; its string_view keys
// point at string literals, so they never dangle.
const std::map<std::string_view, short>& itemKinds()
{
    static const std::map<std::string_view, short> kinds = {
        {"button", DG_ITEM_BUTTON},        {"check", DG_ITEM_CHECKBOX},
        {"radio", DG_ITEM_RADIOBUTTON},    {"popup", DG_ITEM_POPUP},
        {"textedit", DG_ITEM_TEXTEDIT},    {"intedit", DG_ITEM_INTEDIT},
        {"realedit", DG_ITEM_REALEDIT},    {"static", DG_ITEM_STATICTEXT},
        {"icon", DG_ITEM_ICON},            {"listbox", DG_ITEM_LISTBOX},
        {"treeview", DG_ITEM_TREEVIEW},    {"tabcontrol", DG_ITEM_TABCONTROL},
        {"usercontrol", DG_ITEM_USERCONTROL}, {"splitter", DG_ITEM_SPLITTER},
        {"group", DG_ITEM_GROUPBOX},       {"separator", DG_ITEM_SEPARATOR},
    };
    return kinds;
}

// Every parse error goes through here so the message carries the line number; [[noreturn]] lets
// callers use it in place of a return.
[[noreturn]] void fail(int line, const std::string& what)
{
    throw std::runtime_error("layout line " + std::to_string(line) + ": " + what);
}

short toShort(std::string_view s, int line)
{
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars must consume the whole word, so "12px" or an empty word fails, and the range
    // check keeps the value inside short: "40000" parses as an int but is rejected.
    if (ec != std::errc() || p != s.data() + s.size() || v < -32768 || v > 32767)
        fail(line, "bad number '" + std::string(s) + "'");
    return static_cast<short>(v);
}

// Splits off a trailing quoted text: everything between the first and the
// last double quote of the line.
std::string takeQuoted(std::string& line)
{
    auto first = line.find('"');
    if (first == std::string::npos)
        return {};
    auto last = line.rfind('"');
    // With a single quote, last equals first and the text is empty; for example, `item 1 static 0
    // 0 9 9 "Name` gives an empty text.
    std::string text = last > first ? line.substr(first + 1, last - first - 1) : std::string();
    // Everything from the first quote on is cut, so words after the closing quote are never parsed
    // as words.
    line.erase(first);
    return text;
}

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    // operator>> splits on any whitespace, so tabs and runs of spaces separate words alike.
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

void applyOption(ItemLayout& item, const std::string& option, int line)
{
    // Options are "key" or "key=value"; without '=' the value is empty, which toShort rejects, so
    // numeric keys need a value while header and multi ignore any.
    auto eq = option.find('=');
    std::string key = option.substr(0, eq);
    std::string value = eq == std::string::npos ? std::string() : option.substr(eq + 1);
    if (key == "header") {
        item.header = true;
    } else if (key == "multi") {
        item.multiSelect = true;
    } else if (key == "rowheight") {
        item.rowHeight = toShort(value, line);
    } else if (key == "group") {
        item.group = toShort(value, line);
    } else if (key == "icon") {
        item.icon = toShort(value, line);
    } else if (key == "value") {
        try {
            // std::stod throws when no number can be read or it is out of range; either becomes a
            // layout error with the line number.
            item.value = std::stod(value);
        } catch (const std::exception&) {
            fail(line, "bad value '" + value + "'");
        }
    } else if (key == "pages") {
        // "pages=101,102" appends 101 and 102; an empty entry as in "101,,102" fails in toShort,
        // and a repeated pages option keeps appending.
        std::istringstream in(value);
        for (std::string page; std::getline(in, page, ',');)
            item.pages.push_back(toShort(page, line));
    } else {
        fail(line, "unknown option '" + key + "'");
    }
}

} // namespace

DialogLayout ParseDialogLayout(std::string_view text)
{
    DialogLayout layout;
    bool haveHeader = false;
    std::istringstream in{std::string(text)};
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // Drops a trailing CR so files with CRLF line ends parse the same as LF ones.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto hash = line.find('#');
        // '#' starts a comment only before any quote; with no quote find returns npos, which is
        // greater than any position, so the rest is cut, while a '#' inside a title survives.
        if (hash != std::string::npos && line.find('"') > hash)
            line.erase(hash);
        std::string quoted = takeQuoted(line);
        auto w = words(line);
        if (w.empty())
            continue;
        if (w[0] == "dialog" || w[0] == "palette" || w[0] == "tabpage") {
            // Words after the fourth are ignored; a later header line overrides an earlier one.
            if (w.size() < 4)
                fail(lineNo, "expected: <kind> <resource id> <width> <height>");
            layout.kind = w[0] == "dialog" ? DialogKind::Modal
                        : w[0] == "palette" ? DialogKind::Palette : DialogKind::TabPage;
            layout.resId = toShort(w[1], lineNo);
            // The minimum size defaults to the initial size until a minsize line changes it.
            layout.width = layout.minWidth = toShort(w[2], lineNo);
            layout.height = layout.minHeight = toShort(w[3], lineNo);
            layout.title = quoted;
            haveHeader = true;
        } else if (w[0] == "minsize") {
            if (w.size() != 3)
                fail(lineNo, "expected: minsize <width> <height>");
            layout.minWidth = toShort(w[1], lineNo);
            layout.minHeight = toShort(w[2], lineNo);
        } else if (w[0] == "grow") {
            if (w.size() != 2)
                fail(lineNo, "expected: grow <type>");
            layout.growType = toShort(w[1], lineNo);
        } else if (w[0] == "item") {
            if (w.size() < 7)
                fail(lineNo, "expected: item <number> <kind> <left> <top> <right> <bottom>");
            ItemLayout item;
            item.id = toShort(w[1], lineNo);
            auto kind = itemKinds().find(w[2]);
            if (kind == itemKinds().end())
                fail(lineNo, "unknown item kind '" + w[2] + "'");
            item.kind = kind->second;
            item.rect = {toShort(w[3], lineNo), toShort(w[4], lineNo), toShort(w[5], lineNo),
                         toShort(w[6], lineNo)};
            // Words from the eighth on are options, applied in order, so a later option of the
            // same key wins except for pages.
            for (std::size_t i = 7; i < w.size(); ++i)
                applyOption(item, w[i], lineNo);
            item.text = quoted;
            // The id is checked after the options, so a bad option on a line with id 0 reports the
            // option first.
            if (item.id <= 0)
                fail(lineNo, "item numbers start at 1");
            // Duplicate ids are rejected here, so each item id in layout.items is unique and
            // positive.
            for (const auto& other : layout.items)
                if (other.id == item.id)
                    fail(lineNo, "item " + std::to_string(item.id) + " given twice");
            layout.items.push_back(std::move(item));
        } else {
            fail(lineNo, "unknown line '" + w[0] + "'");
        }
    }
    if (!haveHeader)
        fail(lineNo, "no dialog, palette or tabpage line");
    return layout;
}

void DialogLayouts::add(DialogLayout layout)
{
    short id = layout.resId;
    // Clearing the missing mark means that after a later remove, find reads the file of this id
    // again instead of returning null.
    m_missing.erase(id);
    m_layouts[id] = std::move(layout);
}

const DialogLayout* DialogLayouts::find(short resId)
{
    auto it = m_layouts.find(resId);
    if (it != m_layouts.end())
        return &it->second;
    // With no folder only layouts given through add are found; an id already known to have no file
    // is not looked up again.
    if (m_folder.empty() || m_missing.count(resId))
        return nullptr;
    // Binary mode keeps CR bytes as they are; the parser strips them.
    std::ifstream file(m_folder / (std::to_string(resId) + ".dlg"), std::ios::binary);
    if (!file) {
        m_missing[resId] = true;
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // A parse error propagates to the caller and nothing is cached, so the next find reads and
    // parses the file again.
    DialogLayout layout = ParseDialogLayout(text.str());
    // The file name and the header's resource id must agree, or the file is rejected.
    if (layout.resId != resId)
        throw std::runtime_error("layout file " + std::to_string(resId) + ".dlg holds resource "
                                 + std::to_string(layout.resId));
    // The returned pointer stays valid until that entry is removed or replaced, since std::map
    // nodes do not move.
    return &(m_layouts[resId] = std::move(layout));
}

} // namespace host
