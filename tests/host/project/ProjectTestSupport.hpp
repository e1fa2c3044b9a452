#pragma once
// A running host with a fresh project for the tests of the project side.

#include "HostTestSupport.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Handles.hpp"
#include "host/emulator/project/ProjectSide.hpp"
#include "host/emulator/project/User.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace projecttest {

// User data of `size` cleared bytes on the element, as the add-on stores it.
inline GSErrCode setUserData(const API_Elem_Head& head, GSSize size, short version = 1)
{
    API_ElementUserData d{};
    d.dataVersion = version;
    d.dataHdl = BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
    GSErrCode err = ACAPI_Element_SetUserData(&head, &d);
    BMKillHandle(&d.dataHdl);
    return err;
}

// A line the add-on places inside its own command, from (x, 0) to
// (x + 1, 0), with four bytes of user data.
inline API_Guid addOnLine(bool observe, double x = 0)
{
    API_Guid guid{};
    GSErrCode err = ACAPI_CallUndoableCommand(GS::UniString("求積図形作成", CC_UTF8), [&]() -> GSErrCode {
        API_Element e{};
        e.header.typeID = API_LineID;
        ACAPI_Element_GetDefaults(&e, nullptr);
        e.line.begC = {x, 0};
        e.line.endC = {x + 1, 0};
        GSErrCode r = ACAPI_Element_Create(&e, nullptr);
        guid = e.header.guid;
        if (r == NoError)
            r = setUserData(e.header, 4);
        if (r == NoError && observe)
            r = ACAPI_Element_AttachObserver(guid);
        return r;
    });
    EXPECT_EQ(err, NoError);
    return guid;
}

class HostFixture : public ::testing::Test {
protected:
    HostFixture() : h(hosttest::TestRoot()) {}

    API_Guid line(short layer = 1, short story = 0)
    {
        return h.project().addLine(story, {0, 0}, {1, 0}, layer);
    }

    // Bytes of a handle, released afterwards.
    static std::vector<char> take(GSHandle& handle)
    {
        std::vector<char> out(*handle, *handle + BMGetHandleSize(handle));
        BMKillHandle(&handle);
        return out;
    }

    static GSHandle handleOf(const std::vector<char>& bytes)
    {
        GSHandle h = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 0, 0);
        if (!bytes.empty())
            std::memcpy(*h, bytes.data(), bytes.size());
        return h;
    }

    host::Host h;
};

} // namespace projecttest
