// The trace file's opens and writes, and the trace window: following the
// end of the file as a processing writes, scrolling through files larger
// than its buffer (checked against the file's line starts), the keys, and a
// screenshot of the window following a processing.
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <windows.h>

#include "db/trace/trace_internal.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/db/trace/trace.h"
#include "gxtk/ids.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "vodex/files/vxfile.h"

namespace {

constexpr int16_t kOtherScreen = 9640;

std::string TempFolder()
{
    char tmp[MAX_PATH];
    GetTempPathA(sizeof tmp, tmp);
    return tmp;
}

void Put(const std::string& path, const std::string& text)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << path;
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, nullptr));
    CloseHandle(h);
}

std::string Get(const std::string& path)
{
    std::string text;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<locked>";
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n) text.append(buf, n);
    CloseHandle(h);
    return text;
}

// The offsets where the lines of a text begin, its end included.
std::vector<int32_t> LineStarts(const std::string& text)
{
    std::vector<int32_t> starts{0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(static_cast<int32_t>(i + 1));
    if (starts.back() != static_cast<int32_t>(text.size()))
        starts.push_back(static_cast<int32_t>(text.size()));
    return starts;
}

class TraceTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        ASSERT_EQ(0, TraceWndRegister());
        path = TempFolder() + "gxtrace.log";
        Put(path, "");
    }
    void TearDown() override
    {
        if (Trace.window) WinClose(Trace.window);
        gxtest::Pump();
        while (Trace.nesting > 0) TraceClose();
        DeleteFileA(path.c_str());
        ToolkitTest::TearDown();
    }
    // Whether another program could open the file now.
    bool fileFree() const
    {
        HANDLE h = nullptr;
        if (FileOpen(path.c_str(), &h, FILEOPEN_EXCLUSIVE) != 0) return false;
        FileClose(h);
        return true;
    }
    HWND show(const std::string& content)
    {
        Put(path, content);
        if (!TraceShowFile("Journal de l'import", path.c_str())) return nullptr;
        gxtest::Pump(30);
        return Trace.window;
    }
    static TRACEWNDDATA data(HWND w)
    {
        TRACEWNDDATA d{};
        WinGetData(w, &d);
        return d;
    }
    static int linesShown(HWND w)
    {
        RECT r{};
        GetClientRect(GetDlgItem(w, IDC_TRACEVIEW), &r);
        return r.bottom / data(w).lineHeight;
    }
    static void scroll(HWND w, int code, int thumb = 0)
    {
        SendMessageA(w, WM_VSCROLL, MAKEWPARAM(code, thumb), 0);
    }
    std::string path;
};

TEST_F(TraceTest, TheFileStaysOpenUntilTheLastClose)
{
    ASSERT_EQ(1, TraceOpen(path.c_str()));
    ASSERT_EQ(1, TraceOpen("not read while open"));
    EXPECT_FALSE(fileFree()) << "opened unshared";
    TraceWrite("un\r\n");
    TraceClose();
    EXPECT_FALSE(fileFree());
    TraceWrite("deux");
    TraceWrite("\r\n");
    TraceClose();
    EXPECT_TRUE(fileFree());
    TraceClose(); // nothing left to close
    TraceWrite("trois\r\n");
    EXPECT_EQ("un\r\ndeux\r\n", Get(path));

    // One write is cut to 32767 bytes; reopening appends.
    ASSERT_EQ(1, TraceOpen(path.c_str()));
    TraceWrite(std::string(40000, 'x').c_str());
    TraceClose();
    EXPECT_EQ(10u + kTraceChunk, Get(path).size());
}

TEST_F(TraceTest, AFileThatCannotBeOpenedIsShownAndHoldsNothing)
{
    std::string missing = TempFolder() + "gxtrace-absent.log";
    DeleteFileA(missing.c_str());
    boxes.Expect("", IDOK);
    EXPECT_EQ(0, TraceShowFile("Journal", missing.c_str()));
    EXPECT_EQ(nullptr, Trace.window);
    EXPECT_EQ(0, Trace.nesting);
    ASSERT_EQ(1, TraceOpen(path.c_str()));
    TraceClose();
    EXPECT_TRUE(fileFree());
}

TEST_F(TraceTest, TheWindowFollowsAProcessingAsItWrites)
{
    // What the file holds (it cannot be read while the trace holds it).
    std::string file = "D\xe9"
                       "but de l'import\r\nFichier : articles.txt\r\n";
    auto write = [&](const std::string& text) {
        TraceWrite(text.c_str());
        file += text;
    };
    HWND w = show(file);
    ASSERT_TRUE(w);
    MoveWindow(w, 10, 10, 460, 230, TRUE);
    gxtest::Pump(30);
    int shown = linesShown(w);
    ASSERT_GT(shown, 3);

    // A short line in a file shorter than the window: the view stays and
    // shows it.
    write("Article A001 cr\xe9\xe9\r\n");
    TRACEWNDDATA d = data(w);
    EXPECT_EQ(0, d.top);
    EXPECT_EQ(static_cast<int32_t>(file.size()), d.bufferStart + d.bufferLength);

    // More lines than fit at once: the last line becomes the first shown.
    std::string many;
    for (int i = 1; i <= 2 * shown; ++i) {
        char line[64];
        snprintf(line, sizeof line, "Article B%03d\tmis \xe0 jour\r\n", i);
        many += line;
    }
    write(many);
    std::vector<int32_t> starts = LineStarts(file);
    EXPECT_EQ(starts[starts.size() - 2], data(w).top);

    // A processing writing line by line: the end of the file stays in view.
    for (int i = 1; i <= 3 * shown; ++i) {
        char line[64];
        snprintf(line, sizeof line, "Article C%03d\tcr\xe9\xe9\r\n", i);
        write(line);
        starts = LineStarts(file);
        int32_t top = data(w).top;
        auto at = std::find(starts.begin(), starts.end(), top);
        ASSERT_NE(starts.end(), at) << "the top is a line start";
        int below = static_cast<int>(starts.end() - at) - 2; // lines after the top's
        EXPECT_LE(below, shown) << "the last line is in view after line " << i;
    }
    write("Fin de l'import : 0 erreur\r\n");
    int min = 0, max = 0;
    GetScrollRange(w, SB_VERT, &min, &max);
    EXPECT_EQ(static_cast<int>(file.size()), max);
    EXPECT_EQ(data(w).top, GetScrollPos(w, SB_VERT));
    EXPECT_FALSE(gxtest::Shot(w, "trace").empty());
    WinClose(w);
    gxtest::Pump();
    EXPECT_EQ(file, Get(path));
}

TEST_F(TraceTest, ShowingAgainBringsTheWindowBackAndKeepsTheCount)
{
    HWND w = show("ligne\r\n");
    ASSERT_TRUE(w);
    EXPECT_EQ(1, Trace.nesting);
    HWND other = WinCreate(nullptr, kOtherScreen, kOtherScreen, nullptr, TRUE, 0);
    ASSERT_TRUE(other);
    gxtest::Pump(30);
    ASSERT_EQ(other, WinGetActive());

    EXPECT_EQ(1, TraceShowFile("Autre titre", path.c_str()));
    gxtest::Pump(30);
    EXPECT_EQ(w, WinGetActive());
    EXPECT_EQ(1, Trace.nesting);
    char title[64] = "";
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ("Journal de l'import", title);

    WinClose(w);
    gxtest::Pump();
    EXPECT_EQ(nullptr, Trace.window);
    EXPECT_TRUE(fileFree()) << "the window gave its open back";
}

TEST_F(TraceTest, AFileOfFiveMillionBytesScrollsByThousandsAndKeysMoveTheView)
{
    std::string text;
    text.reserve(5000000);
    char line[16];
    for (int i = 0; i < 50000; ++i) {
        snprintf(line, sizeof line, "%08d", i);
        text += line + std::string(90, 'x') + "\r\n";
    }
    ASSERT_EQ(5000000u, text.size());
    HWND w = show(text);
    ASSERT_TRUE(w);
    EXPECT_EQ(1000, data(w).unit);
    int min = -1, max = -1;
    GetScrollRange(w, SB_VERT, &min, &max);
    EXPECT_EQ(0, min);
    EXPECT_EQ(5000, max);
    ASSERT_EQ(w, GetFocus());

    struct Step {
        WORD key;
        int32_t top;
    };
    const int page = linesShown(w) - 1;
    const Step steps[] = {
        {VK_PRIOR, 0}, // at the top: nothing
        {VK_UP, 0},
        {VK_HOME, 0},
        {VK_DOWN, 100},
        {VK_NEXT, 100 + 100 * page},
        {VK_END, 5000000 - 100}, // the last line first in the view
        {VK_DOWN, 5000000},
        {VK_DOWN, 5000000},
        {VK_UP, 5000000 - 100},
        {VK_PRIOR, 5000000 - 100 - 100 * page},
        {VK_HOME, 0},
    };
    for (const Step& s : steps) {
        gxtest::Key(s.key);
        EXPECT_EQ(s.top, data(w).top) << "key " << s.key;
        EXPECT_EQ(s.top / 1000, GetScrollPos(w, SB_VERT)) << "key " << s.key;
    }
    // The wheel: the system's lines per notch down, then back up.
    const int32_t notch = 100 * static_cast<int32_t>(GetWheelScrollLines());
    ASSERT_GT(notch, 0);
    SendMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(notch, data(w).top);
    SendMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(0, data(w).top);

    gxtest::Key(VK_RIGHT);
    gxtest::Key(VK_RIGHT);
    EXPECT_EQ(20, GetScrollPos(w, SB_HORZ));
    gxtest::Key(VK_LEFT);
    gxtest::Key(VK_LEFT);
    gxtest::Key(VK_LEFT);
    EXPECT_EQ(0, GetScrollPos(w, SB_HORZ));
}

// Lines of many lengths over several buffers: every step of the vertical
// scroll bar, in a seeded random order, lands where the file's line starts
// say it must, across the buffer's reloads.
TEST_F(TraceTest, ScrollingLandsOnTheLineStartsAcrossBufferReloads)
{
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        char head[32];
        snprintf(head, sizeof head, "%s%05d ", i % 7 ? "" : "\t", i);
        text +=
            head + std::string(static_cast<size_t>((i * 37) % 150), static_cast<char>('a' + i % 26)) + "\r\n";
    }
    ASSERT_GT(text.size(), 200000u);
    HWND w = show(text);
    ASSERT_TRUE(w);
    const std::vector<int32_t> starts = LineStarts(text);
    const int last = static_cast<int>(starts.size()) - 1; // the empty line at the end
    const int32_t unit = data(w).unit;
    EXPECT_EQ(10, unit);
    const int page = linesShown(w) - 1;
    ASSERT_GE(page, 1);

    const unsigned seed = 20260314;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    int model = 0;
    for (int step = 0; step < 600; ++step) {
        int pick = static_cast<int>(random() % 20);
        int code;
        int thumb = 0;
        if (pick < 6) {
            code = SB_LINEDOWN;
            model = std::min(model + 1, last);
        } else if (pick < 12) {
            code = SB_LINEUP;
            model = std::max(model - 1, 0);
        } else if (pick < 15) {
            code = SB_PAGEDOWN;
            model = std::min(model + page, last);
        } else if (pick < 18) {
            code = SB_PAGEUP;
            model = std::max(model - page, 0);
        } else if (pick == 18) {
            code = SB_THUMBPOSITION;
            thumb = static_cast<int>(random() % (text.size() / unit));
            int32_t at = thumb * unit;
            // The start of the line holding it; the line before for a line start.
            auto it = std::upper_bound(starts.begin(), starts.end(), at) - 1;
            model = static_cast<int>(it - starts.begin());
            if (*it == at && model > 0) --model;
        } else {
            code = random() % 2 ? SB_BOTTOM : SB_TOP;
            model = code == SB_BOTTOM ? last - 1 : 0;
        }
        scroll(w, code, thumb);
        TRACEWNDDATA d = data(w);
        ASSERT_EQ(starts[model], d.top) << "step " << step << ", code " << code << ", thumb " << thumb;
        ASSERT_LE(d.bufferStart, d.top);
        ASSERT_LE(d.top, d.bufferStart + d.bufferLength);
        ASSERT_EQ(d.top / unit, GetScrollPos(w, SB_VERT));
    }
}

} // namespace
