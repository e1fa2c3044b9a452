/*
 * Turns a message or a host error code into an error alert with a fixed title and an Ok button.
 * The code form drops silent codes, formats the rest and passes them to the message form.
 */
#include "platform/report/GSWriteReport.hpp"

#include "platform/gsutil/GSUtil.hpp"

#include "DG.h"

#include <cstdio>

void GSWriteReport(GS::UniString message)
{
    GS::UniString title("ソルカ", CC_UTF8);
    GS::UniString smallText("", CC_Default);
    GS::UniString ok("Ok", CC_UTF8);
    DGAlert(DG_ERROR, title, message, smallText, ok, GS::UniString(), GS::UniString());
}

void GSWriteReport(int code)
{
    if (code == NoError || code == APIERR_CANCEL)
        return;
    if (code == APIERR_BADNAME) {
        GSWriteReport(GS::UniString("必要なオブジェクトが見つかりません", CC_UTF8));
        return;
    }
    char text[64];
    // A text longer than 63 bytes is cut short by snprintf.
    std::snprintf(text, sizeof text, "(%d)%s", code, CGSUtil::ErrID_To_Name(code));
    GSWriteReport(GS::UniString(text, CC_Default));
}
