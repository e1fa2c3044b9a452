// Arbitrary bytes into the readers of the area model. The first byte picks
// the reader, the second the document version (1000 to 1047); the rest is
// the record. What was read is then computed and flattened.
#include "addon/areas/Area2Object.hpp"
#include "addon/areas/Area4Object.hpp"
#include "addon/areas/AreaTree.hpp"
#include "addon/document/Archive.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "fuzz/FuzzDocument.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Serves the fuzz bytes as a read-only archive: reads advance from the front, and writes are
// refused.
class BytesArchive : public CArchive {
public:
    BytesArchive(int version, const uint8_t* data, size_t size) : m_Data(data), m_Size(size), m_Version(version) {}
    int GetVersion() override { return m_Version; }
    int GetFilePointer() override { return static_cast<int>(m_Pos); }
    long long GetRemaining() override { return static_cast<long long>(m_Size - m_Pos); }
    // Throws the same unsigned value as an overrun, so a refused record ends the read in the catch
    // below.
    void RefuseRecord() override { throw 2u; }

protected:
    bool WriteBytes(const void*, std::size_t) override { return false; }
    // Because m_Pos never passes m_Size, the subtraction cannot wrap; with m_Size 10, m_Pos 8 and
    // size 4, 4 > 2 throws, and nothing is copied or consumed.
    bool ReadBytes(void* data, std::size_t size) override
    {
        // Past the end, as the module-data stream does.
        if (size > m_Size - m_Pos)
            throw 2u;
        std::memcpy(data, m_Data + m_Pos, size);
        m_Pos += size;
        return true;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Pos = 0;
    int m_Version;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // Five readers come from the first byte. The version is 1000 + data[1] % 48, so a byte of 50
    // gives 1002.
    const int reader = data[0] % 5;
    const int version = 1000 + data[1] % 48;
    data += 2;
    size -= 2;
    CQuadratureParam doc;
    // Two floors exist before reading, so m_FloorParamArray[0] is there for case 3.
    doc.m_FloorParamArray.emplace_back(0, u"1F");
    doc.m_FloorParamArray.emplace_back(1, u"2F");
    BytesArchive archive(version, data, size);
    try {
        switch (reader) {
        case 0:
            doc.m_AreaTree2.Serialize(archive, &doc);
            break;
        case 1:
            doc.m_Area2ObjectArray.Serialize(archive, &doc);
            doc.m_Area4ObjectArray.Serialize(archive, &doc);
            doc.m_AreaTree2.Serialize(archive, &doc);
            break;
        case 2:
            doc.m_AreaTree2.SerializeEnv(archive, &doc, nullptr);
            break;
        case 3:
            doc.m_FloorParamArray[0].m_Area1ObjectArray.Serialize(archive, &doc);
            break;
        case 4: {
            const std::string path =
                (std::filesystem::temp_directory_path() / ("area_pattern_fuzz_" + std::to_string(getpid()))).string();
            std::FILE* f = std::fopen(path.c_str(), "wb");
            // If the file cannot be created, the input is dropped before anything is computed.
            if (f == nullptr)
                return 0;
            std::fwrite(data, 1, size, f);
            std::fclose(f);
            doc.m_AreaTree2.Load3(&doc, GS::UniString(path.c_str(), CC_UTF8));
            std::remove(path.c_str());
            break;
        }
        }
    } catch (unsigned) {
        // A damaged record: what was read stays and must still compute.
    }
    // Runs after a clean read and after a caught throw alike, so partly read data is computed too.
    FuzzComputePatterns(doc);
    doc.m_CurrentTree = 0;
    return 0;
}
