// The SQL back-end's implementation manager and factory (vodexsql).
//
// Exports of vodexsql.dll:
//   - VodexCore::VodexRel::VodexImplSQL::VODEXIMPLMANAGER::GetInstance (static);
//   - VODEXIMPL_GETINSTANCE_EXPORT ("VodexImplGetInstance"), extern "C", the
//     name the engine's loader looks up first.
#pragma once

#include "gxcore/module.h"
#include "vodex/core/implmanager.h"

#if defined(VODEXSQL_BUILD)
#define VODEXSQLIMPL_API __declspec(dllexport)
#else
#define VODEXSQLIMPL_API
#endif

namespace VodexCore::VodexRel::VodexImplSQL {

class VODEXIMPLFACTORY : public VodexCore::VODEXIMPLFACTORY, public GXCore::CSINGLETON<VODEXIMPLFACTORY> {
public:
    ~VODEXIMPLFACTORY() override;
    // The engine object of a base on the server; null when memory is short.
    CVODEX* NewBase(short nBase, VODEXNOTIFMANAGERINTF* notif) override;
    // The SQL connection of an open base (the SQL object API); null when
    // memory is short.
    CCONNECTIONIMPL* NewConnection(CVODEX* base) override;

private:
    friend class GXCore::CSINGLETON<VODEXIMPLFACTORY>;
    VODEXIMPLFACTORY() = default;
};

class VODEXIMPLMANAGER : public VodexCore::VODEXIMPLMANAGER, public GXCore::CSINGLETON<VODEXIMPLMANAGER> {
public:
    // The one manager, made on the first call; null when it cannot be made.
    static VODEXSQLIMPL_API VodexCore::VODEXIMPLMANAGER* GetInstance();

    ~VODEXIMPLMANAGER() override;
    // Starts COM on the calling thread (InitImpl) between storing the
    // application's version and name and marking the manager started; any
    // failure leaves it unstarted.
    void Init(uint32_t applIntfVersion, uint32_t implIntfVersion, const char* applName,
              short cacheSize) override;
    // Stops COM when Init started it on this thread.
    void End() override;
    const char* GetDescription() override;
    const char* GetIdentifier() override;
    uint32_t GetVersion() override { return 0x10001; }
    short GetAcces() override { return VXIMPL_SQLSERVER; }
    VodexCore::VODEXIMPLFACTORY* GetFactory() override;

    // A value the engine manager may hand every back-end; only kept.
    void SetApplShort(short value) { m_nApplShort = value; }
    short GetApplShort() const { return m_nApplShort; }
    // Nonzero when InitImpl started COM itself.
    int32_t IsComStarted() const { return m_bComStarted; }

protected:
    // The cache size is not used by this back-end.
    void InitImpl(short cacheSize);

private:
    friend class GXCore::CSINGLETON<VODEXIMPLMANAGER>;
    VODEXIMPLMANAGER() = default;
    short m_nApplShort = 0;
    int32_t m_bComStarted = 0;
};

} // namespace VodexCore::VodexRel::VodexImplSQL

extern "C" VODEXSQLIMPL_API VodexCore::VODEXIMPLMANAGER* __cdecl VodexImplGetInstance();
