// Dialog 5750: the user preferences edited. The dialog changes the block
// only; the registry gets it when the program ends.
#include <cstring>

#include "cial/p_parametrecial.h"
#include "cial/p_preferences.h"
#include "cialrules/cialdatabase.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/pop.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "tradeshell/company.h"
#include "tradeshell/prefs.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "tradestate/userprefs.h"

namespace {

enum : int16_t {
    IDC_PREFREQUEST = 5750,
    IDC_PREFARRANGE = 5753,
    IDC_PREFMARGIN = 5754,
    IDC_PREFSTOCK = 5755,
    IDC_PREFCONFIRM = 5757,
    IDC_PREFSIXTH = 5761,
    IDC_PREFFREETEXT = 5763,
    IDC_PREFMAILING = 5773,
    IDC_PREFSECOND = 5784,
    IDC_PREFPOLLING = 5789,
    IDC_PREFKEEPOPEN = 5792,
};
constexpr UINT_PTR kTimerPoll = 2010;
constexpr size_t kServiceSize = 40, kServiceCount = 30;

int16_t Word(const unsigned char* image, size_t offset)
{
    int16_t v;
    std::memcpy(&v, image + offset, sizeof v);
    return v;
}

bool FileOpen()
{
    return CommercialDatabase().IsOpen() != 0;
}

// The deletion confirmation bounded by the file's PR_Confirmation.
short BoundConfirmation(short preference)
{
    if (!FileOpen()) return preference;
    const int16_t v = Word(PreferencesTable, CIAL::CPPREFERENCES::Off::PR_Confirmation);
    if ((v == 2 && preference == 0) || (v == 1 && preference != 1)) return v;
    return preference;
}

void FillServices(HWND pop)
{
    PopResetItems(pop);
    for (size_t i = 0; i < kServiceCount; ++i) {
        char name[kServiceSize + 1] = {};
        if (FileOpen()) std::memcpy(name, CptaServiceTable + i * kServiceSize, 36);
        PopSetItem(pop, static_cast<long>(i), 0, name, static_cast<int16_t>(i));
    }
}

void BoundCheck(HWND dlg, int16_t id, short* preference, bool allowed)
{
    if (!allowed) {
        *preference = 0;
        EnableWindow(DlgGetItem(dlg, id), FALSE);
    }
    DlgSetValue(dlg, id, *preference);
}

void Init(HWND dlg)
{
    WinInitPosition(dlg);
    DlgSetValue(dlg, IDC_PREFSIXTH, UserPrefs.sixthOption);
    DlgSetValue(dlg, IDC_PREFREQUEST, UserPrefs.screenRequest);
    DlgSetValue(dlg, IDC_PREFARRANGE, UserPrefs.windowArrangement);
    FillServices(DlgGetItem(dlg, IDC_PREFMAILING));
    FillServices(DlgGetItem(dlg, IDC_PREFSECOND));
    PopSetCur(DlgGetItem(dlg, IDC_PREFMAILING), UserPrefs.mailingService);
    if (UserPrefs.secondService > 0) PopSetCur(DlgGetItem(dlg, IDC_PREFSECOND), UserPrefs.secondService - 1);
    SendMessageA(DlgGetItem(dlg, IDC_PREFFREETEXT), EM_LIMITTEXT, 255, 0);
    DlgSetText(dlg, IDC_PREFFREETEXT, UserPrefs.freeText);
    SendMessageA(DlgGetItem(dlg, IDC_PREFPOLLING), EM_LIMITTEXT, 3, 0);
    DlgSetInt(dlg, IDC_PREFPOLLING, UserPrefs.pollingInterval);
    SendMessageA(DlgGetItem(dlg, IDC_PREFPOLLING), EM_SETSEL, 0, -1);
    DlgSetValue(dlg, IDC_PREFKEEPOPEN, UserPrefs.keepCompanyOpen);
    BoundCheck(dlg, IDC_PREFMARGIN, &UserPrefs.marginDisplay,
               FileOpen() && Word(PreferencesTable, CIAL::CPPREFERENCES::Off::PR_Marge) != 0);
    BoundCheck(dlg, IDC_PREFSTOCK, &UserPrefs.stockDisplay,
               FileOpen() && Word(ParametreCialTable, CIAL::CPPARAMETRECIAL::Off::P_StockSaisie) != 0);
    UserPrefs.deleteConfirmation = BoundConfirmation(UserPrefs.deleteConfirmation);
    DlgSetValue(dlg, IDC_PREFCONFIRM, UserPrefs.deleteConfirmation);
}

void TakeOver(HWND dlg)
{
    UserPrefs.screenRequest = static_cast<short>(DlgGetValue(dlg, IDC_PREFREQUEST));
    UserPrefs.windowArrangement = static_cast<short>(DlgGetValue(dlg, IDC_PREFARRANGE));
    const short margin = static_cast<short>(DlgGetValue(dlg, IDC_PREFMARGIN));
    const bool marginChanged = margin != UserPrefs.marginDisplay;
    UserPrefs.marginDisplay = margin;
    if (marginChanged) DocForEachWindow();
    UserPrefs.stockDisplay = static_cast<short>(DlgGetValue(dlg, IDC_PREFSTOCK));
    UserPrefs.deleteConfirmation = BoundConfirmation(static_cast<short>(DlgGetValue(dlg, IDC_PREFCONFIRM)));
    UserPrefs.sixthOption = static_cast<short>(DlgGetValue(dlg, IDC_PREFSIXTH));
    UserPrefs.mailingService = static_cast<short>(PopGetCur(DlgGetItem(dlg, IDC_PREFMAILING)));
    UserPrefs.secondService = static_cast<short>(PopGetCur(DlgGetItem(dlg, IDC_PREFSECOND)) + 1);
    DlgGetTextN(dlg, IDC_PREFFREETEXT, UserPrefs.freeText, static_cast<int>(PREF_TEXT_SIZE));
    const short polling = DlgGetInt(dlg, IDC_PREFPOLLING);
    UserPrefs.pollingInterval = polling == 0 ? 5 : polling;
    if (HWND main = ModGetMainWindow()) {
        KillTimer(main, kTimerPoll);
        SetTimer(main, kTimerPoll, static_cast<UINT>(UserPrefs.pollingInterval) * 1000, nullptr);
    }
    UserPrefs.keepCompanyOpen = static_cast<short>(DlgGetValue(dlg, IDC_PREFKEEPOPEN));
}

LRESULT Dispatch(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        Init(dlg);
        return 0;
    case GXM_COMMAND: {
        const auto id = static_cast<int16_t>(LOWORD(wp));
        const int16_t code = lp ? *reinterpret_cast<const int16_t*>(lp) : 0;
        if (id == IDOK && code == 0) {
            GXCore::FAILINFO fail;
            bool done = false;
            GXCore::Boundary(fail, [&] {
                TakeOver(dlg);
                done = true;
            });
            if (done)
                DlgEndModeless(dlg, IDOK);
            else if (fail.GetErreur() != 1 && fail.GetMsg())
                MsgShow(nullptr, fail.GetMsg(), IDMT_COMPANY);
            return 1;
        }
        if (id == IDCANCEL && code == 0) {
            DlgEndModeless(dlg, IDCANCEL);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT CALLBACK PrefDialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("PrefDialogProc", LRESULT(0), [&] { return Dispatch(dlg, msg, wp, lp); });
}

} // namespace

int PrefDialogOpen() noexcept
{
    const int result = DlgRunModal(nullptr, IDD_PREFERENCES, ModGetMainWindow(), PrefDialogProc, 0);
    return result == IDOK ? 1 : 2;
}
