// CGSUtil: the stories of the project.

#include "platform/gsutil/GSUtil.hpp"

#include <cstring>

namespace {

// Reads the story information; on success the caller owns info.data.
bool readStories(API_StoryInfo& info)
{
    // The handle must hold lastStory - firstStory + 1 whole records; for example, stories -1 to 3
    // need 5. When it does not, the handle is freed here and false returned, so callers never
    // index past it and have nothing to release.
    std::memset(&info, 0, sizeof(info));
    if (ACAPI_Environment(APIEnv_GetStorySettingsID, &info) != NoError)
        return false;
    // Only whole records count; a short handle is treated as unreadable.
    const GSSize records = BMGetHandleSize(reinterpret_cast<GSConstHandle>(info.data)) /
                           static_cast<GSSize>(sizeof(API_StoryType));
    if (info.data == nullptr || records < info.lastStory - info.firstStory + 1 || info.lastStory < info.firstStory) {
        GSHandle h = reinterpret_cast<GSHandle>(info.data);
        BMKillHandle(&h);
        return false;
    }
    return true;
}

// data is nulled after the handle is killed, so a second release is given a null handle.
void release(API_StoryInfo& info)
{
    GSHandle h = reinterpret_cast<GSHandle>(info.data);
    BMKillHandle(&h);
    info.data = nullptr;
}

// Out-of-range stories are clamped to the ends and turned into a record index. With stories -1 to
// 3, story 7 becomes 3 and record 4, and story -5 becomes -1 and record 0.
int clampedRecord(const API_StoryInfo& info, short story)
{
    if (story > info.lastStory)
        story = info.lastStory;
    if (story < info.firstStory)
        story = info.firstStory;
    return story - info.firstStory;
}

GSErrCode goToStory(short story)
{
    API_StoryCmdType cmd;
    std::memset(&cmd, 0, sizeof(cmd));
    cmd.action = APIStory_GoTo;
    cmd.index = story;
    return ACAPI_Environment(APIEnv_ChangeStorySettingsID, &cmd);
}

} // namespace

// A failed read gives 0, the same value as story 0.
short CGSUtil::GetActStory()
{
    API_StoryInfo info;
    if (!readStories(info))
        return 0;
    short act = info.actStory;
    release(info);
    return act;
}

// -1000.0 marks a failed read. A story outside the range reads the level of the nearest end story.
double CGSUtil::GetFlrLevel(short story)
{
    API_StoryInfo info;
    if (!readStories(info))
        return -1000.0;
    double level = (*info.data)[clampedRecord(info, story)].level;
    release(info);
    return level;
}

// An empty name marks a failed read. Out-of-range stories read the nearest end story's name.
GS::UniString CGSUtil::GetFlrName(short story)
{
    GS::UniString name;
    API_StoryInfo info;
    if (!readStories(info))
        return name;
    GS::UniString uname((*info.data)[clampedRecord(info, story)].uName);
    name = uname.ToCStr(CC_Default).Get();
    release(info);
    return name;
}

// The height is the next story's level less this one's; for example, levels 0.0 and 3.0 give 3.0.
// Because the story is clamped first, any story at or above the top gives 0.
double CGSUtil::GetFlrHeight(short story)
{
    API_StoryInfo info;
    if (!readStories(info))
        return 0.0;
    const int r = clampedRecord(info, story);
    // The top story has no story above it: its height is 0.
    double height = 0.0;
    if (r < info.lastStory - info.firstStory)
        height = (*info.data)[r + 1].level - (*info.data)[r].level;
    release(info);
    return height;
}

// Unlike readStories, a short handle is not refused: only the records it actually holds are read,
// and NoError is still returned. levels[0] is the level of firstStory.
GSErrCode CGSUtil::GetLayerHeight(std::vector<double>& levels)
{
    levels.clear();
    API_StoryInfo info;
    std::memset(&info, 0, sizeof(info));
    GSErrCode err = ACAPI_Environment(APIEnv_GetStorySettingsID, &info);
    if (err != NoError)
        return err;
    const GSSize records = BMGetHandleSize(reinterpret_cast<GSConstHandle>(info.data)) /
                           static_cast<GSSize>(sizeof(API_StoryType));
    for (int i = 0; i <= info.lastStory - info.firstStory && i < records; ++i)
        levels.push_back((*info.data)[i].level);
    release(info);
    return NoError;
}

// The same go-to command as SetActStory.
GSErrCode CGSUtil::ChangeFloor(short story) { return goToStory(story); }

// The same go-to command as ChangeFloor.
GSErrCode CGSUtil::SetActStory(short story) { return goToStory(story); }
