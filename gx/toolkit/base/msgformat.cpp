// Message texts from the chained message tables (layout in message.h).
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <shlwapi.h>

#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr size_t kEntrySize = 10;
// A chain longer than this turns on itself: no text rather than no end.
constexpr int kMaxChain = 64;

struct Entry {
    short textId = 0;
    DWORD style = 0;
};

// Looks for code in one table; false when the table is missing. Sets found
// when an entry holds the code, and next to the table's next-table id.
bool SearchTable(HINSTANCE module, short table, short code, Entry* entry, bool* found, short* next)
{
    DWORD size = 0;
    HGLOBAL res = ResLoadEx(module, RT_RCDATA, static_cast<unsigned short>(table), &size);
    auto* p = res ? static_cast<const uint8_t*>(LockResource(res)) : nullptr;
    if (!p || size < 2) return false;
    memcpy(next, p, 2);
    *found = false;
    for (size_t off = 2; off + kEntrySize <= size; off += kEntrySize) {
        int16_t first, last, textId;
        uint32_t style;
        memcpy(&first, p + off, 2);
        memcpy(&last, p + off + 2, 2);
        memcpy(&textId, p + off + 4, 2);
        memcpy(&style, p + off + 6, 4);
        if (first == 0 || last == 0) break;
        if (first <= code && code <= last && textId != 0) {
            entry->textId = textId;
            entry->style = style;
            *found = true;
            break;
        }
    }
    return true;
}

// The system's text of an operating-system error carried as GXERR_PLATFORM - e.
bool SystemText(short code, char* out)
{
    int e = GXERR_PLATFORM - code;
    if (e <= 0) return false;
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             static_cast<DWORD>(e), LANG_USER_DEFAULT, out, kMsgTextSize, nullptr);
    if (n == 0) out[0] = '\0';
    return n != 0;
}

} // namespace

short MsgFormatByCode(HINSTANCE module, short code, short table, va_list args, char* out,
                      DWORD* style) noexcept
{
    out[0] = '\0';
    if (code == 0 || code == 1) return -1;

    Entry entry;
    bool found = false;
    for (int hops = 0; !found && table != 0; ++hops) {
        short next = 0;
        if (hops == kMaxChain || !SearchTable(module, table, code, &entry, &found, &next)) return -1;
        table = next;
    }
    if (!found) return -1;
    if (style) *style = entry.style;

    if (entry.textId == -1 && SystemText(code, out)) return 0;

    char text[kMsgTextSize];
    if (ResLoadString(module, static_cast<unsigned short>(entry.textId), text, sizeof text) <= 0) return -1;
    if (char* caret = strchr(text, '^'); caret && (caret[1] == 'C' || caret[1] == 'c')) {
        char withCode[kMsgTextSize];
        snprintf(withCode, sizeof withCode, "%.*s%d%s", static_cast<int>(caret - text), text, code,
                 caret + 2);
        memcpy(text, withCode, sizeof text);
    }
    // The bounded form of wvsprintf: the text is cut, never written past.
    if (wvnsprintfA(out, kMsgTextSize, text, args) < 0) out[kMsgTextSize - 1] = '\0';
    return 0;
}

void FailMsg(HINSTANCE module, short code, short table, ...)
{
    char text[kMsgTextSize];
    va_list args;
    va_start(args, table);
    MsgFormatByCode(module, code, table, args, text, nullptr);
    va_end(args);
    FailCoherErr(code, text);
    throw GXCore::FAILINFO(1, 0); // code 0 passes FailCoherErr
}

void FailFieldMsg(HINSTANCE module, short code, short table, short field, ...)
{
    char text[kMsgTextSize];
    va_list args;
    va_start(args, field);
    MsgFormatByCode(module, code, table, args, text, nullptr);
    va_end(args);
    FailCoherFieldErr(code, field, text);
    throw GXCore::FAILINFO(1, 0);
}
