// A stand-in back-end for the interface tests: the local back-end under
// another implementation number, which takes only the paths ending with its
// own extension, is shared when opened in mode 0, and writes every lock,
// registration and notice it receives to a journal the tests read. Notices
// of "other stations" are queued by the tests and handed out by Poll.
//
// Built twice: as vodexpipe.dll (number 3, "nt") and as vodexsql.dll
// (number 5, "sqlserver", which also takes the null path of a creation).
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include <windows.h>

#include "gxcore/failinfo.h"
#include "vodex/core/implmanager.h"
#include "vodex/core/local.h"
#include "vodex/core/vodexerr.h"

using namespace VodexCore;

namespace {

struct NOTICE {
    short code, number, wParam;
    int32_t lParam;
    short user;
    uint32_t modif;
};

std::string g_journal;
std::deque<NOTICE> g_incoming;

void Log(const char* fmt, ...)
{
    char line[160];
    va_list args;
    va_start(args, fmt);
    vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    g_journal += line;
    g_journal += ';';
}

class CTESTBASE : public VodexFile::CVXLOCAL {
public:
    using CVXLOCAL::CVXLOCAL;

    VODEXIMPLMANAGER* GetImplManager() override;

    short Connect(const char* path) override
    {
        if (!path) return TESTIMPL_TAKES_NULL ? 0 : 1;
        size_t n = std::strlen(path), e = std::strlen(TESTIMPL_EXT);
        return n >= e && lstrcmpiA(path + n - e, TESTIMPL_EXT) == 0 ? 0 : 1;
    }

    short Open(const char* path, short mode) override
    {
        short r = CVXLOCAL::Open(path, mode == 2 ? 2 : 1);
        if (r == 0) SetBaseMode(mode);
        Log("Open %d", mode);
        return r;
    }

    short Create(const char* path, short mode, uint32_t type, uint32_t creator, uint32_t size) override
    {
        Log("Create %d", mode);
        return CVXLOCAL::Create(path, mode, type, creator, size);
    }

    void SetBaseMode(short mode) override
    {
        m_nMode = mode;
        m_bMulti = mode == 0;
    }

    void LockFile(short file, short mode) override { Log("LockFile %d %d", file, mode); }
    void UnLockFile(short file, short mode) override { Log("UnLockFile %d %d", file, mode); }
    void LockRecord(short file, short mode, uint32_t rec) override
    {
        Log("LockRecord %d %d %lu", file, mode, (unsigned long)rec);
    }
    void UnLockRecord(short file, short mode, uint32_t rec) override
    {
        Log("UnLockRecord %d %d %lu", file, mode, (unsigned long)rec);
    }
    void LockVrac(short vrac, short mode) override { Log("LockVrac %d %d", vrac, mode); }
    void UnLockVrac(short vrac, short mode) override { Log("UnLockVrac %d %d", vrac, mode); }
    short IsFileLockDl(short file) override
    {
        Log("IsFileLockDl %d", file);
        return 1;
    }
    short IsFileLockMo(short file) override
    {
        Log("IsFileLockMo %d", file);
        return 1;
    }
    short IsRecLockMo(short file, uint32_t rec) override
    {
        Log("IsRecLockMo %d %lu", file, (unsigned long)rec);
        return 1;
    }
    void RegisterFile(short file) override { Log("RegisterFile %d", file); }

    void Notify(short number, short code, short wParam, short scope, int32_t lParam) override
    {
        if (code >= 4 && code <= 6) ValidRecord(number);
        if (code >= 7 && code <= 9 && !ValidPoub(number)) Fail(VXERR_BADVRACNUM, VXERR_BADVRACNUM);
        if (IsMulti() && (scope == 2 || scope == 3))
            Log("Send %d %d %d %ld", number, code, wParam, (long)lParam);
        if (scope == 1 || scope == 3) NotifyUser(1, code, number, wParam, lParam, 0, 0);
    }

    short Poll() override
    {
        BaseRestore();
        if (!IsMulti() || g_incoming.empty()) {
            BaseFin();
            return 1;
        }
        NOTICE n = g_incoming.front();
        g_incoming.pop_front();
        NotifyUser(1, n.code, n.number, n.wParam, n.lParam, n.user, n.modif);
        return 0;
    }
};

class CTESTFACTORY : public VODEXIMPLFACTORY {
public:
    CVODEX* NewBase(short nBase, VODEXNOTIFMANAGERINTF* notif) override
    {
        return new CTESTBASE(nBase, notif);
    }
    CCONNECTIONIMPL* NewConnection(CVODEX*) override
    {
        Fail(VXERR_BADFUNCTION, 0);
        return nullptr;
    }
};

class CTESTMANAGER : public VODEXIMPLMANAGER {
public:
    static CTESTMANAGER* s_instance;
    ~CTESTMANAGER() override
    {
        Log("Destroyed");
        if (s_instance == this) s_instance = nullptr;
    }
    const char* GetDescription() override { return TESTIMPL_DESC; }
    const char* GetIdentifier() override { return TESTIMPL_ID; }
    uint32_t GetVersion() override { return 0x10001; }
    short GetAcces() override { return TESTIMPL_NUMBER; }
    VODEXIMPLFACTORY* GetFactory() override
    {
        static CTESTFACTORY factory;
        return &factory;
    }
    void End() override { Log("End"); }
};

CTESTMANAGER* CTESTMANAGER::s_instance = nullptr;

VODEXIMPLMANAGER* CTESTBASE::GetImplManager()
{
    return CTESTMANAGER::s_instance;
}

} // namespace

extern "C" {

__declspec(dllexport) VODEXIMPLMANAGER* __cdecl VodexImplGetInstance()
{
    if (!CTESTMANAGER::s_instance) CTESTMANAGER::s_instance = new CTESTMANAGER;
    return CTESTMANAGER::s_instance;
}

// The journal of the calls received since the last reset.
__declspec(dllexport) const char* __cdecl TestImplJournal()
{
    return g_journal.c_str();
}

__declspec(dllexport) void __cdecl TestImplReset()
{
    g_journal.clear();
    g_incoming.clear();
}

// A notice from another station, handed out by the next Poll of a shared base.
__declspec(dllexport) void __cdecl TestImplQueueNotice(short code, short number, short wParam, int32_t lParam,
                                                       short user, uint32_t modif)
{
    g_incoming.push_back({code, number, wParam, lParam, user, modif});
}

} // extern "C"
