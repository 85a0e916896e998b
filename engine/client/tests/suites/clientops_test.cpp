// The client's operations whose requests depend on the engine core's state
// or build a stream: temporary indexes, sites, subscriptions and
// synchronisation, and the texts refused before anything is sent.
#include <cstring>

#include "gxcore/boundary.h"
#include "support/clientfix.h"
#include "vodex/core/vodexerr.h"

using namespace VodexCore;
using namespace VodexCore::VodexClient;
using namespace clienttest;

namespace {

BYTES Offer(uint16_t end, uint32_t rec, const BYTES& record = {})
{
    return Reply(25, end ? 1 : 0, WIRE().u16(end).u32(rec).u32(rec).u16(0).raw(record).b);
}

BYTES StoredArticle(const char* ref, int32_t no)
{
    BYTES r(ARTICLE_LEN, 0);
    std::memcpy(r.data(), ref, std::strlen(ref));
    StoreBE32(r.data() + 20, uint32_t(no));
    return r;
}

BYTES Concat(BYTES a, const BYTES& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<tagDEFSSINDEX> PartsOf(CVXCLIENT& vx, short index)
{
    const tagINDEXDESC* d = vx.IndGetDesc(index);
    std::vector<tagDEFSSINDEX> parts;
    for (int i = 0; i <= d->nPartNb; ++i)
        parts.push_back({d->parts[i].nOffset, d->parts[i].nLen, d->parts[i].nType});
    return parts;
}

short OddNumbers(void*, void* record)
{
    int32_t no;
    std::memcpy(&no, static_cast<uint8_t*>(record) + 20, 4);
    return (no & 1) ? 1 : 0;
}

const GUID kSite = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};

} // namespace

TEST_P(ClientTest, NewIndexWithAFilterAnswersEachOffer)
{
    Open({{Concat(Reply(25, 0, WIRE().u16(0xFF00).b), Offer(0, 1, StoredArticle("A1", 1)))},
          {Offer(0, 2, StoredArticle("A2", 2))},
          {Offer(0, 3, StoredArticle("A3", 3))},
          {Offer(1, 0)}});
    short idx = -1;
    auto parts = PartsOf(*client, IAR_REF);
    EXPECT_EQ(0, Call(101, F_ARTICLE, [&](CVXCLIENT& vx) {
                  vx.NewIndex(F_ARTICLE, IAR_REF, short(parts.size() - 1), parts.data(), nullptr, 0, 0,
                              &OddNumbers, &idx);
              }));
    EXPECT_EQ(short(0xFF00), idx);
    EXPECT_EQ(0, GXCore::Boundary([&] { client->TmpIndex(short(0xFF00)); })); // registered
    EXPECT_EQ(3u, notif.Of(VXMSG_STEP).size());
    auto sent = Sent();
    ASSERT_EQ(4u, sent.size());
    EXPECT_EQ(25, LoadBE16(sent[0].data()));
    EXPECT_EQ(1, LoadBE16(sent[0].data() + 16)); // the client filters
    const uint16_t accepted[] = {1, 0, 1};
    for (int i = 0; i < 3; ++i) {
        const BYTES& a = sent[1 + i];
        EXPECT_EQ(41, LoadBE16(a.data()));
        EXPECT_EQ(0xFF00, LoadBE16(a.data() + 4));
        EXPECT_EQ(accepted[i], LoadBE16(a.data() + 6));
        EXPECT_EQ(0, LoadBE16(a.data() + 8));
        EXPECT_EQ(accepted[i] ? 6u + 20u : 6u, LoadBE16(a.data() + 2)) << "the key of an accepted record";
    }
}

TEST_P(ClientTest, NewIndexWithoutPositionsReadsNoStream)
{
    Open({{Reply(25, 0, WIRE().u16(0xFF01).b)}});
    short idx = -1;
    auto parts = PartsOf(*client, IAR_REF);
    EXPECT_EQ(0, Call(101, F_ARTICLE, [&](CVXCLIENT& vx) {
                  vx.NewIndex(F_ARTICLE, IAR_REF, short(parts.size() - 1), parts.data(), nullptr, 0xFFFFFFFFu,
                              0xFFFFFFFFu, nullptr, &idx);
              }));
    EXPECT_EQ(short(0xFF01), idx);
    std::vector<short> kinds;
    for (const NOTICE& n : notif.notices) kinds.push_back(n.message);
    EXPECT_EQ((std::vector<short>{VXMSG_BEGIN, VXMSG_END}), kinds);
    EXPECT_EQ(1u, Sent().size());
}

TEST_P(ClientTest, NewIndexStoppedByTheUserAbandonsItOnce)
{
    Open({{Concat(Reply(25, 0, WIRE().u16(0xFF02).b), Offer(0, 1))}, {Offer(1, 0)}});
    notif.answer = [](const NOTICE& n) { return short(n.message == VXMSG_STEP ? 1 : 0); };
    short idx = -1;
    auto parts = PartsOf(*client, IAR_REF);
    EXPECT_EQ(VXERR_CANCELLED, Call(101, F_ARTICLE, [&](CVXCLIENT& vx) {
                  vx.NewIndex(F_ARTICLE, IAR_REF, short(parts.size() - 1), parts.data(), nullptr, 0, 0,
                              nullptr, &idx);
              }));
    EXPECT_EQ(0, idx);
    EXPECT_EQ(1u, notif.Of(VXMSG_END).size());
    // Removed from the engine core too.
    EXPECT_EQ(VXERR_BADINDEXNUM, GXCore::Boundary([&] { client->TmpIndex(short(0xFF02)); }));
    auto sent = Sent();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ((BYTES{0, 41, 0, 6, 0xFF, 0x02, 0, 0, 0, 1}), sent[1]);
}

TEST_P(ClientTest, DisposingAPermanentIndexSendsNothing)
{
    Open({});
    EXPECT_EQ(VXERR_BADINDEXNUM, Call(27, 0, [](CVXCLIENT& vx) { vx.DisposeIndex(IAR_NO); }));
    EXPECT_TRUE(Sent().empty());
}

TEST_P(ClientTest, SitesAndSubscriptionsThatChangeNothingSendNothing)
{
    Open({{Reply(85, 0)}, {Reply(85, 0)}, {Reply(87, 0)}});
    short r = -1;
    EXPECT_EQ(0, Call(85, 0, [&](CVXCLIENT& vx) { r = vx.SetSite(kSite, "Paris"); }));
    EXPECT_EQ(1, r);
    EXPECT_EQ(0, Call(85, 0, [&](CVXCLIENT& vx) { r = vx.SetSite(kSite, "Paris"); }));
    EXPECT_EQ(0, r);
    EXPECT_EQ(0, Call(85, 0, [&](CVXCLIENT& vx) { r = vx.SetSite(kSite, "Lyon"); }));
    EXPECT_EQ(1, r);
    EXPECT_EQ(0, Call(87, 0, [&](CVXCLIENT& vx) { r = vx.SetAbonnement(1, kSite, 5); }));
    EXPECT_EQ(1, r);
    EXPECT_EQ(0, Call(87, 0, [&](CVXCLIENT& vx) { r = vx.SetAbonnement(1, kSite, 5); }));
    EXPECT_EQ(0, r);
    auto sent = Sent();
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ(85, LoadBE16(sent[0].data()));
    EXPECT_EQ(272, LoadBE16(sent[0].data() + 2));
    EXPECT_STREQ("Lyon", reinterpret_cast<const char*>(sent[1].data() + 20));
    EXPECT_EQ(87, LoadBE16(sent[2].data()));
    EXPECT_EQ(22, LoadBE16(sent[2].data() + 2));
}

TEST_P(ClientTest, SynchronisationBracketsSendTheirRequestsOnce)
{
    Open({{Reply(85, 0)}, {Reply(96, 0)}, {Reply(94, 0)}, {Reply(95, 0)}});
    EXPECT_EQ(0, Call(85, 0, [&](CVXCLIENT& vx) { vx.SetSite(kSite, "Paris"); }));
    EXPECT_EQ(0, Call(96, 0, [&](CVXCLIENT& vx) { vx.SynchroBeginIntegration(kSite); }));
    EXPECT_EQ(0, Call(94, 0, [](CVXCLIENT& vx) { vx.SynchroFileBegin(F_FAMILLE); }));
    EXPECT_EQ(0, Call(94, 0, [](CVXCLIENT& vx) { vx.SynchroFileBegin(F_FAMILLE); }));
    EXPECT_EQ(0, Call(95, 0, [](CVXCLIENT& vx) { vx.SynchroFileEnd(F_FAMILLE); }));
    EXPECT_TRUE(client->IsInSynchroFile(F_FAMILLE));
    EXPECT_EQ(0, Call(95, 0, [](CVXCLIENT& vx) { vx.SynchroFileEnd(F_FAMILLE); }));
    EXPECT_FALSE(client->IsInSynchroFile(F_FAMILLE));
    std::vector<uint16_t> ops;
    for (const BYTES& b : Sent()) ops.push_back(LoadBE16(b.data()));
    EXPECT_EQ((std::vector<uint16_t>{85, 96, 94, 95}), ops);
}

TEST_P(ClientTest, EndOfAnExtractionTakesOneSubscriptionPerFile)
{
    // The engine core gives the first site of an empty table the last entry.
    const BYTES subs = WIRE().u16(31).u32(11).u16(1).u16(31).u32(12).u16(2).u16(31).u32(13).u16(3).b;
    Open({{Reply(85, 0)},
          {Reply(98, 0)},
          {Concat(Reply(99, 0), subs)},
          {Reply(98, 0)},
          {Reply(99, 0)},
          {Reply(49, 0, WIRE().u32(4096).b)}});
    const short articles[] = {1, 2, 3};
    EXPECT_EQ(0, Call(85, 0, [&](CVXCLIENT& vx) { vx.SetSite(kSite, "Paris"); }));
    EXPECT_EQ(0, Call(98, 0, [&](CVXCLIENT& vx) { vx.SynchroBeginExtraction(kSite, 3, articles); }));
    ASSERT_EQ(31, client->GetSiteRef(kSite));
    EXPECT_EQ(0, Call(99, 0, [](CVXCLIENT& vx) { vx.SynchroEndExtraction(false); }));
    for (short f = 1; f <= 3; ++f) EXPECT_EQ(10 + f, client->GetAbonnementLastReplication(f, kSite)) << f;
    // Abandoned: nothing follows the reply.
    EXPECT_EQ(0, Call(98, 0, [&](CVXCLIENT& vx) { vx.SynchroBeginExtraction(kSite, 3, articles); }));
    EXPECT_EQ(0, Call(99, 0, [](CVXCLIENT& vx) { vx.SynchroEndExtraction(true); }));
    uint32_t len = 0;
    EXPECT_EQ(0, Call(49, 0, [&](CVXCLIENT& vx) { len = vx.GetBaseLen(); }));
    EXPECT_EQ(4096u, len); // the connection stayed in step
    auto sent = Sent();
    ASSERT_EQ(6u, sent.size());
    EXPECT_EQ((BYTES{0, 98, 0, 24}), BYTES(sent[1].begin(), sent[1].begin() + 4));
    EXPECT_EQ((BYTES{0, 99, 0, 2, 0, 0}), sent[2]);
    EXPECT_EQ((BYTES{0, 99, 0, 2, 0, 1}), sent[4]);
}

TEST_P(ClientTest, TextsTooLongForTheirFieldsAreRefusedBeforeSending)
{
    Open({});
    const std::string longPath = "C:\\" + std::string(290, 'x') + ".vdr";
    const std::string longName(300, 'n');
    EXPECT_EQ(VXERR_BADFUNCTION, Call(74, 0, [&](CVXCLIENT& vx) { vx.SetBaseLink(1, longPath.c_str()); }));
    EXPECT_EQ(VXERR_BADFUNCTION, Call(85, 0, [&](CVXCLIENT& vx) { vx.SetSite(kSite, longName.c_str()); }));
    EXPECT_EQ(0, client->GetSiteNb() > 0 ? 1 : 0) << "the site table is left as it was";
    EXPECT_TRUE(Sent().empty());
}

TEST_P(ClientTest, OpenOfAPathTooLongForItsFieldSendsNothing)
{
    peer->Run(OpenSteps());
    ASSERT_EQ(0, client->Connect(BasePath().c_str()));
    client->Init(GetModuleHandleA(nullptr), 3300);
    const std::string path = "C:\\" + std::string(280, 'y') + ".vdr";
    client->InitProc(1, 0);
    EXPECT_EQ(VXERR_BADFUNCTION, GXCore::Boundary([&] { client->Open(path.c_str(), 1); }));
    // The failed open let its connection go.
    EXPECT_EQ(nullptr, client->Connection());
    auto all = peer->Requests();
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(1, LoadBE16(all[0].data()));
}

TEST_P(ClientTest, ChangeDescWithoutAuxFieldsIsRefused)
{
    Open({}, 1, 0);
    EXPECT_EQ(0, client->GetMaxAuxField());
    tagDEFAUXFIELD f = {4, 2, 1, "Champ"};
    EXPECT_EQ(VXERR_BADFUNCTION, Call(54, 0, [&](CVXCLIENT& vx) { vx.ChangeDesc(F_ARTICLE, 1, &f); }));
    EXPECT_TRUE(Sent().empty());
}

TEST_P(ClientTest, ChangeDescReadsTheNewTablesBehindItsReply)
{
    WIRE tables;
    tables.u16(0).u16(1).u16(1).u16(0); // F_ARTICLE: one field from 0; F_FAMILLE none
    tables.u16(4).u16(2).u16(1).raw("Champ", 5).zeros(27).u16(0).u32(0x41424344).u32(0);
    tables.zeros(15 * 48);
    Open({{Concat(Reply(54, 0, WIRE().u16(1).b), tables.b)}, {Reply(29, 0, WIRE().u16(2).b)}});
    EXPECT_EQ(0, Call(54, 0, [&](CVXCLIENT& vx) { vx.ChangeDesc(F_ARTICLE, 0, nullptr); }));
    EXPECT_EQ(1, client->GetNbAuxField());
    EXPECT_EQ(1, client->GetAuxFileNbField(F_ARTICLE));
    short users = 0;
    EXPECT_EQ(0, Call(29, 0, [&](CVXCLIENT& vx) { users = vx.GetUserNb(); }));
    EXPECT_EQ(2, users);
    auto sent = Sent();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ((BYTES{0, 54, 0, 4, 0, 0, 0, 0}), sent[0]);
}

namespace {
CVXCLIENT* g_filtered = nullptr;
short g_nested = 0;
short NestedCall(void*, void*)
{
    g_nested = GXCore::Boundary([] { g_filtered->BaseRestore(); });
    return 1;
}
} // namespace

TEST_P(ClientTest, CallOfTheFilterOnTheSameBaseIsRefusedDuringTheStream)
{
    Open({{Concat(Reply(25, 0, WIRE().u16(0xFF03).b), Offer(0, 1, StoredArticle("A1", 1)))}, {Offer(1, 0)}});
    g_filtered = client.get();
    g_nested = 0;
    short idx = -1;
    auto parts = PartsOf(*client, IAR_REF);
    EXPECT_EQ(0, Call(101, F_ARTICLE, [&](CVXCLIENT& vx) {
                  vx.NewIndex(F_ARTICLE, IAR_REF, short(parts.size() - 1), parts.data(), nullptr, 0, 0,
                              &NestedCall, &idx);
              }));
    EXPECT_EQ(VXERR_BUSY, g_nested);
    EXPECT_FALSE(client->IsBusy());
    EXPECT_EQ(0, client->GetUseCount());
}
