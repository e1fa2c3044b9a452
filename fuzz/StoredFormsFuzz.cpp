// Arbitrary bytes into the add-on's stored-form readers. The first byte
// picks the reader; the rest is what it reads.
#include "addon/document/EnvParam.hpp"
#include "addon/document/FileArchive.hpp"
#include "addon/document/QuadratureUserData.hpp"
#include "fuzz/FuzzDocument.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path& Folder()
{
    // The folder is made once per process and named after the process id, so fuzzing processes
    // running side by side each write their own scratch file.
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("quad_stored_forms_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

host::Host& TheHost()
{
    // One host serves every input, rooted in the folder; the entry point passes it to
    // FuzzResetHost after each input, whichever reader ran.
    static host::Host h{Folder() / "root"};
    return h;
}

GS::UniString ScratchPath()
{
    return GS::UniString((Folder() / "input.dat").string().c_str(), CC_UTF8);
}

bool WriteScratch(const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen((Folder() / "input.dat").string().c_str(), "wb");
    if (!f)
        return false;
    // An empty input writes nothing and still counts as written, so the readers also run on an
    // empty file; a short write or a failing close reports failure and the reader is skipped.
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

void ReadSettingsFile()
{
    CEnvParam settings;
    // The result of LoadData is dropped: only the reading is tried.
    settings.LoadData(ScratchPath());
}

void ReadDocumentSettings()
{
    CFileArchiveNew archive;
    if (archive.Open(ScratchPath()) != 0)
        return;
    CEnvParam settings;
    // The archive reader throws an unsigned code on data it cannot read; it is caught and dropped,
    // so that such an input ends normally.
    try {
        settings.Serialize(archive);
    } catch (unsigned) {
    }
}

// The element's user data holds the bytes; the reader takes the values a
// figure record is made of, chosen by the bytes themselves, until the
// record ends.
void ReadUserData(const uint8_t* data, size_t size)
{
    host::Project& project = TheHost().project();
    API_Elem_Head head{};
    // The reader finds its data through the element head, so a real object is added to the host's
    // project and its guid put in the head. The record's header carries version 9 and the reader's
    // own platform sign; only the bytes come from the input.
    head.guid = project.addObject(0, 0, API_Coord{0.0, 0.0}, 1);
    head.typeID = API_ObjectID;
    host::StoredUserData record;
    record.version = 9;
    record.platformSign = CQuadratureUserDataCore::kPlatformSign;
    record.bytes.assign(data, data + size);
    project.element(head.guid)->userData = record;

    CQuadratureUserDataCore reader;
    reader.Open(CQuadratureUserDataCore::MODE_READ, &head);
    try {
        // Each input byte picks the type of the next read, for example 12 % 7 = 5 reads text into
        // the 256-byte buffer. Stopping after size reads ends the loop even when the reader
        // neither fails nor reaches its end.
        for (size_t i = 0; reader.GetError() == 0 && !reader.IsEOF() && i < size; ++i) {
            int i32 = 0;
            bool b = false;
            double d = 0;
            short s = 0;
            long long ll = 0;
            char text[256];
            GS::Guid guid;
            switch (data[i] % 7) {
            case 0: reader >> i32; break;
            case 1: reader >> b; break;
            case 2: reader >> d; break;
            case 3: reader >> s; break;
            case 4: reader >> ll; break;
            case 5: reader >> text; break;
            case 6: reader >> guid; break;
            }
        }
    } catch (unsigned) {
    }
    // The reader is closed whether or not a read threw.
    reader.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte only chooses the reader, for example 4 % 3 = 1 reads document settings; the
    // other size - 1 bytes are the data.
    switch (data[0] % 3) {
    case 0:
        if (WriteScratch(data + 1, size - 1))
            ReadSettingsFile();
        break;
    case 1:
        if (WriteScratch(data + 1, size - 1))
            ReadDocumentSettings();
        break;
    case 2: ReadUserData(data + 1, size - 1); break;
    }
    FuzzResetHost(TheHost());
    return 0;
}
