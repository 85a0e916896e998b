// vodexpipe: the client back-end that reaches the engine server over a
// named pipe (implementation number 3, "nt"). It starts no network library.
//
// Exports of vodexpipe.dll: VodexCore::VodexClient::VodexImplPipe::
// VODEXIMPLMANAGER::GetInstance and its plain C alias VodexImplGetInstance.
#pragma once

#include "gxcore/module.h"
#include "vodex/client/clientimpl.h"

namespace VodexCore::VodexClient::VodexImplPipe {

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
    VodexCore::VODEXIMPLFACTORY* GetFactory() override;

private:
    friend class GXCore::CSINGLETON<VODEXIMPLMANAGER>;
    VODEXIMPLMANAGER();
};

} // namespace VodexCore::VodexClient::VodexImplPipe
