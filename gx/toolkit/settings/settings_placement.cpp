// The placements of windows by id and the palette states, read at start,
// kept in memory and written back at exit.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gxcore/errcodes.h"
#include "gxtk/ids.h"
#include "gxtk/settings/settings.h"
#include "settings/settings_internal.h"

using namespace GXCore::ErrCodes;

using settings::RegKey;

namespace {

#pragma pack(push, 1)
struct PALETTESTATE {
    int16_t id;
    unsigned char record[kPaletteRecordSize];
};
#pragma pack(pop)

constexpr int kPaletteX = 266, kPaletteY = 270, kPaletteCount = 274;

HDLARRAY Placements;
HDLARRAY Palettes;

void FreeTable(HDLARRAY& table) noexcept
{
    if (table) HdlArrayFree(table);
    table = nullptr;
}

int32_t ReadInt32(const unsigned char* p) noexcept
{
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}
void WriteInt32(unsigned char* p, int32_t v) noexcept
{
    memcpy(p, &v, 4);
}

// A record's stored length: the fixed part and its n two-byte entries,
// never past the record.
DWORD PaletteStoredSize(const unsigned char* record) noexcept
{
    uint16_t n;
    memcpy(&n, record + kPaletteCount, 2);
    DWORD size = kPaletteFixedSize + 2u * n;
    return size > kPaletteRecordSize ? kPaletteRecordSize : size;
}

void ConvertPalette(unsigned char* record, bool toPixels, int dx, int dy) noexcept
{
    int32_t x = ReadInt32(record + kPaletteX), y = ReadInt32(record + kPaletteY);
    WriteInt32(record + kPaletteX, toPixels ? SettingsToPixels(x, dx) : SettingsToUnits(x, dx));
    WriteInt32(record + kPaletteY, toPixels ? SettingsToPixels(y, dy) : SettingsToUnits(y, dy));
}

} // namespace

short PlacementLoad(const char* key) noexcept
{
    short rc = GXERR_NOMEMORY;
    FreeTable(Placements);
    Placements = HdlArrayNew(sizeof(PLACEMENTENTRY), 0);
    RegKey k;
    if (Placements && k.Open(key, IDS_KEY_WINDOWS, false)) {
        rc = 0;
        char name[16];
        for (DWORD i = 0; rc == 0 && settings::EnumName(k.h, i, name); ++i) {
            PLACEMENTENTRY e{};
            e.id = static_cast<int16_t>(strtol(name, nullptr, 10));
            rc = HdlArrayAppend(&Placements, &e);
        }
        int dx, dy;
        settings::Dpi(&dx, &dy);
        for (long i = 0, n = HdlArrayCount(Placements); rc == 0 && i < n; ++i) {
            PLACEMENTENTRY e{};
            HdlArrayGet(Placements, i, &e);
            snprintf(name, sizeof name, "%d", e.id);
            PLACEMENTENTRY s{};
            DWORD size = sizeof s;
            if (RegQueryValueExA(k.h, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&s), &size) !=
                ERROR_SUCCESS) {
                rc = GXERR_NOMEMORY;
                break;
            }
            e.left = SettingsToPixels(s.left, dx);
            e.top = SettingsToPixels(s.top, dy);
            e.right = SettingsToPixels(s.right, dx);
            e.bottom = SettingsToPixels(s.bottom, dy);
            HdlArraySet(Placements, i, &e);
        }
    }
    short prc = PaletteLoad(key);
    return rc ? rc : prc;
}

short PlacementSave(const char* key) noexcept
{
    short rc = GXERR_NOMEMORY;
    {
        RegKey k;
        if (Placements && k.Open(key, IDS_KEY_WINDOWS, true)) {
            rc = 0;
            int dx, dy;
            settings::Dpi(&dx, &dy);
            for (long i = 0, n = HdlArrayCount(Placements); i < n; ++i) {
                PLACEMENTENTRY e{};
                HdlArrayGet(Placements, i, &e);
                PLACEMENTENTRY s{e.id, SettingsToUnits(e.left, dx), SettingsToUnits(e.top, dy),
                                 SettingsToUnits(e.right, dx), SettingsToUnits(e.bottom, dy)};
                char name[16];
                snprintf(name, sizeof name, "%d", e.id);
                if (RegSetValueExA(k.h, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&s), sizeof s) !=
                    ERROR_SUCCESS)
                    rc = GXERR_NOMEMORY;
            }
        }
    }
    FreeTable(Placements);
    short prc = PaletteSave(key);
    return rc ? rc : prc;
}

void PlacementSet(short windowId, const RECT* rect) noexcept
{
    if (!Placements || !rect) return;
    PLACEMENTENTRY e{windowId, rect->left, rect->top, rect->right, rect->bottom};
    long i = HdlArrayFind(Placements, 0, -1, 2, &windowId);
    if (i >= 0)
        HdlArraySet(Placements, i, &e);
    else
        HdlArrayAppend(&Placements, &e);
}

bool PlacementGet(short windowId, RECT* rect) noexcept
{
    if (!Placements) return false;
    long i = HdlArrayFind(Placements, 0, -1, 2, &windowId);
    if (i < 0) return false;
    if (rect) {
        PLACEMENTENTRY e{};
        HdlArrayGet(Placements, i, &e);
        *rect = RECT{e.left, e.top, e.right, e.bottom};
    }
    return true;
}

short PaletteLoad(const char* key) noexcept
{
    FreeTable(Palettes);
    Palettes = HdlArrayNew(sizeof(PALETTESTATE), 0);
    RegKey k;
    if (!Palettes || !k.Open(key, IDS_KEY_PALETTES, false)) return GXERR_NOMEMORY;
    int dx, dy;
    settings::Dpi(&dx, &dy);
    char name[16];
    for (DWORD i = 0; settings::EnumName(k.h, i, name); ++i) {
        PALETTESTATE e{};
        DWORD size = kPaletteRecordSize;
        if (RegQueryValueExA(k.h, name, nullptr, nullptr, e.record, &size) != ERROR_SUCCESS)
            return GXERR_NOMEMORY;
        e.id = static_cast<int16_t>(strtol(name, nullptr, 10));
        ConvertPalette(e.record, true, dx, dy);
        if (HdlArrayAppend(&Palettes, &e)) return GXERR_NOMEMORY;
    }
    return 0;
}

short PaletteSave(const char* key) noexcept
{
    short rc = GXERR_NOMEMORY;
    {
        RegKey k;
        if (Palettes && k.Open(key, IDS_KEY_PALETTES, true)) {
            rc = 0;
            int dx, dy;
            settings::Dpi(&dx, &dy);
            for (long i = 0, n = HdlArrayCount(Palettes); i < n; ++i) {
                PALETTESTATE e{};
                HdlArrayGet(Palettes, i, &e);
                ConvertPalette(e.record, false, dx, dy);
                char name[16];
                snprintf(name, sizeof name, "%d", e.id);
                if (RegSetValueExA(k.h, name, 0, REG_BINARY, e.record, PaletteStoredSize(e.record)) !=
                    ERROR_SUCCESS)
                    rc = GXERR_NOMEMORY;
            }
        }
    }
    FreeTable(Palettes);
    return rc;
}

short PaletteSet(short paletteId, const void* record) noexcept
{
    if (!Palettes || !record) return GXERR_NOMEMORY;
    PALETTESTATE e{};
    e.id = paletteId;
    memcpy(e.record, record, kPaletteRecordSize);
    long i = HdlArrayFind(Palettes, 0, -1, 2, &paletteId);
    return i >= 0 ? HdlArraySet(Palettes, i, &e) : HdlArrayAppend(&Palettes, &e);
}

short PaletteGet(short paletteId, void* record) noexcept
{
    if (!Palettes || HdlArrayCount(Palettes) <= 0) return GXERR_NOMEMORY;
    long i = HdlArrayFind(Palettes, 0, -1, 2, &paletteId);
    if (i < 0) return -1;
    PALETTESTATE e{};
    HdlArrayGet(Palettes, i, &e);
    if (record) memcpy(record, e.record, kPaletteRecordSize);
    return 0;
}
