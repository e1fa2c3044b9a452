#pragma once
// The main job's sample project and the calculation pattern in the add-on's
// folder, shared by the main job and the benchmarks.

#include "host/emulator/project/Project.hpp"
#include "platform/gsutil/GSUtil.hpp"

#include <filesystem>
#include <fstream>

namespace sample {

// Several stories with zones; no teamwork.
inline void BuildSampleProject(host::Project& p)
{
    p.addStory(1, 3.0, u"2F");
    p.addStory(2, 6.0, u"3F");
    p.addZone(0, {{0, 0}, {12, 0}, {12, 8}, {4, 8}, {4, 10}, {0, 10}}, u"1F 事務所");
    p.addZone(0, {{12, 0}, {16, 0}, {16, 4}, {12, 4}}, u"1F 倉庫");
    p.addZone(1, {{0, 0}, {12, 0}, {12, 8}, {0, 8}}, u"2F 事務所");
    p.addZone(2, {{0, 0}, {8, 0}, {8, 8}, {0, 8}}, u"3F 会議室");
}

// The default calculation pattern a new document starts with, as the
// add-on's folder holds it (Shift-JIS, tab-separated): the floor-area
// folder with one calculation element per use.
inline void WriteSamplePattern(const std::filesystem::path& addOnFolder)
{
    const char16_t* lines[] = {
        u"計画\t1\t2\t2\t2\t2",
        u"延べ面積\t2\t1\t2\t2\t2\t2\t2",
        u"事務所\t3\t2\t0\t2\t2\t2\t2",
        u"倉庫\t4\t2\t0\t2\t2\t2\t2",
        u"会議室\t5\t2\t0\t2\t2\t2\t2",
    };
    std::filesystem::create_directories(addOnFolder);
    std::ofstream out(addOnFolder / "ソルカ　計算パターン.txt", std::ios::binary);
    for (const char16_t* line : lines)
        out << GS::UniString(line).ToCStr(CC_Japanese).Get() << "\r\n";
}

} // namespace sample
