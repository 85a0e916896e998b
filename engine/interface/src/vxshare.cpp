// C API: users, locks, notifications, messages and the small base queries
// that go with sharing a base.
//
// Locks reach the back-end only on a shared base (IsMulti) and never for a
// temporary file; on any other base they do nothing and the lock queries
// answer 0.
#include <cstring>
#include <vector>

#include "vxcall.h"

using namespace VodexIntf;
using namespace VodexCore;

namespace {

template <class F> short FileLock(short base, short op, short file, F&& lock)
{
    return Call(base, op, file, [&](CVODEX& vx) {
        vx.ValidRecord(file);
        if (vx.IsMulti() && !IsTmp(file)) lock(vx);
    });
}

template <class F> short VracLock(short base, short op, short vrac, F&& lock)
{
    return Call(base, op, vrac, [&](CVODEX& vx) {
        if (!vx.ValidPoub(vrac)) Fail(VXERR_BADVRACNUM, VXERR_BADVRACNUM);
        if (vx.IsMulti()) lock(vx);
    });
}

template <class F> short LockQuery(short base, short op, short file, F&& query)
{
    return Call(base, op, file, [&](CVODEX& vx) -> short {
        vx.ValidRecord(file);
        if (!vx.IsMulti() || IsTmp(file)) return 0;
        return query(vx);
    });
}

} // namespace

extern "C" {

// ---- locks -----------------------------------------------------------------------------------

short WINAPI VX_LockFile(short base, short file, short mode)
{
    return FileLock(base, VXOP_LOCKFILE, file, [&](CVODEX& vx) { vx.LockFile(file, mode); });
}

short WINAPI VX_UnLockFile(short base, short file, short mode)
{
    return FileLock(base, VXOP_UNLOCKFILE, file, [&](CVODEX& vx) { vx.UnLockFile(file, mode); });
}

short WINAPI VX_LockRecord(short base, short file, short mode, uint32_t pos)
{
    return FileLock(base, VXOP_LOCKRECORD, file, [&](CVODEX& vx) { vx.LockRecord(file, mode, pos); });
}

short WINAPI VX_UnLockRecord(short base, short file, short mode, uint32_t pos)
{
    return FileLock(base, VXOP_UNLOCKRECORD, file, [&](CVODEX& vx) { vx.UnLockRecord(file, mode, pos); });
}

short WINAPI VX_LockVrac(short base, short vrac, short mode)
{
    return VracLock(base, VXOP_LOCKVRAC, vrac, [&](CVODEX& vx) { vx.LockVrac(vrac, mode); });
}

short WINAPI VX_UnLockVrac(short base, short vrac, short mode)
{
    return VracLock(base, VXOP_UNLOCKVRAC, vrac, [&](CVODEX& vx) { vx.UnLockVrac(vrac, mode); });
}

short WINAPI VX_IsFileLockDl(short base, short file)
{
    return LockQuery(base, VXOP_ISFILELOCKDL, file, [&](CVODEX& vx) { return vx.IsFileLockDl(file); });
}

short WINAPI VX_IsFileLockMo(short base, short file)
{
    return LockQuery(base, VXOP_ISFILELOCKMO, file, [&](CVODEX& vx) { return vx.IsFileLockMo(file); });
}

short WINAPI VX_IsRecLockMo(short base, short file, uint32_t pos)
{
    return LockQuery(base, VXOP_ISRECLOCKMO, file, [&](CVODEX& vx) { return vx.IsRecLockMo(file, pos); });
}

short WINAPI VX_GetFileLockDesc(short base, short selector, tagFILELOCKDESC* desc)
{
    return Call(base, VXOP_GETFILELOCKDESC, 0, [&](CVODEX& vx) {
        Need(desc);
        vx.GetFileLockDesc(selector, desc);
    });
}

// ---- notices -----------------------------------------------------------------------------------

short WINAPI VX_Notify(short base, short number, short code, short wParam, short scope, int32_t lParam)
{
    return Call(base, VXOP_NOTIFY, number,
                [&](CVODEX& vx) { vx.Notify(number, code, wParam, scope, lParam); });
}

short WINAPI VX_Poll(short base)
{
    // No bracket around the back-end's Poll: it makes its own.
    return Call([&]() -> short {
        VODEXMANAGER& m = VODEXMANAGER::Get();
        if (base != -1) {
            CVODEX* vx = m.GetBase(base);
            vx->InitProc(VXOP_POLL, 0);
            return vx->Poll();
        }
        // Every base open when the walk begins is polled once; a base that a
        // notice's handler closed meanwhile is skipped.
        std::vector<short> open;
        const short count = m.GetNbOpenBase();
        for (short i = 0; i < count; ++i) open.push_back(m.GetIndOpenBase(i));
        short r = 1;
        for (short b : open) {
            CVODEX* vx = nullptr;
            try {
                vx = m.GetBase(b);
            } catch (const GXCore::FAILINFO&) {
                continue;
            }
            vx->InitProc(VXOP_POLL, 0);
            if (vx->Poll() == 0) r = 0;
        }
        return r;
    });
}

short WINAPI VX_GetModif(short base, uint32_t* modif)
{
    return Call(base, VXOP_GETMODIF, 0, [&](CVODEX& vx) {
        Need(modif);
        *modif = vx.GetModif();
    });
}

short WINAPI VX_RegisterFile(short base, short file)
{
    return Call(base, VXOP_REGISTERFILE, file, [&](CVODEX& vx) {
        vx.ValidRecord(file);
        if (!IsTmp(file)) vx.RegisterFile(file);
    });
}

short WINAPI VX_UnRegisterFile(short base, short file)
{
    return Call(base, VXOP_UNREGISTERFILE, file, [&](CVODEX& vx) {
        vx.ValidRecord(file);
        if (!IsTmp(file)) vx.UnRegisterFile(file);
    });
}

// ---- users and messages ------------------------------------------------------------------------------

short WINAPI VX_GetUser(short base, short* user)
{
    return Call(base, VXOP_GETUSER, 0, [&](CVODEX& vx) {
        Need(user);
        *user = vx.GetUser();
    });
}

short WINAPI VX_GetUserNb(short base, short* count)
{
    return Call(base, VXOP_GETUSERNB, 0, [&](CVODEX& vx) {
        Need(count);
        *count = vx.GetUserNb();
    });
}

short WINAPI VX_GetUserName(short base, char* text)
{
    return Call(base, VXOP_GETUSERNAME, 0, [&](CVODEX& vx) {
        Need(text);
        vx.GetUserName(text);
    });
}

short WINAPI VX_GetUserIDName(short base, short user, char* text)
{
    return Call(base, VXOP_GETUSERIDNAME, 0, [&](CVODEX& vx) {
        Need(text);
        if (user == vx.GetUser())
            vx.GetUserName(text);
        else
            vx.GetUserIDName(user, text);
    });
}

short WINAPI VX_GetUserConnected(short base, short* count, short* users)
{
    return Call(base, VXOP_GETUSERCONNECTED, 0, [&](CVODEX& vx) {
        Need(count);
        Need(users);
        vx.GetUserConnected(count, users);
    });
}

short WINAPI VX_GetUserDesc(short base, short user, tagUSERDESC* desc)
{
    return Call(base, VXOP_GETUSERCONNECTED, 0, [&](CVODEX& vx) {
        Need(desc);
        if (user != vx.GetUser()) {
            vx.GetUserDesc(user, desc);
            return;
        }
        const char* name = vx.GetApplName();
        std::memset(desc->szName, 0, sizeof desc->szName);
        std::strncpy(desc->szName, name ? name : "", sizeof desc->szName);
        desc->szName[sizeof desc->szName - 1] = 0;
        desc->nState = 0;
    });
}

short WINAPI VX_RegisterUser(short base)
{
    return Call(base, VXOP_REGISTERUSER, 0, [&](CVODEX& vx) { vx.RegisterUser(); });
}

short WINAPI VX_UnRegisterUser(short base)
{
    return Call(base, VXOP_UNREGISTERUSER, 0, [&](CVODEX& vx) { vx.UnRegisterUser(); });
}

short WINAPI VX_RegisterMessage(short base)
{
    return Call(base, VXOP_REGISTERMESSAGE, 0, [&](CVODEX& vx) { vx.RegisterMessage(); });
}

short WINAPI VX_UnRegisterMessage(short base)
{
    return Call(base, VXOP_UNREGISTERMESSAGE, 0, [&](CVODEX& vx) { vx.UnRegisterMessage(); });
}

short WINAPI VX_SendMessage(short base, short user, const char* text)
{
    return Call(base, VXOP_SENDMESSAGE, 0, [&](CVODEX& vx) {
        Need(text);
        vx.SendMessage(user, text);
    });
}

short WINAPI VX_ReceiveMessage(short base, short* sender, char* text)
{
    return Call(base, VXOP_RECEIVEMESSAGE, 0, [&](CVODEX& vx) {
        Need(sender);
        Need(text);
        return vx.ReceiveMessage(sender, text);
    });
}

// ---- base queries ----------------------------------------------------------------------------------

short WINAPI VX_GetCreatMode(short base, short* mode)
{
    return Call(base, VXOP_GETCREATMODE, 0, [&](CVODEX& vx) {
        Need(mode);
        *mode = vx.GetCreatMode();
    });
}

short WINAPI VX_GetAcces(short base, short* acces)
{
    return Call(base, VXOP_NONE, 0, [&](CVODEX& vx) {
        Need(acces);
        VODEXIMPLMANAGER* impl = vx.GetImplManager();
        if (!impl) Fail(VXERR_NOIMPLEMENTATION, VXERR_NOIMPLEMENTATION);
        *acces = impl->GetAcces();
    });
}

short WINAPI VX_GetServeurDesc(short base, char* text)
{
    return Call(base, VXOP_GETSERVEURDESC, 0, [&](CVODEX& vx) {
        Need(text);
        vx.GetServeurDesc(text);
    });
}

short WINAPI VX_SetInterface(short base, short flags)
{
    return Call(base, VXOP_NONE, 0, [&](CVODEX& vx) { vx.SetInterface(flags); });
}

short WINAPI VX_GetInterface(short base)
{
    return Call(base, VXOP_NONE, 0, [&](CVODEX& vx) { return vx.GetInterface(); });
}

short WINAPI VX_SetGrowSize(short base, uint32_t step)
{
    return Call(base, VXOP_SETGROWSIZE, 0, [&](CVODEX& vx) { vx.SetGrowSize(step); });
}

short WINAPI VX_GetGrowSize(short base, uint32_t* step)
{
    return Call(base, VXOP_GETGROWSIZE, 0, [&](CVODEX& vx) {
        Need(step);
        *step = vx.GetGrowSize();
    });
}

short WINAPI VX_WalkTree(short base, short index, uint32_t* count)
{
    return Call(base, VXOP_WALKTREE, 0, [&](CVODEX& vx) {
        Need(count);
        vx.ValidIndex(index);
        *count = vx.WalkTree(index);
    });
}

short WINAPI VX_IsValidPos(short base, short file, uint32_t pos)
{
    return Call(base, VXOP_ISVALIDPOS, 0, [&](CVODEX& vx) { return vx.IsValidPos(file, pos); });
}

short WINAPI VX_GetNbOpenBase(short* count)
{
    short n = 0;
    Call([&] {
        if (VODEXMANAGER* m = VODEXMANAGER::Existing()) n = m->GetNbOpenBase();
    });
    if (count) *count = n;
    return 0;
}

short WINAPI VX_GetIndBaseRef(short n, short* base)
{
    return Call([&] {
        Need(base);
        *base = VODEXMANAGER::Get().GetIndOpenBase(n);
    });
}

} // extern "C"
