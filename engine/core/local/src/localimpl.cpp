// The local back-end's implementation manager and factory.
#include "vodex/core/localimpl.h"

#include <new>

#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "localstore.h"
#include "vodex/core/local.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

// ---------------------------------------------------------------------------
// Factory.

VODEXIMPLFACTORY::~VODEXIMPLFACTORY() {}

CVODEX* VODEXIMPLFACTORY::NewBase(short nBase, VODEXNOTIFMANAGERINTF* notif)
{
    try {
        return new VodexCore::VodexFile::CVXLOCAL(nBase, notif);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CCONNECTIONIMPL* VODEXIMPLFACTORY::NewConnection(CVODEX*)
{
    Fail(VXERR_BADFUNCTION, 0);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Manager.

VODEXIMPLMANAGER::VODEXIMPLMANAGER()
{
    VodexCore::VodexFile::SetLocalImplManager(this, this);
}

VODEXIMPLMANAGER::~VODEXIMPLMANAGER()
{
    // Engine objects made after this point fall back on the process-wide cache.
    VodexCore::VodexFile::SetLocalImplManager(nullptr, nullptr);
}

VodexCore::VODEXIMPLMANAGER* VODEXIMPLMANAGER::GetInstance()
{
    try {
        return CSINGLETON<VODEXIMPLMANAGER>::Instance();
    } catch (...) {
        // A failed construction leaves no instance; the next call tries again.
        return nullptr;
    }
}

const char* VODEXIMPLMANAGER::GetDescription()
{
    return "Acc\xE8s sans Serveur Quor";
}

const char* VODEXIMPLMANAGER::GetIdentifier()
{
    return "local";
}

VodexCore::VODEXIMPLFACTORY* VODEXIMPLMANAGER::GetFactory()
{
    return GXCore::CSINGLETON<VODEXIMPLFACTORY>::Instance();
}

void VODEXIMPLMANAGER::SetCacheSize(short size)
{
    VodexCore::VodexFile::CINDEXCACHE::SetSize(size);
}

} // namespace VodexCore::VodexFile

extern "C" VodexCore::VODEXIMPLMANAGER* __cdecl VodexImplGetInstance()
{
    return VodexCore::VodexFile::VODEXIMPLMANAGER::GetInstance();
}

extern "C" int __cdecl VodexLocalCacheLevels(int* counts, int n)
{
    using namespace VodexCore::VodexFile;
    return GXCore::Boundary(0, [&] {
        const auto* manager = static_cast<const VODEXIMPLMANAGER*>(VODEXIMPLMANAGER::GetInstance());
        for (int l = 0; l < n && l < INDEXCACHE_LEVELS; ++l)
            counts[l] = manager ? manager->GetLevelCount(l) : 0;
        return int(INDEXCACHE_LEVELS);
    });
}
