// The deferred-print queue (deferred.h): entries recorded with a copy of
// their parameter block, and the batch that prints them through the main
// window once the dialog's OK starts it.
#include "gxtk/db/prints/deferred.h"

#include <cstring>

#include "db/prints/deferred_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/message.h"
#include "gxtk/db/criteria/criteria.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winplace.h"

using namespace GXCore::ErrCodes;

namespace {

// Messages of table IDMT_DEFERRED.
constexpr short kNothingQueued = 1430;
constexpr short kRecorded = 1431;
constexpr short kClearing = 1432;

struct DEFERREDSTATE {
    HDLARRAY queue = nullptr;
    bool running = false;
    bool first = false;
    bool stop = false;
};
DEFERREDSTATE Deferred;

} // namespace

namespace deferred {

HDLARRAY Queue() noexcept
{
    return Deferred.queue;
}

short RemoveAt(long index, HWND list) noexcept
{
    DEFERREDPRINT entry{};
    if (short rc = HdlArrayGet(Deferred.queue, index, &entry)) return rc;
    if (short rc = HdlArrayDelete(&Deferred.queue, index)) return rc;
    if (entry.params) GlobalFree(entry.params);
    if (list) ListRemoveRowAt(list, Deferred.queue, index, TRUE);
    return 0;
}

} // namespace deferred

short DeferredPrintCreate() noexcept
{
    if (!Deferred.queue) Deferred.queue = HdlArrayNew(sizeof(DEFERREDPRINT), 0);
    return Deferred.queue ? 0 : GXERR_NOMEMORY;
}

void DeferredPrintFree() noexcept
{
    if (!Deferred.queue) return;
    for (long i = 0, n = HdlArrayCount(Deferred.queue); i < n; ++i) {
        DEFERREDPRINT entry{};
        if (HdlArrayGet(Deferred.queue, i, &entry) == 0 && entry.params) GlobalFree(entry.params);
    }
    HdlArrayFree(Deferred.queue);
    Deferred = DEFERREDSTATE{};
}

short DeferredPrintAdd(HINSTANCE module, int16_t dict, int16_t report, HGLOBAL params, const char* model,
                       uint32_t options) noexcept
{
    if (!Deferred.queue) return GXERR_HANDLE;
    DEFERREDPRINT entry{};
    if (model) lstrcpynA(entry.model, model, sizeof entry.model);
    entry.options = options;
    entry.report = report;
    entry.params = MemDuplicate(params);
    if (!entry.params) return GXERR_NOMEMORY;
    char name[sizeof(FHDENTRY::name)] = {};
    short rc = DictGetFileName(module, dict, report, name);
    if (rc == 0) {
        memcpy(entry.title, name, strnlen(name, sizeof name - 1));
        rc = HdlArrayAppend(&Deferred.queue, &entry);
    }
    if (rc) {
        GlobalFree(entry.params);
        return rc;
    }
    MsgShow(nullptr, kRecorded, IDMT_DEFERRED);
    return 0;
}

bool DeferredPrintClear() noexcept
{
    if (DeferredPrintCount() <= 0) return true;
    if (MsgShow(nullptr, kClearing, IDMT_DEFERRED) != IDOK) return false;
    while (HdlArrayCount(Deferred.queue) > 0)
        if (deferred::RemoveAt(0, nullptr)) break;
    return true;
}

void DeferredPrintRun(HWND target) noexcept
{
    if (!WinQueryCloseActive()) return;
    if (DeferredPrintCount() <= 0) {
        MsgShow(nullptr, kNothingQueued, IDMT_DEFERRED);
        return;
    }
    HWND to = target ? target : ModGetMainWindow();
    if (DlgRunModal(nullptr, IDD_DEFERRED, to, deferred::DialogProc, 0) != IDOK) return;
    Deferred.running = true;
    Deferred.first = true;
    Deferred.stop = false;
    for (long n = HdlArrayCount(Deferred.queue); n > 0; --n) {
        DEFERREDPRINT entry{};
        if (HdlArrayGet(Deferred.queue, 0, &entry)) break;
        REPORTRUNBLOCK run{};
        run.report = entry.report;
        memcpy(run.model, entry.model, sizeof run.model);
        run.params = entry.params;
        // The report is printed before the answer comes back.
        SendMessageA(to, GXM_REPORTREQ, RREQ_RUN, reinterpret_cast<LPARAM>(&run));
        if (Deferred.stop) break;
        if (deferred::RemoveAt(0, nullptr)) break;
        Deferred.first = false;
    }
    Deferred.running = false;
}

long DeferredPrintCount() noexcept
{
    return Deferred.queue ? HdlArrayCount(Deferred.queue) : 0;
}

bool DeferredPrintIsRunning() noexcept
{
    return Deferred.running;
}

bool DeferredPrintIsFirst() noexcept
{
    return Deferred.running ? Deferred.first : true;
}

void DeferredPrintStop() noexcept
{
    Deferred.stop = true;
}

short DeferredPrintGetPath(char* buffer) noexcept
{
    DEFERREDPRINT entry{};
    short rc = Deferred.queue ? HdlArrayGet(Deferred.queue, 0, &entry) : GXERR_HANDLE;
    if (rc == 0) memcpy(buffer, entry.model, sizeof entry.model);
    return rc;
}

uint32_t DeferredPrintGetParam() noexcept
{
    DEFERREDPRINT entry{};
    return Deferred.queue && HdlArrayGet(Deferred.queue, 0, &entry) == 0 ? entry.options : 0;
}
