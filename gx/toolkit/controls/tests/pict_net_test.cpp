// The picture control's scroll bars and the Internet services' status
// texts and links.
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>
#include <wininet.h>

#include "controls_fixture.h"
#include "gxcore/errcodes.h"
#include "gxtest/shot.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/pict.h"
#include "gxtk/files/net.h"

using namespace GXCore::ErrCodes;

namespace {

std::string ExeFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *strrchr(path, '\\') = 0;
    return path;
}

// A 24-bit bitmap file of that size, striped so that scrolling shows.
std::string WriteBitmap(const char* name, int width, int height)
{
    std::string path = ExeFolder() + "\\" + name;
    int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    ih.biSize = sizeof ih;
    ih.biWidth = width;
    ih.biHeight = height;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biSizeImage = static_cast<DWORD>(stride * height);
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + ih.biSizeImage;
    std::vector<unsigned char> bits(ih.biSizeImage);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &bits[static_cast<size_t>(y * stride + x * 3)];
            p[0] = static_cast<unsigned char>((y / 20) % 2 ? 200 : 40);
            p[1] = static_cast<unsigned char>(x * 255 / width);
            p[2] = 120;
        }
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return {};
    fwrite(&fh, sizeof fh, 1, f);
    fwrite(&ih, sizeof ih, 1, f);
    fwrite(bits.data(), 1, bits.size(), f);
    fclose(f);
    return path;
}

class Picture : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        ASSERT_EQ(0, PictRegister());
    }
    // A control whose client area is exactly width x height.
    HWND Make(int width, int height, DWORD bars = WS_HSCROLL | WS_VSCROLL)
    {
        HWND w = CreateWindowExA(0, "GxPict", "", WS_CHILD | WS_VISIBLE | bars, 420, 20, width, height, frame,
                                 reinterpret_cast<HMENU>(9730), GetModuleHandleA(nullptr), nullptr);
        windows.push_back(w);
        return w;
    }
    void TearDown() override
    {
        for (HWND w : windows)
            if (IsWindow(w)) DestroyWindow(w);
        ControlsTest::TearDown();
    }
    static bool Shown(HWND w, DWORD bar) { return (GetWindowLongA(w, GWL_STYLE) & bar) != 0; }
    std::vector<HWND> windows;
};

short StatusValue = 0;
std::vector<std::string> StatusTexts;
LRESULT StatusTargetWork(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == SB_SETTEXTA) {
        StatusValue = static_cast<short>(wp);
        StatusTexts.emplace_back(reinterpret_cast<const char*>(lp));
        return 1;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

LRESULT CALLBACK StatusTarget(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("StatusTarget", LRESULT(0), [&] { return StatusTargetWork(w, msg, wp, lp); });
}

} // namespace

TEST(PictureBars, RangeAndOffsetsInStepsOfTen)
{
    struct CASE {
        int picture, client, maximum, page;
    } cases[] = {
        {1005, 400, 101, 41}, // overflow 605
        {1000, 400, 100, 41}, // overflow 600, a multiple of 10
        {401, 400, 41, 41},
    };
    for (const CASE& c : cases) {
        int maximum = 0, page = 0;
        PictScrollRange(c.picture, c.client, &maximum, &page);
        EXPECT_EQ(c.maximum, maximum) << c.picture;
        EXPECT_EQ(c.page, page) << c.picture;
    }
    EXPECT_EQ(605, PictOffset(61, 1005, 400)) << "not 610";
    EXPECT_EQ(600, PictOffset(60, 1005, 400));
}

TEST_F(Picture, TallPictureGetsTheVerticalBarOnly)
{
    HWND w = Make(300, 400);
    RECT client{};
    GetClientRect(w, &client);
    ASSERT_EQ(400, client.bottom);
    EXPECT_FALSE(Shown(w, WS_VSCROLL)) << "hidden until needed";
    std::string path = WriteBitmap("pict_tall.bmp", 50, 1005);
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(0, SendMessageA(w, GXM_PICTSETFILE, 0, reinterpret_cast<LPARAM>(path.c_str())));
    EXPECT_TRUE(Shown(w, WS_VSCROLL));
    EXPECT_FALSE(Shown(w, WS_HSCROLL));
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &si));
    EXPECT_EQ(0, si.nMin);
    EXPECT_EQ(101, si.nMax);
    EXPECT_EQ(41u, si.nPage);
    // The keyboard scrolls while the bar is shown; End reaches position 61.
    SendMessageA(w, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(61, GetScrollPos(w, SB_VERT));
    SendMessageA(w, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(60, GetScrollPos(w, SB_VERT));
    SendMessageA(w, WM_KEYDOWN, VK_RIGHT, 0); // no horizontal bar: nothing
    EXPECT_EQ(0, GetScrollPos(w, SB_HORZ));
    EXPECT_FALSE(gxtest::Shot(frame, "picture").empty());

    // A null path empties the control and hides the bars.
    SendMessageA(w, GXM_PICTSETFILE, 0, 0);
    EXPECT_FALSE(Shown(w, WS_VSCROLL));
    EXPECT_FALSE(Shown(w, WS_HSCROLL));
}

TEST_F(Picture, SmallOrUnreadablePicturesShowNoBar)
{
    HWND w = Make(300, 400);
    std::string small = WriteBitmap("pict_small.bmp", 40, 40);
    SendMessageA(w, GXM_PICTSETFILE, 0, reinterpret_cast<LPARAM>(small.c_str()));
    EXPECT_FALSE(Shown(w, WS_VSCROLL) || Shown(w, WS_HSCROLL));
    std::string bad = ExeFolder() + "\\pict_bad.bmp";
    FILE* f = fopen(bad.c_str(), "wb");
    ASSERT_TRUE(f);
    fputs("pas une image", f);
    fclose(f);
    EXPECT_EQ(0, SendMessageA(w, GXM_PICTSETFILE, 0, reinterpret_cast<LPARAM>(bad.c_str())));
    EXPECT_FALSE(Shown(w, WS_VSCROLL) || Shown(w, WS_HSCROLL));
    std::string missing = ExeFolder() + "\\pict_absent.bmp";
    EXPECT_EQ(0, SendMessageA(w, GXM_PICTSETFILE, 0, reinterpret_cast<LPARAM>(missing.c_str())));
}

TEST(NetStatus, EightStatusesHaveTexts)
{
    const DWORD withText[] = {10, 11, 20, 21, 30, 40, 50, 51};
    for (DWORD s : withText) EXPECT_NE(0u, NetStatusTextId(s)) << s;
    for (DWORD s : {0ul, 12ul, 22ul, 41ul, 60ul, 70ul}) EXPECT_EQ(0u, NetStatusTextId(s)) << s;
}

TEST_F(ControlsTest, NetStatusTextsGoToTheTarget)
{
    StatusTexts.clear();
    NetOnStatus(INTERNET_STATUS_CONNECTED_TO_SERVER);
    EXPECT_TRUE(StatusTexts.empty()) << "no target yet";
    WNDCLASSA wc{};
    wc.lpfnWndProc = StatusTarget;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "GxTestStatusTarget";
    RegisterClassA(&wc);
    HWND target = CreateWindowExA(0, "GxTestStatusTarget", "", WS_CHILD, 0, 0, 10, 10, frame, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(target);
    EXPECT_EQ(0, NetOpen(target, -2));
    NetOnStatus(INTERNET_STATUS_CONNECTED_TO_SERVER);
    NetOnStatus(INTERNET_STATUS_HANDLE_CREATED); // no text
    ASSERT_EQ(1u, StatusTexts.size());
    EXPECT_EQ("Connexion \xE9tablie.", StatusTexts[0]);
    EXPECT_EQ(-2, StatusValue) << "the value keeps its sign";
    EXPECT_EQ(0, NetClose());
    EXPECT_EQ(0, NetClose()) << "the second close does nothing";
    EXPECT_EQ(1, NetCheckConnection());
    DestroyWindow(target);
}

TEST(NetLinks, NavigationFailureIsACode)
{
    // The system's hyperlink navigation is missing here: the call answers
    // the failure's code and nothing breaks.
    short code = NetOpenUrl("http://aide.exemple.invalid/");
    EXPECT_NE(0, code);
    EXPECT_LT(code, 0);
    EXPECT_EQ(GXERR_SUBSCRIPT, NetOpenUrl(nullptr));
}
