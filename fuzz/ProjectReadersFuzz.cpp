// Arbitrary bytes into the host's project-file reader, into the platform
// layer's record stream over module data, and into a list's column widths
// record read through it. The first byte picks the reader.
#include "host/emulator/Host.hpp"
#include "host/emulator/project/ProjectFile.hpp"
#include "host/emulator/project/ProjectSide.hpp"
#include "platform/archive/GSArchive2.hpp"
#include "platform/dialogs/DGListItemParam.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>
#include <string>
#include <unistd.h>

namespace {

// One host per process, in a temporary folder named with the process id.
host::Host& TheHost()
{
    static auto h = std::make_unique<host::Host>(std::filesystem::temp_directory_path() /
                                                 ("quad_project_fuzz_" + std::to_string(getpid())));
    return *h;
}

// Stores the bytes as module record "fuzz" at version 1000, then reads a fixed sequence of field
// kinds over and over. The loop ends only when a read throws an unsigned, which the catch
// swallows.
void readArchive(const uint8_t* data, size_t size)
{
    host::StoredModule m;
    m.version = 1000;
    m.bytes.assign(data, data + size);
    TheHost().project().moduleRecords()[u"fuzz"] = m;
    CGSArchive2 ar("fuzz");
    // If the record cannot be opened, nothing is read.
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

// The widths of a list of `columns` columns, as a dialog loads them.
void readColumns(unsigned columns, const uint8_t* data, size_t size)
{
    constexpr short kResId = 32000, kList = 3;
    host::StoredModule m;
    m.version = 1000;
    m.bytes.assign(data, data + size);
    auto& records = TheHost().project().moduleRecords();
    const std::string name = ListColumnRecordName(kResId, kList);
    // The record name is widened char by char to the UTF-16 key of the module records.
    records[std::u16string(name.begin(), name.end())] = m;
    // owned keeps the items alive while the list holds only raw pointers to them.
    std::vector<std::unique_ptr<CDGListItemParamCore>> owned;
    CDGListItemParamArray list(0, kList);
    for (unsigned i = 0; i < columns; ++i) {
        owned.push_back(std::make_unique<CDGListItemParamCore>(0, kList, 10, u"", 0, 0, 0));
        list.m_Items.push_back(owned.back().get());
    }
    list.LoadHeaderPosition(kResId);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // Even first bytes parse the rest as a project file and 1 mod 4 reads the archive. The rest
    // load column widths for data[0] / 4 % 8 columns; for example, 39 gives 39 / 4 = 9, and 9 % 8
    // = 1 column.
    if (data[0] % 2 == 0) {
        host::Project p;
        std::string error;
        host::ProjectFile::read(p, std::string(reinterpret_cast<const char*>(data + 1), size - 1), &error);
    } else if (data[0] % 4 == 1) {
        readArchive(data + 1, size - 1);
    } else {
        readColumns(data[0] / 4 % 8, data + 1, size - 1);
    }
    // Clearing the module records keeps one input's records out of the next.
    TheHost().project().moduleRecords().clear();
    return 0;
}
