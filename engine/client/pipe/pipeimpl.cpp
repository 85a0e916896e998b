// The named-pipe client back-end's implementation manager and factory.
#include "vodex/client/pipeimpl.h"

#include "gxcore/boundary.h"

namespace VodexCore::VodexClient::VodexImplPipe {

VODEXIMPLFACTORY::VODEXIMPLFACTORY() : CCLIENTIMPLFACTORY(NETKIND_PIPE, &VODEXIMPLMANAGER::GetInstance) {}

VODEXIMPLMANAGER::VODEXIMPLMANAGER()
    : CCLIENTIMPLMANAGER(VXIMPL_PIPE, "nt", "Acc\xE8s avec Serveur Quor Windows NT")
{
}

VODEXIMPLMANAGER::~VODEXIMPLMANAGER() {}

VodexCore::VODEXIMPLMANAGER* VODEXIMPLMANAGER::GetInstance()
{
    // A failed construction leaves no instance; the next call tries again.
    return GXCore::Boundary(static_cast<VodexCore::VODEXIMPLMANAGER*>(nullptr),
                            [] { return CSINGLETON<VODEXIMPLMANAGER>::Instance(); });
}

VodexCore::VODEXIMPLFACTORY* VODEXIMPLMANAGER::GetFactory()
{
    return GXCore::CSINGLETON<VODEXIMPLFACTORY>::Instance();
}

} // namespace VodexCore::VodexClient::VodexImplPipe
