// The local back-end's implementation manager and factory (vodexlocal).
//
// The manager is the process's one instance (made by the first GetInstance,
// alive until the library is unloaded) and is also the process's index page
// cache. Exports of vodexlocal.dll:
//   - VodexCore::VodexFile::VODEXIMPLMANAGER::GetInstance (GCC-mangled static);
//   - VODEXIMPL_GETINSTANCE_EXPORT ("VodexImplGetInstance"), extern "C", the
//     name the back-end manager looks up in every back-end library;
//   - VodexLocalCacheLevels, extern "C": what the index page cache holds per
//     level, for measuring programs.
#pragma once

#include "gxcore/module.h"
#include "implmanager.h"
#include "pagecache.h"

namespace VodexCore::VodexFile {

class VODEXCORE_API VODEXIMPLFACTORY : public VodexCore::VODEXIMPLFACTORY,
                                       public GXCore::CSINGLETON<VODEXIMPLFACTORY> {
public:
    // The one factory: CSINGLETON::Instance, made on first use.

    ~VODEXIMPLFACTORY() override;
    // A new local engine object, or null when memory is short.
    CVODEX* NewBase(short nBase, VODEXNOTIFMANAGERINTF* notif) override;
    // -2430: only the SQL Server back-end makes connections.
    CCONNECTIONIMPL* NewConnection(CVODEX* base) override;

private:
    friend class GXCore::CSINGLETON<VODEXIMPLFACTORY>;
    VODEXIMPLFACTORY() = default;
};

class VODEXCORE_API VODEXIMPLMANAGER : public VodexCore::VODEXIMPLMANAGER,
                                       public VodexCore::VodexFile::CINDEXCACHE,
                                       public GXCore::CSINGLETON<VODEXIMPLMANAGER> {
public:
    // The one manager, made on the first call; null when it cannot be made.
    static VodexCore::VODEXIMPLMANAGER* GetInstance();

    ~VODEXIMPLMANAGER() override;
    const char* GetDescription() override;
    const char* GetIdentifier() override;
    uint32_t GetVersion() override { return 0x10000; }
    short GetAcces() override { return VXIMPL_LOCAL; }
    VodexCore::VODEXIMPLFACTORY* GetFactory() override;
    // Sets the size of the index page cache (clamped to 100..1950 pages).
    void SetCacheSize(short size) override;

private:
    friend class GXCore::CSINGLETON<VODEXIMPLMANAGER>;
    VODEXIMPLMANAGER();
};

} // namespace VodexCore::VodexFile

extern "C" VODEXCORE_API VodexCore::VODEXIMPLMANAGER* __cdecl VodexImplGetInstance();
// Slots in use of the process's index page cache, lowest level first (leaves,
// branch pages, roots: INDEXCACHELEVEL), into counts[0..n-1]; returns the
// number of levels.
extern "C" VODEXCORE_API int __cdecl VodexLocalCacheLevels(int* counts, int n);
