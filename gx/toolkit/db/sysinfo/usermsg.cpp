// The engine's notices of open bases, connected users and messages
// (UserNotify), and the dialogs that write (IDD_MSGSEND) and show
// (IDD_MSGRECEIVE) a message.
//
// A message that arrives while a pop-up window or a modal dialog is active
// is taken from the engine and not shown: a dialog opened under the user's
// work would take the keys meant for it.
#include <cstdio>
#include <cstring>

#include "db/sysinfo/sysinfo_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/db/sysinfo/sysconf.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "vodex/intf/vodexintf.h"

namespace {

constexpr int kMessageChars = 255;
constexpr int kNameSize = 256;

// The block a message dialog is run with; its user data holds its address.
struct MSGBLOCK {
    char to[kNameSize];
    char from[kNameSize];
    char text[kMessageChars + 1];
};

// Item n of the texts' list with the name in place of its "%s".
void Line(HWND dlg, int16_t id, unsigned short item, const char* name) noexcept
{
    char format[kResTextSize + 1] = {};
    ResGetIndString(nullptr, IDL_USERMSG, item, format);
    char line[kResTextSize + kNameSize + 1] = {};
    const char* at = strstr(format, "%s");
    if (at)
        snprintf(line, sizeof line, "%.*s%s%s", static_cast<int>(at - format), format, name, at + 2);
    else
        lstrcpynA(line, format, sizeof line);
    DlgSetText(dlg, id, line);
}

MSGBLOCK* Block(HWND dlg) noexcept
{
    MSGBLOCK* block = nullptr;
    return WinGetData(dlg, &block) == 0 ? block : nullptr;
}

bool Start(HWND dlg, LPARAM lp) noexcept
{
    auto* block = reinterpret_cast<MSGBLOCK*>(lp);
    if (!block || WinAllocData(dlg, sizeof block, &block)) return false;
    WinInitPosition(dlg);
    return true;
}

LRESULT SendDispatch(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    switch (msg) {
    case WM_INITDIALOG: {
        if (!Start(dlg, lp)) {
            DlgEndModeless(dlg, IDCANCEL);
            return 0;
        }
        MSGBLOCK* block = Block(dlg);
        Line(dlg, IDC_MSGTO, 1, block->to);
        Line(dlg, IDC_MSGFROM, 2, block->from);
        DlgSendItemMessage(dlg, IDC_MSGTEXT, EM_LIMITTEXT, kMessageChars, 0);
        return 0;
    }
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp || *reinterpret_cast<const int16_t*>(lp) != 0) return 0;
        if (id == IDOK) {
            MSGBLOCK* block = Block(dlg);
            if (!block || DlgGetTextLength(dlg, IDC_MSGTEXT) == 0) return 1;
            DlgGetTextN(dlg, IDC_MSGTEXT, block->text, sizeof block->text);
            DlgEndModeless(dlg, IDOK);
            return 1;
        }
        if (id == IDCANCEL) {
            DlgEndModeless(dlg, IDCANCEL);
            return 1;
        }
        return 0;
    }
    case WM_DESTROY:
        WinFreeDataIfAny(dlg);
        return 0;
    default:
        return 0;
    }
}

LRESULT ReceiveDispatch(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    switch (msg) {
    case WM_INITDIALOG: {
        if (!Start(dlg, lp)) {
            DlgEndModeless(dlg, IDCANCEL);
            return 0;
        }
        MSGBLOCK* block = Block(dlg);
        Line(dlg, IDC_MSGFROM, 2, block->from);
        DlgSetText(dlg, IDC_MSGTEXT, block->text);
        return 0;
    }
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp || *reinterpret_cast<const int16_t*>(lp) != 0 || (id != IDOK && id != IDCANCEL)) return 0;
        DlgEndModeless(dlg, IDOK);
        return 1;
    }
    case WM_DESTROY:
        WinFreeDataIfAny(dlg);
        return 0;
    default:
        return 0;
    }
}

LRESULT CALLBACK MsgSendProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("MsgSendProc", LRESULT(0), [&] { return SendDispatch(dlg, msg, wp, lp); });
}

LRESULT CALLBACK MsgReceiveProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("MsgReceiveProc", LRESULT(0), [&] { return ReceiveDispatch(dlg, msg, wp, lp); });
}

void Forward(UINT msg, int16_t base, int16_t value) noexcept
{
    HWND w = WinFindChild(IDD_SYSCONF, 0, nullptr);
    if (!w) return;
    SYSCONFNOTE note{base, value};
    SendMessageA(w, msg, 0, reinterpret_cast<LPARAM>(&note));
}

// No message over a pop-up: neither a toolkit pop-up nor a modal dialog or
// a message box of the main window.
bool MayShow(HWND main) noexcept
{
    HWND active = WinGetActive();
    if (active && WinIsPopup(active)) return false;
    return !main || GetLastActivePopup(main) == main;
}

void Receive(int16_t base, HWND main)
{
    short sender = 0;
    MSGBLOCK block{};
    short rc = VX_ReceiveMessage(base, &sender, block.text);
    FailCbErr(rc);
    if (rc != 0 || !MayShow(main)) return;
    FailCbErr(VX_GetUserIDName(base, sender, block.from));
    DlgRunModal(nullptr, IDD_MSGRECEIVE, main, MsgReceiveProc, reinterpret_cast<LPARAM>(&block));
}

void Send(HDLARRAY* recipients)
{
    if (HdlArrayCount(*recipients) <= 0) return;
    USERREF first{};
    if (short rc = HdlArrayGet(*recipients, 0, &first)) GXCore::ThrowFail(rc);
    short own = 0;
    MSGBLOCK block{};
    FailCbErr(VX_GetUser(first.base, &own));
    FailCbErr(VX_GetUserIDName(first.base, first.user, block.to));
    FailCbErr(VX_GetUserIDName(first.base, own, block.from));
    int result = DlgRunModal(nullptr, IDD_MSGSEND, nullptr, MsgSendProc, reinterpret_cast<LPARAM>(&block));
    if (result != IDOK || !block.text[0]) return;
    for (long i = 0, n = HdlArrayCount(*recipients); i < n; ++i) {
        USERREF to{};
        if (short rc = HdlArrayGet(*recipients, i, &to)) GXCore::ThrowFail(rc);
        FailCbErr(VX_SendMessage(to.base, to.user, block.text));
    }
}

} // namespace

void UserNotify(int16_t kind, int16_t base, int16_t value, HWND mainWindow) noexcept
{
    switch (kind) {
    case USERNOTE_OPENED:
        sysinfo::Shown([&] { FailCbErr(VX_RegisterMessage(base)); });
        Forward(GXM_SYSBASEOPENED, base, value);
        return;
    case USERNOTE_CLOSING: {
        VX_UnRegisterMessage(base);
        HWND w = WinFindChild(IDD_SYSCONF, 0, nullptr);
        if (!w) return;
        short count = 0;
        if (VX_GetNbOpenBase(&count) == 0 && count == 1)
            WinClose(w);
        else
            Forward(GXM_SYSBASECLOSING, base, value);
        return;
    }
    case USERNOTE_CONNECTED:
        Forward(GXM_SYSUSERCONNECTED, base, value);
        return;
    case USERNOTE_GONE:
        Forward(GXM_SYSUSERGONE, base, value);
        return;
    case USERNOTE_MESSAGE:
        sysinfo::Shown([&] { Receive(base, mainWindow); });
        return;
    default:
        return;
    }
}

void UserMsgSend(HWND window) noexcept
{
    HDLARRAY recipients = HdlArrayNew(sizeof(USERREF), 0);
    if (!recipients) {
        MsgShow(nullptr, GXCore::ErrCodes::GXERR_NOMEMORY, IDMT_BASE);
        return;
    }
    HWND list = DlgGetItem(window, IDC_SYSUSERLIST);
    if (list) ListForEachSelected(list, window, IDC_SYSUSERLIST, LREQ_SELECTEDROW, &recipients);
    sysinfo::Shown([&] { Send(&recipients); });
    HdlArrayFree(recipients);
}
