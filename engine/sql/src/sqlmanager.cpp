// The SQL back-end's implementation manager and factory.
#include <cstring>
#include <new>

#include <objbase.h>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlimpl.h"
#include "vodex/sql/sqlobjects.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel::VodexImplSQL {

VODEXIMPLFACTORY::~VODEXIMPLFACTORY() {}

CVODEX* VODEXIMPLFACTORY::NewBase(short nBase, VODEXNOTIFMANAGERINTF* notif)
{
    return new (std::nothrow) CVXSQL(nBase, notif);
}

CCONNECTIONIMPL* VODEXIMPLFACTORY::NewConnection(CVODEX* base)
{
    auto* sql = dynamic_cast<CVXSQL*>(base);
    if (!sql) Fail(VXERR_NOTOPEN, VXERR_NOTOPEN);
    return new (std::nothrow) CCONNECTIONSQLIMPL(sql);
}

VODEXIMPLMANAGER::~VODEXIMPLMANAGER() {}

VodexCore::VODEXIMPLMANAGER* VODEXIMPLMANAGER::GetInstance()
{
    try {
        return CSINGLETON<VODEXIMPLMANAGER>::Instance();
    } catch (...) {
        return nullptr;
    }
}

void VODEXIMPLMANAGER::Init(uint32_t applIntfVersion, uint32_t implIntfVersion, const char* applName,
                            short cacheSize)
{
    try {
        if (!IsIntfVersion(implIntfVersion)) return;
        m_nApplIntfVersion = applIntfVersion;
        std::memset(m_szApplName, 0, sizeof m_szApplName);
        if (applName) std::strncpy(m_szApplName, applName, sizeof m_szApplName - 1);
        InitImpl(cacheSize);
        m_bInit = 1;
    } catch (...) {
        // Init never fails: a back-end that could not start stays unstarted.
    }
}

void VODEXIMPLMANAGER::InitImpl(short)
{
    HRESULT hr = CoInitialize(nullptr);
    if (FAILED(hr)) FailOLEErr(hr);
    m_bComStarted = hr == S_OK ? 1 : 0;
}

void VODEXIMPLMANAGER::End()
{
    if (m_bComStarted) CoUninitialize();
    m_bComStarted = 0;
}

const char* VODEXIMPLMANAGER::GetDescription()
{
    return "Acc\xE8s SQL Serveur";
}

const char* VODEXIMPLMANAGER::GetIdentifier()
{
    return "sqlserver";
}

VodexCore::VODEXIMPLFACTORY* VODEXIMPLMANAGER::GetFactory()
{
    try {
        return GXCore::CSINGLETON<VODEXIMPLFACTORY>::Instance();
    } catch (...) {
        return nullptr;
    }
}

} // namespace VodexCore::VodexRel::VodexImplSQL

extern "C" VodexCore::VODEXIMPLMANAGER* __cdecl VodexImplGetInstance()
{
    return VodexCore::VodexRel::VodexImplSQL::VODEXIMPLMANAGER::GetInstance();
}
