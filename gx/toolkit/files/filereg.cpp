// Registrations of windows for database files and their deliveries.
#include "gxtk/files/filereg.h"

#include <vector>

#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/hdlarray.h"
#include "gxtk/base/procguard.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/winstate.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

namespace {

struct FILEREG {
    HWND window; // null: the main window
    int16_t base;
    int16_t file; // ~n for parameter record n
    uint32_t stamp;
};

HDLARRAY Regs;
HHOOK DestroyHook;

FILEREG At(long i) noexcept
{
    FILEREG r{};
    HdlArrayGet(Regs, i, &r);
    return r;
}

// Removes the matching registrations; the engine subscription of each
// file registration goes with it.
short Remove(HWND window, short file, short base, bool anyFile) noexcept
{
    if (!Regs) return GXERR_HANDLE;
    for (long i = 0; i < HdlArrayCount(Regs);) {
        FILEREG r = At(i);
        if (r.window == window && (anyFile || (r.base == base && r.file == file))) {
            if (r.file >= 0) VX_UnRegisterFile(r.base, r.file);
            if (short rc = HdlArrayDelete(&Regs, i)) return rc;
        } else {
            ++i;
        }
    }
    return 0;
}

LRESULT CALLBACK OnDestroy(int code, WPARAM wp, LPARAM lp)
{
    // The next hook runs whatever happens here.
    if (code == HCBT_DESTROYWND)
        GxProcGuard("OnDestroy", [&] { WinUnregisterAll(reinterpret_cast<HWND>(wp)); });
    return CallNextHookEx(DestroyHook, code, wp, lp);
}

// The record of a notification, read once per delivery.
class RecordBlock {
public:
    bool ReadRecord(short base, short file, int32_t position) noexcept
    {
        unsigned short length = 0;
        short index = 0;
        if (VX_GetRecordLen(base, file, &length) || !Alloc(length)) return false;
        return VX_GetIndIndex(base, file, 0, &index) == 0 &&
               VX_SetRecordPos(base, index, static_cast<uint32_t>(position), data.data()) == 0;
    }
    bool ReadParam(short base, short number, unsigned short size) noexcept
    {
        return Alloc(size) && VX_LitVrac(base, number, size, data.data()) == 0;
    }
    void* Get() noexcept { return data.data(); }
    size_t Size() const noexcept { return data.size(); }

private:
    bool Alloc(size_t size) noexcept
    {
        return GXCore::Boundary([&] { data.assign(size ? size : 1, 0); }) == 0;
    }
    std::vector<unsigned char> data;
};

enum class Read { None, Record, Param };

void Deliver(UINT message, short base, short file, short flag, uint32_t stamp, FILENOTIFY block, Read read,
             unsigned short size) noexcept
{
    if (!Regs) return;
    RecordBlock record;
    bool haveRecord = false;
    for (long i = 0; i < HdlArrayCount(Regs);) {
        FILEREG r = At(i);
        if (r.base != base || r.file != file || (flag != 0 && stamp < r.stamp)) {
            ++i;
            continue;
        }
        WPARAM wp = file;
        if (read != Read::None) {
            if (!haveRecord) {
                haveRecord = read == Read::Record ? record.ReadRecord(base, file, block.position)
                                                  : record.ReadParam(base, block.file, size);
                if (!haveRecord) return;
            }
            block.record = record.Get();
            wp = record.Size();
        }
        long before = 0;
        for (long j = 0; j < i; ++j)
            if (At(j).window == r.window) ++before;
        long count = HdlArrayCount(Regs);
        HWND target = r.window ? r.window : ModGetMainWindow();
        FILENOTIFY copy = block;
        if (SendMessageA(target, message, wp, reinterpret_cast<LPARAM>(&copy))) return;
        long now = HdlArrayCount(Regs);
        // The window dropped its registrations (it closed): the one after
        // the current now stands before-count places earlier.
        if (now < count)
            i -= before;
        else
            ++i;
    }
}

} // namespace

bool WinFileRegInit() noexcept
{
    if (!Regs) Regs = HdlArrayNew(sizeof(FILEREG), 0);
    if (Regs && !DestroyHook)
        DestroyHook = SetWindowsHookExA(WH_CBT, OnDestroy, nullptr, GetCurrentThreadId());
    return Regs != nullptr;
}

void WinFileRegFree() noexcept
{
    if (DestroyHook) UnhookWindowsHookEx(DestroyHook);
    DestroyHook = nullptr;
    if (Regs) HdlArrayFree(Regs);
    Regs = nullptr;
}

long WinFileRegCount() noexcept
{
    return Regs ? HdlArrayCount(Regs) : 0;
}

short WinRegisterFile(HWND window, short file, short base) noexcept
{
    if (!Regs) return GXERR_HANDLE;
    FILEREG r{window, base, file, 0};
    VX_GetModif(base, &r.stamp);
    VX_RegisterFile(base, file);
    return HdlArrayAppend(&Regs, &r);
}

short WinRegisterNotify(HWND window, short recordNumber, short base) noexcept
{
    if (!Regs) return GXERR_HANDLE;
    FILEREG r{window, base, static_cast<int16_t>(~recordNumber), 0};
    return HdlArrayAppend(&Regs, &r);
}

short WinUnregisterFile(HWND window, short file, short base) noexcept
{
    return Remove(window, file, base, false);
}

short WinUnregisterNotify(HWND window, short recordNumber, short base) noexcept
{
    return Remove(window, static_cast<short>(~recordNumber), base, false);
}

void WinUnregisterAll(HWND window) noexcept
{
    if (window) Remove(window, 0, 0, true);
}

short WinRefreshFileRegistration(HWND window, short file, short base) noexcept
{
    if (!Regs) return GXERR_HANDLE;
    short rc = 0;
    for (long i = 0, n = HdlArrayCount(Regs); i < n; ++i) {
        FILEREG r = At(i);
        if (r.window != window || r.base != base || r.file != file) continue;
        VX_UnRegisterFile(base, file);
        rc = VX_GetModif(base, &r.stamp);
        if (short s = HdlArraySet(Regs, i, &r)) rc = s;
        if (short e = VX_RegisterFile(base, file)) rc = e;
    }
    return rc;
}

void WinNotifyRecordInserted(short base, short file, short flag, uint32_t stamp, int32_t position) noexcept
{
    Deliver(WM_GX_RECINSERTED, base, file, flag, stamp, FILENOTIFY{base, file, flag, position, nullptr, 0},
            Read::Record, 0);
}

void WinNotifyRecordUpdated(short base, short file, short flag, short detail, uint32_t stamp,
                            int32_t position) noexcept
{
    Deliver(WM_GX_RECUPDATED, base, file, flag, stamp,
            FILENOTIFY{base, file, flag, position, nullptr, detail}, Read::Record, 0);
}

void WinNotifyRecordDeleted(short base, short file, short flag, uint32_t stamp, int32_t position) noexcept
{
    Deliver(WM_GX_RECDELETED, base, file, flag, stamp, FILENOTIFY{base, file, flag, position, nullptr, 0},
            Read::None, 0);
}

void WinNotifyParamChanged(short base, short recordNumber, short flag, unsigned short size, uint32_t stamp,
                           int32_t position) noexcept
{
    Deliver(WM_GX_PARAMCHANGED, base, static_cast<short>(~recordNumber), flag, stamp,
            FILENOTIFY{base, recordNumber, flag, position, nullptr, 0}, Read::Param, size);
}
