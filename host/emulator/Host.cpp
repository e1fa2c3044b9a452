/*
 * Emulates the host application that add-on code reaches through a process-wide "current host"
 * pointer. Building a Host makes it current, and destroying it puts back whichever host was
 * current before, so hosts destroyed in reverse order restore each other. The constructor prepares
 * the root and add-on folders, points the dialog layouts at the resource folder and copies the
 * shipped add-on files before creating the project side and the user. Allocation-failure injection
 * and counter-made GUIDs are state kept per host.
 */
#include "Host.hpp"

#include "DialogManager.hpp"
#include "project/ProjectSide.hpp"
#include "project/User.hpp"

#include <system_error>

#ifndef QUAD_RESOURCE_DIR
#define QUAD_RESOURCE_DIR "resources"
#endif

namespace host {

namespace {
Host* g_current = nullptr;
}

Host::Host(std::filesystem::path rootFolder)
    : m_rootFolder(std::move(rootFolder)), m_previous(g_current),
      m_dialogs(std::make_unique<DialogManager>())
{
    // The overload without an error_code throws std::filesystem::filesystem_error when the root
    // folder cannot be created, so construction fails outright.
    std::filesystem::create_directories(m_rootFolder);
    // Paths handed to the add-on are absolute, as the real host's are.
    m_rootFolder = std::filesystem::absolute(m_rootFolder);
    m_resourceFolder = QUAD_RESOURCE_DIR;
    m_dialogs->layouts().setFolder(m_resourceFolder / "dialogs");
    m_ownLocation = m_rootFolder / "AddOns" / "Quadrature" / "Quadrature.apx";
    installAddOnFiles();
    // The host becomes current before ProjectSide and User are built, so anything their
    // constructors do through Host::current reaches this host.
    g_current = this;
    m_side = std::make_unique<ProjectSide>();
    m_user = std::make_unique<User>(*this);
}

Host::~Host()
{
    // A host destroyed while a newer host is current leaves that newer host in place.
    if (g_current == this)
        g_current = m_previous;
}

Host* Host::current() { return g_current; }

void Host::setResourceFolder(std::filesystem::path folder)
{
    m_resourceFolder = std::move(folder);
    m_dialogs->layouts().setFolder(m_resourceFolder / "dialogs");
    installAddOnFiles();
}

void Host::installAddOnFiles()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(addOnFolder(), ec);
    fs::path shipped = m_resourceFolder / "addon-folder";
    if (fs::is_directory(shipped, ec))
        fs::copy(shipped, addOnFolder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
}

std::string Host::debugText() const
{
    std::string all;
    for (const auto& t : m_debugLog)
        all += t;
    return all;
}

// -1 means no failure is armed, and each allowed call counts down by one. At 0 the call fails and
// disarms itself. Example: failAllocation(2) lets two calls pass (2 to 1, 1 to 0), fails the third
// and lets all later ones pass.
bool Host::allowAllocation()
{
    if (m_allocationsBeforeFailure < 0)
        return true;
    if (m_allocationsBeforeFailure == 0) {
        m_allocationsBeforeFailure = -1;
        return false;
    }
    --m_allocationsBeforeFailure;
    return true;
}

std::filesystem::path Host::specialFolder(int id) const
{
    switch (id) {
    case 12:
        return m_rootFolder / "Temporary";
    case 13:
        return m_rootFolder / "UserData" / "Application Support";
    }
    return {};
}

GS::Guid Host::nextGuid()
{
    // Version 4 layout with the counter in the last 6 bytes.
    std::uint64_t n = ++m_guidCounter;
    std::array<UInt8, 16> bytes{};
    bytes[6] = 0x40;
    bytes[8] = 0x80;
    // The counter's low 48 bits go big-endian into bytes 10 to 15, and higher bits are dropped.
    // Example: counter 258 sets byte 14 to 0x01 and byte 15 to 0x02.
    for (int i = 0; i < 6; ++i)
        bytes[15 - i] = static_cast<UInt8>(n >> (8 * i));
    return GS::Guid(bytes);
}

} // namespace host
