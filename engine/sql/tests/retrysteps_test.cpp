// The waits of a retry loop told to the base's message procedure, whose
// cancel ends the loop once the connection's delay has passed.
#include "pgtest.h"
#include "vodex/sql/sqlmessages.h"
#include "vodex_fake_test.h"

using namespace sqltest;

namespace {

class RetrySteps : public PgTest {};

} // namespace

TEST_F(RetrySteps, EachWaitIsAStepTheMessageProcedureMayCancelAfterTheDelay)
{
    // Slow only on the first call: a second attempt succeeds.
    Exec("CREATE SEQUENCE vx_calls");
    Exec("CREATE FUNCTION vx_slow_once() RETURNS integer AS $$ BEGIN "
         "IF nextval('vx_calls') = 1 THEN PERFORM pg_sleep(5); END IF; RETURN 7; END $$ LANGUAGE plpgsql");
    struct {
        const char* sql;
        DWORD delay;
        short answer;
        short code;
        size_t steps;
    } cases[] = {
        // A cancel asked before the delay is not heard: the loop goes on.
        {"SELECT vx_slow_once()", 30000, 1, 0, 1},
        // After it, the cancel ends the loop with the time-out's code.
        {"SELECT pg_sleep(5)", 0, 1, static_cast<short>(ADO_E_TIMEOUT & 0xFFFF), 1},
    };
    for (const auto& c : cases) {
        vxtest::CRECNOTIF notif;
        notif.answer = c.answer;
        vxtest::CFAKEVODEX base(&notif, 4);
        base.InitProc(140, 3);
        AttachRetrySteps(m_conn, base);
        m_conn.SetRetryCancelDelay(c.delay);
        Exec("SET statement_timeout = 300");
        EXPECT_EQ(m_conn.Execute(c.sql, ADO_KIND_TEXT), c.code) << c.sql;
        ASSERT_EQ(notif.msgs.size(), c.steps) << c.sql;
        const vxtest::CRECNOTIF::MSG& m = notif.msgs[0];
        EXPECT_EQ(m.base, 4);
        EXPECT_EQ(m.cancel, 1);
        EXPECT_EQ(m.message, VodexCore::VXMSG_STEP);
        EXPECT_EQ(m.file, 3) << "the file of the current call";
        EXPECT_EQ(m.wParam, VodexCore::VXPROC_WAIT);
        EXPECT_EQ(m.lParam, -1);
        m_conn.SetRetryHook(nullptr, nullptr);
    }
}
