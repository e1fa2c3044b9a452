#include "Host.hpp"

namespace host {

namespace {
Host* g_current = nullptr;
}

Host::Host(std::filesystem::path rootFolder)
    : m_rootFolder(std::move(rootFolder)), m_previous(g_current)
{
    std::filesystem::create_directories(m_rootFolder);
    g_current = this;
}

Host::~Host()
{
    if (g_current == this)
        g_current = m_previous;
}

Host* Host::current() { return g_current; }

} // namespace host
