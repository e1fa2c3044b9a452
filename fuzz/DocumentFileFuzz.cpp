// Arbitrary file bytes as the whole-document import file. Importing must
// not crash; a file it refuses leaves the document as it was, and what it
// takes is computed and exported again.
#include "addon/document/QuadratureParam.hpp"
#include "addon/figures/FigureFactory.hpp"
#include "addon/shell/DocumentFile.hpp"
#include "fuzz/FuzzScratch.hpp"
#include "fuzz/FuzzDocument.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    host::Host& h = FuzzHost("document_file", false);
    static const std::string path = FuzzScratchPath("document_file", "dat");
    if (!FuzzWriteFile(path, data, size))
        return 0;
    {
        CQuadratureParam doc;
        FuzzPrepareDocument(doc);
        const std::size_t patterns = doc.m_AreaTree2.m_Child.size();
        const int result = ImportDocument(doc, GS::UniString(path.c_str(), CC_UTF8));
        // A refused file leaves the document as it was; a taken one has a
        // current pattern with its one top folder.
        if (result != NoError && (doc.m_AreaTree2.m_Child.size() != patterns || doc.m_FloorParamArray.size() != 2))
            std::abort();
        if (result == NoError && (doc.GetTree() == nullptr || doc.GetTree()->m_Child.size() != 1))
            std::abort();
        // A refused file left the prepared document, whose export is the
        // same every time.
        if (result == NoError) {
            FuzzComputePatterns(doc);
            ExportDocument(doc, GS::UniString(path.c_str(), CC_UTF8));
        }
    }
    std::remove(path.c_str());
    FuzzResetHost(h);
    return 0;
}
