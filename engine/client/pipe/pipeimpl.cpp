// The named-pipe client back-end's implementation manager and factory.
#include "vodex/client/pipeimpl.h"

namespace VodexCore::VodexClient::VodexImplPipe {

VODEXIMPLFACTORY::VODEXIMPLFACTORY() : CCLIENTIMPLFACTORY(NETKIND_PIPE, &VODEXIMPLMANAGER::GetInstance) {}

VODEXIMPLMANAGER::VODEXIMPLMANAGER()
    : CCLIENTIMPLMANAGER(VXIMPL_PIPE, "nt", "Acc\xE8s avec Serveur Quor Windows NT")
{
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

VodexCore::VODEXIMPLFACTORY* VODEXIMPLMANAGER::GetFactory()
{
    return GXCore::CSINGLETON<VODEXIMPLFACTORY>::Instance();
}

} // namespace VodexCore::VodexClient::VodexImplPipe
