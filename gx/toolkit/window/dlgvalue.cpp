// Control access: values of buttons, scroll bars and pickers, and reals.
#include <cstring>

#include <windows.h>

#include <commctrl.h>

#include "gxcore/textnum.h"
#include "gxlang/timehms.h"
#include "gxtk/controls/btnbmp.h"
#include "gxtk/controls/pop.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/winstate.h"

double DlgGetReal(HWND window, int16_t id, int decimals) noexcept
{
    char buf[256];
    DlgGetTextN(window, id, buf, sizeof buf);
    if (char* comma = strchr(buf, ',')) *comma = '.';
    // Digits past the decimals asked for are cut, not rounded.
    if (char* point = strchr(buf, '.')) {
        char* p = point + 1;
        for (int i = 0; i < decimals && *p; ++i) ++p;
        *p = 0;
    }
    return latof(buf);
}

int DlgGetValue(HWND window, int16_t id) noexcept
{
    HWND h = DlgGetItem(window, id);
    if (!h) return 0;
    switch (DlgGetItemKind(window, id)) {
    case CTRLKIND_BUTTON:
        return static_cast<int>(SendMessageA(h, BM_GETCHECK, 0, 0));
    case CTRLKIND_SCROLLBAR:
        return GetScrollPos(h, SB_CTL) + 1;
    case CTRLKIND_PREPOP:
        return static_cast<int>(PopGetCur(h));
    case CTRLKIND_BUTTONBMP:
        return BtnGetKind(h) == 1 && BtnGetChecked(h) ? 1 : 0;
    default:
        return 0;
    }
}

void DlgSetValue(HWND window, int16_t id, int value) noexcept
{
    HWND h = DlgGetItem(window, id);
    if (!h) return;
    switch (DlgGetItemKind(window, id)) {
    case CTRLKIND_BUTTON:
        SendMessageA(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
        break;
    case CTRLKIND_SCROLLBAR:
        SetScrollPos(h, SB_CTL, value - 1, TRUE);
        break;
    case CTRLKIND_PREPOP:
        PopSetCur(h, value);
        break;
    case CTRLKIND_BUTTONBMP:
        if (BtnGetKind(h) == 1) BtnSetChecked(h, value ? TRUE : FALSE);
        break;
    default:
        break;
    }
}

void DlgSetRadio(HWND window, int16_t first, int16_t last, int16_t selected) noexcept
{
    for (int id = first; id <= last; ++id)
        DlgSetValue(window, static_cast<int16_t>(id), id == selected ? 1 : 0);
}

void DlgSetItemState(HWND window, int16_t id, int32_t state) noexcept
{
    HWND h = DlgGetItem(window, id);
    if (!h || WinCompareClass(h, CTRLKIND_GXLINK) != 0) return;
    // The link's state word is the first word of its own block.
    HGLOBAL block = reinterpret_cast<HGLOBAL>(GetWindowLongPtrA(h, 0));
    auto* p = block ? static_cast<int32_t*>(GlobalLock(block)) : nullptr;
    if (!p) return;
    bool changed = *p != state;
    *p = state;
    GlobalUnlock(block);
    if (changed) InvalidateRect(h, nullptr, TRUE);
}

void DlgSetItemImage(HWND window, int16_t id, int16_t imageId) noexcept
{
    HWND h = DlgGetItem(window, id);
    if (!h) return;
    if (WinCompareClass(h, CTRLKIND_EXTSTATIC) == 0) {
        SetWindowWord(h, 0, static_cast<WORD>(imageId));
        InvalidateRect(h, nullptr, TRUE);
    } else if (WinCompareClass(h, CTRLKIND_BUTTONBMP) == 0) {
        BtnSetImage(h, static_cast<WORD>(imageId));
    }
}

void DlgGetPickerTime(HWND window, int16_t id, TIMEREC* time) noexcept
{
    if (!time) return;
    *time = TIMEREC{0, 0, 0};
    SYSTEMTIME st{};
    if (SendMessageA(DlgGetItem(window, id), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) ==
        GDT_VALID)
        *time = TIMEREC{static_cast<int16_t>(st.wSecond), static_cast<int16_t>(st.wMinute), st.wHour};
}

void DlgSetPickerTime(HWND window, int16_t id, const TIMEREC* time) noexcept
{
    if (!time) return;
    SYSTEMTIME st;
    GetSystemTime(&st);
    st.wHour = static_cast<WORD>(time->hours);
    st.wMinute = static_cast<WORD>(time->minutes);
    st.wSecond = static_cast<WORD>(time->seconds);
    st.wMilliseconds = 0;
    SendMessageA(DlgGetItem(window, id), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

namespace {
bool IsPicker(HWND h)
{
    return h && WinCompareClass(h, CTRLKIND_DATETIME) == 0;
}
bool PickerGetDay(HWND h, SYSTEMTIME* st)
{
    *st = SYSTEMTIME{};
    return SendMessageA(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(st)) == GDT_VALID;
}
void PickerSetDay(HWND h, long year, long month, long day)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    SendMessageA(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}
} // namespace

void NumMakePicture(HWND window, int16_t id, double value, int decimals) noexcept
{
    if (RealCompare(value, 0.0) == 0) {
        DlgSetText(window, id, "");
        return;
    }
    char picture[kPictureSize] = "0";
    if (decimals > 0) {
        strcpy(picture, "0,");
        for (int i = 0; i < decimals && i < kPictureSize - 3; ++i) strcat(picture, "#");
    }
    char out[kNumTextSize];
    NumFormat(picture, &value, kValueReal, out);
    DlgSetText(window, id, out);
}

uint16_t DlgGetDate(HWND window, int16_t id) noexcept
{
    HWND h = DlgGetItem(window, id);
    if (IsPicker(h)) {
        SYSTEMTIME st;
        if (!PickerGetDay(h, &st)) return 0;
        return static_cast<uint16_t>((st.wYear - 1900) * 512 + st.wMonth * 32 + st.wDay);
    }
    char text[256];
    DlgGetTextN(window, id, text, sizeof text);
    return DateFromText(text);
}

void DlgSetDate(HWND window, int16_t id, uint16_t date) noexcept
{
    HWND h = DlgGetItem(window, id);
    if (IsPicker(h)) {
        PickerSetDay(h, date / 512 + 1900, (date / 32) % 16, date % 32);
        return;
    }
    char text[16];
    DlgSetText(window, id, DateToText(date, text));
}

int32_t DlgGetLDate(HWND window, int16_t id) noexcept
{
    HWND h = DlgGetItem(window, id);
    if (IsPicker(h)) {
        SYSTEMTIME st;
        if (!PickerGetDay(h, &st)) return 0;
        return st.wDay + st.wMonth * 256 + static_cast<int32_t>(st.wYear) * 65536;
    }
    char text[256];
    DlgGetTextN(window, id, text, sizeof text);
    return LDateFromText(text);
}

void DlgSetLDate(HWND window, int16_t id, int32_t date) noexcept
{
    HWND h = DlgGetItem(window, id);
    if (IsPicker(h)) {
        PickerSetDay(h, date / 65536, (date / 256) % 256, date % 256);
        return;
    }
    char text[16];
    DlgSetText(window, id, LDateToText(date, text));
}

// The formula language's time holds 16-bit hours; this record 32-bit ones.
// Hours read from a text come back as the unsigned 16 bits the reading
// kept (up to 65535); hours written are cut to 16 bits the same way.
void DlgGetTime(HWND window, int16_t id, TIMEREC* time) noexcept
{
    if (!time) return;
    char text[256]; // a longer text is cut here
    DlgGetTextN(window, id, text, sizeof text);
    TIMEHMS t{};
    TimeFromText(text, &t);
    *time = TIMEREC{t.seconds, t.minutes, static_cast<uint16_t>(t.hours)};
}

void DlgSetTime(HWND window, int16_t id, const TIMEREC* time) noexcept
{
    if (!time) return;
    TIMEHMS t{time->seconds, time->minutes, static_cast<short>(time->hours)};
    char out[kNumTextSize];
    DlgSetText(window, id, NumFormat("hh:mm:ss", &t, kValueTime, out));
}
