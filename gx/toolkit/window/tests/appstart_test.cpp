// Second starts of a program in real processes hand their files to the
// shown first instance (GXM_OPENFILES with full paths), one at a time; a
// hidden instance gets nothing. The command line split into tokens and files.
#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/btnbmp.h"
#include "gxtk/records.h"
#include "gxtk/window/appfilter.h"
#include "gxtk/window/appstart.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "vodex/files/vxfile.h"

namespace {

std::vector<std::string> Tokens(const char* line, int size = 260)
{
    std::vector<std::string> out;
    std::vector<char> buf(static_cast<size_t>(size));
    for (;;) {
        line = CmdLineNextToken(line, buf.data(), size);
        if (!buf[0]) return out;
        out.emplace_back(buf.data());
    }
}

std::string Folder()
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string s = exe;
    return s.substr(0, s.find_last_of('\\'));
}

std::string FullPath(const std::string& path)
{
    char out[FILELIST_PATH] = "";
    FileGetFullPathStr(path.c_str(), out);
    return out;
}

class SecondStart : public ToolkitTest {
protected:
    void OnOpenFiles(LPARAM lp) override
    {
        const auto* list = reinterpret_cast<const FILELIST*>(lp);
        std::vector<std::string> files;
        for (long i = 0; i < list->count; ++i) {
            char entry[FILELIST_PATH];
            HdlArrayGet(list->files, i, entry);
            files.emplace_back(entry);
        }
        received.push_back(files);
    }
    // Starts the second program in folder; its process handle.
    HANDLE Start(const std::string& args, const std::string& folder)
    {
        std::string line = "\"" + Folder() + "\\gxtest_secondstart.exe\" " + args;
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                            &pi))
            return nullptr;
        CloseHandle(pi.hThread);
        return pi.hProcess;
    }
    // Waits while serving the queue (the second start sends to this thread).
    DWORD Finish(HANDLE process)
    {
        EXPECT_TRUE(gxtest::WaitFor([&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }, 30000));
        DWORD code = 99;
        GetExitCodeProcess(process, &code);
        CloseHandle(process);
        return code;
    }
    std::string TempFolder()
    {
        char tmp[MAX_PATH];
        GetTempPathA(sizeof tmp, tmp);
        std::string f = std::string(tmp) + "gxsecondstart";
        CreateDirectoryA(f.c_str(), nullptr);
        return f;
    }
    std::vector<std::vector<std::string>> received;
};

} // namespace

TEST(CmdLine, TokensAndFiles)
{
    EXPECT_EQ((std::vector<std::string>{"a.txt", "C:\\Mes documents\\b c.txt", "-x"}),
              Tokens("  a.txt \"C:\\Mes documents\\b c.txt\"   -x "));
    EXPECT_EQ((std::vector<std::string>{"pre", "fix"}), Tokens("pre\"\"fix")); // the next quote ends it
    EXPECT_EQ((std::vector<std::string>{"abc", "def"}), Tokens("abcdef", 4)); // cut at size - 1, then goes on
    EXPECT_TRUE(Tokens("    ").empty());

    EXPECT_EQ(nullptr, CmdLineToFileList("   "));
    HDLARRAY files = CmdLineToFileList("/x fichier.txt -y");
    ASSERT_TRUE(files);
    ASSERT_EQ(3, HdlArrayCount(files));
    char e[FILELIST_PATH];
    HdlArrayGet(files, 0, e);
    EXPECT_STREQ("-x", e);
    HdlArrayGet(files, 1, e);
    EXPECT_EQ(FullPath("fichier.txt"), e);
    HdlArrayGet(files, 2, e);
    EXPECT_STREQ("-y", e);
    HdlArrayFree(files);
}

TEST_F(SecondStart, HandsItsFileToTheShownInstanceAndEnds)
{
    std::string folder = TempFolder();
    EXPECT_EQ(1u, Finish(Start("", folder))); // no command line: a second instance
    EXPECT_EQ(0u, Finish(Start("fichier.txt /x", folder)));
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ((std::vector<std::string>{FullPath(folder + "\\fichier.txt"), "-x"}), received[0]);
}

TEST_F(SecondStart, ConcurrentStartsHandOverOneAtATime)
{
    std::string folder = TempFolder();
    std::vector<HANDLE> starts;
    std::vector<std::string> want;
    for (int i = 0; i < 4; ++i) {
        // Lengths differ, so that a longer text in a shorter block would show.
        std::string name = "f" + std::to_string(i) + std::string(static_cast<size_t>(40 * i), 'x') + ".txt";
        want.push_back(FullPath(folder + "\\" + name));
        starts.push_back(Start(name, folder));
    }
    for (HANDLE p : starts) EXPECT_EQ(0u, Finish(p));
    ASSERT_EQ(4u, received.size());
    std::vector<std::string> got;
    for (const auto& r : received) {
        ASSERT_EQ(1u, r.size());
        got.push_back(r[0]);
    }
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(want, got);
}

TEST_F(SecondStart, NeverWritesIntoAHandOverInFlight)
{
    // Another start's block, still held: a second start must not take it.
    HANDLE other = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, "GXAPPLSTARTUP");
    ASSERT_TRUE(other);
    EXPECT_EQ(0u, Finish(Start(std::string(200, 'y') + ".txt", TempFolder())));
    EXPECT_TRUE(received.empty());
    CloseHandle(other);
}

TEST_F(SecondStart, AnInstanceThatDoesNotAnswerIsNotWaitedForEver)
{
    HANDLE p = Start("fichier.txt", TempFolder());
    ASSERT_TRUE(p);
    // This thread serves no message meanwhile: the hand-over gets no answer.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(p, 30000));
    EXPECT_EQ(0u, Finish(p));
    gxtest::Pump(100);
    EXPECT_TRUE(received.empty()); // the text went with the start that gave up
}

TEST_F(SecondStart, AHiddenInstanceGetsNothing)
{
    ShowWindow(frame, SW_HIDE);
    EXPECT_EQ(1u, Finish(Start("fichier.txt", TempFolder())));
    ShowWindow(frame, SW_SHOW);
    gxtest::Pump(50);
    EXPECT_TRUE(received.empty());
}

namespace {

struct TypedCode {
    std::string text;
    int count = 0;
    LRESULT fieldAnswer = 0; // to leaving a field (EDITN_VALIDATE)
    int checks = 0;          // clicks of the button 110
};
TypedCode Typed;

LRESULT CodeScreenProcWork(HWND, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == GXM_COMMAND) {
        auto code = *reinterpret_cast<const int16_t*>(lp);
        if (code == EDITN_VALIDATE) return Typed.fieldAnswer;
        if (wp == 110 && code == BN_CLICKED) ++Typed.checks;
        return 0;
    }
    if (msg != GXM_CTRLSHIFTTEXT) return 0;
    Typed.text = reinterpret_cast<const char*>(lp);
    ++Typed.count;
    return 1;
}

LRESULT CALLBACK CodeScreenProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("CodeScreenProc", LRESULT(0), [&] { return CodeScreenProcWork(w, msg, wp, lp); });
}

// A real click in the middle of a control.
void ClickControl(HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
}

// The main loop's way: the filter first.
void FilteredPump(HWND frame, int ms)
{
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (AppPreTranslateMessage(frame, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < static_cast<DWORD>(ms));
}

INPUT Key(WORD vk, bool up)
{
    return gxtest::KeyInput(vk, up);
}

} // namespace

using MessageFilter = ToolkitTest;

TEST_F(MessageFilter, CtrlShiftLettersSendTheTypedCode)
{
    Typed = TypedCode{};
    ASSERT_EQ(0, WinRegisterProc(9600, CodeScreenProc));
    HWND screen = WinOpen(9600, 9600, 0, 0, FALSE);
    ASSERT_TRUE(screen);
    gxtest::Type(screen, 101, "");
    std::vector<INPUT> in{Key(VK_CONTROL, false), Key(VK_SHIFT, false), Key('A', false), Key('A', true),
                          Key('B', false),        Key('B', true),       Key('C', false), Key('C', true),
                          Key(VK_SHIFT, true),    Key(VK_CONTROL, true)};
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    FilteredPump(frame, 200);
    EXPECT_EQ(1, Typed.count);
    EXPECT_EQ("ABC", Typed.text);
    EXPECT_EQ("", gxtest::Text(screen, 101)); // the letters never reached the field

    // Pressing Ctrl+Shift again starts a new sequence.
    std::vector<INPUT> again{Key(VK_SHIFT, false), Key(VK_CONTROL, false), Key('Z', false),
                             Key('Z', true),       Key(VK_CONTROL, true),  Key(VK_SHIFT, true)};
    SendInput(static_cast<UINT>(again.size()), again.data(), sizeof(INPUT));
    FilteredPump(frame, 200);
    EXPECT_EQ(2, Typed.count);
    EXPECT_EQ("Z", Typed.text);
}

TEST_F(MessageFilter, AClickCannotLeaveAFieldThatRefuses)
{
    Typed = TypedCode{};
    ASSERT_EQ(0, WinRegisterProc(9600, CodeScreenProc));
    HWND screen = WinOpen(9600, 9600, 0, 0, FALSE);
    ASSERT_TRUE(screen);
    gxtest::Type(screen, 101, "");
    HWND field = GetDlgItem(screen, 101), button = GetDlgItem(screen, 110);
    Typed.fieldAnswer = 1;
    ClickControl(button);
    FilteredPump(frame, 200);
    EXPECT_EQ(field, GetFocus());
    EXPECT_EQ(0, Typed.checks);
    Typed.fieldAnswer = 0;
    ClickControl(button);
    FilteredPump(frame, 200);
    EXPECT_EQ(1, Typed.checks);
}

namespace {

// What the bitmap buttons' screen heard from its buttons.
struct Pressed {
    std::vector<int> ids; // each button's click record, in order
    int16_t flags = -1;   // the last record's modifier flags
    int commands = 0;     // WM_COMMAND from a button: never
};
Pressed P;

LRESULT ButtonsProcWork(HWND, UINT msg, WPARAM wp, LPARAM lp)
{
    int id = static_cast<int16_t>(LOWORD(wp));
    if (id < 9220 || id > 9223) return 0;
    if (msg == WM_COMMAND) ++P.commands;
    if (msg == GXM_COMMAND) {
        const auto* rec = reinterpret_cast<const BTNCLICKRECORD*>(lp);
        if (rec->code == BBN_CLICKED) {
            P.ids.push_back(id);
            P.flags = rec->flags;
        }
    }
    return 0;
}

LRESULT CALLBACK ButtonsProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ButtonsProc", LRESULT(0), [&] { return ButtonsProcWork(w, msg, wp, lp); });
}

} // namespace

TEST_F(MessageFilter, ShiftFunctionKeysPressTheVisibleBitmapButtons)
{
    P = Pressed{};
    ASSERT_EQ(0, WinRegisterProc(9207, ButtonsProc));
    HWND screen = WinOpen(9207, 9207, 0, 0, FALSE);
    ASSERT_TRUE(screen);
    gxtest::Type(screen, 101, "");
    struct Case {
        WORD key;
        std::vector<int> pressed; // all presses so far
    };
    const Case cases[] = {
        {VK_F1, {9220}},
        {VK_F2, {9220, 9222}}, // the hidden button is not counted
        {VK_F3, {9220, 9222}}, // the third is disabled
        {VK_F4, {9220, 9222}}, // no fourth
    };
    for (const Case& c : cases) {
        std::vector<INPUT> in{Key(VK_SHIFT, false), Key(c.key, false), Key(c.key, true), Key(VK_SHIFT, true)};
        SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
        FilteredPump(frame, 400);
        EXPECT_EQ(c.pressed, P.ids) << "Shift+F" << (c.key - VK_F1 + 1);
    }
    EXPECT_EQ(0, P.flags); // a press from the keyboard carries no modifier
    EXPECT_EQ(0, P.commands);
    EXPECT_EQ("", gxtest::Text(screen, 101)); // the keys never reached the field
}
