// Arbitrary bytes into the host's project-file reader and into the platform
// layer's record stream over module data. The first byte picks the reader.
#include "host/emulator/Host.hpp"
#include "host/emulator/project/ProjectFile.hpp"
#include "host/emulator/project/ProjectSide.hpp"
#include "platform/archive/GSArchive2.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

host::Host& TheHost()
{
    static auto h = std::make_unique<host::Host>(std::filesystem::temp_directory_path() /
                                                 ("quad_project_fuzz_" + std::to_string(getpid())));
    return *h;
}

void readArchive(const uint8_t* data, size_t size)
{
    host::StoredModule m;
    m.version = 1000;
    m.bytes.assign(data, data + size);
    TheHost().project().moduleRecords()[u"fuzz"] = m;
    CGSArchive2 ar("fuzz");
    if (!ar.Open())
        return;
    try {
        for (;;) {
            char buffer[16];
            std::string bytes;
            GS::UniString text;
            short index = 0;
            int i = 0;
            bool b = false;
            ar.Serialize(b);
            ar.Serialize(i);
            ar.Serialize(buffer, sizeof(buffer));
            ar.Serialize(bytes);
            ar.Serialize(text);
            ar.SerializeAttribute(API_LayerID, index, CC_Default);
            CBrep2QEL::TYPE kind = CBrep2QEL::TYPE_AREA;
            ar.Serialize(kind);
        }
    } catch (unsigned) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0) {
        host::Project p;
        std::string error;
        host::ProjectFile::read(p, std::string(reinterpret_cast<const char*>(data + 1), size - 1), &error);
    } else {
        readArchive(data + 1, size - 1);
    }
    return 0;
}
