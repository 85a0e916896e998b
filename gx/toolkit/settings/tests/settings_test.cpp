// Settings store: placements, palettes, columns, shortcuts and the main
// window's placement in a registry key of each test's own.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <shlwapi.h>

#include "gxcore/errcodes.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/settings/settings.h"

using namespace GXCore::ErrCodes;

namespace {

class Settings : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ResModuleListInit();
        ResModuleAdd(GetModuleHandleA(nullptr));
    }
    static void TearDownTestSuite() { ResModuleListFree(); }
    void SetUp() override
    {
        key = std::string("Software\\GxToolkitTests\\") +
              testing::UnitTest::GetInstance()->current_test_info()->name();
        SHDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
        ASSERT_EQ(0, ScreenGetDpi(&dx, &dy));
    }
    void TearDown() override { SHDeleteKeyA(HKEY_CURRENT_USER, key.c_str()); }

    std::vector<unsigned char> ReadValue(const char* sub, const char* name)
    {
        std::string path = key + "\\" + sub;
        DWORD size = 0;
        if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_ANY, nullptr, nullptr, &size) !=
            ERROR_SUCCESS)
            return {};
        std::vector<unsigned char> data(size);
        RegGetValueA(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_ANY, nullptr, data.data(), &size);
        return data;
    }
    void WriteValue(const char* sub, const char* name, DWORD type, const void* data, DWORD size)
    {
        HKEY h;
        std::string path = key + "\\" + sub;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &h, nullptr));
        RegSetValueExA(h, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(h);
    }
    void WriteText(const char* sub, const char* name, const char* text)
    {
        WriteValue(sub, name, REG_SZ, text, static_cast<DWORD>(strlen(text) + 1));
    }

    std::string key;
    int dx = 0, dy = 0;
};

TEST_F(Settings, UnitsRoundTripAndKeepLargeCoordinates)
{
    struct {
        long pixels;
        int dpi;
        long units;
    } cases[] = {{0, 96, 0},
                 {96, 96, 720},
                 {1, 96, 8},
                 {-10, 96, -75},
                 {4368, 96, 32760},
                 // From 4369 pixels on the units pass 32767: they stay whole.
                 {4369, 96, 32768},
                 {5000, 96, 37500},
                 {-5000, 96, -37500},
                 {120, 120, 720}};
    for (auto& c : cases) {
        EXPECT_EQ(c.units, SettingsToUnits(c.pixels, c.dpi)) << c.pixels;
        EXPECT_EQ(c.pixels, SettingsToPixels(c.units, c.dpi)) << c.pixels;
    }
}

TEST_F(Settings, PlacementsSurviveSaveAndLoad)
{
    EXPECT_FALSE(PlacementGet(12, nullptr)); // no table yet
    EXPECT_EQ(GXERR_NOMEMORY, PlacementLoad(key.c_str()));
    RECT distant{5000, 4400, 5600, 4800}, close{10, 20, 310, 220}, got{};
    PlacementSet(12, &distant);
    PlacementSet(13, &close);
    PlacementSet(13, &close);
    ASSERT_TRUE(PlacementGet(12, &got));
    EXPECT_TRUE(EqualRect(&distant, &got));
    EXPECT_FALSE(PlacementGet(14, &got));
    ASSERT_EQ(0, PlacementSave(key.c_str()));
    EXPECT_FALSE(PlacementGet(12, nullptr)); // the table went with the save

    auto stored = ReadValue("Fen\xeatres", "12");
    ASSERT_EQ(18u, stored.size());
    PLACEMENTENTRY e;
    memcpy(&e, stored.data(), sizeof e);
    EXPECT_EQ(12, e.id);
    EXPECT_EQ(SettingsToUnits(5000, dx), e.left);
    EXPECT_EQ(SettingsToUnits(4800, dy), e.bottom);

    ASSERT_EQ(0, PlacementLoad(key.c_str()));
    ASSERT_TRUE(PlacementGet(12, &got));
    EXPECT_TRUE(EqualRect(&distant, &got)) << got.left << "," << got.top;
    ASSERT_TRUE(PlacementGet(13, &got));
    EXPECT_TRUE(EqualRect(&close, &got));
    PlacementSave(key.c_str());
}

TEST_F(Settings, PaletteStoredWithItsEntriesOnly)
{
    EXPECT_EQ(GXERR_NOMEMORY, PaletteGet(3, nullptr));
    PaletteLoad(key.c_str());
    unsigned char record[kPaletteRecordSize] = {}, back[kPaletteRecordSize];
    int32_t x = 800, y = 600;
    uint16_t n = 3;
    memcpy(record + 266, &x, 4);
    memcpy(record + 270, &y, 4);
    memcpy(record + 274, &n, 2);
    for (int i = 0; i < 6; ++i) record[276 + i] = static_cast<unsigned char>(0xA0 + i);
    record[400] = 0x55; // beyond the entries: not stored
    EXPECT_EQ(GXERR_NOMEMORY, PaletteGet(3, back)) << "an empty table";
    ASSERT_EQ(0, PaletteSet(3, record));
    EXPECT_EQ(-1, PaletteGet(4, back));
    ASSERT_EQ(0, PaletteSave(key.c_str()));

    auto stored = ReadValue("Palettes", "3");
    ASSERT_EQ(276u + 2 * 3, stored.size());
    int32_t sx;
    memcpy(&sx, stored.data() + 266, 4);
    EXPECT_EQ(SettingsToUnits(800, dx), sx);

    ASSERT_EQ(0, PaletteLoad(key.c_str()));
    ASSERT_EQ(0, PaletteGet(3, back));
    int32_t bx, by;
    memcpy(&bx, back + 266, 4);
    memcpy(&by, back + 270, 4);
    EXPECT_EQ(800, bx);
    EXPECT_EQ(600, by);
    EXPECT_EQ(0xA5, back[281]);
    EXPECT_EQ(0, back[400]);
    PaletteSave(key.c_str());
}

// A stored value longer than the record is read cut to the record: the
// palette and the ones after it keep their state.
TEST_F(Settings, OverLongPaletteValuesAreReadCut)
{
    std::vector<unsigned char> longer(800, 0x33);
    int32_t x = SettingsToUnits(120, dx), y = SettingsToUnits(48, dy);
    uint16_t n = 262; // 276 + 2 x 262 = 800 bytes
    memcpy(longer.data() + 266, &x, 4);
    memcpy(longer.data() + 270, &y, 4);
    memcpy(longer.data() + 274, &n, 2);
    WriteValue("Palettes", "5", REG_BINARY, longer.data(), static_cast<DWORD>(longer.size()));
    WriteValue("Palettes", "6", REG_BINARY, longer.data(), kPaletteFixedSize);

    ASSERT_EQ(0, PaletteLoad(key.c_str()));
    unsigned char back[kPaletteRecordSize + 1];
    back[kPaletteRecordSize] = 0x77;
    ASSERT_EQ(0, PaletteGet(5, back));
    int32_t bx, by;
    memcpy(&bx, back + 266, 4);
    memcpy(&by, back + 270, 4);
    EXPECT_EQ(120, bx);
    EXPECT_EQ(48, by);
    EXPECT_EQ(0x33, back[kPaletteRecordSize - 1]);
    EXPECT_EQ(0x77, back[kPaletteRecordSize]) << "676 bytes given, no more";
    EXPECT_EQ(0, PaletteGet(6, back));
    // Written back, it holds what the record can: 676 bytes.
    ASSERT_EQ(0, PaletteSave(key.c_str()));
    EXPECT_EQ(size_t(kPaletteRecordSize), ReadValue("Palettes", "5").size());
}

HDLARRAY MakeColumns(int count)
{
    HDLARRAY cols = HdlArrayNew(sizeof(COLUMNENTRY), count);
    for (int i = 0; i < count; ++i) {
        COLUMNENTRY c{
            static_cast<int16_t>(100 + i), static_cast<int16_t>(40 + i), static_cast<int16_t>(i % 2), {7, 7}};
        HdlArraySet(cols, i, &c);
    }
    return cols;
}

TEST_F(Settings, ColumnLayoutsAndTheFiveHundredLimit)
{
    EXPECT_EQ(GXERR_NOMEMORY, ColumnsSet(1, nullptr));
    ColumnsLoad(key.c_str());
    EXPECT_EQ(nullptr, ColumnsGet(20));
    HDLARRAY small = MakeColumns(3), big = MakeColumns(501);
    ASSERT_EQ(0, ColumnsSet(20, small));
    ASSERT_EQ(0, ColumnsSet(21, big));
    HdlArrayFree(small);
    HdlArrayFree(big);
    ASSERT_NE(nullptr, ColumnsGet(20));
    EXPECT_EQ(3, HdlArrayCount(ColumnsGet(20)));
    ASSERT_EQ(0, ColumnsSave(key.c_str()));
    EXPECT_EQ(nullptr, ColumnsGet(20));

    EXPECT_EQ(2u + 6 * 3, ReadValue("Colonnes", "20").size());
    EXPECT_TRUE(ReadValue("Colonnes", "21").empty()) << "more than 500 columns are not written";

    ASSERT_EQ(0, ColumnsLoad(key.c_str()));
    HDLARRAY back = ColumnsGet(20);
    ASSERT_EQ(3, HdlArrayCount(back));
    COLUMNENTRY c{};
    HdlArrayGet(back, 2, &c);
    EXPECT_EQ(102, c.id);
    EXPECT_EQ(42, c.width);
    EXPECT_EQ(0, c.visible);
    EXPECT_EQ(0, c.reserved[0]);
    ColumnsSave(key.c_str());
}

TEST_F(Settings, OverLongColumnLayoutsAreReadCut)
{
    // 501 columns stored (by another program): the first 500 are read.
    std::vector<unsigned char> stored(2 + 501 * 6);
    int16_t n = 501;
    memcpy(stored.data(), &n, 2);
    for (int16_t c = 0; c < 501; ++c) {
        int16_t entry[3] = {static_cast<int16_t>(100 + c), static_cast<int16_t>(SettingsToUnits(30, dx)), 1};
        memcpy(stored.data() + 2 + 6 * c, entry, 6);
    }
    WriteValue("Colonnes", "30", REG_BINARY, stored.data(), static_cast<DWORD>(stored.size()));
    WriteValue("Colonnes", "31", REG_BINARY, stored.data(), 2 + 6 * 2);

    ASSERT_EQ(0, ColumnsLoad(key.c_str()));
    HDLARRAY cut = ColumnsGet(30);
    ASSERT_NE(nullptr, cut);
    ASSERT_EQ(kColumnsMax, HdlArrayCount(cut));
    COLUMNENTRY last{};
    HdlArrayGet(cut, kColumnsMax - 1, &last);
    EXPECT_EQ(599, last.id);
    EXPECT_EQ(30, last.width);
    ASSERT_NE(nullptr, ColumnsGet(31));
    EXPECT_EQ(2, HdlArrayCount(ColumnsGet(31)));
    ColumnsSave(key.c_str());
}

TEST_F(Settings, MainPlacementInsideTheWorkArea)
{
    const RECT work{0, 30, 1000, 730};
    struct {
        MAINPLACEMENT stored; // in pixels here, converted below
        int callerShow;
        RECT expect;
        int expectShow;
    } cases[] = {
        {{SW_SHOWMAXIMIZED, 10, 10, 410, 310}, SW_SHOWNORMAL, {10, 40, 410, 340}, SW_SHOWMAXIMIZED},
        // Larger than the work area: at its top-left, cut to it.
        {{SW_SHOWNORMAL, 200, 100, 1400, 900}, SW_SHOWNORMAL, {0, 30, 1000, 730}, SW_SHOWNORMAL},
        // Past the right edge: pulled back; another show command stays.
        {{SW_SHOWMAXIMIZED, 900, 0, 1100, 100}, SW_SHOWMINIMIZED, {800, 30, 1000, 130}, SW_SHOWMINIMIZED},
        // Above and left: pushed in.
        {{SW_SHOWNORMAL, -50, -100, 150, 100}, SW_SHOWNORMAL, {0, 30, 200, 230}, SW_SHOWNORMAL},
    };
    for (auto& c : cases) {
        MAINPLACEMENT s{c.stored.showCmd, SettingsToUnits(c.stored.left, dx),
                        SettingsToUnits(c.stored.top, dy), SettingsToUnits(c.stored.right, dx),
                        SettingsToUnits(c.stored.bottom, dy)};
        int show = c.callerShow;
        RECT r{};
        SettingsPlaceInWorkArea(s, work, &show, &r);
        EXPECT_TRUE(EqualRect(&c.expect, &r)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        EXPECT_EQ(c.expectShow, show);
    }

    RECT sys, r{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &sys, 0);
    int show = SW_SHOWNORMAL;
    SettingsReadMainPlacement(key.c_str(), &show, &r);
    EXPECT_TRUE(EqualRect(&sys, &r)) << "nothing stored: the work area";
    EXPECT_EQ(SW_SHOWNORMAL, show);

    MAINPLACEMENT s{SW_SHOWMAXIMIZED, SettingsToUnits(10, dx), SettingsToUnits(10, dy),
                    SettingsToUnits(110, dx), SettingsToUnits(60, dy)};
    WriteValue("Fen\xeatre d'application", "0", REG_BINARY, &s, sizeof s);
    SettingsReadMainPlacement(key.c_str(), &show, &r);
    RECT expect{sys.left + 10, sys.top + 10, sys.left + 110, sys.top + 60};
    EXPECT_TRUE(EqualRect(&expect, &r));
    EXPECT_EQ(SW_SHOWMAXIMIZED, show);
}

TEST_F(Settings, VerticalBarWidthOnlyWhenVisible)
{
    const int defaultWidth = 20 * LOWORD(GetDialogBaseUnits());
    int visible = -1, width = -1;
    EXPECT_EQ(GXERR_NOMEMORY, SettingsReadVerticalBar(key.c_str(), &visible, &width));
    EXPECT_EQ(1, visible);
    EXPECT_EQ(defaultWidth, width);

    WriteText("Barre verticale", "Largeur", std::to_string(SettingsToUnits(150, dx)).c_str());
    WriteText("Barre verticale", "Visibilit\xe9", "0");
    EXPECT_EQ(0, SettingsReadVerticalBar(key.c_str(), &visible, &width));
    EXPECT_EQ(0, visible);
    EXPECT_EQ(defaultWidth, width);

    WriteText("Barre verticale", "Visibilit\xe9", "1");
    EXPECT_EQ(0, SettingsReadVerticalBar(key.c_str(), &visible, &width));
    EXPECT_EQ(1, visible);
    EXPECT_EQ(150, width);
}

// The test program's command table: 1001 alone takes customised shortcuts.
constexpr short kCmdTable = 9500;
constexpr WORD kCustom = 1001;

TEST_F(Settings, ShortcutsStoredAndRestored)
{
    ASSERT_EQ(0, CmdLoad(nullptr, kCmdTable));
    short k = 0, m = 0;

    CmdSetShortcut(kCustom, 'J', 0);
    EXPECT_EQ(GXERR_NOMEMORY, ShortcutsLoad(key.c_str()));
    CmdGetShortcut(kCustom, &k, &m);
    EXPECT_EQ('J', k) << "no stored value: nothing is reset";

    CmdSetShortcut(kCustom, 'K', 2);
    ASSERT_EQ(0, ShortcutsSave(key.c_str()));
    auto stored = ReadValue("Raccourcis", "0");
    ASSERT_EQ(6u, stored.size());

    CmdSetShortcut(kCustom, 'Q', 0);
    ASSERT_EQ(0, ShortcutsLoad(key.c_str()));
    CmdGetShortcut(kCustom, &k, &m);
    EXPECT_EQ('K', k);
    EXPECT_EQ(2, m);

    // Only an unknown command stored: the customised one loses its shortcut.
    SHORTCUTENTRY gone{7777, 'Z', 0};
    WriteValue("Raccourcis", "0", REG_BINARY, &gone, sizeof gone);
    ASSERT_EQ(0, ShortcutsLoad(key.c_str()));
    CmdGetShortcut(kCustom, &k, &m);
    EXPECT_EQ(-1, k);

    // A value larger than one entry per command id is no stored form: it is
    // refused and nothing is reset.
    CmdSetShortcut(kCustom, 'K', 2);
    std::vector<SHORTCUTENTRY> huge(65537, SHORTCUTENTRY{7777, 'Z', 0});
    WriteValue("Raccourcis", "0", REG_BINARY, huge.data(), static_cast<DWORD>(huge.size() * 6));
    EXPECT_EQ(GXERR_NOMEMORY, ShortcutsLoad(key.c_str()));
    CmdGetShortcut(kCustom, &k, &m);
    EXPECT_EQ('K', k);
    // One entry per command id is the largest form.
    huge.resize(65536);
    WriteValue("Raccourcis", "0", REG_BINARY, huge.data(), static_cast<DWORD>(huge.size() * 6));
    EXPECT_EQ(0, ShortcutsLoad(key.c_str()));
    CmdGetShortcut(kCustom, &k, &m);
    EXPECT_EQ(-1, k);
    CmdFreeAll();
}

} // namespace
