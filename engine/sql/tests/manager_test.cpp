// The back-end's manager, factory and export: identity, start and end of
// COM, and the engine's loader finding vodexsql.dll beside vodexintf.dll.
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <objbase.h>

#include "vodex/core/vodexerr.h"
#include "vodex/intf/vodexintf.h"
#include "vodex/sql/sqlimpl.h"

using VodexCore::VodexRel::VodexImplSQL::VODEXIMPLMANAGER;

namespace {

VODEXIMPLMANAGER* Manager()
{
    return static_cast<VODEXIMPLMANAGER*>(VODEXIMPLMANAGER::GetInstance());
}

// Whether COM runs on the calling thread (CoInitialize answers S_FALSE).
bool ComRuns()
{
    HRESULT hr = CoInitialize(nullptr);
    if (SUCCEEDED(hr)) CoUninitialize();
    return hr == S_FALSE;
}

} // namespace

TEST(SqlManager, IdentityAndSingletons)
{
    VODEXIMPLMANAGER* m = Manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(VODEXIMPLMANAGER::GetInstance(), m);
    EXPECT_EQ(VodexImplGetInstance(), m);
    EXPECT_STREQ(m->GetDescription(), "Acc\xE8s SQL Serveur");
    EXPECT_STREQ(m->GetIdentifier(), "sqlserver");
    EXPECT_EQ(m->GetVersion(), 0x10001u);
    EXPECT_EQ(m->GetVersionIntf(), 0x10000u);
    EXPECT_EQ(m->GetAcces(), 5);
    EXPECT_EQ(m->GetCreator(), 0x3F3F3F3Fu);
    EXPECT_EQ(m->GetApplShort(), 0);
    m->SetApplShort(-7);
    EXPECT_EQ(m->GetApplShort(), -7);
    m->SetApplShort(0); // as the tests after this one find it
    ASSERT_NE(m->GetFactory(), nullptr);
    EXPECT_EQ(m->GetFactory(), m->GetFactory());
    try {
        m->GetFactory()->NewConnection(nullptr);
        ADD_FAILURE() << "a connection without a base";
    } catch (const GXCore::FAILINFO& f) {
        EXPECT_EQ(f.GetErreur(), VodexCore::VXERR_NOTOPEN);
    }
}

TEST(SqlManager, InitAndEndOfComOnTheirThread)
{
    // Each case on a thread of its own, so that COM starts there clean.
    std::thread([] {
        VODEXIMPLMANAGER* m = Manager();
        // The manager is the process's: another test may have started it
        // before, and End leaves what Init stored.
        const int32_t wasInit = m->IsInit();
        const std::string name = m->GetApplName();
        const uint32_t version = m->GetApplIntfVersion();
        m->Init(0x40001, 0x10001, "wrong version", 100);
        EXPECT_EQ(m->IsInit(), wasInit);
        EXPECT_EQ(m->GetApplName(), name) << "nothing stored";
        EXPECT_EQ(m->GetApplIntfVersion(), version);
        EXPECT_FALSE(ComRuns());

        m->Init(0x40000, 0x10000, "Tests SQL", 100);
        EXPECT_EQ(m->IsInit(), 1);
        EXPECT_STREQ(m->GetApplName(), "Tests SQL");
        EXPECT_EQ(m->GetApplIntfVersion(), 0x40000u);
        EXPECT_EQ(m->IsComStarted(), 1);
        EXPECT_TRUE(ComRuns());
        m->End();
        EXPECT_FALSE(ComRuns()) << "started here, stopped at the end";
    }).join();

    std::thread([] {
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        VODEXIMPLMANAGER* m = Manager();
        m->Init(0x40000, 0x10000, "Tests SQL", 100);
        EXPECT_EQ(m->IsInit(), 1);
        EXPECT_EQ(m->IsComStarted(), 0);
        m->End();
        EXPECT_TRUE(ComRuns()) << "COM that ran before is left running";
        CoUninitialize();
    }).join();
}

TEST(SqlManager, TheEngineListsTheBackEndBesideItsLibrary)
{
    ASSERT_EQ(VX_Init(nullptr, 100, "Tests SQL", VX_INTF_VERSION), 0);
    bool found = false;
    for (short i = 0; i < VX_GetNbImplementation(); ++i) {
        if (VX_GetImplementationAcces(i) != 5) continue;
        found = true;
        char text[256] = {};
        EXPECT_EQ(VX_GetImplementationIdentifier(i, text), 0);
        EXPECT_STREQ(text, "sqlserver");
        EXPECT_EQ(VX_GetImplementationDescription(i, text), 0);
        EXPECT_STREQ(text, "Acc\xE8s SQL Serveur");
        EXPECT_EQ(VX_GetImplementationVersion(i), 0x10001u);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(VX_IsImplementationValid(5), 1);
    VX_End();
}
