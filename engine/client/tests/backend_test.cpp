// The client back-ends as the engine finds them: loaded at its start with
// their numbers and texts, chosen by the registry's default, their managers'
// contract and their start and end of Windows Sockets.
#include "gxcore/boundary.h"
#include "support/engine.h"
#include "vodex/client/pipeimpl.h"
#include "vodex/client/tcpimpl.h"
#include "vodex/core/vodexerr.h"

using namespace clienttest;
using namespace VodexCore;
using namespace VodexCore::VodexClient;

namespace {

struct IMPL {
    short number;
    std::string id, desc;
    uint32_t version;
};

std::vector<IMPL> Loaded()
{
    std::vector<IMPL> r;
    for (short i = 0; i < VX_GetNbImplementation(); ++i) {
        char id[256] = {}, desc[256] = {};
        VX_GetImplementationIdentifier(i, id);
        VX_GetImplementationDescription(i, desc);
        r.push_back({VX_GetImplementationAcces(i), id, desc, VX_GetImplementationVersion(i)});
    }
    return r;
}

const IMPL* Find(const std::vector<IMPL>& list, short number)
{
    for (const IMPL& i : list)
        if (i.number == number) return &i;
    return nullptr;
}

} // namespace

TEST(Backends, EngineLoadsBothClientBackEnds)
{
    EndAll();
    SetRegistryDefault(nullptr);
    ASSERT_EQ(0, VX_Init(&RecordingProc, 100, "Tests client", VX_INTF_VERSION));
    auto list = Loaded();
    const IMPL* tcp = Find(list, 7);
    const IMPL* pipe = Find(list, 3);
    ASSERT_NE(nullptr, tcp);
    ASSERT_NE(nullptr, pipe);
    EXPECT_EQ("nttcp", tcp->id);
    EXPECT_EQ("Acc\xE8s avec Serveur Quor Windows NT TCP/IP", tcp->desc);
    EXPECT_EQ(0x10001u, tcp->version);
    EXPECT_EQ("nt", pipe->id);
    EXPECT_EQ("Acc\xE8s avec Serveur Quor Windows NT", pipe->desc);
    EXPECT_EQ(1, VX_IsImplementationValid(7));
    EXPECT_EQ(1, VX_IsImplementationValid(3));
    EXPECT_EQ(1, VX_GetDefaultImplementation());
    EndAll();
}

TEST(Backends, RegistryDefaultNamesTheTcpBackEndInAnyCase)
{
    for (const char* id : {"NTTCP", "nttcp", "NT"}) {
        EndAll();
        SetRegistryDefault(id);
        ASSERT_EQ(0, VX_Init(&RecordingProc, 100, "Tests client", VX_INTF_VERSION));
        EXPECT_EQ(id[2] ? 7 : 3, VX_GetDefaultImplementation()) << id;
    }
    SetRegistryDefault(nullptr);
    EndAll();
}

TEST(Backends, ManagersAnswerTheirContract)
{
    VODEXIMPLMANAGER* tcp = VodexImplTcp::VODEXIMPLMANAGER::GetInstance();
    VODEXIMPLMANAGER* pipe = VodexImplPipe::VODEXIMPLMANAGER::GetInstance();
    EXPECT_EQ(tcp, VodexImplTcp::VODEXIMPLMANAGER::GetInstance());
    EXPECT_EQ(7, tcp->GetAcces());
    EXPECT_EQ(3, pipe->GetAcces());
    EXPECT_EQ(0x3F3F3F3Fu, pipe->GetCreator());
    pipe->Init(0x40000, 0x20000, "refused", 50);
    EXPECT_EQ(0, pipe->IsInit());
    EXPECT_STREQ("", pipe->GetApplName());
    pipe->Init(0x40000, 0x10000, "accepted", 50);
    EXPECT_EQ(1, pipe->IsInit());
    EXPECT_STREQ("accepted", pipe->GetApplName());
    EXPECT_EQ(0x40000u, pipe->GetApplIntfVersion());
    for (VODEXIMPLMANAGER* m : {tcp, pipe}) {
        const short r = GXCore::Boundary([&] { m->GetFactory()->NewConnection(nullptr); });
        EXPECT_EQ(VXERR_BADFUNCTION, r);
        CVODEX* vx = m->GetFactory()->NewBase(4, nullptr);
        ASSERT_NE(nullptr, vx);
        EXPECT_EQ(m, vx->GetImplManager());
        EXPECT_EQ(2, vx->GetAccMode());
        delete vx;
    }
}

TEST(Backends, WinsockStartsOnceWithTheFirstConnectionAndEndsWithTheManager)
{
    NetCleanup();
    const int starts = NetStartCount(), cleanups = NetCleanupCount();
    VODEXIMPLMANAGER* tcp = VodexImplTcp::VODEXIMPLMANAGER::GetInstance();
    tcp->Load();
    EXPECT_EQ(starts, NetStartCount()) << "not while the engine loads its back-ends";
    NETADDRESS a;
    EXPECT_EQ(0, NetGetServerAddress(".", "VodexServer", &a));
    EXPECT_EQ(0, NetGetServerAddress(".", "VodexServer", &a));
    EXPECT_EQ(starts + 1, NetStartCount());
    delete tcp;
    EXPECT_EQ(cleanups + 1, NetCleanupCount());
    // The pipe back-end touches no network library.
    delete VodexImplPipe::VODEXIMPLMANAGER::GetInstance();
    delete VodexImplTcp::VODEXIMPLMANAGER::GetInstance();
    EXPECT_EQ(starts + 1, NetStartCount());
    EXPECT_EQ(cleanups + 1, NetCleanupCount());
}
