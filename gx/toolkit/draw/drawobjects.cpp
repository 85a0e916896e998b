// The toolkit's shared fonts and brushes, and the bitmap cache.
#include <cstring>

#include "gxcore/errcodes.h"
#include "gxtk/base/hdlarray.h"
#include "gxtk/base/restext.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"

using namespace GXCore::ErrCodes;

namespace {

struct DrawObjects {
    HFONT font = nullptr;
    HFONT boldFont = nullptr;
    HBRUSH dither = nullptr;
    HBRUSH face = nullptr;
    HDLARRAY cache = nullptr;
} Objects;

// One cached bitmap, found by its id at the start of the element.
struct CacheEntry {
    short id;
    HBITMAP bitmap;
    short extraUsers;
};

void DeleteIf(HGDIOBJ& object)
{
    if (object) DeleteObject(object);
    object = nullptr;
}

} // namespace

short DrawInit() noexcept
{
    char face[kResTextSize];
    LOGFONTA lf = {};
    lf.lfHeight = -8;
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    strncpy(lf.lfFaceName, ResGetString(IDS_DIALOGFACE, face), LF_FACESIZE - 1);
    Objects.font = CreateFontIndirectA(&lf);

    LOGFONTA bold = {};
    GetObjectA(GetStockObject(SYSTEM_FONT), sizeof bold, &bold);
    bold.lfHeight = -8;
    bold.lfWeight = FW_BOLD;
    bold.lfPitchAndFamily = static_cast<BYTE>((bold.lfPitchAndFamily & 0xF0) | DEFAULT_PITCH);
    memset(bold.lfFaceName, 0, sizeof bold.lfFaceName);
    strncpy(bold.lfFaceName, ResGetString(IDS_BOLDFACE, face), LF_FACESIZE - 1);
    Objects.boldFont = CreateFontIndirectA(&bold);

    if (HBITMAP pattern = ResLoadBitmap(nullptr, IDB_DITHER)) {
        Objects.dither = CreatePatternBrush(pattern);
        DeleteObject(pattern);
    }
    Objects.face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    Objects.cache = HdlArrayNew(sizeof(CacheEntry), 0);
    if (!Objects.font || !Objects.boldFont || !Objects.dither || !Objects.face || !Objects.cache) {
        DrawDone();
        return GXERR_NOMEMORY;
    }
    return 0;
}

void DrawDone() noexcept
{
    if (Objects.cache) {
        long n = HdlArrayCount(Objects.cache);
        for (long i = 0; i < n; ++i) {
            CacheEntry e;
            if (HdlArrayGet(Objects.cache, i, &e) == 0 && e.bitmap) DeleteObject(e.bitmap);
        }
        HdlArrayFree(Objects.cache);
        Objects.cache = nullptr;
    }
    HGDIOBJ objects[] = {Objects.font, Objects.boldFont, Objects.dither, Objects.face};
    for (HGDIOBJ& o : objects) DeleteIf(o);
    Objects = DrawObjects{};
}

HFONT GetDialogFont() noexcept
{
    return Objects.font;
}
HFONT GetDialogBoldFont() noexcept
{
    return Objects.boldFont;
}
HBRUSH GetDitherBrush() noexcept
{
    return Objects.dither;
}
HBRUSH GetFaceBrush() noexcept
{
    return Objects.face;
}

void SetFaceBrush(HBRUSH brush) noexcept
{
    if (Objects.face && Objects.face != brush) DeleteObject(Objects.face);
    Objects.face = brush;
}

int FontGetLineHeight(HFONT font) noexcept
{
    int height = HIWORD(GetDialogBaseUnits());
    if (HDC dc = GetDC(nullptr)) {
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        TEXTMETRICA tm;
        if (GetTextMetricsA(dc, &tm)) height = tm.tmHeight + tm.tmInternalLeading - 1;
        if (old) SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
    return height;
}

HBITMAP BitmapCacheGet(HINSTANCE module, WORD id) noexcept
{
    if (!Objects.cache) Objects.cache = HdlArrayNew(sizeof(CacheEntry), 0);
    if (!Objects.cache) return nullptr;
    short key = static_cast<short>(id);
    long i = HdlArrayFind(Objects.cache, 0, -1, sizeof key, &key);
    CacheEntry e{};
    if (i >= 0 && HdlArrayGet(Objects.cache, i, &e) == 0) {
        ++e.extraUsers;
        HdlArraySet(Objects.cache, i, &e);
        return e.bitmap;
    }
    // A failed load is cached as well: it is not tried again.
    e.id = key;
    e.bitmap = ResLoadBitmap(module, id);
    e.extraUsers = 0;
    if (HdlArrayAppend(&Objects.cache, &e) != 0) {
        if (e.bitmap) DeleteObject(e.bitmap);
        return nullptr;
    }
    return e.bitmap;
}

short BitmapCacheRelease(WORD id) noexcept
{
    short key = static_cast<short>(id);
    long i = Objects.cache ? HdlArrayFind(Objects.cache, 0, -1, sizeof key, &key) : -1;
    CacheEntry e;
    if (i < 0 || HdlArrayGet(Objects.cache, i, &e) != 0) return GXERR_NOMEMORY;
    if (e.extraUsers > 0) {
        --e.extraUsers;
        HdlArraySet(Objects.cache, i, &e);
        return 0;
    }
    HdlArrayDelete(&Objects.cache, i);
    return e.bitmap && DeleteObject(e.bitmap) ? 0 : GXERR_NOMEMORY;
}
