// The commands the dispatcher hands to the shell's own handlers.
#include "tradeshell/handlers.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>

#include "cpta/p_devise.h"
#include "gxcore/boundary.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/prints/deferred.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/list/list.h"
#include "gxtk/text/numformat.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "tradebiz/amounts.h"
#include "tradeshell/dispatch.h"
#include "tradeshell/eurocalc.h"
#include "tradeshell/module.h"
#include "tradeshell/shellhooks.h"
#include "tradeshell/winops.h"
#include "tradestate/cptacache.h"
#include "vodex/files/vxfile.h"

namespace {

constexpr WORD kCmdDelete = 153, kCmdNewCard = 156, kCmdWindowFirst = 158;
constexpr short kQuestionDelete = 2037;
constexpr short kTextAboutLine = 2016, kTextVersion = 2082, kTextDate = 2083;
constexpr short kTextNotepadFile = 20601, kTextNotepadProgram = 20609;
// The notepad file's type and creator, "TEXT" and "MACA".
constexpr DWORD kTypeText = (DWORD('T') << 24) | (DWORD('E') << 16) | (DWORD('X') << 8) | 'T';
constexpr DWORD kCreatorMaca = (DWORD('M') << 24) | (DWORD('A') << 16) | (DWORD('C') << 8) | 'A';

template <class T> T At(const unsigned char* entry, size_t offset)
{
    T value;
    memcpy(&value, entry + offset, sizeof value);
    return value;
}

void Label(const unsigned char* entry, char* out, size_t size)
{
    size_t n = std::min(size - 1, static_cast<size_t>(CPTA::CPDEVISE::Len::D_Intitule));
    memcpy(out, entry + CPTA::CPDEVISE::Off::D_Intitule, n);
    out[n] = '\0';
}

short Decimals(const unsigned char* entry)
{
    char picture[CPTA::CPDEVISE::Len::D_Format + 1];
    memcpy(picture, entry + CPTA::CPDEVISE::Off::D_Format, sizeof picture - 1);
    picture[sizeof picture - 1] = '\0';
    return static_cast<short>(PictureGetDecimals(picture));
}

std::string Text(short id)
{
    char buf[kResTextSize];
    return ResGetString(static_cast<unsigned short>(id), buf);
}

} // namespace

void CmdActiveScreenCommand(WORD id)
{
    HWND active = WinGetDeskActive();
    if (id == kCmdDelete) {
        if (!ShellCommercialOpen()) return;
        if (ShellPref(SHELLPREF_CONFIRMDELETE) == 2 && MsgShow(nullptr, kQuestionDelete, IDMT_SHELL) == IDNO)
            return;
    } else if (id == kCmdNewCard) {
        return; // the lists' cards are opened by their own screens
    } else if (id >= kCmdWindowFirst) {
        if (!active) return;
        HWND pop = nullptr;
        for (int i = 0; !pop && PaletteGetNth(i); ++i) pop = GetDlgItem(PaletteGetNth(i), kBarPopId);
        if (pop) PopSetCur(pop, id - kCmdWindowFirst);
    }
    if (active) WinSendCommand(active, id);
}

bool CmdMayRunExclusive(WORD id)
{
    return (id == 0 || CmdIsEnabled(id)) && WinQueryCloseActive();
}

void CmdCloseCompanyFile()
{
    auto close = ShellHooks().closeCompany;
    if (!close) return;
    if (DeferredPrintClear() && WinQueryCloseActive() && close()) AppRefreshMenus();
}

void CmdCurrencyInfo()
{
    using Off = CPTA::CPDEVISE::Off;
    char amountLabel[CPTA::CPDEVISE::Len::D_Intitule + 1] = "", currencyLabel[sizeof amountLabel] = "";
    short amountDecimals = 0, currencyDecimals = 0, mode = 0;
    double rate = 1.0;
    const short c = ShellCommercialOpen() ? AccountCurrency() : 0;
    if (const unsigned char* ce = c ? DeviseEntry(c) : nullptr) {
        Label(ce, amountLabel, sizeof amountLabel);
        amountDecimals = Decimals(ce);
        if (At<short>(ce, Off::N_DeviseCot) != c) {
            rate = At<double>(ce, Off::D_Cours);
            // The account currency's quotation is read the other way round.
            mode = At<short>(ce, Off::D_Mode);
            if (mode == 0 || mode == 1) mode = static_cast<short>(1 - mode);
        }
        const short e = EquivalenceCurrency();
        if (const unsigned char* ee = e ? DeviseEntry(e) : nullptr) {
            Label(ee, currencyLabel, sizeof currencyLabel);
            currencyDecimals = Decimals(ee);
            if (At<short>(ee, Off::N_DeviseCot) != e) {
                rate = At<double>(ee, Off::D_Cours);
                mode = At<short>(ee, Off::D_Mode);
            }
        }
    }
    EuroCalcShow(amountLabel, amountDecimals, currencyLabel, currencyDecimals, rate, mode);
}

void CmdOpenNotepad()
{
    if (!WinQueryCloseActive()) return;
    // The notepad is the user's own text file: a failure ends it silently.
    GXCore::Boundary([] {
        char folder[MAX_PATH], path[MAX_PATH];
        FailCbErr(FileGetApplDataPath(folder));
        FailCbErr(FileMakePath(folder, Text(kTextNotepadFile).c_str(), path));
        if (!FileExist(path)) FailCbErr(FileCreate(path, kTypeText, kCreatorMaca));
        const std::string quoted = "\"" + std::string(path) + "\"";
        FailCbErr(FileExecute(Text(kTextNotepadProgram).c_str(), quoted.c_str()));
    });
}

void CmdAbout()
{
    if (!WinQueryCloseActive()) return;
    std::string text = Text(IDS_MAINTITLE) + "\n\n" + Text(kTextAboutLine) + "\n" + Text(kTextVersion) +
                       "\n" + Text(kTextDate);
    MessageBoxA(ModGetMainWindow(), text.c_str(), Text(IDS_APPNAME).c_str(), MB_OK | MB_ICONINFORMATION);
}

namespace {

constexpr WORD kItemOpenSelected = 2201, kItemSelectionAll = 2202, kItemAccountsWrite = 5100;
constexpr int16_t kAccountsList = 4950;
constexpr WORD kMenuOrders = 20700, kMenuOrdersDefault = 20762;
constexpr uint16_t kFnCustomers = 5121, kFnSuppliers = 5377;

bool CurrentRowSelected(HWND list)
{
    const long current = ListGetCurrentRow(list);
    LISTSELRANGE range{};
    for (long i = 0; ListGetSelRange(list, i, &range) == 0; ++i)
        if (current >= range.first && current <= range.last) return true;
    return false;
}

} // namespace

int ShowListContextMenu(HWND window, int listId, LPARAM point, WORD menuId, ...)
{
    HMENU menu = MenuBuildContext(nullptr, menuId);
    if (!menu) return 1;
    HWND list = GetDlgItem(window, listId);
    const long selected = list ? ListCountSelected(list) : 0;
    if (selected == 0) {
        MenuGreyItem(menu, kItemOpenSelected);
        MenuGreyItem(menu, kItemSelectionAll);
    } else if (!CurrentRowSelected(list)) {
        MenuGreyItem(menu, kItemOpenSelected);
    }
    va_list items;
    va_start(items, menuId);
    for (int32_t id = va_arg(items, int32_t); id != 0; id = va_arg(items, int32_t))
        if (id < 0) MenuGreyItem(menu, static_cast<WORD>(-id));
    va_end(items);
    if (listId == kAccountsList) {
        // The accounts of the list's kind: customers, or suppliers.
        const bool suppliers = WinGetVariantId(window) == 1;
        if (!ProtCanWrite(suppliers ? kFnSuppliers : kFnCustomers)) MenuGreyItem(menu, kItemAccountsWrite);
    }
    if (menuId == kMenuOrders)
        SetMenuDefaultItem(menu, kMenuOrdersDefault, FALSE);
    else
        SetListMenuDefault(menu);
    // The toolkit destroys the menu once tracked.
    MenuTrackContext(menu, static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point)));
    return 1;
}
