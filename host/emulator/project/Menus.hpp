#pragma once
// The add-on's menus in the host: registered menus, their handlers, and each
// item's flags and text.

#include "ACAPinc.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace host {

class Menus {
public:
    struct Registration {
        short menuStrResID = 0;
        short promptStrResID = 0;
        Int32 position = 0;
        GSFlags flags = 0;
    };
    struct Item {
        GSFlags flags = 0;
        std::string text;  // 8-bit, the host's default character set
    };

    void registerMenu(const Registration& r) { m_registered.push_back(r); }
    const std::vector<Registration>& registered() const { return m_registered; }
    void installHandler(short menuStrResID, APIMenuCommandProc* handler);
    APIMenuCommandProc* handler(short menuStrResID) const;

    Item& item(short menu, Int32 index) { return m_items[{menu, index}]; }
    const Item* findItem(short menu, Int32 index) const;

private:
    std::vector<Registration> m_registered;
    std::map<short, APIMenuCommandProc*> m_handlers;
    std::map<std::pair<short, Int32>, Item> m_items;
};

} // namespace host
