// Help requests through a table of fake help calls (no help window opens),
// and the on-line manual: asked for once when missing, then opened directly.
#include <string>
#include <vector>

#include <windows.h>

#include "gxtest/toolkit_fixture.h"
#include "gxtk/files/help.h"

namespace {

struct Call {
    std::string api; // "html", "win" or "open"
    UINT command;
    std::string text; // file, or extension and path
    ULONG_PTR data;
    bool operator==(const Call& o) const
    {
        return api == o.api && command == o.command && text == o.text && data == o.data;
    }
};
std::vector<Call> Calls;
HWND HtmlAnswer = nullptr;

HWND WINAPI FakeHtml(HWND, LPCSTR file, UINT command, DWORD_PTR data)
{
    // Initialisation hands a cookie back.
    if (command == 0x1C) *reinterpret_cast<DWORD*>(data) = 77;
    Calls.push_back({"html", command, file ? file : "", command == 0x1C || command == 0xFD ? 0 : data});
    return HtmlAnswer;
}

BOOL WINAPI FakeWin(HWND, LPCSTR file, UINT command, ULONG_PTR data)
{
    Calls.push_back({"win", command, file ? file : "", command == HELP_PARTIALKEY ? 0 : data});
    return TRUE;
}

short FakeOpen(const char* extension, const char* path)
{
    Calls.push_back({"open", 0, std::string(extension) + " " + path, 0});
    return 0;
}

class Help : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        Calls.clear();
        HtmlAnswer = nullptr;
        HELPCALLS fake{FakeHtml, FakeWin, FakeOpen};
        HelpSetCalls(&fake);
    }
    void TearDown() override
    {
        HelpDone();
        HelpSetCalls(nullptr);
        ToolkitTest::TearDown();
    }
};

TEST_F(Help, HtmlHelpByExtensionWinHelpOtherwise)
{
    HelpSetFile("Aide.CHM");
    HELPINFO none{}, topic{};
    none.cbSize = topic.cbSize = sizeof(HELPINFO);
    topic.dwContextId = 42;
    EXPECT_EQ(1u, HelpContents()); // no help window came back
    HtmlAnswer = frame;
    EXPECT_EQ(0u, HelpIndex());
    HelpOnInfo(&none);
    HelpOnInfo(&topic);
    MSG msg{};
    EXPECT_TRUE(HelpPreTranslate(&msg));
    HelpDone();
    const std::vector<Call> html{
        {"html", 0x1C, "", 0},         {"html", 0x00, "Aide.CHM", 0},  {"html", 0x02, "Aide.CHM", 0},
        {"html", 0x02, "Aide.CHM", 0}, {"html", 0x0F, "Aide.CHM", 42}, {"html", 0xFD, "", 0},
        {"html", 0x1D, "", 77},
    };
    EXPECT_EQ(html, Calls);

    Calls.clear();
    HelpSetFile("aide.hlp");
    EXPECT_EQ(0u, HelpContents());
    HelpOnInfo(&none);
    HelpOnInfo(&topic);
    EXPECT_FALSE(HelpPreTranslate(&msg));
    const std::vector<Call> win{
        {"win", HELP_FINDER, "aide.hlp", 0},
        {"win", HELP_PARTIALKEY, "aide.hlp", 0},
        {"win", HELP_CONTEXT, "aide.hlp", 42},
    };
    EXPECT_EQ(win, Calls);
}

TEST_F(Help, MissingManualIsAskedForOnceThenOpenedDirectly)
{
    char folder[MAX_PATH], before[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    GetCurrentDirectoryA(sizeof before, before);
    SetCurrentDirectoryA(folder);
    const std::string chosen = std::string(folder) + "manuel.pdf";
    HANDLE f = CreateFileA(chosen.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, f);
    CloseHandle(f);

    ManualSetPath("Manuels introuvables", "manuel.pdf");
    boxes.Expect("Ouvrir le manuel", IDCANCEL);
    EXPECT_NE(0, ManualOpen());
    EXPECT_TRUE(Calls.empty());

    boxes.Expect("Ouvrir le manuel", IDOK);
    EXPECT_EQ(0, ManualOpen());
    EXPECT_EQ(0, ManualOpen()); // no dialog: the watcher would see it
    ASSERT_EQ(2u, Calls.size());
    EXPECT_EQ(std::string("pdf ") + chosen, Calls[0].text);
    EXPECT_EQ(Calls[0], Calls[1]);

    SetCurrentDirectoryA(before);
    DeleteFileA(chosen.c_str());
}

} // namespace
