// What the client back-ends' implementation managers and factories share:
// identity by number and texts, engine objects of the deliverable's
// transport, and no SQL connections. Each deliverable derives its own
// manager (with its one GetInstance) and factory in its namespace.
#pragma once

#include "vodex/client/vxclient.h"
#include "vodex/core/implmanager.h"

namespace VodexCore::VodexClient {

class CCLIENTIMPLMANAGER : public VodexCore::VODEXIMPLMANAGER {
public:
    CCLIENTIMPLMANAGER(short number, const char* identifier, const char* description)
        : m_nNumber(number), m_szIdentifier(identifier), m_szDescription(description)
    {
    }
    const char* GetDescription() override { return m_szDescription; }
    const char* GetIdentifier() override { return m_szIdentifier; }
    uint32_t GetVersion() override { return 0x10001; }
    short GetAcces() override { return m_nNumber; }
    // The cache of index pages belongs to the server.
    void SetCacheSize(short) override {}

private:
    short m_nNumber;
    const char* m_szIdentifier;
    const char* m_szDescription;
};

class CCLIENTIMPLFACTORY : public VodexCore::VODEXIMPLFACTORY {
public:
    CCLIENTIMPLFACTORY(short kind, CVXCLIENT::PFNMANAGER manager) : m_nKind(kind), m_manager(manager) {}
    ~CCLIENTIMPLFACTORY() override;
    // A client engine object, or null when memory is short.
    CVODEX* NewBase(short nBase, VODEXNOTIFMANAGERINTF* notif) override;
    // -2430: the client back-ends have no SQL connection object.
    CCONNECTIONIMPL* NewConnection(CVODEX* base) override;

private:
    short m_nKind;
    CVXCLIENT::PFNMANAGER m_manager;
};

} // namespace VodexCore::VodexClient
