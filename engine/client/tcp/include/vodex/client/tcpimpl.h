// vodextcp: the client back-end that reaches the engine server over TCP/IP
// (implementation number 7, "nttcp"). Windows Sockets are started by the
// first connection and ended when the manager is deleted.
//
// Exports of vodextcp.dll: VodexCore::VodexClient::VodexImplTcp::
// VODEXIMPLMANAGER::GetInstance and its plain C alias VodexImplGetInstance.
#pragma once

#include "gxcore/module.h"
#include "vodex/client/clientimpl.h"

namespace VodexCore::VodexClient::VodexImplTcp {

class VODEXIMPLFACTORY : public CCLIENTIMPLFACTORY, public GXCore::CSINGLETON<VODEXIMPLFACTORY> {
private:
    friend class GXCore::CSINGLETON<VODEXIMPLFACTORY>;
    VODEXIMPLFACTORY();
};

class VODEXIMPLMANAGER : public CCLIENTIMPLMANAGER, public GXCore::CSINGLETON<VODEXIMPLMANAGER> {
public:
    // The one manager, made on the first call; null when it cannot be made.
    __declspec(dllexport) static VodexCore::VODEXIMPLMANAGER* GetInstance();

    ~VODEXIMPLMANAGER() override;
    void Load() override;
    VodexCore::VODEXIMPLFACTORY* GetFactory() override;

private:
    friend class GXCore::CSINGLETON<VODEXIMPLMANAGER>;
    VODEXIMPLMANAGER();
};

} // namespace VodexCore::VodexClient::VodexImplTcp
