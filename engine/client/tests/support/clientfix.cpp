// The client fixture of the tests.
#include "support/clientfix.h"

#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "spx/netware.h"

namespace clienttest {

using namespace VodexCore;
using namespace VodexCore::VodexClient;

std::vector<NOTICE> CRECORDINGNOTIF::Of(short message) const
{
    std::vector<NOTICE> r;
    for (const NOTICE& n : notices)
        if (n.message == message) r.push_back(n);
    return r;
}

std::vector<STEP> OpenSteps(short mode, uint16_t maxAux)
{
    std::vector<STEP> s;
    s.push_back({Reply(1, 0, WIRE().u16(7).b)});
    BYTES open = Reply(3, 0, WIRE().u16(uint16_t(mode)).u16(1).u16(0).b);
    BYTES stream = DescriptionStream(maxAux);
    open.insert(open.end(), stream.begin(), stream.end());
    s.push_back({open});
    return s;
}

std::string ClientRouteName(const ::testing::TestParamInfo<CLIENTROUTE>& info)
{
    return NameOf(info.param.route);
}

void ClientTest::SetUp()
{
    const bool spx = GetParam().route == ROUTE::SPX;
    peer = std::make_unique<CSCRIPTPEER>(spx);
    if (spx)
        spxtest::SetNetWare(spxtest::Bindery(peer->Port()));
    else
        port = std::make_unique<CPORTSETTING>(peer->Port());
    client = GetParam().make(&notif);
}

void ClientTest::TearDown()
{
    client.reset();
    peer.reset();
    port.reset();
}

std::string ClientTest::BasePath() const
{
    return GetParam().route == ROUTE::SPX ? "\\\\FS1\\SYS\\bases\\test.vdr" : "C:\\bases\\test.vdr";
}

std::string ClientTest::ServerPath() const
{
    // A local drive: the server's share is the drive, the rest follows.
    return GetParam().route == ROUTE::SPX ? "SYS:bases\\test.vdr" : BasePath();
}

uint16_t ClientTest::Station() const
{
    return GetParam().route == ROUTE::SPX ? 7 : 0;
}

void ClientTest::Open(std::vector<STEP> steps, short mode, uint16_t maxAux)
{
    std::vector<STEP> all = OpenSteps(mode, maxAux);
    all.insert(all.end(), steps.begin(), steps.end());
    peer->Run(all);
    ASSERT_EQ(0, client->Connect(BasePath().c_str()));
    client->Init(GetModuleHandleA(nullptr), 3300);
    client->InitProc(1, 0);
    GXCore::FAILINFO fail;
    const short r = GXCore::Boundary(fail, [&] { client->Open(BasePath().c_str(), mode); });
    ASSERT_EQ(0, r) << (fail.GetText() ? fail.GetText() : "");
    client->BaseFin();
}

short ClientTest::Call(short op, short file, const std::function<void(CVXCLIENT&)>& work)
{
    client->InitProc(op, file);
    bool entered = false;
    const short r = GXCore::Boundary([&] {
        client->BaseRestore();
        entered = true;
        work(*client);
    });
    if (entered) client->BaseFin();
    return r;
}

std::vector<BYTES> ClientTest::Sent()
{
    // The client's connection goes first, so the peer's script ends even
    // when the client sent fewer requests than it expects.
    client.reset();
    std::vector<BYTES> all = peer->Requests();
    if (all.size() >= 2) all.erase(all.begin(), all.begin() + 2);
    return all;
}

} // namespace clienttest
