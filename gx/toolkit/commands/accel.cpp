// The application accelerator table and its copies in handle arrays.
#include "base/toolkitstate.h"
#include "gxtk/toolkit.h"

HDLARRAY AccelToArray(HACCEL table) noexcept
{
    int n = table ? CopyAcceleratorTableA(table, nullptr, 0) : 0;
    if (n <= 0) return nullptr;
    HDLARRAY a = HdlArrayNew(sizeof(ACCEL), n);
    if (!a) return nullptr;
    auto* p = static_cast<ACCEL*>(HdlArrayLock(a, 0));
    if (p) CopyAcceleratorTableA(table, p, n);
    HdlArrayUnlock(a);
    if (!p) {
        HdlArrayFree(a);
        return nullptr;
    }
    return a;
}

HACCEL AccelFromArray(HDLARRAY entries) noexcept
{
    long n = HdlArrayCount(entries);
    if (n <= 0) return nullptr;
    auto* p = static_cast<ACCEL*>(HdlArrayLock(entries, 0));
    HACCEL t = p ? CreateAcceleratorTableA(p, static_cast<int>(n)) : nullptr;
    HdlArrayUnlock(entries);
    return t;
}

void AccelInstall(HACCEL table) noexcept
{
    HDLARRAY entries = AccelToArray(table);
    if (table) DestroyAcceleratorTable(table);
    if (!entries) return;
    bool ok = true;
    if (HACCEL old = Toolkit.appAccel) {
        // Entries marked FNOINVERT survive the replacement of the table.
        if (HDLARRAY kept = AccelToArray(old)) {
            ACCEL a;
            for (long i = 0, n = HdlArrayCount(kept); ok && i < n; ++i)
                if (HdlArrayGet(kept, i, &a) == 0 && (a.fVirt & FNOINVERT))
                    ok = HdlArrayAppend(&entries, &a) == 0;
            HdlArrayFree(kept);
        }
        if (ok) {
            DestroyAcceleratorTable(old);
            Toolkit.appAccel = nullptr;
        }
    }
    if (ok) Toolkit.appAccel = AccelFromArray(entries);
    HdlArrayFree(entries);
}

HACCEL GxGetAccelerators() noexcept
{
    return Toolkit.appAccel;
}

bool AccelFindCommand(HACCEL table, WORD command, WORD* key, BYTE* flags) noexcept
{
    HDLARRAY a = AccelToArray(table ? table : Toolkit.appAccel);
    bool found = false;
    ACCEL e;
    for (long i = 0, n = HdlArrayCount(a); !found && i < n; ++i) {
        if (HdlArrayGet(a, i, &e) == 0 && e.cmd == command) {
            found = true;
            if (key) *key = e.key;
            if (flags) *flags = e.fVirt;
        }
    }
    HdlArrayFree(a);
    return found;
}
