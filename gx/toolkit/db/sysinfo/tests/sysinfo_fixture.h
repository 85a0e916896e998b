// The system information tests' world: the test frame as the main window,
// an engine whose callback hands kinds 10 to 14 to UserNotify as the
// program's does, and shared bases served by the engine tests' recording
// back-end (vodexpipe.dll, ".pip" paths), whose users, messages and space
// the tests set. Modal dialogs are driven by steps run from a timer.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "gxtest/boxwatch.h"
#include "gxtest/gui.h"
#include "gxtest/modalsteps.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/db/sysinfo/sysconf.h"
#include "gxtk/list/list.h"
#include "vodex/intf/vodexintf.h"

extern "C" __declspec(dllimport) void WINAPI VodexIntfSetImplementationFolder(const char* folder);

namespace sysinfotest {

constexpr short kSet = 3400; // gx/testlib/sets/list_60000.vdx
constexpr short kOwn = 1;
constexpr const char* kOwnName = "Poste 1";

// A step of a modal dialog: true when done, false to be run again later.
using Step = gxtest::ModalSteps::Step;

struct NOTE {
    short base, kind, user;
};

class SysInfoTest : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        ToolkitTest::SetUpTestSuite();
        ListRegisterClasses();
        // The back-ends that vodexintf loaded from beside it when it started
        // go first: the real ones take the stand-ins' numbers.
        VX_End();
        VodexIntfSetImplementationFolder((Folder() + "\\vxtestimpl").c_str());
        DbError = VX_Init(EngineProc, 50, "Tests configuration", VX_INTF_VERSION);
    }
    static void TearDownTestSuite()
    {
        VX_End();
        VodexIntfSetImplementationFolder(nullptr);
        ToolkitTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        ASSERT_EQ(0, DbError);
        ASSERT_EQ(0, SysConfInit());
        Notes.clear();
        ASSERT_TRUE(GetModuleHandleA((Folder() + "\\vxtestimpl\\vodexpipe.dll").c_str()))
            << "the engine started the recording back-end";
        ResetBackEnd();
    }
    void TearDown() override
    {
        ToolkitTest::TearDown();
        CloseAll();
        SysConfTerm();
    }

    static std::string Folder()
    {
        char folder[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, folder, MAX_PATH);
        *strrchr(folder, '\\') = 0;
        return folder;
    }
    // A new shared base of that name, opened; -1 after a failure.
    short Open(const char* name)
    {
        std::string path = Folder() + "\\" + name;
        DeleteFileA(path.c_str());
        tagPATHREF p{};
        strncpy(p.szPath, path.c_str(), sizeof p.szPath - 1);
        short base = -1;
        EXPECT_EQ(0, VX_Create(GetModuleHandleA(nullptr), &p, 0, 0x54535953, 0x51554F52, 64 * 1024, kSet));
        EXPECT_EQ(0, VX_Ouvre(GetModuleHandleA(nullptr), &p, 0, kSet, &base));
        if (base >= 0) Bases.push_back({base, path});
        return base;
    }
    void Close(short base)
    {
        for (size_t i = 0; i < Bases.size(); ++i) {
            if (Bases[i].first != base) continue;
            VX_Ferme(base);
            DeleteFileA(Bases[i].second.c_str());
            Bases.erase(Bases.begin() + static_cast<long>(i));
            return;
        }
    }
    void CloseAll()
    {
        while (!Bases.empty()) Close(Bases.back().first);
    }

    // The recording back-end's exports.
    template <class F> static F Call(const char* name)
    {
        HMODULE m = GetModuleHandleA((Folder() + "\\vxtestimpl\\vodexpipe.dll").c_str());
        auto fn = m ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, name))) : nullptr;
        EXPECT_TRUE(fn) << name;
        return fn;
    }
    // An empty journal, no users, this station's user kOwn.
    static void ResetBackEnd()
    {
        Call<void (*)()>("TestImplReset")();
        Call<void (*)(short, const char*)>("TestImplSetOwnUser")(kOwn, kOwnName);
    }
    static std::string Journal() { return Call<const char* (*)()>("TestImplJournal")(); }
    static void AddUser(short base, short user, const char* name, const char* appl = "Gestion",
                        int32_t state = 0, int slot = -1)
    {
        Call<void (*)(short, short, const char*, const char*, int32_t, int)>("TestImplAddUser")(
            base, user, name, appl, state, slot);
    }
    static void RemoveUser(short base, short user)
    {
        Call<void (*)(short, short)>("TestImplRemoveUser")(base, user);
    }
    static void QueueMessage(short base, short sender, const char* text)
    {
        Call<void (*)(short, short, const char*)>("TestImplQueueMessage")(base, sender, text);
    }
    static void QueueNotice(short code, short user)
    {
        Call<void (*)(short, short, short, int32_t, short, uint32_t)>("TestImplQueueNotice")(code, 0, 0, 0,
                                                                                             user, 0);
    }
    static void SetSpace(uint32_t length, uint32_t freeSpace)
    {
        Call<void (*)(uint32_t, uint32_t)>("TestImplSetSpace")(length, freeSpace);
    }
    static void FailSend(short user, short code)
    {
        Call<void (*)(short, short)>("TestImplFailSend")(user, code);
    }
    // How often the journal holds the entry.
    static int Count(const std::string& entry)
    {
        std::string j = ";" + Journal();
        int n = 0;
        for (size_t at = j.find(";" + entry + ";"); at != std::string::npos;
             at = j.find(";" + entry + ";", at + 1))
            ++n;
        return n;
    }

    // How many entries of the journal begin with the text.
    static int Prefixed(const std::string& start)
    {
        std::string j = ";" + Journal();
        int n = 0;
        for (size_t at = j.find(";" + start); at != std::string::npos; at = j.find(";" + start, at + 1)) ++n;
        return n;
    }

    // Runs code that opens a modal dialog through its steps, each retried
    // every 50 ms until done; the dialog is the visible "GxDialog" of this
    // thread with that caption. run's result.
    template <class R> R RunModal(const char* caption, std::vector<Step> steps, const std::function<R()>& run)
    {
        R result{};
        gxtest::ModalSteps(caption).Run(std::move(steps), [&] { result = run(); });
        return result;
    }
    static HWND Dialog(const char* caption)
    {
        HWND dlg = FindWindowA("GxDialog", caption);
        return dlg && IsWindowVisible(dlg) ? dlg : nullptr;
    }

    static inline short DbError = 0;
    static inline std::vector<NOTE> Notes;
    std::vector<std::pair<short, std::string>> Bases;

private:
    // The program's engine callback: the notices of bases, users and
    // messages go to UserNotify, the user's number as their value.
    static short CALLBACK EngineProc(short base, short message, short, short, LPARAM, short user, uint32_t)
    {
        if (message < USERNOTE_OPENED || message > USERNOTE_MESSAGE) return 0;
        Notes.push_back({base, message, user});
        short value = message == USERNOTE_CONNECTED || message == USERNOTE_GONE ? user : 0;
        GxProcGuard("EngineProc", [&] { UserNotify(message, base, value, Frame); });
        return 0;
    }
};

} // namespace sysinfotest
