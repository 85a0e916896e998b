// The TCP/IP client back-end's implementation manager and factory.
#include "vodex/client/tcpimpl.h"

#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"

namespace VodexCore::VodexClient::VodexImplTcp {

VODEXIMPLFACTORY::VODEXIMPLFACTORY() : CCLIENTIMPLFACTORY(NETKIND_TCP, &VODEXIMPLMANAGER::GetInstance) {}

VODEXIMPLMANAGER::VODEXIMPLMANAGER()
    : CCLIENTIMPLMANAGER(VXIMPL_TCP, "nttcp", "Acc\xE8s avec Serveur Quor Windows NT TCP/IP")
{
}

VODEXIMPLMANAGER::~VODEXIMPLMANAGER()
{
    if (m_bStarted) NetCleanup();
}

VodexCore::VODEXIMPLMANAGER* VODEXIMPLMANAGER::GetInstance()
{
    // A failed construction leaves no instance; the next call tries again.
    return GXCore::Boundary(static_cast<VodexCore::VODEXIMPLMANAGER*>(nullptr),
                            [] { return CSINGLETON<VODEXIMPLMANAGER>::Instance(); });
}

void VODEXIMPLMANAGER::Load()
{
    // Once per manager, however often the engine asks.
    if (m_bStarted) return;
    FailOSErr(NetRegisterService());
    m_bStarted = true;
}

VodexCore::VODEXIMPLFACTORY* VODEXIMPLMANAGER::GetFactory()
{
    return GXCore::CSINGLETON<VODEXIMPLFACTORY>::Instance();
}

} // namespace VodexCore::VodexClient::VodexImplTcp
