// A base of the test set moved to the set's next descriptions in open mode
// 9: the application's answers to message 16, the migration scripts and
// their batches, the objects built again, the versions written, and a
// failing script that leaves the base as it was.
#include <cstring>
#include <string>
#include <vector>

#include "sqlbasetest.h"
#include "sqlsets.h"
#include "vodex/core/vodexerr.h"
#include "vodex/intf/vodexintf.h"
#include "vodex/sql/sqldescchange.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

// The scripts of sets/sqlscripts.rc.
constexpr short kAddTown = 4101;     // two batches: the column, then its values
constexpr short kFailsSecond = 4102; // the second batch fails
constexpr short kEndsWithMarker = 4103;
constexpr short kUpperTown = 4104; // from the next description to the third

const std::string kAddColumn = "ALTER TABLE F_CLIENT ADD COLUMN CL_Ville varchar(35);\n";

// The application's side of message 16: each question takes the next
// answer of the list (a result and the record it fills); past the list it
// answers that nothing changes.
struct ANSWERER {
    struct ANSWER {
        short result;
        short desc;
        short script;
    };
    std::vector<ANSWER> answers;
    short progressAnswer = 0; // to the progress steps of a build
    int asked = 0;
    int handedEmpty = 0; // questions whose record came empty

    void Attach(SQLBASE& b)
    {
        b.notif.during = [this, &b] {
            const vxtest::CRECNOTIF::MSG& m = b.notif.msgs.back();
            b.notif.answer = 0;
            if (m.message == VXMSG_STEP && m.wParam == VXPROC_CREATE) b.notif.answer = progressAnswer;
            if (m.message != VodexRel::SQLMSG_DESCCHANGE) return;
            auto* record = reinterpret_cast<VodexRel::SQLDESCANSWER*>(m.lParam);
            if (record->hModule == nullptr && record->nDescId == 0 && record->nScriptId == 0) ++handedEmpty;
            if (size_t(asked) < answers.size()) {
                const ANSWER& a = answers[size_t(asked)];
                *record = {SqlSets::Self(), a.desc, a.script};
                b.notif.answer = a.result;
            }
            ++asked;
        };
    }
};

class SqlDescChange : public SqlBaseTest {
protected:
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        SQLBASE made;
        ASSERT_EQ(made.Create(m_path, 0), 0);
        Exec("INSERT INTO F_CLIENT (CL_Num, CL_Intitule, CL_Rang) VALUES ('C1', 'Un', 1), ('C2', 'Deux', 2)");
        Exec("INSERT INTO F_LIGNE (LI_Client, LI_Num) VALUES ('C1', 1)");
    }

    // Opens the base of the first description in mode 9, the application
    // answering as listed; the open's code.
    short Change(SQLBASE& b, ANSWERER& app)
    {
        app.Attach(b);
        b.Watch();
        return b.Open(m_path, 9);
    }

    // The server's texts a failed open showed.
    static std::string Errors(const SQLBASE& b)
    {
        std::string all;
        for (const std::string& e : b.errors) all += "\n" + e;
        return all;
    }

    // The rows of a query, each row's first column, joined by spaces.
    std::string Rows(const char* sql)
    {
        CADORECORDSET rows;
        if (m_conn.Execute(sql, ADO_KIND_TEXT, &rows) != 0) return "<failed>";
        std::string all;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            char text[256] = {};
            rows.GetFields().GetItem(0).GetText(text, sizeof text);
            all += (all.empty() ? "" : " ") + std::string(text);
        }
        return all;
    }

    // Every object of the base on the server by name, with the columns of
    // its tables and the state of its triggers.
    std::string Catalogue()
    {
        return Rows(
            "SELECT x FROM ("
            "SELECT 'f:' || proname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
            "WHERE nspname = 'public' "
            "UNION ALL SELECT 't:' || tgname || tgenabled::text FROM pg_trigger WHERE NOT tgisinternal "
            "UNION ALL SELECT 'i:' || indexname FROM pg_indexes WHERE schemaname = 'public' "
            "UNION ALL SELECT 'k:' || conname || convalidated::text FROM pg_constraint c "
            "JOIN pg_namespace n ON n.oid = c.connamespace WHERE nspname = 'public' "
            "UNION ALL SELECT 'c:' || table_name || '.' || column_name FROM information_schema.columns "
            "WHERE table_schema = 'public' "
            "UNION ALL SELECT 'm:' || vxNumber FROM vxSysMessage) s(x) ORDER BY x");
    }

    std::string Versions()
    {
        return Scalar(
            "SELECT VX_VodexVersion || ' ' || VX_DescVersion || ' ' || coalesce(VX_TrigVersion, -1) "
            "FROM vxSysTable WHERE VX_Type = 'SQLT'");
    }

    std::string Clients()
    {
        return Rows("SELECT CL_Num || ':' || CL_Intitule FROM F_CLIENT ORDER BY CL_Num");
    }

    // Opens the base in mode 0 on a description set: the code.
    short OpenOn(short set)
    {
        SQLBASE b;
        b.set = set;
        const short r = b.Open(m_path, 0);
        if (r == 0) {
            EXPECT_EQ(b.Ferme(), 0);
        }
        return r;
    }
};

TEST(SqlBatches, AScriptIsSplitAtEachMarkerAndBlankBatchesAreNotSent)
{
    struct CASE {
        std::string script;
        std::vector<std::string> batches;
    };
    const CASE cases[] = {
        {"SELECT 1", {"SELECT 1"}},
        // The line break before the marker stays with the first batch, the
        // one that ends the marker's line begins the second.
        {"SELECT 1;\n-- %GO\nSELECT 2;", {"SELECT 1;\n", "\nSELECT 2;"}},
        {"A-- %GOB-- %GOC", {"A", "B", "C"}},
        // What follows a final marker, or lies between two, is blank: not sent.
        {"SELECT 1;\n-- %GO\n", {"SELECT 1;\n"}},
        {"SELECT 1;\n-- %GO", {"SELECT 1;\n"}},
        {"SELECT 1;\n-- %GO\n \t\r\n-- %GO\nSELECT 2;", {"SELECT 1;\n", "\nSELECT 2;"}},
        {"-- %GO\nSELECT 2;", {"\nSELECT 2;"}},
        {"", {}},
        {" \n", {}},
        // A text ends at its first zero byte.
        {std::string("SELECT 1;\0-- %GO\nSELECT 2;", 26), {"SELECT 1;"}},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(VodexRel::SplitSqlBatches(c.script.data(), c.script.size()), c.batches)
            << "script: " << c.script;
    }
}

TEST_F(SqlDescChange, NoAnswerOrNoDescriptionChangesNothing)
{
    const std::string before = Catalogue(), versions = Versions();
    ASSERT_NE(before.find("f:vx_nexticl_num"), std::string::npos) << before;
    const std::vector<ANSWERER::ANSWER> answers[] = {
        {},                                 // the application does not answer
        {{0, SqlSets::kNextSet, kAddTown}}, // it answers 0 whatever the record holds
        {{1, 0, kAddTown}},                 // its record names no description
    };
    for (const auto& list : answers) {
        SQLBASE b;
        ANSWERER app{list};
        ASSERT_EQ(Change(b, app), 0);
        EXPECT_EQ(app.asked, 1);
        EXPECT_EQ(app.handedEmpty, 1) << "the record is handed over empty";
        EXPECT_EQ(b.Sent("DROP"), 0u);
        EXPECT_EQ(b.Sent("CL_Ville"), 0u) << "no script runs";
        EXPECT_EQ(b.vx->GetDescVersion(), 0x10000u);
        EXPECT_EQ(b.Ferme(), 0);
        EXPECT_EQ(Catalogue(), before);
        EXPECT_EQ(Versions(), versions);
    }
}

TEST_F(SqlDescChange, ANewDescriptionWithoutScriptRebuildsTheObjectsAndWritesTheThreeVersions)
{
    // A format version that differs from the new set's shows its write.
    Exec("UPDATE vxSysTable SET VX_VodexVersion = 327680 WHERE VX_Type = 'SQLT'");
    EXPECT_EQ(Versions(), "327680 65536 65536");
    SQLBASE b;
    ANSWERER app{{{1, SqlSets::kNextSet, 0}}};
    ASSERT_EQ(Change(b, app), 0);
    EXPECT_EQ(app.asked, 2) << "the open on the new description asks again";
    EXPECT_EQ(b.vx->GetDescVersion(), 0x10001u);
    EXPECT_EQ(Versions(), "393216 65537 65537");
    // The new file's table, the new index, and the objects of every index
    // and file of the new description.
    EXPECT_EQ(Scalar("SELECT count(*) FROM F_NOTE"), "0");
    EXPECT_EQ(Rows("SELECT indexname FROM pg_indexes WHERE indexname IN ('ili_jour', 'ino_num', 'icl_num')"
                   " ORDER BY 1"),
              "icl_num ili_jour ino_num");
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_proc WHERE proname IN ('vx_nextino_num', 'vx_equalili_jour', "
                     "'vx_nexticl_num')"),
              "3");
    EXPECT_EQ(
        Rows("SELECT tgname || tgenabled::text FROM pg_trigger WHERE tgrelid = 'f_note'::regclass AND tgname "
             "IN ('tg_vxins_f_note', 'tg_ins_f_note') ORDER BY 1"),
        "tg_ins_f_noteD tg_vxins_f_noteO")
        << "the application triggers are off while the base is open in maintenance";
    EXPECT_EQ(Rows("SELECT vxNumber FROM vxSysMessage ORDER BY 1"), "82026 82027 82028");
    EXPECT_EQ(Clients(), "C1:Un C2:Deux");
    EXPECT_EQ(b.Ferme(), 0);
    EXPECT_EQ(Scalar("SELECT tgenabled FROM pg_trigger WHERE tgname = 'tg_ins_f_note'"), "O");
    EXPECT_EQ(Native(m_conn, "INSERT INTO F_NOTE (NO_Num) VALUES (-1)"), 82028);
    EXPECT_EQ(OpenOn(SqlSets::kNextSet), 0);
    EXPECT_EQ(OpenOn(SqlSets::kSet), VXERR_ALREADYCONVERTED);
}

TEST_F(SqlDescChange, AScriptRunsBatchByBatchSplitAtItsMarkers)
{
    struct CASE {
        short script;
        std::vector<std::string> batches;
    };
    const CASE cases[] = {
        {kAddTown, {kAddColumn, "\nUPDATE F_CLIENT SET CL_Ville = 'Paris';\n"}},
        {kEndsWithMarker, {kAddColumn}},
    };
    for (const CASE& c : cases) {
        SQLBASE b;
        ANSWERER app{{{1, SqlSets::kNextSet, c.script}}};
        ASSERT_EQ(Change(b, app), 0) << c.script << Errors(b);
        std::vector<std::string> sent;
        for (const std::string& s : b.statements)
            if (s.find("ADD COLUMN CL_Ville") != std::string::npos ||
                s.find("SET CL_Ville") != std::string::npos)
                sent.push_back(s);
        EXPECT_EQ(sent, c.batches) << c.script;
        EXPECT_EQ(b.Sent("-- %GO"), 0u);
        for (const std::string& s : b.statements)
            EXPECT_NE(s.find_first_not_of(" \t\r\n"), std::string::npos) << "a blank batch was sent";
        EXPECT_EQ(b.Ferme(), 0);
        EXPECT_EQ(OpenOn(SqlSets::kNextSet), 0);
        // Back to the first description for the next case.
        Exec("ALTER TABLE F_CLIENT DROP COLUMN CL_Ville");
        Exec("UPDATE vxSysTable SET VX_DescVersion = 65536, VX_TrigVersion = 65536 WHERE VX_Type = 'SQLT'");
    }
    EXPECT_EQ(Scalar("SELECT count(*) FROM F_CLIENT"), "2");
}

TEST_F(SqlDescChange, AFailedChangeBeforeTheCommitLeavesTheBaseAsItWas)
{
    const std::string before = Catalogue(), versions = Versions(), clients = Clients();
    ASSERT_NE(before.find("t:tg_del_f_clientO"), std::string::npos) << before;
    struct CASE {
        short desc;
        short script;
        short code;
    };
    const CASE cases[] = {
        {SqlSets::kNextSet, kFailsSecond, VXERR_SQL},      // the second batch fails, the first is taken back
        {SqlSets::kNextSet, 4199, GXCore::GXERR_NOMEMORY}, // the script is not in the module
        {3299, kAddTown, VXERR_NORESOURCE},                // nor is the description
    };
    for (const CASE& c : cases) {
        SQLBASE b;
        ANSWERER app{{{1, c.desc, c.script}}};
        EXPECT_EQ(Change(b, app), c.code) << c.script;
        EXPECT_EQ(b.Sent("VALUES ('SCRIPT'"), c.script == kFailsSecond ? 1u : 0u) << "the first batch ran";
        EXPECT_EQ(b.errors.empty(), c.code != VXERR_SQL) << "the server's text is shown";
        EXPECT_EQ(Catalogue(), before) << "the objects of the old description are made again";
        EXPECT_EQ(Versions(), versions);
        EXPECT_EQ(Clients(), clients) << "the first batch's insert is rolled back";
        EXPECT_EQ(OpenOn(SqlSets::kSet), 0);
    }
}

// A change that fails after the script's commit and the versions' writes
// keeps what it reached; answering the same description again, without a
// script, on the new description completes it.
TEST_F(SqlDescChange, AChangeFailingAfterTheCommitIsCompletedByAnsweringItAgain)
{
    struct CASE {
        const char* before; // what makes the build fail
        short stop;         // the answer to the build's progress steps
        short code;
        const char* after; // what takes the cause away
    };
    const CASE cases[] = {
        // A table holds the name of an index of the new description.
        {"CREATE TABLE ILI_JOUR (x integer)", 0, VXERR_SQL, "DROP TABLE ILI_JOUR"},
        // The user stops the build at its first step.
        {nullptr, 1, VXERR_CANCELLED, nullptr},
    };
    for (const CASE& c : cases) {
        if (c.before) Exec(c.before);
        {
            SQLBASE b;
            ANSWERER app{{{1, SqlSets::kNextSet, kAddTown}}};
            app.progressAnswer = c.stop;
            EXPECT_EQ(Change(b, app), c.code);
        }
        EXPECT_EQ(Versions(), "393216 65537 65537") << "nothing is undone";
        EXPECT_EQ(Rows("SELECT CL_Ville FROM F_CLIENT ORDER BY CL_Num"), "Paris Paris");
        if (c.after) Exec(c.after);
        SQLBASE b;
        b.set = SqlSets::kNextSet;
        ANSWERER app{{{1, SqlSets::kNextSet, 0}}};
        ASSERT_EQ(Change(b, app), 0) << Errors(b);
        EXPECT_EQ(b.Ferme(), 0);
        EXPECT_EQ(Scalar("SELECT count(*) FROM pg_indexes WHERE indexname = 'ili_jour'"), "1");
        EXPECT_EQ(Scalar("SELECT count(*) FROM pg_proc WHERE proname LIKE 'vx\\_%ili\\_jour'"), "7");
        EXPECT_EQ(Scalar("SELECT count(*) FROM pg_trigger WHERE tgname = 'tg_ins_f_note'"), "1");
        EXPECT_EQ(Rows("SELECT CL_Ville FROM F_CLIENT ORDER BY CL_Num"), "Paris Paris")
            << "the script ran once";
        EXPECT_EQ(OpenOn(SqlSets::kNextSet), 0);
        // Back to the first description for the next case.
        Exec("ALTER TABLE F_CLIENT DROP COLUMN CL_Ville");
        Exec("UPDATE vxSysTable SET VX_DescVersion = 65536, VX_TrigVersion = 65536 WHERE VX_Type = 'SQLT'");
    }
}

TEST_F(SqlDescChange, ANewDescriptionWithoutTriggerTextsLeavesTriggerVersionZero)
{
    SQLBASE b;
    ANSWERER app{{{1, SqlSets::kThirdSet, kAddTown}}};
    ASSERT_EQ(Change(b, app), 0);
    EXPECT_EQ(Versions(), "393216 65538 0");
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_trigger WHERE tgname LIKE 'tg\\_ins\\_%' OR tgname LIKE "
                     "'tg\\_upd\\_%' OR tgname LIKE 'tg\\_del\\_%'"),
              "0");
    EXPECT_EQ(b.Ferme(), 0);
    EXPECT_EQ(OpenOn(SqlSets::kThirdSet), 0) << "no trigger upgrade is due";
}

TEST_F(SqlDescChange, AChainOfAnswersMovesTheBaseThroughTwoDescriptions)
{
    SQLBASE b;
    ANSWERER app{{{1, SqlSets::kNextSet, kAddTown}, {1, SqlSets::kThirdSet, kUpperTown}}};
    ASSERT_EQ(Change(b, app), 0) << Errors(b);
    EXPECT_EQ(app.asked, 3);
    EXPECT_EQ(b.vx->GetUseCount(), 0) << "each open on a new description left the call bracket it entered";
    EXPECT_EQ(b.vx->GetDescVersion(), 0x10002u);
    EXPECT_EQ(Versions(), "393216 65538 0");
    EXPECT_EQ(Rows("SELECT CL_Ville FROM F_CLIENT ORDER BY CL_Num"), "PARIS PARIS")
        << "each script ran, in order";
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_proc WHERE proname = 'vx_nextino_num'"), "1");
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_trigger WHERE tgname = 'tg_ins_f_note'"), "0");
    EXPECT_EQ(Rows("SELECT vxNumber FROM vxSysMessage ORDER BY 1"), "82026 82027");
    EXPECT_EQ(b.Ferme(), 0);
    EXPECT_EQ(OpenOn(SqlSets::kThirdSet), 0);
}

// The same question through the engine's C API: the program's message
// procedure receives the record's address and fills it.
class SqlDescChangeCApi : public SqlDescChange {
protected:
    static void SetUpTestSuite() { StartEngine(&Answer); }

    static short CALLBACK Answer(short, short message, short, short, LPARAM lParam, short, uint32_t)
    {
        if (message != VXMSG_SQLDESCCHANGE || s_asked++ > 0) return 0;
        *reinterpret_cast<VXSQLDESCANSWER*>(lParam) = {SqlSets::Self(), SqlSets::kNextSet, kAddTown};
        return 1;
    }
    static int s_asked;
};

int SqlDescChangeCApi::s_asked = 0;

TEST_F(SqlDescChangeCApi, TheProgramsMessageProcedureAnswersInTheRecord)
{
    const short before = VX_GetApplImplementation();
    ASSERT_EQ(VX_SetApplImplementation(VXACCES_SQLSERVER), 0);
    struct RESTORE {
        short impl;
        ~RESTORE() { VX_SetApplImplementation(impl); }
    } restore{before};
    tagPATHREF path = {};
    std::strncpy(path.szPath, m_path.c_str(), sizeof path.szPath - 1);
    short base = -1;
    ASSERT_EQ(VX_Ouvre(SqlSets::Self(), &path, 9, SqlSets::kSet, &base), 0);
    EXPECT_EQ(s_asked, 2);
    EXPECT_EQ(VX_Ferme(base), 0);
    EXPECT_EQ(Versions(), "393216 65537 65537");
    EXPECT_EQ(Rows("SELECT CL_Ville FROM F_CLIENT ORDER BY CL_Num"), "Paris Paris");
    ASSERT_EQ(VX_Ouvre(SqlSets::Self(), &path, 3, SqlSets::kNextSet, &base), 0);
    EXPECT_EQ(VX_Ferme(base), 0);
}

} // namespace
