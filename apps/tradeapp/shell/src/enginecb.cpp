// The engine's notification callback: progress, waits and the changes of
// other stations turned into displays and messages to the open screens.
// It runs on the user-interface thread, from inside engine calls and from
// VX_Poll; whatever reads records keeps the interrupted call's positions
// (VX_Save, VX_Restore).
#include <string>

#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/db/sysinfo/sysconf.h"
#include "gxtk/files/filereg.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/busy.h"
#include "tradeshell/mainwnd.h"
#include "tradeshell/module.h"
#include "tradeshell/shellhooks.h"
#include "tradeshell/winops.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

namespace {

// The wait kinds of codes 1 to 3 when p3 is -1.
constexpr short kWaitProgress = 100, kWaitCursor = 101, kWaitMessage = 104;
// The document headers: their deletions reach screens only as code 1256.
constexpr short kFileDocEntete = 36;
constexpr short kMsgTableEngine = 10;
// A server error text, shown as it comes ("%s").
constexpr short kMsgSqlText = -2714;
// Steps of the busy window's progress for each engine step.
constexpr int32_t kProgressStep = 512;

// The work with the engine's contexts kept; skipped when they cannot be.
template <class F> void WithSavedContext(F&& work)
{
    HGLOBAL saved = VX_Save();
    if (!saved) return;
    struct Restore {
        HGLOBAL h;
        ~Restore() { VX_Restore(h); }
    } restore{saved};
    work();
}

short WaitBegin(short p2, int32_t p3)
{
    if (p3 != -1) {
        LockWaitBegin(ModGetMainWindow());
    } else if (p2 == kWaitCursor) {
        BusyCursor(2);
    } else if (p2 == kWaitMessage) {
        char text[kResTextSize];
        GrowNoteBegin(ModGetMainWindow(), ResGetString(IDS_WAITMESSAGE, text));
    }
    return 0;
}

short WaitStep(short p2, int32_t p3)
{
    if (p3 != -1) return LockWaitCancelled() ? 1 : 0;
    switch (p2) {
    case kWaitProgress:
        BusySetProgress(BusyGetPosition() + kProgressStep);
        return BusyPoll() == IDCANCEL ? 1 : 0;
    case kWaitCursor:
        return BusyPoll() == IDCANCEL ? 1 : 0;
    case kWaitMessage:
        GrowNoteUpdate();
        return 0;
    default:
        return 0;
    }
}

short WaitEnd(short p2, int32_t p3)
{
    if (p3 != -1)
        LockWaitEnd();
    else if (p2 == kWaitCursor)
        BusyCursor(3);
    else if (p2 == kWaitMessage)
        GrowNoteEnd();
    return 0;
}

short Dispatch(short base, short code, short p1, short p2, LPARAM lParam, short p4, uint32_t p5)
{
    // Every code but 15 carries a 32-bit number (a wait kind, a record mark);
    // 15 carries the address of its text.
    const int32_t p3 = static_cast<int32_t>(lParam);
    // The base numbers outlive the closing: a late notice still finds its base.
    const bool commercial = base == CommercialDbHandle;
    switch (code) {
    case VXMSG_WAITBEGIN:
        return WaitBegin(p2, p3);
    case VXMSG_WAITSTEP:
        return WaitStep(p2, p3);
    case VXMSG_WAITEND:
        return WaitEnd(p2, p3);
    case VXNOTIFY_RECINSERT:
    case VXNOTIFY_VRAC7:
        // The scheduled communications' own file (60) is left out with them.
        WithSavedContext([&] { WinNotifyRecordInserted(base, p1, p4, p5, p3); });
        return 0;
    case VXNOTIFY_RECUPDATE:
        WithSavedContext([&] { WinNotifyRecordUpdated(base, p1, p4, p2, p5, p3); });
        return 0;
    case VXNOTIFY_RECDELETE:
        // Document headers go away and come back during a transformation:
        // their screens hear only the final deletion (1256).
        if (commercial && p1 == kFileDocEntete) return 0;
        WithSavedContext([&] { WinNotifyRecordDeleted(base, p1, p4, p5, p3); });
        return 0;
    case kNoteDeleteAll:
        WithSavedContext([&] { WinNotifyRecordDeleted(base, p1, p4, p5, p3); });
        return 0;
    case VXNOTIFY_VRACWRITE:
        WithSavedContext(
            [&] { WinNotifyParamChanged(base, p1, p4, static_cast<unsigned short>(p2), p5, p3); });
        return 0;
    case USERNOTE_OPENED:
    case USERNOTE_CLOSING:
    case USERNOTE_CONNECTED:
    case USERNOTE_GONE:
    case USERNOTE_MESSAGE:
        UserNotify(code, base, p2, ModGetMainWindow());
        return 0;
    case VXMSG_SQLERROR:
        MsgShow(nullptr, kMsgSqlText, IDMT_SHELL, reinterpret_cast<const char*>(lParam));
        return 0;
    case 18:
        MsgShow(nullptr, p2, kMsgTableEngine);
        return 0;
    case kNoteServerGone:
        // A dialog is up: its own engine call reports the failure.
        if (AppHasOtherTopWindows()) return 0;
        if (commercial || base == AccountingDbHandle) {
            if (auto f = ShellHooks().closeCompany) f();
            MsgShow(nullptr, kNoteServerGone, kMsgTableEngine);
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace

short CALLBACK EngineCallback(short base, short code, short p1, short p2, LPARAM p3, short p4, uint32_t p5)
{
    return GxProcGuard("EngineCallback", short(0), [&] { return Dispatch(base, code, p1, p2, p3, p4, p5); });
}
