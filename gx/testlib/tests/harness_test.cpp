// The harness itself: boxes answered, unexpected and missing boxes failing
// the test, input reaching an edit, and the PNG it writes.
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include "gxtest/boxwatch.h"
#include "gxtest/gui.h"
#include "gxtest/shot.h"
#include "gxtk/base/procguard.h"

using namespace gxtest;

TEST(BoxWatcher, AnswersExpectedBoxesInOrderAndKeepsTheirTexts)
{
    BoxWatcher w;
    w.Expect("first", IDNO);
    w.Expect("second", IDOK);
    EXPECT_EQ(IDNO, MessageBoxA(nullptr, "the first question", "Title A", MB_YESNO));
    EXPECT_EQ(IDOK, MessageBoxA(nullptr, "the second one", "Title B", MB_OKCANCEL));
    EXPECT_TRUE(w.Finish().empty());
    auto seen = w.Seen();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("Title A", seen[0].caption);
    EXPECT_EQ("the first question", seen[0].text);
    EXPECT_TRUE(seen[1].expected);
}

TEST(BoxWatcher, AnUnexpectedBoxFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            BoxWatcher w;
            EXPECT_EQ(IDCANCEL, MessageBoxA(nullptr, "nobody asked", "Surprise", MB_OKCANCEL));
        },
        "unexpected box [Surprise] nobody asked");
}

TEST(BoxWatcher, AMissingBoxFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            BoxWatcher w;
            w.Expect("never shown", IDOK);
        },
        "missing box [never shown]");
}

TEST(BoxWatcher, ABoxThatDoesNotMatchTheNextExpectationIsUnexpected)
{
    BoxWatcher w;
    w.Expect("expected text", IDOK);
    MessageBoxA(nullptr, "other text", "T", MB_OK);
    auto problems = w.Finish(false);
    ASSERT_EQ(2u, problems.size());
    EXPECT_NE(std::string::npos, problems[0].find("unexpected"));
    EXPECT_NE(std::string::npos, problems[1].find("missing"));
}

namespace {
// Inflates the IDAT of a PNG written by EncodePng (one IDAT chunk).
std::vector<uint8_t> PngRows(const std::vector<uint8_t>& png, int& w, int& h)
{
    auto be32 = [&](size_t at) {
        return (uint32_t(png[at]) << 24) | (uint32_t(png[at + 1]) << 16) | (uint32_t(png[at + 2]) << 8) |
               png[at + 3];
    };
    w = static_cast<int>(be32(16));
    h = static_cast<int>(be32(20));
    size_t at = 33;
    std::vector<uint8_t> out;
    while (at + 8 <= png.size()) {
        uint32_t len = be32(at);
        if (!memcmp(&png[at + 4], "IDAT", 4)) {
            uLongf n = static_cast<uLongf>((w * 3 + 1) * h);
            out.resize(n);
            if (uncompress(out.data(), &n, &png[at + 8], len) != Z_OK) out.clear();
        }
        at += 12 + len;
    }
    return out;
}

LRESULT RedProcWork(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
        RECT r;
        GetClientRect(h, &r);
        FillRect(dc, &r, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcA(h, msg, wp, lp);
}

LRESULT CALLBACK RedProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("RedProc", LRESULT(0), [&] { return RedProcWork(w, msg, wp, lp); });
}
} // namespace

TEST(Screenshot, PngHoldsThePixelsGiven)
{
    std::vector<uint8_t> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    auto png = EncodePng(2, 2, rgb);
    int w = 0, h = 0;
    auto rows = PngRows(png, w, h);
    ASSERT_EQ(2, w);
    ASSERT_EQ(2, h);
    std::vector<uint8_t> expect = {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(expect, rows);
}

TEST(Screenshot, CopiesTheWindowFromTheScreen)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = RedProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "GxTestRed";
    RegisterClassA(&wc);
    HWND h = CreateWindowExA(WS_EX_TOPMOST, "GxTestRed", "", WS_POPUP | WS_VISIBLE, 40, 40, 64, 48, nullptr,
                             nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(h);
    std::string path = Shot(h, "red");
    DestroyWindow(h);
    ASSERT_FALSE(path.empty());
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    int w = 0, hh = 0;
    auto rows = PngRows(png, w, hh);
    ASSERT_EQ(64, w);
    ASSERT_EQ(48, hh);
    ASSERT_FALSE(rows.empty());
    size_t mid = static_cast<size_t>(24 * (64 * 3 + 1) + 1 + 32 * 3);
    EXPECT_EQ(255, rows[mid]);
    EXPECT_EQ(0, rows[mid + 1]);
    EXPECT_EQ(0, rows[mid + 2]);
    std::ifstream index(ArtifactsDir() + "\\index.html");
    std::string html((std::istreambuf_iterator<char>(index)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, html.find("Screenshot.CopiesTheWindowFromTheScreen-red.png"));
}

TEST(Input, TypedKeysReachTheFocusedEdit)
{
    HWND top = CreateWindowExA(0, "#32770", "input", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 300, 120,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, top,
                                reinterpret_cast<HMENU>(101), GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(edit);
    Type(top, 101, "Abc 12");
    EXPECT_EQ("Abc 12", Text(top, 101));
    DestroyWindow(top);
}
