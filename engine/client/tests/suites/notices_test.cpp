// Notices sent and polled, on a shared and on a single-user base, the wait
// of a request held for another reason, and the poll after a lost server.
#include "gxcore/boundary.h"
#include "support/clientfix.h"
#include "vodex/core/vodexerr.h"

using namespace VodexCore;
using namespace VodexCore::VodexClient;
using namespace clienttest;

namespace {

short PollOnce(CVXCLIENT& vx, short* result)
{
    vx.InitProc(40, 0);
    return GXCore::Boundary([&] { *result = vx.Poll(); });
}

} // namespace

TEST_P(ClientTest, NoticesOnASharedBaseGoToTheServerByScope)
{
    Open({{Reply(39, 0)},
          {Reply(40, 0, WIRE().u16(F_FAMILLE).u16(5).u16(9).u32(77).u16(2).u32(6).b)},
          {Reply(40, 1)}},
         0);
    ASSERT_EQ(1, client->IsMulti());
    // Scope 1: this program only, without a request.
    EXPECT_EQ(0, Call(39, 0, [](CVXCLIENT& vx) { vx.Notify(F_ARTICLE, 4, 3, 1, 12); }));
    ASSERT_EQ(1u, notif.notices.size());
    EXPECT_EQ(4, notif.notices[0].message);
    EXPECT_EQ(F_ARTICLE, notif.notices[0].file);
    // Scope 2: the other stations, through the server.
    EXPECT_EQ(0, Call(39, 0, [](CVXCLIENT& vx) { vx.Notify(F_ARTICLE, 4, 3, 2, 12); }));
    EXPECT_EQ(1u, notif.notices.size());
    // A vrac outside the base: refused before anything is sent.
    EXPECT_EQ(VXERR_BADVRACNUM, Call(39, 0, [](CVXCLIENT& vx) { vx.Notify(99, 8, 0, 2, 0); }));
    short r = -1;
    EXPECT_EQ(0, PollOnce(*client, &r));
    EXPECT_EQ(0, r);
    ASSERT_EQ(2u, notif.notices.size());
    const NOTICE& n = notif.notices[1];
    EXPECT_EQ(5, n.message);
    EXPECT_EQ(F_FAMILLE, n.file);
    EXPECT_EQ(9, n.wParam);
    EXPECT_EQ(77, n.lParam);
    EXPECT_EQ(2, n.user);
    EXPECT_EQ(6u, n.modif);
    EXPECT_EQ(0, PollOnce(*client, &r));
    EXPECT_EQ(1, r);
    EXPECT_EQ(2u, notif.notices.size());
    EXPECT_EQ(0, client->GetUseCount());
    auto sent = Sent();
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ((BYTES{0, 39, 0, 12, 0, 0, 0, 4, 0, 3, 0, 2, 0, 0, 0, 12}), sent[0]);
    EXPECT_EQ((BYTES{0, 40, 0, 0}), sent[1]);
}

TEST_P(ClientTest, SingleUserBaseNeitherPollsNorSendsNotices)
{
    Open({});
    short r = -1;
    EXPECT_EQ(0, PollOnce(*client, &r));
    EXPECT_EQ(1, r);
    EXPECT_EQ(0, Call(39, 0, [](CVXCLIENT& vx) { vx.Notify(F_ARTICLE, 4, 0, 2, 0); }));
    EXPECT_TRUE(notif.notices.empty());
    EXPECT_EQ(0, Call(39, 0, [](CVXCLIENT& vx) { vx.Notify(F_ARTICLE, 4, 0, 3, 0); }));
    EXPECT_EQ(1u, notif.notices.size());
    EXPECT_TRUE(Sent().empty());
}

TEST_P(ClientTest, PollAfterALostServerReportsItAndClearsTheCount)
{
    Open({{{}, 0, true, true}}, 0);
    EXPECT_EQ(GetParam().lost, Call(29, 0, [](CVXCLIENT& vx) { vx.GetUserNb(); }));
    short r = -1;
    // The first look at the connection reports the loss.
    EXPECT_EQ(VXERR_DISCONNECTED, PollOnce(*client, &r));
    // Then each poll tells the program and lets the next call try again.
    EXPECT_EQ(1, PollOnce(*client, &r));
    ASSERT_FALSE(notif.Of(VXERR_DISCONNECTED).empty());
    EXPECT_EQ(0, client->Connection()->nFail);
    EXPECT_NE(0, Call(29, 0, [](CVXCLIENT& vx) { vx.GetUserNb(); }));
    EXPECT_EQ(1, client->Connection()->nFail);
    EXPECT_EQ(1, Call(29, 0, [](CVXCLIENT& vx) { vx.GetUserNb(); }));
}

TEST_P(ClientTest, OtherWaitIsCancelledOnlyByWaitBegin)
{
    Open({{Reply(19, VXERR_SERVERWAIT)}, {Reply(19, 0, WIRE().zeros(10).b), 6500, false}});
    int asked = 0;
    notif.answer = [&](const NOTICE& n) {
        if (n.message == VXMSG_STEP) ++asked;
        return short(1); // ignored for this kind of wait
    };
    EXPECT_EQ(0, Call(43, 0, [](CVXCLIENT& vx) { vx.GetModif(); }));
    EXPECT_GE(asked, 1);
    ASSERT_FALSE(notif.Of(VXMSG_STEP).empty());
    EXPECT_EQ(VXPROC_WAIT, notif.Of(VXMSG_STEP)[0].wParam);
    EXPECT_EQ(1, notif.waitBegins);
    EXPECT_EQ(1, notif.waitEnds);
    EXPECT_EQ(1u, Sent().size()); // no cancel
}
