// Small shared functions: dates, checks, enumeration labels, text case and
// a few window services.
#include "tradeshell/smallfuncs.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include <commctrl.h>

#include "cpta/p_devise.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/windesk.h"
#include "tradebiz/amounts.h"
#include "tradeshell/module.h"
#include "tradeshell/shellhooks.h"
#include "tradeshell/statusbar.h"
#include "tradestate/cptacache.h"
#include "tradestate/session.h"
#include "vodex/intf/vodexintf.h"

namespace {

constexpr short kMsgItem2044 = 2044, kMsgItem2045 = 2045;
constexpr UINT kMsgAmountsChanged = 3039;
constexpr int kGroupCount = 9, kGroupLength = 4;
constexpr unsigned short kCurrencyTexts = 2013, kCurrencyItem = 27;

int ShowItem(short message, unsigned short list, unsigned short item)
{
    char text[kResTextSize];
    ResGetIndString(nullptr, list, item, text);
    return MsgShow(nullptr, message, IDMT_SHELL, text);
}

// The spec's leap rule: year - 1900 a multiple of 4.
int LastDay(int month, int year)
{
    switch (month) {
    case 2:
        return (year - 1900) % 4 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

// value -> text number, 0 for a value not listed.
short Label(short value, std::initializer_list<std::pair<short, short>> map)
{
    for (const auto& [v, id] : map)
        if (v == value) return id;
    return 0;
}

} // namespace

int ShowIndStrMessage2044(unsigned short list, unsigned short item)
{
    return ShowItem(kMsgItem2044, list, item);
}

int ShowIndStrMessage2045(unsigned short list, unsigned short item)
{
    return ShowItem(kMsgItem2045, list, item);
}

void DefaultDateRange(PACKEDDATE* from, PACKEDDATE* to, PACKEDDATE today)
{
    if (!today) DateToday(&today, nullptr);
    const int year = DateYear(today);
    if (*from == 0) *from = DateMake(1, 1, year);
    if (*to == 0) *to = DateMake(31, 12, year);
}

void SetDayToMonthEnd(PACKEDDATE* date)
{
    const int month = DateMonth(*date), year = DateYear(*date);
    int day = LastDay(month, year);
    if (month == 2 && DateDay(*date) <= day) day = DateDay(*date);
    *date = DateMake(day, month, year);
}

PACKEDDATE DateWithDay(PACKEDDATE date, int day, bool nextMonth)
{
    int month = DateMonth(date), year = DateYear(date);
    if (nextMonth && ++month > 12) {
        month = 1;
        ++year;
    }
    PACKEDDATE result = DateMake(day, month, year);
    if (!DateIsValid(result)) result = DateMake(LastDay(month, year), month, year);
    return result;
}

int IsValidEanCheckDigit(const char* digits)
{
    const size_t n = digits ? strlen(digits) : 0;
    if (n == 0) return 0;
    int sum = 0;
    // From the right, the check digit being position 1: even positions weigh 3.
    for (size_t i = 1; i < n; ++i) sum += (digits[n - 1 - i] - '0') * (i % 2 == 1 ? 3 : 1);
    return (10 - sum % 10) % 10 == digits[n - 1] - '0' ? 1 : 0;
}

int CheckGroupedCode(HWND window, int firstControl)
{
    int length[kGroupCount];
    for (int i = 0; i < kGroupCount; ++i)
        length[i] = GetWindowTextLengthA(GetDlgItem(window, firstControl + i));
    if (length[0] == 0) return 0;
    for (int i = 0; i < kGroupCount - 1; ++i) {
        if (length[i] >= kGroupLength) continue;
        for (int j = i + 1; j < kGroupCount; ++j)
            if (length[j] > 0) return 0;
    }
    return 1;
}

short GetCompteGTypeLabelId(short type)
{
    return Label(type, {{0, 2374}, {1, 2375}});
}

short GetCompteATypeLabelId(short type)
{
    return Label(type, {{0, 2376}, {1, 2419}});
}

short GetJournalTypeLabelId(short type)
{
    return Label(type, {{0, 2377}, {1, 2378}, {2, 2379}, {3, 2380}, {4, 2381}});
}

short GetCompteGReportLabelId(short report)
{
    return Label(report, {{0, 2385}, {1, 2386}});
}

short GetLabelId2390(short code)
{
    return Label(code, {{1, 2390}, {2, 2391}});
}

short GetLabelId2384(short a, short b)
{
    return a == 1 ? 2384 : GetLabelId2390(b);
}

short GetLabelId2392(short code)
{
    return Label(code, {{0, 2392}, {1, 2393}, {2, 2393}, {4, 2393}, {3, 2394}});
}

short GetLabelId2387(short code)
{
    return Label(code, {{0, 2388}, {1, 2387}});
}

short GetLabelId2395(short code)
{
    return Label(code, {{0, 2395}, {1, 2396}, {2, 2397}});
}

short GetEcritureSyncLabelId(short kind)
{
    return Label(kind, {{1, 2398}, {2, 2399}, {3, 2400}, {4, 2401}, {5, 2402}});
}

size_t StrToUpperAscii(char* text)
{
    size_t n = 0;
    for (; text[n]; ++n)
        if (text[n] >= 'a' && text[n] <= 'z') text[n] = static_cast<char>(text[n] - 'a' + 'A');
    return n;
}

void StrCapitalizeFirst(char* text)
{
    if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
}

int TabGetItemCount(HWND window, int control)
{
    return static_cast<int>(SendDlgItemMessageA(window, control, TCM_GETITEMCOUNT, 0, 0));
}

int BroadcastScreenMessage()
{
    HWND active = WinGetDeskActive();
    WinForEachChild([](HWND w, void*) -> int { return SendMessageA(w, kMsgAmountsChanged, 0, 0) ? 0 : 1; },
                    nullptr);
    if (active && IsWindow(active)) WinActivate(active);
    return 1;
}

void GetAuxFieldName(short base, short file, short number, char* name)
{
    name[0] = '\0';
    short count = 0;
    if (VX_GetAuxDataNbField(base, file, &count) != 0 || number < 0 || number >= count) return;
    VodexCore::tagDEFAUXFIELD field{};
    if (VX_GetAuxDataFStruct(base, file, number, &field) != 0) return;
    memcpy(name, field.szName, sizeof field.szName);
    name[sizeof field.szName - 1] = '\0';
}

void ShowCurrencyStatus()
{
    char text[kResTextSize + 16] = "";
    if (ShellCommercialOpen()) {
        const short e = EquivalenceCurrency();
        const short shown = EquivDisplayFlag && e != 0 ? e : AccountCurrency();
        if (const unsigned char* entry = DeviseEntry(shown)) {
            char symbol[CPTA::CPDEVISE::Len::D_Sigle + 1] = "";
            memcpy(symbol, entry + CPTA::CPDEVISE::Off::D_Sigle, sizeof symbol - 1);
            if (symbol[0]) {
                ResGetIndString(nullptr, kCurrencyTexts, kCurrencyItem, text);
                strncat(text, symbol, sizeof text - strlen(text) - 1);
            }
        }
    }
    StatusSetPartText(text);
}

void MarkDocCtrlsModified(HWND window, int flag)
{
    static const int16_t ranges[][2] = {{10531, 10577}, {10681, 10744}, {10590, 10595}};
    for (const auto& r : ranges)
        for (int16_t id = r[0]; id <= r[1]; ++id) DlgSetModified(window, id, flag);
}
