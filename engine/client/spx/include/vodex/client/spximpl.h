// vodexspx: the client back-end that reaches the engine server over SPX on
// a NetWare network (implementation number 4, "netware"). The NetWare client
// is started by Load and ended with the manager.
//
// Exports of vodexspx.dll: VodexCore::VodexClient::VodexImplSpx::
// VODEXIMPLMANAGER::GetInstance and its plain C alias VodexImplGetInstance.
#pragma once

#include "gxcore/module.h"
#include "vodex/client/clientimpl.h"
#include "vodex/client/spxconn.h"

namespace VodexCore::VodexClient::VodexImplSpx {

// The client engine object over SPX: the engine server is found through the
// NetWare path and bindery of the base.
class CVXSPXCLIENT : public CVXCLIENT {
public:
    CVXSPXCLIENT(short nBase, VODEXNOTIFMANAGERINTF* notif);

protected:
    short Reach(const char* path, NETCONNECTION** conn, char* user, uint16_t* station) override;
    std::string ServerPath(const char* path) override;
};

// Puts an SPX connection behind the client's transport operations.
short NetLinkSpx(SPXCONNECTION* spx, NETCONNECTION** conn);

class VODEXIMPLFACTORY : public CCLIENTIMPLFACTORY, public GXCore::CSINGLETON<VODEXIMPLFACTORY> {
public:
    CVODEX* NewBase(short nBase, VODEXNOTIFMANAGERINTF* notif) override;

private:
    friend class GXCore::CSINGLETON<VODEXIMPLFACTORY>;
    VODEXIMPLFACTORY();
};

class VODEXIMPLMANAGER : public CCLIENTIMPLMANAGER, public GXCore::CSINGLETON<VODEXIMPLMANAGER> {
public:
    // The one manager, made on the first call; null when it cannot be made.
    __declspec(dllexport) static VodexCore::VODEXIMPLMANAGER* GetInstance();

    ~VODEXIMPLMANAGER() override;
    // Starts the NetWare client; code 1 when it does not start.
    void Load() override;
    VodexCore::VODEXIMPLFACTORY* GetFactory() override;

private:
    friend class GXCore::CSINGLETON<VODEXIMPLMANAGER>;
    VODEXIMPLMANAGER();

    int32_t m_bNetWareStarted = 0;
};

} // namespace VodexCore::VodexClient::VodexImplSpx
