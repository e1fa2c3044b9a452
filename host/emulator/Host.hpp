#pragma once
// The running host application of the stand-in: tests and the main job create
// one, load the add-on into it and act as the user through it.

#include <filesystem>
#include <string>
#include <vector>

namespace host {

class Host {
public:
    // rootFolder: below it lie the host's special folders (user data,
    // temporary files), never the real home folder.
    explicit Host(std::filesystem::path rootFolder);
    ~Host();

    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    const std::filesystem::path& rootFolder() const { return m_rootFolder; }

    // The host that the interfaces of host/include currently act on.
    static Host* current();

private:
    std::filesystem::path m_rootFolder;
    Host* m_previous = nullptr;
};

} // namespace host
