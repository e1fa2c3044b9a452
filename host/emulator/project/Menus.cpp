/*
 * Keeps handlers per menu string ID and item state per (menu, index); a null handler erases the
 * entry. item() creates missing entries, findItem only looks.
 */
#include "Menus.hpp"

namespace host {

void Menus::installHandler(short menuStrResID, APIMenuCommandProc* handler)
{
    if (handler == nullptr)
        m_handlers.erase(menuStrResID);
    else
        m_handlers[menuStrResID] = handler;
}

APIMenuCommandProc* Menus::handler(short menuStrResID) const
{
    auto it = m_handlers.find(menuStrResID);
    return it == m_handlers.end() ? nullptr : it->second;
}

const Menus::Item* Menus::findItem(short menu, Int32 index) const
{
    auto it = m_items.find({menu, index});
    return it == m_items.end() ? nullptr : &it->second;
}

} // namespace host
