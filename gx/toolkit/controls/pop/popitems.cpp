// The item list of a pop: items from a "POPUP" resource or filled by code,
// and the current item (see pop.h).
//
// Invariants:
//  1. An item's text is ended within kPopTextSize, however long the text
//     given.
//  2. After an insert or a delete the block is written back: the array may
//     have moved.
//  3. A popup already loaded is not read again (loadedPopup); a missing
//     popup loads as no items, a load short of memory keeps the old ones.
//  4. The current index is not checked against the count: the pop shows no
//     text for an index without an item.
#include <cstring>

#include "controls/pop/pop_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/controls/pop.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr char kPopupType[] = "POPUP";

} // namespace

short MenuLoadPopup(HINSTANCE module, uint16_t popupId, int entry, uint16_t* image, char* text,
                    int16_t* code) noexcept
{
    DWORD size = 0;
    HGLOBAL res = module ? ResLoadEx(module, kPopupType, popupId, &size)
                         : ResLoadSearchedEx(kPopupType, popupId, &size);
    const auto* p = res ? static_cast<const BYTE*>(LockResource(res)) : nullptr;
    if (!p) return GXERR_SUBSCRIPT;
    const BYTE* end = p + size;
    for (int n = 0;; ++n) {
        if (p + 4 > end) return GXERR_SUBSCRIPT;
        int16_t c;
        uint16_t img;
        memcpy(&c, p, 2);
        memcpy(&img, p + 2, 2);
        p += 4;
        const BYTE* t = p;
        while (p < end && *p) ++p;
        size_t len = static_cast<size_t>(p - t);
        if (p < end) ++p;
        if (c == 0 && img == 0 && len == 0) return GXERR_SUBSCRIPT;
        if (n == entry) {
            if (code) *code = c;
            if (image) *image = img;
            if (text) {
                size_t k = len < kPopTextSize - 1 ? len : kPopTextSize - 1;
                memcpy(text, t, k);
                text[k] = 0;
            }
            return 0;
        }
    }
}

int PopLoadItems(HWND pop, uint16_t popupId) noexcept
{
    POPBLOCK b{};
    if (!PopReadBlock(pop, &b)) return 0;
    if (popupId == b.loadedPopup) return 1;
    HDLARRAY items = HdlArrayNew(sizeof(POPITEM), 0);
    if (!items) return 0;
    for (int n = 0;; ++n) {
        POPITEM item{};
        if (MenuLoadPopup(nullptr, popupId, n, &item.image, item.text, &item.code) != 0) break;
        if (HdlArrayAppend(&items, &item) != 0) {
            HdlArrayFree(items);
            return 0;
        }
    }
    if (b.items) HdlArrayFree(b.items);
    b.items = items;
    b.current = 0;
    b.loadedPopup = popupId;
    PopWriteBlock(pop, &b);
    PopRepaintText(pop);
    return 1;
}

short PopInsertItem(HWND pop, long index, uint16_t image, const char* text, int16_t code) noexcept
{
    POPBLOCK b{};
    if (!PopReadBlock(pop, &b)) return GXERR_HANDLE;
    POPITEM item{code, image, {}};
    PopCopyText(item.text, text);
    short r = HdlArrayInsert(&b.items, index, &item);
    PopWriteBlock(pop, &b); // the array may have moved
    return r;
}

short PopSetItem(HWND pop, long index, uint16_t image, const char* text, int16_t code) noexcept
{
    POPBLOCK b{};
    if (!PopReadBlock(pop, &b)) return GXERR_HANDLE;
    POPITEM item{code, image, {}};
    PopCopyText(item.text, text);
    return HdlArraySet(b.items, index, &item);
}

short PopGetItem(HWND pop, long index, uint16_t* image, char* text, int16_t* code) noexcept
{
    POPBLOCK b{};
    if (!PopReadBlock(pop, &b)) return GXERR_HANDLE;
    POPITEM item{};
    short r = HdlArrayGet(b.items, index, &item);
    if (r) return r;
    if (image) *image = item.image;
    if (text) PopCopyText(text, item.text);
    if (code) *code = item.code;
    return 0;
}

short PopDeleteItem(HWND pop, long index) noexcept
{
    POPBLOCK b{};
    if (!PopReadBlock(pop, &b)) return GXERR_HANDLE;
    short r = HdlArrayDelete(&b.items, index);
    PopWriteBlock(pop, &b);
    return r;
}

long PopGetCount(HWND pop) noexcept
{
    POPBLOCK b{};
    if (!PopReadBlock(pop, &b) || !b.items) return -1;
    return HdlArrayCount(b.items);
}

short PopResetItems(HWND pop) noexcept
{
    POPBLOCK b{};
    if (!PopReadBlock(pop, &b)) return GXERR_HANDLE;
    HDLARRAY items = HdlArrayNew(sizeof(POPITEM), 0);
    if (!items) return GXERR_NOMEMORY;
    if (b.items) HdlArrayFree(b.items);
    b.items = items;
    // The loaded popup's items are gone: loading it again must read it.
    b.loadedPopup = 0;
    PopWriteBlock(pop, &b);
    return 0;
}

int PopGetItemCode(HWND pop, long index) noexcept
{
    int16_t code = 0;
    return PopGetItem(pop, index, nullptr, nullptr, &code) == 0 ? code : -1;
}

long PopFindItemCode(HWND pop, int16_t code) noexcept
{
    long n = PopGetCount(pop);
    for (long i = 0; i < n; ++i)
        if (PopGetItemCode(pop, i) == code) return i;
    return -1;
}

long PopGetCur(HWND pop) noexcept
{
    POPBLOCK b{};
    return PopReadBlock(pop, &b) ? b.current : -1;
}

void PopSetCur(HWND pop, long index) noexcept
{
    POPBLOCK b{};
    if (!PopReadBlock(pop, &b)) return;
    b.current = index;
    PopWriteBlock(pop, &b);
    PopRepaintText(pop);
}

int PopGetCurCode(HWND pop) noexcept
{
    return PopGetItemCode(pop, PopGetCur(pop));
}

long PopSetCurCode(HWND pop, int16_t code) noexcept
{
    long i = PopFindItemCode(pop, code);
    if (i >= 0) PopSetCur(pop, i);
    return i;
}
