// Arbitrary module-data bytes as the document record. The first two bytes
// pick the record's version (1000 to 1050); the rest is the record. Loading
// must not crash, and a record it refuses leaves the empty document with
// the default pattern.
#include "addon/document/QuadratureParam.hpp"
#include "host/emulator/Host.hpp"
#include "fuzz/FuzzDocument.hpp"
#include "host/emulator/project/Project.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

host::Host& TheHost()
{
    static auto h = std::make_unique<host::Host>(std::filesystem::temp_directory_path() /
                                                 ("qel_document_record_fuzz_" + std::to_string(getpid())));
    return *h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    host::StoredModule record;
    record.version = 1000 + (data[0] | (data[1] << 8)) % 51;
    record.platformSign = 0x5757;
    record.bytes.assign(data + 2, data + size);
    host::Host& h = TheHost();
    h.project().moduleRecords()[u"QUADRATURE"] = record;
    {
        CQuadratureParam doc;
        const int result = doc.LoadData2(false);
        if (result != -1) {
            // Whatever was read, a current pattern with its one top folder
            // exists; an unreadable record stays until a change is saved.
            if (doc.m_AreaTree2.m_Child.empty() || doc.GetTree() == nullptr ||
                doc.GetTree()->m_Child.size() != 1 ||
                doc.m_AreaTree2.m_Child.size() != doc.m_AreaTreeStore.m_Child.size())
                std::abort();
            doc.SaveData();
            if (doc.RecordUnreadable() && h.project().moduleRecords()[u"QUADRATURE"].bytes != record.bytes)
                std::abort();
        }
    }
    FuzzResetHost(h);
    return 0;
}
