// The main job: starts the stand-in host with a sample project and runs the
// add-on inside it, printing what the user would see.
#include "host/emulator/Host.hpp"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    std::filesystem::path root = argc > 1 ? argv[1] : std::filesystem::temp_directory_path() / "quadrature-demo";
    host::Host h{root};
    std::printf("host started, root folder %s\n", h.rootFolder().c_str());
    return 0;
}
