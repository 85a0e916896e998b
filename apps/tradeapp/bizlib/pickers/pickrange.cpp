// The period and general-account range dialog (8200): two dates and two
// accounts, each account with its drop-down. An empty date takes the bound
// of the current exercise, an empty last account stands for every account
// up to the last ("z").
#include <cstring>

#include "comboframe.h"
#include "cpta/f_compteg.h"
#include "cpta/f_compteg_indexes.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/text/dates.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "pickerframe.h"
#include "pickstate.h"
#include "tradebiz/combolists.h"
#include "tradebiz/pickers.h"
#include "vodex/intf/vodexintf.h"

using namespace pickers;

namespace {

using G = CPTA::CFCOMPTEG;

constexpr int16_t kStart = 8206, kEnd = 8208, kFirst = 8210, kFirstPop = 8211, kLast = 8212, kLastPop = 8213;
constexpr int32_t kDateFormat = 0x10000000;
constexpr int32_t kCodeFormat = 0x200000;
constexpr int kCodeLimit = 13;
// Refusals: a date that does not read, an end before the start, a first
// account after the last.
constexpr short kBadDate = -122, kEndBeforeStart = 2364, kFirstAfterLast = 2063;
constexpr char kAllAccounts[] = "z";

void FormatFields(HWND dlg)
{
    for (int16_t id : {kStart, kEnd})
        if (short rc = EditSetFormat(DlgGetItem(dlg, id), kDateFormat)) Fail(rc, rc);
    for (int16_t id : {kFirst, kLast}) {
        if (short rc = EditSetFormat(DlgGetItem(dlg, id), kCodeFormat)) Fail(rc, rc);
        DlgSendItemMessage(dlg, id, EM_LIMITTEXT, kCodeLimit, 0);
    }
}

LRESULT OnInit(HWND dlg, DATEACCOUNTRANGE* range)
{
    GXCore::FAILINFO fail;
    if (GXCore::Boundary(
            fail,
            [&] {
                StoreBlock(dlg, range);
                FormatFields(dlg);
                if (AttachCompteGCombo(dlg, kFirstPop, 0) || AttachCompteGCombo(dlg, kLastPop, 0)) Fail(1, 0);
                DlgSetDate(dlg, kStart, range->start);
                DlgSetDate(dlg, kEnd, range->end);
                DlgSetText(dlg, kFirst, range->first);
                DlgSetText(dlg, kLast, std::strcmp(range->last, kAllAccounts) == 0 ? "" : range->last);
                WinInitPosition(dlg);
                SetFocus(DlgGetItem(dlg, kStart));
                DlgSelectAll(dlg, kStart);
            }) == 0 &&
        fail.GetErreur() == 0)
        return 1; // the focus is placed
    MsgShow(nullptr, fail.GetMsg(), MT_CPTA);
    WinFreeDataIfAny(dlg);
    DlgEndModeless(dlg, IDCANCEL);
    return 1;
}

// A field refused: focused with its text selected, the message shown.
bool Refuse(HWND dlg, int16_t field, short message)
{
    SetFocus(DlgGetItem(dlg, field));
    DlgSelectAll(dlg, field);
    MsgShow(nullptr, message, MT_CPTA);
    return false;
}

// A date field of one to five characters must read as a date.
bool DateReads(HWND dlg, int16_t field)
{
    const int length = DlgGetTextLength(dlg, field);
    if (length < 1 || length > 5) return true;
    return DateIsValid(DlgGetDate(dlg, field)) != 0;
}

bool OnOk(HWND dlg, DATEACCOUNTRANGE* range)
{
    if (!DateReads(dlg, kStart)) return Refuse(dlg, kStart, kBadDate);
    if (!DateReads(dlg, kEnd)) return Refuse(dlg, kEnd, kBadDate);
    uint16_t start = DlgGetDate(dlg, kStart), end = DlgGetDate(dlg, kEnd);
    uint16_t exStart = 0, exEnd = 0;
    CurrentExercise(&exStart, &exEnd);
    if (!start) DlgSetDate(dlg, kStart, start = exStart);
    if (!end) DlgSetDate(dlg, kEnd, end = exEnd);
    if (end < start) return Refuse(dlg, kStart, kEndBeforeStart);
    char first[18] = "", last[18] = "";
    DlgGetTextN(dlg, kFirst, first, sizeof first);
    DlgGetTextN(dlg, kLast, last, sizeof last);
    if (!*last) std::strcpy(last, kAllAccounts);
    if (std::strcmp(first, last) > 0) return Refuse(dlg, kFirst, kFirstAfterLast);
    range->start = start;
    range->end = end;
    std::memcpy(range->first, first, sizeof first);
    std::memcpy(range->last, last, sizeof last);
    DlgEndModeless(dlg, IDOK);
    return true;
}

// A shortcut typed with Ctrl and Shift in an account field: the account of
// that shortcut replaces the field's text.
void OnShortcut(HWND dlg, const char* shortcut)
{
    HWND focus = GetFocus();
    const int16_t field = focus == DlgGetItem(dlg, kFirst)  ? kFirst
                          : focus == DlgGetItem(dlg, kLast) ? kLast
                                                            : 0;
    if (!field || !shortcut) return;
    Showing(MT_CPTA, [&] {
        RecImage image(G::IMAGE_SIZE);
        image.SetText(G::Off::CG_Raccourci, G::Len::CG_Raccourci, shortcut);
        const short status =
            VX_Acces(CptaBase(), VXACC_EQGREATER, CPTA::CICG_RACC::INDEX_NUMBER, image.data());
        FailCbErr(status);
        if (status == 0) DlgSetText(dlg, field, image.Text(G::Off::CG_Num));
    });
}

LRESULT Dispatch(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        return OnInit(dlg, reinterpret_cast<DATEACCOUNTRANGE*>(lp));
    case WM_DESTROY:
        WinFreeDataIfAny(dlg);
        return 0;
    case GXM_CTRLSHIFTTEXT:
        OnShortcut(dlg, reinterpret_cast<const char*>(lp));
        return 0;
    case GXM_COMMAND: {
        auto* range = GetBlock<DATEACCOUNTRANGE>(dlg);
        const auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp || !range) return 0;
        if (id == kFirstPop || id == kLastPop)
            return CompteGComboProc(dlg, wp, reinterpret_cast<void*>(lp), id == kFirstPop ? kFirst : kLast,
                                    0);
        const int16_t code = reinterpret_cast<const CMDRECORD*>(lp)->code;
        if (id == IDOK && code == 0) {
            OnOk(dlg, range);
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

LRESULT CALLBACK RangeProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("DateAccountRangeProc", LRESULT(0), [&] { return Dispatch(dlg, msg, wp, lp); });
}

} // namespace

int PickDateAccountRange(DATEACCOUNTRANGE* range)
{
    return RunPicker(8200, RangeProc, range);
}
