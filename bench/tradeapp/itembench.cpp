// itembench: the item screens of tradeapp on a company of 100,000 items with
// their sub-files: opening the item list 4401 (and how many rows it read),
// scrolling to its end, finding an item by reference and by designation,
// opening the item card 4449 and saving a changed item.
//
//   itembench [FOLDER] [RUNS] [ITEMS]
//
// The company is made once in FOLDER (default bench_items beside the
// current folder). The program then runs tradeapp's own module in this
// process on the two files, as tradeapp.exe does with them on its command
// line, and once the company is open drives the screens on the module's
// thread, RUNS times (default 5); the figures are the median and the least,
// in milliseconds. A company that does not open, or a step that does not
// end, within a minute ends the run with the texts of the windows that were
// showing: a message box waiting for an answer holds the module's thread
// (the item list of a company without any family of items shows one).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "benchcompany.h"
#include "cial/f_article.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "tradeitems/cardopen.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/listwindow.h"
#include "tradeshell/companyhooks.h"
#include "tradeshell/module.h"
#include "tradeshell/shellhooks.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct FIGURES {
    std::vector<double> open, end, byReference, byDesignation, card, save;
    std::vector<long> reads;
    long rows = 0, shown = 0;
    std::string failure;
};

FIGURES Figures;
int Runs = 5;
long Items = 100000;
Clock::time_point Started;
UINT_PTR Timer = 0;
long Reads = 0;
DWORD UiThread = 0;
// When the module's thread last ended a step (milliseconds since Started),
// and whether the runs are over.
std::atomic<long long> LastStep{0};
std::atomic<bool> Finished{false};

void Stepped()
{
    LastStep = static_cast<long long>(Ms(Clock::now() - Started));
}

// The rows the list asks its window for: every record it reads.
LRESULT CALLBACK CountingListProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == GXM_COMMAND && LOWORD(wp) == ITEM_LIST_CONTROL && lp) {
        switch (*reinterpret_cast<const int16_t*>(lp)) {
        case LREQ_READEND:
        case LREQ_READNEXT:
        case LREQ_ROWDATA:
        case LREQ_GOTO:
            ++Reads;
            break;
        default:
            break;
        }
    }
    return ArticleListProc(window, msg, wp, lp);
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT) return;
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The window's work, painted.
template <class WORK> double Timed(HWND shown, WORK work)
{
    const auto start = Clock::now();
    work();
    if (shown && IsWindow(shown)) UpdateWindow(shown);
    const double ms = Ms(Clock::now() - start);
    Stepped();
    return ms;
}

std::string SelectedReference(HWND window)
{
    uint32_t pos = 0;
    if (ListGetFirstSelected(DlgGetItem(window, ITEM_LIST_CONTROL), &pos) < 0 || !pos) return "";
    unsigned char item[CIAL::CFARTICLE::IMAGE_SIZE] = {};
    if (VX_SetRecordPos(CommercialDbHandle, ItemListIndex, pos, item)) return "";
    return reinterpret_cast<char*>(item + CIAL::CFARTICLE::Off::AR_Ref);
}

bool RunOnce(int run)
{
    ItemListFile = 11;
    ItemListView = 0;
    ItemListIndexOfOrder(158);
    char reference[19], designation[40];
    std::snprintf(reference, sizeof reference, "ART%07ld", Items / 2 + run);
    std::snprintf(designation, sizeof designation, "article de banc %ld", Items / 3 + run);

    Reads = 0;
    HWND window = nullptr;
    Figures.open.push_back(Timed(nullptr, [&] {
        window = ArticleListOpen();
        if (window) UpdateWindow(window);
    }));
    Figures.reads.push_back(Reads);
    if (!window) return Figures.failure = "the item list did not open", false;
    HWND list = DlgGetItem(window, ITEM_LIST_CONTROL);
    Figures.rows = ListGetRowCount(list);
    LISTDESC d{};
    RECT client{};
    GetClientRect(list, &client);
    if (ListGetDesc(list, &d) == 0 && d.rowHeight > 0)
        Figures.shown = (client.bottom - d.headerHeight + d.rowHeight - 1) / d.rowHeight;
    SetFocus(list);
    Figures.end.push_back(Timed(list, [&] { SendMessageA(list, WM_KEYDOWN, VK_END, 0); }));
    if (ListGetCurrentRow(list) != Figures.rows - 1)
        return Figures.failure = "the list did not reach its end", false;
    Figures.byReference.push_back(Timed(
        list, [&] { SendMessageA(window, GXM_CTRLSHIFTTEXT, 0, reinterpret_cast<LPARAM>(reference)); }));
    if (SelectedReference(window) != reference) return Figures.failure = "not found by reference", false;
    ItemListSetOrder(159);
    Pump();
    Figures.byDesignation.push_back(Timed(
        list, [&] { SendMessageA(window, GXM_CTRLSHIFTTEXT, 0, reinterpret_cast<LPARAM>(designation)); }));
    char expected[19];
    std::snprintf(expected, sizeof expected, "ART%07ld", Items / 3 + run);
    if (SelectedReference(window) != expected) return Figures.failure = "not found by designation", false;

    uint32_t pos = 0;
    ListGetFirstSelected(list, &pos);
    HWND card = nullptr;
    Figures.card.push_back(Timed(nullptr, [&] {
        card = ArticleOpenCard({pos, 1});
        if (card) UpdateWindow(card);
    }));
    if (!card) return Figures.failure = "the item card did not open", false;
    char changed[40];
    std::snprintf(changed, sizeof changed, "Article de banc %ld, run %d", Items / 3 + run, run);
    DlgSetText(card, 4462, changed);
    DlgSetModified(card, 4462, 1);
    LRESULT refused = 1;
    Figures.save.push_back(Timed(nullptr, [&] { refused = SendMessageA(card, GXM_QUERYCLOSE, 0, 0); }));
    if (refused) return Figures.failure = "the changed item was not saved", false;
    WinClose(card);
    WinClose(window);
    Pump();
    return true;
}

// The texts of the windows the module's thread shows, to tell what held it.
std::string ShownWindows()
{
    std::string texts;
    EnumThreadWindows(
        UiThread,
        [](HWND w, LPARAM lp) -> BOOL {
            char text[512] = {}, kind[64] = {};
            if (!IsWindowVisible(w)) return TRUE;
            GetWindowTextA(w, text, sizeof text);
            GetClassNameA(w, kind, sizeof kind);
            std::string& out = *reinterpret_cast<std::string*>(lp);
            out += std::string("\n  [") + kind + "] " + text;
            EnumChildWindows(
                w,
                [](HWND c, LPARAM lp2) -> BOOL {
                    char line[512] = {};
                    if (IsWindowVisible(c) && GetWindowTextA(c, line, sizeof line) && line[0])
                        *reinterpret_cast<std::string*>(lp2) += std::string("\n      ") + line;
                    return TRUE;
                },
                lp);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// Ends a run whose module thread stopped moving for a minute.
DWORD WINAPI Watchdog(void*)
{
    while (!Finished) {
        Sleep(1000);
        if (Ms(Clock::now() - Started) - static_cast<double>(LastStep) < 60000) continue;
        std::fprintf(stderr, "itembench: nothing moved for a minute; showing:%s\n", ShownWindows().c_str());
        std::fflush(stdout);
        std::fflush(stderr);
        ExitProcess(3);
    }
    return 0;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    HWND main = ModGetMainWindow();
    const bool open = main && IsWindowVisible(main) && ShellCommercialOpen() && CommercialDbHandle >= 0;
    if (!open) return;
    KillTimer(nullptr, Timer);
    Stepped();
    std::printf("company open in %.0f ms\n", Ms(Clock::now() - Started));
    // The list's window counts what its list reads.
    WinUnregisterProc(ITEM_LIST_WINDOW);
    if (WinRegisterProc(ITEM_LIST_WINDOW, CountingListProc) != 0) {
        std::fprintf(stderr, "itembench: the item list's window could not be bound\n");
        ExitProcess(2);
    }
    for (int run = 0; run < Runs && RunOnce(run); ++run) {
        Stepped();
        std::printf("run %d: list %.1f ms (%ld reads for %ld rows shown of %ld), end %.1f ms, reference %.1f "
                    "ms, designation "
                    "%.1f ms, card %.1f ms, save %.1f ms\n",
                    run + 1, Figures.open.back(), Figures.reads.back(), Figures.shown, Figures.rows,
                    Figures.end.back(), Figures.byReference.back(), Figures.byDesignation.back(),
                    Figures.card.back(), Figures.save.back());
        std::fflush(stdout);
    }
    Finished = true;
    PostMessageA(main, WM_CLOSE, 0, 0);
}

std::string Summary(const char* what, std::vector<double> v)
{
    if (v.empty()) return std::string(what) + " -";
    std::sort(v.begin(), v.end());
    char text[128];
    std::snprintf(text, sizeof text, "%s %.1f ms (least %.1f)", what, v[v.size() / 2], v.front());
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : "bench_items";
    Runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    Items = argc > 3 ? std::atol(argv[3]) : 100000;
    CreateDirectoryA(folder.c_str(), nullptr);
    char full[MAX_PATH] = {};
    GetFullPathNameA(folder.c_str(), MAX_PATH, full, nullptr);
    const std::string cial = std::string(full) + "\\Societe.vdr", cpta = std::string(full) + "\\Compta.qcx";
    if (!MakeCompany(cial, cpta, Items, true)) return 1;
    std::string line = "\"" + cial + "\" \"" + cpta + "\" \"-u<Administrateur>\"";
    std::vector<char> command(line.begin(), line.end());
    command.push_back(0);
    Started = Clock::now();
    UiThread = GetCurrentThreadId();
    CloseHandle(CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr));
    // A thread timer: the module's own message loop runs the screens.
    Timer = SetTimer(nullptr, 0, 50, OnTimer);
    InstallCompanyHooks();
    VakoGetModule()->Run(GetModuleHandleA(nullptr), nullptr, command.data(), SW_SHOWNORMAL);
    if (!Figures.failure.empty()) {
        std::fprintf(stderr, "itembench: %s\n", Figures.failure.c_str());
        return 1;
    }
    if (Figures.save.size() < static_cast<size_t>(Runs)) {
        std::fprintf(stderr, "itembench: the runs did not complete\n");
        return 1;
    }
    std::vector<double> reads(Figures.reads.begin(), Figures.reads.end());
    std::printf("%ld items, %d runs, medians: %s, %.0f reads for %ld rows shown of %ld; %s; %s; %s; %s; %s\n",
                Items, Runs, Summary("list open", Figures.open).c_str(), reads[reads.size() / 2],
                Figures.shown, Figures.rows, Summary("scroll to end", Figures.end).c_str(),
                Summary("find by reference", Figures.byReference).c_str(),
                Summary("find by designation", Figures.byDesignation).c_str(),
                Summary("card open", Figures.card).c_str(), Summary("save", Figures.save).c_str());
    return 0;
}
