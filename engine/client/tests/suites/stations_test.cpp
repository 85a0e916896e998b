// Two client processes on one served base: a record locked by the other
// station makes a lock wait until this station's message procedure cancels
// it; notices of the other station arrive in the poll; messages and the
// list of users go through the server.
//
// The other station is this program started again on Station.DISABLED_Other
// with the base's path, the back-end expected to open it, this station's
// user number and a tag for its events in the environment (the route's
// settings, port and NetWare file, are inherited as they are).
#include <chrono>

#include "support/routes.h"

using namespace clienttest;

namespace {

constexpr short F_ARTICLE = 0, IAR_REF = 0;

HANDLE Event(const std::string& tag, const char* name)
{
    return CreateEventA(nullptr, TRUE, FALSE, ("Local\\VxClientStation-" + tag + "-" + name).c_str());
}

std::string Env(const char* name)
{
    char v[512] = {};
    return GetEnvironmentVariableA(name, v, sizeof v) ? v : "";
}

short OpenShared(const std::string& path, short* base)
{
    tagPATHREF p = PathOf(path);
    return VX_Ouvre(GetModuleHandleA(nullptr), &p, 0, SET_ID, base);
}

uint32_t FirstPosition(short base)
{
    ARTICLE a = {};
    uint32_t pos = 0;
    VX_Acces(base, VXACC_FIRST, IAR_REF, &a);
    VX_GetRecordPos(base, F_ARTICLE, &pos);
    return pos;
}

} // namespace

TEST(Station, DISABLED_Other)
{
    const std::string path = Env("VXCLIENT_STATION_BASE"), tag = Env("VXCLIENT_STATION_TAG");
    if (path.empty()) GTEST_SKIP() << "started by TwoStations only";
    const short userA = short(std::stoi(Env("VXCLIENT_STATION_USER")));
    const short expected = short(std::stoi(Env("VXCLIENT_STATION_ACCES")));
    EndAll();
    ASSERT_EQ(0, VX_Init(&RecordingProc, 100, "Station B", VX_INTF_VERSION));
    short base = -1;
    ASSERT_EQ(0, OpenShared(path, &base));
    short acces = 0;
    VX_GetAcces(base, &acces);
    EXPECT_EQ(expected, acces);
    const uint32_t pos = FirstPosition(base);
    EXPECT_EQ(0, VX_LockRecord(base, F_ARTICLE, VXLOCK_EX, pos));
    EXPECT_EQ(0, VX_Notify(base, F_ARTICLE, VXNOTIFY_RECUPDATE, 7, VXSCOPE_OTHERS, 99));
    EXPECT_EQ(0, VX_SendMessage(base, userA, "Bonjour de B"));
    SetEvent(Event(tag, "ready"));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(Event(tag, "done"), 90000));
    EXPECT_EQ(0, VX_UnLockRecord(base, F_ARTICLE, VXLOCK_EX, pos));
    EXPECT_EQ(0, VX_Ferme(base));
    EndAll();
}

TEST_P(Stations, LocksNoticesMessagesAndUsersReachTheOtherStation)
{
    CROUTEDBASE served(GetParam(), std::string("stations_") + NameOf(GetParam()) + ".vdr", 3);
    ASSERT_TRUE(served.Ready());
    const std::string& path = served.Path();
    short base = -1;
    ASSERT_EQ(0, OpenShared(path, &base));
    short acces = 0;
    VX_GetAcces(base, &acces);
    EXPECT_EQ(AccesOf(GetParam()), acces);
    short userA = 0;
    ASSERT_EQ(0, VX_GetUser(base, &userA));

    // Manual-reset events: a tag of each run's own.
    const std::string tag = std::to_string(GetCurrentProcessId()) + NameOf(GetParam());
    HANDLE ready = Event(tag, "ready"), done = Event(tag, "done");
    SetEnvironmentVariableA("VXCLIENT_STATION_BASE", path.c_str());
    SetEnvironmentVariableA("VXCLIENT_STATION_TAG", tag.c_str());
    SetEnvironmentVariableA("VXCLIENT_STATION_USER", std::to_string(userA).c_str());
    SetEnvironmentVariableA("VXCLIENT_STATION_ACCES", std::to_string(AccesOf(GetParam())).c_str());
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string cmd =
        std::string("\"") + exe + "\" --gtest_also_run_disabled_tests --gtest_filter=Station.DISABLED_Other";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    SetEnvironmentVariableA("VXCLIENT_STATION_BASE", nullptr);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, 60000));

    // The users of the base.
    short count = 0, users[64] = {};
    EXPECT_EQ(0, VX_GetUserConnected(base, &count, users));
    EXPECT_EQ(2, count);
    short userB = users[0] == userA ? users[1] : users[0];
    EXPECT_NE(userA, userB);
    short n = 0;
    EXPECT_EQ(0, VX_GetUserNb(base, &n));
    EXPECT_EQ(2, n);

    // The other station's notice, in the poll.
    Messages().clear();
    EXPECT_EQ(0, VX_Poll(base));
    bool noticed = false;
    for (const MESSAGE& m : Messages())
        if (m.message == VXNOTIFY_RECUPDATE && m.file == F_ARTICLE && m.wParam == 7 && m.lParam == 99)
            noticed = true;
    EXPECT_TRUE(noticed);
    EXPECT_EQ(1, VX_Poll(base));

    // Its message.
    short sender = 0;
    char text[256] = {};
    EXPECT_EQ(0, VX_ReceiveMessage(base, &sender, text));
    EXPECT_EQ(userB, sender);
    EXPECT_STREQ("Bonjour de B", text);
    EXPECT_EQ(1, VX_ReceiveMessage(base, &sender, text));

    // Its lock: this station waits, told so, and cancels after 5 seconds.
    Messages().clear();
    const auto start = std::chrono::steady_clock::now();
    OnMessage() = [&](const MESSAGE& m) {
        return short(m.message == VXMSG_WAITSTEP &&
                     std::chrono::steady_clock::now() - start >= std::chrono::seconds(5));
    };
    const short r = VX_LockRecord(base, F_ARTICLE, VXLOCK_EX, FirstPosition(base));
    OnMessage() = nullptr;
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(-2602, r); // the server's final status of a cancelled wait
    EXPECT_GE(waited, std::chrono::seconds(5));
    bool began = false, ended = false;
    for (const MESSAGE& m : Messages()) {
        began |= m.message == VXMSG_WAITBEGIN;
        ended |= m.message == VXMSG_WAITEND;
    }
    EXPECT_TRUE(began);
    EXPECT_TRUE(ended);
    // The base is usable again.
    EXPECT_EQ(0, VX_GetUserNb(base, &n));

    SetEvent(done);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 60000));
    DWORD exit = 1;
    GetExitCodeProcess(pi.hProcess, &exit);
    EXPECT_EQ(0u, exit) << "the other station's own checks";
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(ready);
    CloseHandle(done);
    EXPECT_EQ(0, VX_Ferme(base));
}
