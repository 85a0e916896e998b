// A stand-in back-end for the interface tests: the local back-end under
// another implementation number, which takes only the paths ending with its
// own extension, is shared when opened in mode 0, and writes every lock,
// registration, notice and message sent it receives to a journal the tests
// read. Notices of "other stations" are queued by the tests and handed out
// by Poll; so are the messages they send. The connected users of each base,
// this station's own user, the server's description and the base's space
// are set by the tests, and so are the file locks and releases it refuses.
//
// Built twice: as vodexpipe.dll (number 3, "nt") and as vodexsql.dll
// (number 5, "sqlserver", which also takes the null path of a creation).
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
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

struct USER {
    short number = 0; // 0: an empty slot
    std::string name, appl;
    int32_t state = 0;
};
constexpr int kUserSlots = 64;
struct BASEUSERS {
    USER slots[kUserSlots];
};
struct MESSAGE {
    short sender;
    std::string text;
};

std::string g_journal;
std::deque<NOTICE> g_incoming;
// By base number.
std::map<short, BASEUSERS> g_users;
std::map<short, std::deque<MESSAGE>> g_messages;
short g_ownUser = 1;
std::string g_ownName;
std::string g_server = "Serveur de test";
uint32_t g_baseLen = 0, g_baseFree = 0; // 0, 0: the base's own
short g_failSendTo = 0, g_failSendCode = 0;
// Lock calls refused, by "LockFile 37" (the journal's words): the code.
std::map<std::string, short> g_refusals;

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
        m_nUser = g_ownUser;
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

    void LockFile(short file, short mode) override
    {
        Log("LockFile %d %d", file, mode);
        Refuse("LockFile", file);
    }
    void UnLockFile(short file, short mode) override
    {
        Log("UnLockFile %d %d", file, mode);
        Refuse("UnLockFile", file);
    }
    static void Refuse(const char* call, short file)
    {
        auto it = g_refusals.find(std::string(call) + " " + std::to_string(file));
        if (it != g_refusals.end()) Fail(it->second, it->second);
    }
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

    uint32_t GetBaseLen() override { return g_baseLen || g_baseFree ? g_baseLen : CVXLOCAL::GetBaseLen(); }
    uint32_t GetBaseFree() override { return g_baseLen || g_baseFree ? g_baseFree : CVXLOCAL::GetBaseFree(); }
    void GetServeurDesc(char* text) override { std::strcpy(text, g_server.c_str()); }

    void GetUserName(char* text) override { std::strcpy(text, g_ownName.c_str()); }
    short GetUserNb() override
    {
        short n = 0;
        for (const USER& u : g_users[GetnBase()].slots) n += u.number != 0;
        return n;
    }
    void GetUserIDName(short user, char* text) override { std::strcpy(text, Find(user).name.c_str()); }
    void GetUserDesc(short user, tagUSERDESC* desc) override
    {
        const USER& u = Find(user);
        std::memset(desc, 0, sizeof *desc);
        std::strncpy(desc->szName, u.appl.c_str(), sizeof desc->szName - 1);
        desc->nState = u.state;
    }
    void GetUserConnected(short* count, short* users) override
    {
        *count = 0;
        const BASEUSERS& b = g_users[GetnBase()];
        for (int i = 0; i < kUserSlots; ++i) {
            users[i] = b.slots[i].number;
            *count += b.slots[i].number != 0;
        }
    }
    void RegisterUser() override { Log("RegisterUser %d", GetnBase()); }
    void UnRegisterUser() override { Log("UnRegisterUser %d", GetnBase()); }
    void RegisterMessage() override { Log("RegisterMessage %d", GetnBase()); }
    void UnRegisterMessage() override { Log("UnRegisterMessage %d", GetnBase()); }
    void SendMessage(short user, const char* text) override
    {
        if (user == g_failSendTo && g_failSendCode) Fail(g_failSendCode, g_failSendCode);
        Log("SendMessage %d %d %s", GetnBase(), user, text);
    }
    short ReceiveMessage(short* sender, char* text) override
    {
        std::deque<MESSAGE>& q = g_messages[GetnBase()];
        if (q.empty()) return 1;
        *sender = q.front().sender;
        std::strcpy(text, q.front().text.c_str());
        q.pop_front();
        Log("ReceiveMessage %d %d", GetnBase(), *sender);
        return 0;
    }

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

private:
    const USER& Find(short user)
    {
        for (const USER& u : g_users[GetnBase()].slots)
            if (u.number && u.number == user) return u;
        Fail(VXERR_UNKNOWNUSER, VXERR_UNKNOWNUSER);
        static USER none;
        return none;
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
    g_users.clear();
    g_messages.clear();
    g_ownUser = 1;
    g_ownName.clear();
    g_server = "Serveur de test";
    g_baseLen = g_baseFree = 0;
    g_failSendTo = g_failSendCode = 0;
    g_refusals.clear();
}

// Every later call of that kind ("LockFile", "UnLockFile") on the file
// fails with the code, after it is journalled.
__declspec(dllexport) void __cdecl TestImplRefuseLock(const char* call, short file, short code)
{
    g_refusals[std::string(call) + " " + std::to_string(file)] = code;
}

// A user connected to a base, in its first empty slot (or in slot `slot`
// when it is 0 to 63). This station's own user is listed the same way.
__declspec(dllexport) void __cdecl TestImplAddUser(short base, short user, const char* name, const char* appl,
                                                   int32_t state, int slot)
{
    USER* slots = g_users[base].slots;
    int at = slot;
    if (at < 0 || at >= kUserSlots) {
        at = 0;
        while (at < kUserSlots - 1 && slots[at].number) ++at;
    }
    slots[at] = USER{user, name ? name : "", appl ? appl : "", state};
}

// Every slot of that user on the base emptied.
__declspec(dllexport) void __cdecl TestImplRemoveUser(short base, short user)
{
    for (USER& u : g_users[base].slots)
        if (u.number == user) u = USER{};
}

// This station's user number (on the bases opened after) and name.
__declspec(dllexport) void __cdecl TestImplSetOwnUser(short user, const char* name)
{
    g_ownUser = user;
    g_ownName = name ? name : "";
}

// A message from another station, taken by the next ReceiveMessage.
__declspec(dllexport) void __cdecl TestImplQueueMessage(short base, short sender, const char* text)
{
    g_messages[base].push_back({sender, text ? text : ""});
}

// The size and free space every base reports (0, 0: its own).
__declspec(dllexport) void __cdecl TestImplSetSpace(uint32_t length, uint32_t freeSpace)
{
    g_baseLen = length;
    g_baseFree = freeSpace;
}

__declspec(dllexport) void __cdecl TestImplSetServer(const char* text)
{
    g_server = text ? text : "";
}

// Sending to that user fails with the code (0: no failure).
__declspec(dllexport) void __cdecl TestImplFailSend(short user, short code)
{
    g_failSendTo = user;
    g_failSendCode = code;
}

// A notice from another station, handed out by the next Poll of a shared base.
__declspec(dllexport) void __cdecl TestImplQueueNotice(short code, short number, short wParam, int32_t lParam,
                                                       short user, uint32_t modif)
{
    g_incoming.push_back({code, number, wParam, lParam, user, modif});
}

} // extern "C"
