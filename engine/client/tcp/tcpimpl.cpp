// The TCP/IP client back-end's implementation manager and factory.
#include "vodex/client/tcpimpl.h"

#include "gxcore/boundary.h"

namespace VodexCore::VodexClient::VodexImplTcp {

VODEXIMPLFACTORY::VODEXIMPLFACTORY() : CCLIENTIMPLFACTORY(NETKIND_TCP, &VODEXIMPLMANAGER::GetInstance) {}

VODEXIMPLMANAGER::VODEXIMPLMANAGER()
    : CCLIENTIMPLMANAGER(VXIMPL_TCP, "nttcp", "Acc\xE8s avec Serveur Quor Windows NT TCP/IP")
{
}

VODEXIMPLMANAGER::~VODEXIMPLMANAGER()
{
    NetCleanup();
}

VodexCore::VODEXIMPLMANAGER* VODEXIMPLMANAGER::GetInstance()
{
    // A failed construction leaves no instance; the next call tries again.
    return GXCore::Boundary(static_cast<VodexCore::VODEXIMPLMANAGER*>(nullptr),
                            [] { return CSINGLETON<VODEXIMPLMANAGER>::Instance(); });
}

void VODEXIMPLMANAGER::Load()
{
    // Windows Sockets start with the first connection (NetRegisterService):
    // the engine interface may call this from its own DLL entry point.
}

VodexCore::VODEXIMPLFACTORY* VODEXIMPLMANAGER::GetFactory()
{
    return GXCore::CSINGLETON<VODEXIMPLFACTORY>::Instance();
}

} // namespace VodexCore::VodexClient::VodexImplTcp
