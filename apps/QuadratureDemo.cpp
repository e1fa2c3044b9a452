// The main job: starts the stand-in host with a sample project and runs the
// add-on inside it, printing what the user would see.
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "library/core/QelShims.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/report/GSWriteReport.hpp"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string Hex(const std::string& bytes)
{
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path root = argc > 1 ? argv[1] : std::filesystem::temp_directory_path() / "quadrature-demo";
    host::Host h{root};
    std::printf("host started, root folder %s\n", h.rootFolder().c_str());
    std::printf("add-on folder: %s\n", GetExecFolder().c_str());

    // The add-on's name and description, as the host asks for them.
    std::printf("add-on: %s - %s\n", CGSUtil::GetStringFromResourceU(32000, 1).ToCStr(CC_UTF8).Get(),
                CGSUtil::GetStringFromResourceU(32000, 2).ToCStr(CC_UTF8).Get());

    // The settings file's name through Shift-JIS and back.
    GS::UniString name(u"ソルカ　設定ファイル Pava.dat");
    std::string sjis = CGSUtil::Unicode2Sjis(name);
    GS::UniString back(sjis, CC_Japanese);
    std::printf("Shift-JIS of %s: %s (round trip %s)\n", CGSUtil::Unicode2Utf8(name).c_str(), Hex(sjis).c_str(),
                back == name ? "exact" : "LOST");

    // A failed command's code as the user sees it.
    GSWriteReport(static_cast<int>(0x81060001));
    const host::AlertRecord& alert = h.dialogs().alerts().back();
    std::printf("error alert \"%s\": %s\n", alert.title.c_str(), alert.largeText.c_str());
    return back == name ? 0 : 1;
}
